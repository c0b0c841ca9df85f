// The Reference Dimension dialog driven through its widgets: live edits of
// the current dimension, type changes, the wanted value, "New" and its key,
// "Done", and what it keeps in the profile.

#include "reference_dimension_dialog_fixture.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include "platform/services/settings_profile.h"

namespace {

using namespace dimensions;
using namespace reference_dimension_dialog_test;
using ReferenceDimensionDialog = DialogTest;

// Each edit is checked on the dimension itself right after the widget changes, with no button
// pressed in between to apply it.
TEST_F(ReferenceDimensionDialog, LoadsTheDimensionAndEditsItLive)
{
    reference_dimension* d = horizontal();
    auto& dialog = open();
    dialog.SetDimension(d);
    EXPECT_EQ(child<QLineEdit>("text").text(), "<>");
    EXPECT_TRUE(type_button(horizontal_dimension).isChecked());
    EXPECT_TRUE(child<QRadioButton>("location_xy").isChecked());

    child<QLineEdit>("text").setText("L = <>");
    EXPECT_EQ(d->get_Text(), "L = <>");
    child<QLineEdit>("offset").setText("5");
    EXPECT_DOUBLE_EQ(d->get_DoubleParameter(parameter::plane_offset), 5.0);
    // The exact sums below hold only if the display bits start at 0 and the box starts unchecked,
    // because click() toggles.
    ASSERT_EQ(d->get_DisplayConfiguration(), 0) << "a fresh profile gives new dimensions no display bits";
    ASSERT_FALSE(child<QCheckBox>("show_plane").isChecked());
    child<QCheckBox>("show_plane").click();
    EXPECT_EQ(d->get_DisplayConfiguration(), 32);
    child<QCheckBox>("start_and_end").click();
    // One check box sets two bits, 3 = 1 + 2, and must leave the plane's 32 in place, giving 35.
    EXPECT_EQ(d->get_DisplayConfiguration(), 32 + 3);
    // The dialog is still open here, so the value cannot have come from the saving done on hiding.
    EXPECT_EQ(
        services::SettingsProfile::current().get_int("DialogReferenceDimension", "m_intDimensionDisplayConfig", 0),
        d->get_DisplayConfiguration())
        << "the display check is written at once";
    // Only the presence of a preview update is required, not how many there were or where they
    // fall in the log.
    EXPECT_NE(std::find(tool.calls.begin(), tool.calls.end(), "update_Preview"), tool.calls.end());
}

TEST_F(ReferenceDimensionDialog, AnUndrawnDimensionTakesAnotherPlane)
{
    reference_dimension* d = horizontal();
    // Set before SetDimension, which decides from it whether the location buttons are enabled.
    d->set_ShowDisplayObjects(false);
    auto& dialog = open();
    dialog.SetDimension(d);
    auto& xz = child<QRadioButton>("location_xz");
    ASSERT_TRUE(xz.isEnabled());
    xz.click();
    EXPECT_EQ(d->get_IntegerParameter(parameter::plane_kind), plane_xz);
    EXPECT_EQ(dialog.GetLocationKind(), plane_xz);
}

// The counterpart of the undrawn case: once display objects are shown the plane is locked, but the
// offset along it is not.
TEST_F(ReferenceDimensionDialog, ADrawnDimensionKeepsItsPlane)
{
    reference_dimension* d = horizontal();
    d->set_ShowDisplayObjects(true);
    open().SetDimension(d);
    EXPECT_FALSE(child<QRadioButton>("location_yz").isEnabled());
    EXPECT_TRUE(child<QLineEdit>("offset").isEnabled()) << "the offset still changes";
}

// Vertical is in the same family as horizontal, radius is not. A refused change beeps and leaves
// the dimension alone.
TEST_F(ReferenceDimensionDialog, HorizontalTurnsVerticalButRadiusBeeps)
{
    reference_dimension* d = horizontal();
    open().SetDimension(d);
    type_button(vertical_dimension).click();
    EXPECT_EQ(d->get_Type(), vertical_dimension);
    EXPECT_EQ(messages->beep_count(), 0u);

    type_button(radius_dimension).click();
    EXPECT_EQ(messages->beep_count(), 1u);
    EXPECT_EQ(d->get_Type(), vertical_dimension);
    // The click itself had already moved the check mark to radius, so the dialog has to set it
    // back to vertical.
    EXPECT_TRUE(type_button(vertical_dimension).isChecked()) << "the buttons show the kept type";
}

TEST_F(ReferenceDimensionDialog, ALinkedDimensionStaysHorizontalOrVertical)
{
    reference_dimension* d = horizontal();
    // Linked before the dimension is loaded. Without the link the change to aligned would be
    // taken, as the rules test shows.
    link_system(d);
    open().SetDimension(d);
    type_button(aligned_dimension).click();
    EXPECT_EQ(messages->beep_count(), 1u);
    EXPECT_EQ(d->get_Type(), horizontal_dimension);
}

// No dimension is loaded, so the click chooses the type for the next one and no family rule
// refuses it. The plane follows from the intersection, which leaves nothing to choose or offset.
TEST_F(ReferenceDimensionDialog, AnIntersectionLineDisablesTextDisplayAndLocation)
{
    auto& dialog = open();
    type_button(intersection_line_dimension).click();
    EXPECT_EQ(dialog.DimensionType(), intersection_line_dimension);
    for (const char* name : {"text", "offset"})
        EXPECT_FALSE(child<QLineEdit>(name).isEnabled()) << name;
    for (const char* name : {"start_and_end", "show_plane"})
        EXPECT_FALSE(child<QCheckBox>(name).isEnabled()) << name;
    for (const char* name : {"location_xy", "location_yz", "location_xz", "location_defined"})
        EXPECT_FALSE(child<QRadioButton>(name).isEnabled()) << name;
    for (const char* name : {"plane_pick", "offset_pick"})
        EXPECT_FALSE(child<QPushButton>(name).isEnabled()) << name;
    EXPECT_EQ(dialog.GetLocationKind(), plane_across_intersection);
}

TEST_F(ReferenceDimensionDialog, ANewRadiusGetsTheCirclePlaneAndNoOffset)
{
    auto& dialog = open();
    // A nonzero offset is typed first, so the 0 expected below must come from the change to
    // radius.
    child<QLineEdit>("offset").setText("7.5");
    child<QPushButton>("new").click();
    type_button(radius_dimension).click();
    EXPECT_EQ(dialog.GetLocationKind(), plane_of_circle);
    EXPECT_EQ(child<QLineEdit>("offset").text(), "0");
    EXPECT_DOUBLE_EQ(dialog.GetLocationOffset(), 0.0);
    // The argument false is part of the recorded text, so a reset_Picks(true) would not satisfy
    // this.
    EXPECT_NE(std::find(tool.calls.begin(), tool.calls.end(), "reset_Picks(false)"), tool.calls.end())
        << "a change of the kind of dimension forgets the picks";
}

TEST_F(ReferenceDimensionDialog, TheFlatPatternViewKnowsOnlyTheXyPlaneWithoutOffset)
{
    // Must precede open(); the value 2 stands for the flat pattern view in this test.
    document.display_type = 2;
    auto& dialog = open();
    // Another plane and an offset are attempted before the dialog is reloaded with no dimension,
    // so XY and 0 have to win over what was entered.
    child<QRadioButton>("location_xz").click();
    child<QLineEdit>("offset").setText("4");
    dialog.SetDimension(nullptr);
    EXPECT_EQ(dialog.GetLocationKind(), plane_xy);
    EXPECT_DOUBLE_EQ(dialog.GetLocationOffset(), 0.0);
    EXPECT_FALSE(child<QRadioButton>("location_xz").isEnabled());
    EXPECT_FALSE(child<QLineEdit>("offset").isEnabled());
}

// Each step is a whole unit: 2 goes up to 3, then down twice to 1.
TEST_F(ReferenceDimensionDialog, TheSpinsStepTheValues)
{
    open();
    auto& offset = child<QLineEdit>("offset");
    offset.setText("2");
    auto& offset_spin = child<dialogs::SpinArrows>("offset_spin");
    offset_spin.StepUp();
    EXPECT_EQ(offset.text(), "3");
    offset_spin.StepDown();
    offset_spin.StepDown();
    EXPECT_EQ(offset.text(), "1");
}

// The right half with a dimension that drives a parameter.
class WantedValue : public DialogTest {
protected:
    // The system is linked and given its wanted value before the dialog loads the dimension. The
    // 80 differs from the measured length of 100, so a test that reads 80 knows it came from the
    // system and not from the geometry.
    void SetUp() override
    {
        DialogTest::SetUp();
        dimension = horizontal();
        system = link_system(dimension);
        system->set_WantedValue(80.0);
        open().SetDimension(dimension);
    }
    reference_dimension* dimension = nullptr;
    dimension_system3d_ver2* system = nullptr;
};

TEST_F(WantedValue, ShowsTheSystemsWantedValueAndSolves)
{
    EXPECT_EQ(child<QLineEdit>("wanted").text(), "80");
    EXPECT_EQ(child<QLabel>("prompt").text(), "Parameter selected");
    EXPECT_EQ(child<QPushButton>("store").text(), "Store Constraint");
    ASSERT_TRUE(child<QPushButton>("solve").isEnabled());
    // The typed text becomes WantedValue() when solve is pressed, and only then is the tool asked
    // to solve.
    child<QLineEdit>("wanted").setText("25");
    child<QPushButton>("solve").click();
    EXPECT_DOUBLE_EQ(dialog_->WantedValue(), 25.0);
    EXPECT_EQ(tool.calls.back(), "solve_Constraint");
    child<QPushButton>("store").click();
    EXPECT_EQ(tool.calls.back(), "store_Constraint");
}

// A step adds or subtracts 1 and keeps the fraction, so 80.5 becomes 81.5. Stepping 0.5 down would
// give -0.5 and is held at 0, which solving would still refuse.
TEST_F(WantedValue, TheSpinStepsButNeverBelowZero)
{
    auto& wanted = child<QLineEdit>("wanted");
    auto& spin = child<dialogs::SpinArrows>("wanted_spin");
    spin.StepUp();
    EXPECT_EQ(wanted.text(), "81");
    wanted.setText("80.5");
    spin.StepUp();
    EXPECT_EQ(wanted.text(), "81.5") << "a wanted length keeps its decimals";
    wanted.setText("0.5");
    spin.StepDown();
    EXPECT_EQ(wanted.text(), "0");
}

TEST_F(WantedValue, RefusedTextsBringThePreviousTextBack)
{
    struct Case {
        const char* typed;
        const char* message;
    };
    // An empty text has its own message. 0.0000001 is positive but too small to count as a length,
    // so it is refused like 0.
    for (const Case& c : {Case{"", "No wanted value."}, Case{"0", "Invalid wanted value."},
                          Case{"0.0000001", "Invalid wanted value."}, Case{"-3", "Invalid wanted value."}}) {
        // Both logs are emptied for each case, so the single message box and the absence of tool
        // calls belong to this text alone. The field needs no reset, because each refusal brings
        // 80 back.
        messages->clear();
        tool.calls.clear();
        child<QLineEdit>("wanted").setText(c.typed);
        child<QPushButton>("solve").click();
        // An assertion rather than an expectation, since the next line reads element 0.
        ASSERT_EQ(messages->message_box_count(), 1u) << c.typed;
        EXPECT_EQ(messages->message_boxes()[0].text, c.message);
        EXPECT_EQ(child<QLineEdit>("wanted").text(), "80") << c.typed;
        EXPECT_DOUBLE_EQ(dialog_->WantedValue(), 80.0);
        EXPECT_TRUE(tool.calls.empty()) << "nothing is solved";
    }
}

// The user types and sees lengths without a sign, and the dialog takes the sign from the
// dimension: a stored -30 shows as 30, and a typed 40 becomes -40.
TEST_F(ReferenceDimensionDialog, AWantedValueOfANegativeDimensionIsStoredNegative)
{
    reference_dimension* d = horizontal(true);
    // The reversed ends must really give a negative value, otherwise the sign rule would not be
    // exercised.
    ASSERT_LT(d->compute_Value(), 0.0);
    link_system(d)->set_WantedValue(-30.0);
    auto& dialog = open();
    dialog.SetDimension(d);
    EXPECT_EQ(child<QLineEdit>("wanted").text(), "30") << "shown without its sign";
    child<QLineEdit>("wanted").setText("40");
    child<QPushButton>("solve").click();
    EXPECT_DOUBLE_EQ(dialog.WantedValue(), -40.0);
}

TEST_F(WantedValue, AStoredSystemOffersRemoving)
{
    smpart* part = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(root, &part, 1.0, 1.0, "Steel").ok());
    // Belonging to a part is what makes the system count as stored.
    system->set_SMPart(part);
    // The fixture loaded the dimension while the system was still free, so it is loaded again for
    // the dialog to read the new state.
    dialog_->SetDimension(dimension);
    EXPECT_EQ(child<QPushButton>("store").text(), "Remove Constraint");
    EXPECT_FALSE(child<QPushButton>("drive_parameter").isEnabled());
    system->set_SMPart(nullptr);
}

