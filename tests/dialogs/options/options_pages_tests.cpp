// The pages' own behaviour.

#include <QLabel>
#include <QPushButton>

#include "dialogs/options/options_compensation_page.h"
#include "dialogs/options/options_general_page.h"
#include "sheet_test_support.h"

namespace {

using dialogs::COptionsSheetDialog;

// The tests here open the options sheet on the holder's own data, work its widgets by object name
// and compare three places: the widgets, the members behind data() and the stored profile. The
// sheet opens on General; SetActivePage(1), (2) and (3) bring up Compensation, Unfolder and
// Designer. A page's widgets exist only after its first visit, so a test activates the page before
// it looks for them. Edits reach the members before anything is saved, which is why some tests
// check both.
class OptionsPageTest : public SheetTest {
protected:
    // This is the same object the dialog is constructed on, so an edit can be read here while the
    // sheet is still open. The base fixture's constructor has to have created the holder first.
    COptionsSheet& data() { return *COptionsHolder::GetSheet(); }
};

TEST_F(OptionsPageTest, GeneralAutoApplySavesTheNewDoubleSidedState)
{
    COptionsSheetDialog sheet(data());
    click(sheet, "auto_apply");
    click(sheet, "double_sided_faces");  // off by default: now on
    // The default of -1 tells a missing key from a stored 0. No Apply was pressed, so the value
    // can only come from the click.
    EXPECT_EQ(profile().get_int("OptionsGeneral", "m_blnNumberOfSides", -1), 1);
    EXPECT_EQ(profile().get_int("OptionsGeneral", "m_blnAutoApply", -1), 1);
    click(sheet, "double_sided_faces");
    EXPECT_EQ(profile().get_int("OptionsGeneral", "m_blnNumberOfSides", -1), 0);
}

TEST_F(OptionsPageTest, GeneralWithoutAutoApplyOnlyMarksThePageModified)
{
    // Taken before the dialog exists, so a write during its construction would show up as a
    // difference too.
    const auto before = profile_values();
    COptionsSheetDialog sheet(data());
    click(sheet, "double_sided_faces");
    choose_colour(sheet, "highlight_color");
    EXPECT_TRUE(sheet.ApplyEnabled());
    EXPECT_EQ(changed(before, profile_values()).size(), 0u);
    // The member already holds the chosen colour although the profile is unchanged: editing and
    // saving are separate steps.
    EXPECT_EQ(data().m_General.m_colorHighlight, 0x00123456u);
}

TEST_F(OptionsPageTest, GeneralGradientShowsItsSwatchesAndTheBackgroundSwatchFollows)
{
    COptionsSheetDialog sheet(data());
    // A child of a hidden window never reports itself visible, so the sheet must be shown before
    // the swatch's visibility means anything.
    sheet.show();
    auto& second = find<dialogs::ColourSwatch>(sheet, "background_3d_2");
    EXPECT_FALSE(second.isVisible());
    click(sheet, "gradient");
    EXPECT_TRUE(second.isVisible());
    choose_colour(sheet, "background_3d");
    EXPECT_EQ(data().m_General.m_color3DBackground1, 0x00123456u);
    // With the gradient on, the choice 0x00123456 goes to m_color3DBackground1, while
    // m_color3DBackground holds 8409088 (0x00805000).
    EXPECT_EQ(data().m_General.m_color3DBackground, 8409088u);
    sheet.reject();
}

TEST_F(OptionsPageTest, GeneralSliderLabelsShowTheirValues)
{
    COptionsSheetDialog sheet(data());
    sheet.show();
    find<QSlider>(sheet, "transparency").setValue(30);
    // The label shows the complement of the slider: 100 - 30 = 70. The member checked next keeps
    // the slider's own 30.
    EXPECT_EQ(find<QLabel>(sheet, "transparency_label").text(), "70%");
    EXPECT_EQ(data().m_General.m_intTransparency, 30);
    sheet.reject();
}

TEST_F(OptionsPageTest, GeneralDefaultSetCannotBeRemovedAndSaveIsASeam)
{
    COptionsSheetDialog sheet(data());
    EXPECT_EQ(find<QComboBox>(sheet, "option_sets").currentText(), "Korvane_mm");
    EXPECT_FALSE(find<QPushButton>(sheet, "remove_set").isEnabled());
    click(sheet, "save_set");
    // An ASSERT, because the next line indexes the recorded list and must not run when it is
    // empty.
    ASSERT_EQ(messages_->message_box_count(), 1u);
    EXPECT_NE(messages_->message_boxes()[0].text.find("not available"), std::string::npos);
}

TEST_F(OptionsPageTest, GeneralUnknownCurrentSetFallsBackToTheDefaultSet)
{
    // The name must be in the profile before the sheet is constructed, since construction already
    // loads the General page.
    profile().set_string("OptionsGeneral", "m_strCurrentOptionsName", "Gone");
    COptionsSheetDialog sheet(data());
    EXPECT_EQ(data().m_General.m_strCurrentOptionsName, "Korvane_mm");
    EXPECT_EQ(find<QComboBox>(sheet, "option_sets").currentText(), "Korvane_mm");
}

TEST_F(OptionsPageTest, CompensationConstantFieldOnlyWithTheConstantMethod)
{
    COptionsSheetDialog sheet(data());
    sheet.SetActivePage(1);
    auto& constant = find<QLineEdit>(sheet, "constant_k_factor");
    click(sheet, "method_2");
    EXPECT_TRUE(constant.isEnabled());
    EXPECT_EQ(data().m_Compensation.m_strMethodName, "Constant");
    click(sheet, "method_4");
    EXPECT_FALSE(constant.isEnabled());
    EXPECT_FALSE(find<QPushButton>(sheet, "select_k_factor_file").isEnabled());
}

TEST_F(OptionsPageTest, CompensationUnreadableTableAndNoChoiceGiveDin6935)
{
    COptionsSheetDialog sheet(data());
    sheet.SetActivePage(1);
    // choose_file belongs to the concrete page class, so the generic page pointer has to be cast;
    // the page exists because it was activated just above.
    auto* page = dynamic_cast<dialogs::COptionsCompensationPage*>(sheet.VisitedPage(1));
    ASSERT_NE(page, nullptr);
    click(sheet, "method_1");
    // An empty name stands for a file dialog closed without a choice. It must be in place before
    // method_3 is clicked, because that click asks for the file.
    page->choose_file = [](const QString&) { return QString(); };
    click(sheet, "method_3");
    EXPECT_EQ(data().m_Compensation.m_intCompensationMethod, compensation_din_6935);
    EXPECT_TRUE(find<QAbstractButton>(sheet, "method_1").isChecked());
    EXPECT_FALSE(find<QPushButton>(sheet, "select_k_factor_file").isEnabled());
    EXPECT_EQ(messages_->message_box_count(), 1u);
}

TEST_F(OptionsPageTest, UnfolderSimplifyBendEndsOnlyWithAParametricPart)
{
    COptionsSheetDialog sheet(data());
    sheet.SetActivePage(2);
    auto& simplify = find<QCheckBox>(sheet, "simplify_bend_ends");
    EXPECT_FALSE(simplify.isEnabled());
    // The first click switches the parametric part on and frees the dependent box. The second,
    // below, switches it off again, which both disables the ticked box and clears its stored
    // value.
    click(sheet, "create_parametric_part");
    EXPECT_TRUE(simplify.isEnabled());
    click(sheet, "simplify_bend_ends");
    click(sheet, "create_parametric_part");
    EXPECT_FALSE(simplify.isEnabled());
    EXPECT_FALSE(data().m_Unfolder.GetSimplifyBendEnds());
}

TEST_F(OptionsPageTest, UnfolderBendLineRatioMustLieInItsRange)
{
    COptionsSheetDialog sheet(data());
    sheet.SetActivePage(2);
    // Zero and a text that is no number are refused; 0.0001 and 999999 are accepted. The first
    // entry spells out std::pair so that the type of the list can be deduced.
    for (const auto& [text, accepted] : {std::pair{"0", false}, {"x", false}, {"0.0001", true}, {"999999", true}}) {
        type(sheet, "draw_bend_lines_if", text);
        // OnKillActive returns whether the page may be left, so false means that the typed text
        // was refused.
        EXPECT_EQ(sheet.VisitedPage(2)->OnKillActive(), accepted) << text;
    }
}

TEST_F(OptionsPageTest, DesignerGridAndSnapEnableTheirControls)
{
    COptionsSheetDialog sheet(data());
    sheet.SetActivePage(3);
    auto& spacing = find<QLineEdit>(sheet, "grid_spacing");
    auto& snap_spacing = find<QLineEdit>(sheet, "snap_spacing");
    EXPECT_FALSE(spacing.isEnabled());  // the grid is off by default
    click(sheet, "grid");
    EXPECT_TRUE(spacing.isEnabled());
    EXPECT_TRUE(find<QSlider>(sheet, "coord_system_size").isEnabled());
    // Snap is on at this point, so the click below turns it off. That disables the snap field
    // alone; the grid field stays enabled.
    EXPECT_TRUE(snap_spacing.isEnabled());
    click(sheet, "snap");
    EXPECT_FALSE(snap_spacing.isEnabled());
    EXPECT_TRUE(spacing.isEnabled());
    // The snap switch is kept at once, even if the sheet is then cancelled.
    EXPECT_EQ(profile().get_int("OptionsDesigner", "m_blnSnap", -1), 0);
    sheet.reject();
    EXPECT_EQ(profile().get_int("OptionsDesigner", "m_blnSnap", -1), 0);
}

TEST_F(OptionsPageTest, DesignerAutoApplyWithoutADocumentSavesColoursAtOnceButNotTheSystemColours)
{
    COptionsSheetDialog sheet(data());
    sheet.SetActivePage(3);
    click(sheet, "designer_auto_apply");
    choose_colour(sheet, "dimension_line");
    // Colours are stored as decimal text: 0x00123456 is 1193046.
    EXPECT_EQ(profile().get_string("OptionsDesigner", "m_rgbDimensionLine", ""), "1193046");
    // A second colour keeps the two choices apart; 0x00abcdef would be stored as 11259375.
    next_colour_ = 0x00abcdef;
    choose_colour(sheet, "system_x");
    EXPECT_NE(profile().get_string("OptionsDesigner", "m_rgbDimSys3DXaxis", ""), "11259375");
    // The system colour is still waiting to be saved, so Apply stays enabled even with auto-apply
    // on.
    EXPECT_TRUE(sheet.ApplyEnabled());
}

TEST_F(OptionsPageTest, DesignerOkWithoutADocumentClosesTheSheetAndSaves)
{
    COptionsSheetDialog sheet(data());
    // Without this the later check for a hidden sheet would hold even if accept() closed nothing.
    sheet.show();
    sheet.SetActivePage(3);
    type(sheet, "snap_spacing", "0.5");
    sheet.accept();
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(profile().get_double("OptionsDesigner", "m_dblSketchSnap", 0), 0.5);
}

}  // namespace
