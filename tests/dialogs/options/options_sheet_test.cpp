// The sheet's rules: pages load the profile when first visited, Cancel
// changes nothing, OK and Apply save what changed on the visited pages, a
// unit switch resets every page, the position stays reachable.

#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "dialogs/shell/window_position.h"
#include "sheet_test_support.h"

namespace {

using dialogs::COptionsSheetDialog;

// These tests follow the sheet through its life: construct it on the holder's data, visit pages,
// edit, then end with accept(), reject() or the Apply button. What was saved is judged by
// comparing the profile before and after, as raw bytes or as a map of keys. Values a page should
// load are put into the profile before the sheet is constructed, because General is loaded at once
// and the other pages on their first visit.
class OptionsSheetTest : public SheetTest {
protected:
    COptionsSheet& data() { return *COptionsHolder::GetSheet(); }
    // Visits every page, ending on General.
    static void visit_all(COptionsSheetDialog& sheet)
    {
        // Counting down makes page 0 the last one activated. Each step builds its page if needed,
        // after which find() can reach the widgets there even while another page is in front.
        for (int page = COptionsSheetDialog::page_count - 1; page >= 0; --page)
            sheet.SetActivePage(page);
    }
};

TEST_F(OptionsSheetTest, PagesAreBuiltOnTheirFirstVisitAndLoadTheProfile)
{
    // The four values differ from the defaults, so a page that ignored the profile would be
    // noticed; the view speed, for one, is 10 by default.
    profile().set_int("OptionsGeneral", "m_intViewSpeedSlider", 77);
    profile().set_int("OptionsCompensation", "m_intConstantKFactor", 40);
    profile().set_int("OptionsUnfolder", "m_intDirSize", 7);
    profile().set_double("OptionsDesigner", "m_dblSketchGrid", 2.5);
    COptionsSheetDialog sheet(data());
    EXPECT_NE(sheet.VisitedPage(0), nullptr);
    // Construction has visited page 0 alone; a page not yet built is reported as null.
    EXPECT_EQ(sheet.VisitedPage(3), nullptr);
    EXPECT_EQ(find<QSlider>(sheet, "view_speed").value(), 77);
    visit_all(sheet);
    EXPECT_EQ(find<QLineEdit>(sheet, "constant_k_factor").text(), "40");
    EXPECT_EQ(find<QSlider>(sheet, "arrow_size").value(), 7);
    EXPECT_EQ(find<QLineEdit>(sheet, "grid_spacing").text(), "2.5");
    // Filling the controls from the profile must not count as an edit.
    EXPECT_FALSE(sheet.ApplyEnabled());
}

TEST_F(OptionsSheetTest, CancelLeavesTheProfileByteIdenticalAndRestoresTheMembers)
{
    const std::string before = profile_bytes();
    {
        // The inner block destroys the dialog before the profile is read again, so a write during
        // its destruction would be caught as well.
        COptionsSheetDialog sheet(data());
        visit_all(sheet);
        find<QSlider>(sheet, "view_speed").setValue(150);
        click(sheet, "double_sided_faces");
        choose_colour(sheet, "model_color");
        click(sheet, "method_2");
        type(sheet, "constant_k_factor", "33");
        click(sheet, "create_parametric_part");
        type(sheet, "grid_spacing", "9");
        click(sheet, "grid");
        choose_colour(sheet, "dimension_line");
        sheet.SetActivePage(0);
        EXPECT_TRUE(sheet.ApplyEnabled());
        sheet.reject();
    }
    EXPECT_EQ(profile_bytes(), before);
    // The members return to 10, 75 and 5.0 from the edited 150, 33 and 9. Restoring them matters
    // because the holder outlives the dialog.
    EXPECT_EQ(data().m_General.m_intViewSpeedSlider, 10);
    EXPECT_EQ(data().m_Compensation.m_intConstantKFactor, 75);
    EXPECT_EQ(data().m_Designer.m_dblSketchGrid, 5.0);
}

TEST_F(OptionsSheetTest, OkWritesOnlyTheChangedValues)
{
    const auto before = profile_values();
    COptionsSheetDialog sheet(data());
    visit_all(sheet);
    find<QSlider>(sheet, "view_speed").setValue(150);
    sheet.SetActivePage(3);
    type(sheet, "grid_spacing", "2,5");  // a decimal comma counts as a point
    sheet.accept();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    const auto differences = changed(before, profile_values());
    // Four pages were visited but two values edited, so two keys may differ. A page that rewrote
    // an untouched value in another form would raise the count.
    EXPECT_EQ(differences.size(), 2u);
    EXPECT_EQ(differences.at("OptionsGeneral/m_intViewSpeedSlider"), "150");
    // Read as a number, so the test does not depend on how the profile spells 2.5.
    EXPECT_EQ(profile().get_double("OptionsDesigner", "m_dblSketchGrid", 0), 2.5);
}

TEST_F(OptionsSheetTest, APrecisionTheListCannotShowIsKept)
{
    // The list has no entry for 12. Saving the list's selection without a change by the user would
    // overwrite it.
    profile().set_int("OptionsGeneral", "m_intLengthPrecision", 12);
    COptionsSheetDialog sheet(data());
    sheet.accept();
    EXPECT_EQ(profile().get_int("OptionsGeneral", "m_intLengthPrecision", 0), 12);
}

TEST_F(OptionsSheetTest, UnvisitedPagesAreNeitherAppliedNorSaved)
{
    // The fixture has stored every option, so the section is removed first; if the unvisited page
    // were saved, its keys would come back.
    profile().remove_section("OptionsDesigner");
    COptionsSheetDialog sheet(data());
    sheet.accept();
    EXPECT_FALSE(profile().contains("OptionsDesigner", "m_dblSketchGrid"));
    EXPECT_TRUE(profile().contains("OptionsGeneral", "m_intViewSpeedSlider"));
}

TEST_F(OptionsSheetTest, ApplySavesAndKeepsTheSheetOpen)
{
    COptionsSheetDialog sheet(data());
    sheet.show();
    sheet.SetActivePage(2);
    click(sheet, "auto_tile");
    EXPECT_TRUE(sheet.ApplyEnabled());
    // Taken after the click and before Apply, so the difference found below is the work of Apply
    // alone. Comparing the whole map also proves that no other key was touched.
    const auto before = profile_values();
    find<QPushButton>(sheet, "apply").click();
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_FALSE(sheet.ApplyEnabled());
    EXPECT_EQ(changed(before, profile_values()),
              (std::map<std::string, std::string>{{"OptionsUnfolder/m_blnAutoTile", "0"}}));
    sheet.reject();
}

TEST_F(OptionsSheetTest, AWrongNumberKeepsTheSheetOpenOnItsPageAndSavesNothing)
{
    const std::string before = profile_bytes();
    COptionsSheetDialog sheet(data());
    sheet.show();
    sheet.SetActivePage(3);
    type(sheet, "grid_spacing", "abc");
    sheet.SetActivePage(0);
    EXPECT_EQ(sheet.ActiveIndex(), 3);  // the page cannot be left
    sheet.accept();
    EXPECT_TRUE(sheet.isVisible());
    // At least one message for the attempt to change the page and one for the attempt to close
    // with OK.
    EXPECT_GE(messages_->message_box_count(), 2u);
    // A readable number outside the range must hold the sheet open just as the text "abc" did.
    type(sheet, "grid_spacing", "0");  // below the field's range
    sheet.accept();
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(profile_bytes(), before);
    sheet.reject();
}

TEST_F(OptionsSheetTest, AUnitSwitchResetsEveryPageToTheNewSystem)
{
    COptionsSheetDialog sheet(data());
    visit_all(sheet);
    sheet.SetActivePage(3);
    // This edit is valid, so the page can be left, and it is meant to be lost: after the switch
    // the field shows 0.25, not 9.
    type(sheet, "grid_spacing", "9");
    sheet.SetActivePage(0);
    // The click asks its question before it returns, so the answer has to be queued beforehand.
    messages_->queue_answer(services::MessageResult::yes);
    click(sheet, "inches");
    EXPECT_EQ(data().m_General.m_intUnitsType, options::units_inches);
    EXPECT_EQ(find<QComboBox>(sheet, "length_precision").currentIndex(), 4);
    EXPECT_EQ(find<QLineEdit>(sheet, "grid_spacing").text(), "0.25");
    EXPECT_EQ(find<QLineEdit>(sheet, "offset_from_contour").text(), "0.5");
    EXPECT_EQ(find<QComboBox>(sheet, "option_sets").currentText(), "Korvane_in");
    // The new unit is in the profile without OK or Apply. The default of 1 makes a missing key
    // fail the check.
    EXPECT_EQ(profile().get_int("OptionsGeneral", "m_intUnitsType", 1), 0);
}

TEST_F(OptionsSheetTest, ADeclinedUnitSwitchKeepsEverything)
{
    COptionsSheetDialog sheet(data());
    messages_->queue_answer(services::MessageResult::no);
    click(sheet, "inches");
    EXPECT_EQ(data().m_General.m_intUnitsType, options::units_millimeters);
    // The click had moved the selection to inches; declining has to move it back, or the buttons
    // would contradict the member.
    EXPECT_TRUE(find<QAbstractButton>(sheet, "millimeters").isChecked());
}

TEST_F(OptionsSheetTest, TheOptionsCommandShowsTheSheetWhereItCanBeReached)
{
    dialogs::OptionsSheetPresenterWidgets presenter;
    NeighbourSlot<OptionsSheetPresenter>::install(&presenter);
    // A position far outside the desktop, as if saved on a screen that is no longer there.
    services::save_dialog_position("OptionsSheet", {50000, 40000});
    QPoint shown_at;
    QRect desktop;
    // Runs while the sheet is up. It notes where the sheet stands and then accepts it, which lets
    // ShowOptions return.
    presenter.while_shown = [&](COptionsSheetDialog& sheet) {
        shown_at = sheet.pos();
        desktop = dialogs::available_desktop();
        sheet.accept();
    };
    COptionsHolder::SetActivePage(0);
    EXPECT_TRUE(COptionsHolder::ShowOptions());
    // The presenter is a local object, so the slot must stop pointing at it before the test ends.
    NeighbourSlot<OptionsSheetPresenter>::install(nullptr);
    EXPECT_TRUE(desktop.contains(shown_at)) << shown_at.x() << "," << shown_at.y();
    // OK keeps the position the sheet had.
    const services::DialogPosition stored = services::load_dialog_position("OptionsSheet");
    EXPECT_EQ(QPoint(stored.x, stored.y), shown_at);
}

}  // namespace