TEST_F(ReferenceDimensionDialog, NewByItsKeyDoesWhatAClickDoes)
{
    reference_dimension* d = horizontal();
    auto& clicked = open();
    clicked.SetDimension(d);
    tool.calls.clear();
    child<QPushButton>("new").click();
    // A copy is needed: the second open() clears the log and destroys the dialog that clicked
    // refers to.
    const std::vector<std::string> by_click = tool.calls;
    EXPECT_TRUE(clicked.IsNewDimension());
    EXPECT_EQ(clicked.CurrentDimension(), nullptr);

    auto& keyed = open();
    keyed.SetDimension(d);
    tool.calls.clear();
    // The key path is taken through the interface, which has press_new_button return whether the
    // press was carried out.
    ReferenceDimensionToolKeys& keys = keyed;
    EXPECT_TRUE(keys.press_new_button());
    EXPECT_EQ(tool.calls, by_click);
    EXPECT_TRUE(keyed.IsNewDimension());
    EXPECT_EQ(keyed.CurrentDimension(), nullptr);
    EXPECT_FALSE(keys.press_new_button()) << "pressed already";
    keyed.hide();
    // Takes the dialog out of the new state, so the refusal that follows can only be due to its
    // being hidden.
    keyed.SetNewDimension(false, false);
    EXPECT_FALSE(keys.press_new_button()) << "not shown";
}

TEST_F(ReferenceDimensionDialog, DoneEndsTheToolAndChangesNothing)
{
    reference_dimension* d = horizontal();
    auto& dialog = open();
    dialog.SetDimension(d);
    // The values are read after loading and before the click, so any write made by "Done" would
    // show as a difference.
    const std::string text = d->get_Text();
    const int type = d->get_Type(), config = d->get_DisplayConfiguration();
    const int kind = d->get_IntegerParameter(parameter::plane_kind);
    const double offset = d->get_DoubleParameter(parameter::plane_offset);
    child<QPushButton>("done").click();
    ASSERT_EQ(document.activated.size(), 1u);
    // Exactly one activation is expected: kind 0, with the view modes ended as well.
    EXPECT_EQ(document.activated[0], std::make_pair(0, true));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(d->get_Text(), text);
    EXPECT_EQ(d->get_Type(), type);
    EXPECT_EQ(d->get_DisplayConfiguration(), config);
    EXPECT_EQ(d->get_IntegerParameter(parameter::plane_kind), kind);
    EXPECT_DOUBLE_EQ(d->get_DoubleParameter(parameter::plane_offset), offset);
}

TEST_F(ReferenceDimensionDialog, HidingKeepsTheSettingsAndThePosition)
{
    auto& dialog = open();
    type_button(vertical_dimension).click();
    child<QRadioButton>("location_yz").click();
    child<QLineEdit>("offset").setText("2.5");
    dialog.move(140, 90);
    // The position is read back rather than assumed to be (140, 90), since the window system may
    // place the window elsewhere.
    const QPoint at = dialog.pos();
    dialog.hide();
    auto& profile = services::SettingsProfile::current();
    // The defaults passed to the profile differ from the expected values, so an entry that was not
    // written fails the check instead of passing by accident.
    EXPECT_EQ(profile.get_int("DialogReferenceDimension", "m_intRadioDimType", -1), 1);
    EXPECT_EQ(profile.get_int("DialogReferenceDimension", "m_intRadioLocationXY", -1), 1);
    EXPECT_DOUBLE_EQ(profile.get_double("DialogReferenceDimension", "m_dblEditLocationOffset", 0), 2.5);
    EXPECT_EQ(profile.get_int("Dlg position", "lngReferenceDimensionX", 0), at.x());
    EXPECT_EQ(profile.get_int("Dlg position", "lngReferenceDimensionY", 0), at.y());

    // A second dialog reads the profile in its constructor, without being shown or given a tool.
    // Its widgets are looked up directly, because child() would search the first dialog.
    dialogs::CDialogReferenceDimension again;
    EXPECT_EQ(again.DimensionType(), vertical_dimension);
    EXPECT_TRUE(again.findChild<QRadioButton*>("location_yz")->isChecked());
    EXPECT_EQ(again.findChild<QLineEdit*>("offset")->text(), "2.5");
}

TEST_F(ReferenceDimensionDialog, ACollapsedDialogStartsCollapsed)
{
    auto& dialog = open();
    auto& expand = child<QPushButton>("expand");
    EXPECT_EQ(expand.text(), "<<");
    const int full = dialog.width();
    expand.click();
    EXPECT_EQ(expand.text(), ">>");
    EXPECT_LT(dialog.width(), full);
    dialog.hide();
    // The default is true, so only an entry written as false passes.
    EXPECT_FALSE(
        services::SettingsProfile::current().get_bool("DialogReferenceDimension", "m_blnDlgBoxIsExpanded", true));
    dialogs::CDialogReferenceDimension again;
    EXPECT_EQ(again.findChild<QPushButton*>("expand")->text(), ">>");
    // This dialog is not shown, so isVisible() would be false for any of its widgets. isVisibleTo
    // asks whether the group would appear if the dialog were shown.
    EXPECT_FALSE(again.findChild<QGroupBox*>("parametric")->isVisibleTo(&again));
}

}  // namespace
