// The pages' own behaviour.

#include <algorithm>

#include <QLabel>
#include <QPushButton>

#include "dialogs/options/options_compensation_page.h"
#include "dialogs/options/options_designer_page.h"
#include "dialogs/options/options_general_page.h"
#include "options/neighbour_services.h"
#include "sheet_test_support.h"

namespace {

using dialogs::COptionsSheetDialog;

// The sheet works directly on the option data held by the holder. The tests therefore look in two
// places: data() for what the pages have taken over, and the profile for what has really been
// saved.
class OptionsPageTest : public SheetTest {
protected:
    COptionsSheet& data() { return *COptionsHolder::GetSheet(); }
};

TEST_F(OptionsPageTest, GeneralAutoApplySavesTheNewDoubleSidedState)
{
    COptionsSheetDialog sheet(data());
    // Auto apply has to be switched on first. From then on a click is saved without Apply, as the
    // value going to 1 and back to 0 shows.
    click(sheet, "auto_apply");
    click(sheet, "double_sided_faces");  // off by default: now on
    // The fallback of -1 differs from both states of the switch, so a value that was never written
    // cannot pass for off or on.
    EXPECT_EQ(profile().get_int("OptionsGeneral", "m_blnNumberOfSides", -1), 1);
    EXPECT_EQ(profile().get_int("OptionsGeneral", "m_blnAutoApply", -1), 1);
    click(sheet, "double_sided_faces");
    EXPECT_EQ(profile().get_int("OptionsGeneral", "m_blnNumberOfSides", -1), 0);
}

TEST_F(OptionsPageTest, GeneralWithoutAutoApplyOnlyMarksThePageModified)
{
    // A snapshot of the whole profile, so that a write under any key would be noticed and not just
    // one to the two options changed here.
    const auto before = profile_values();
    COptionsSheetDialog sheet(data());
    click(sheet, "double_sided_faces");
    choose_colour(sheet, "highlight_color");
    EXPECT_TRUE(sheet.ApplyEnabled());
    EXPECT_EQ(changed(before, profile_values()).size(), 0u);
    // The colour has reached the option data although the profile is unchanged. Apply is what
    // remains to be done.
    EXPECT_EQ(data().m_General.m_colorHighlight, 0x00123456u);
}

TEST_F(OptionsPageTest, GeneralGradientShowsItsSwatchesAndTheBackgroundSwatchFollows)
{
    COptionsSheetDialog sheet(data());
    // A child widget counts as visible only when its window is shown. Without this the check after
    // the gradient click would fail whatever the page does.
    sheet.show();
    auto& second = find<dialogs::ColourSwatch>(sheet, "background_3d_2");
    EXPECT_FALSE(second.isVisible());
    click(sheet, "gradient");
    EXPECT_TRUE(second.isVisible());
    choose_colour(sheet, "background_3d");
    // With the gradient on, the same swatch edits the gradient's first colour. The plain
    // background colour has to keep its own value.
    EXPECT_EQ(data().m_General.m_color3DBackground1, 0x00123456u);
    EXPECT_EQ(data().m_General.m_color3DBackground, 8409088u);
    sheet.reject();
}

TEST_F(OptionsPageTest, GeneralSliderLabelsShowTheirValues)
{
    COptionsSheetDialog sheet(data());
    sheet.show();
    find<QSlider>(sheet, "transparency").setValue(30);
    // The label shows the complement, 100 - 30 = 70, while the option keeps the slider's own value
    // of 30.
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
    ASSERT_EQ(messages_->message_box_count(), 1u);
    EXPECT_NE(messages_->message_boxes()[0].text.find("not available"), std::string::npos);
}

TEST_F(OptionsPageTest, GeneralUnknownCurrentSetFallsBackToTheDefaultSet)
{
    // The name is put into the profile before the sheet is made, and making the sheet is what
    // replaces it, in the data as well as in the list.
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
    // This method uses neither the constant nor a table file, so both the field and the file
    // button are disabled.
    click(sheet, "method_4");
    EXPECT_FALSE(constant.isEnabled());
    EXPECT_FALSE(find<QPushButton>(sheet, "select_k_factor_file").isEnabled());
}

TEST_F(OptionsPageTest, CompensationUnreadableTableAndNoChoiceGiveDin6935)
{
    COptionsSheetDialog sheet(data());
    sheet.SetActivePage(1);
    auto* page = dynamic_cast<dialogs::COptionsCompensationPage*>(sheet.VisitedPage(1));
    ASSERT_NE(page, nullptr);
    // Moves away from the table method first, so that choosing method_3 is a real change that
    // makes the page look for a table.
    click(sheet, "method_1");
    // An empty name stands for a file dialog that the user has cancelled. With no table to use,
    // the page falls back to DIN 6935, checks its button and shows one message.
    page->choose_file = [](const QString&) { return QString(); };
    click(sheet, "method_3");
    EXPECT_EQ(data().m_Compensation.m_intCompensationMethod, compensation_din_6935);
    EXPECT_TRUE(find<QAbstractButton>(sheet, "method_1").isChecked());
    EXPECT_FALSE(find<QPushButton>(sheet, "select_k_factor_file").isEnabled());
    EXPECT_EQ(messages_->message_box_count(), 1u);
}

TEST_F(OptionsPageTest, CompensationEditOpensTheTableEditorOnTheChosenFile)
{
    COptionsSheetDialog sheet(data());
    sheet.SetActivePage(1);
    auto* page = dynamic_cast<dialogs::COptionsCompensationPage*>(sheet.VisitedPage(1));
    ASSERT_NE(page, nullptr);
    std::vector<std::string> edited;
    // Replaces the table editor and records the file names it is given, so that the click can be
    // checked without opening a window.
    page->edit_table = [&edited](QWidget*, const std::string& file_name) { edited.push_back(file_name); };
    // Edit belongs to the table method, so the test stops here if the options do not start with
    // it.
    ASSERT_EQ(data().m_Compensation.m_intCompensationMethod, compensation_k_factor_file);
    click(sheet, "edit_k_factor_file");
    ASSERT_EQ(edited.size(), 1u);
    EXPECT_EQ(edited[0], data().m_Compensation.m_strKFactorFileName);
    EXPECT_EQ(std::filesystem::path(edited[0]).filename(), "Standard.kkf");
    EXPECT_EQ(messages_->message_box_count(), 0u);
}

TEST_F(OptionsPageTest, UnfolderSimplifyBendEndsOnlyWithAParametricPart)
{
    COptionsSheetDialog sheet(data());
    sheet.SetActivePage(2);
    auto& simplify = find<QCheckBox>(sheet, "simplify_bend_ends");
    EXPECT_FALSE(simplify.isEnabled());
    click(sheet, "create_parametric_part");
    EXPECT_TRUE(simplify.isEnabled());
    click(sheet, "simplify_bend_ends");
    // Simplify is still checked when the option it depends on is switched off. It must then be
    // disabled and also read as false in the data.
    click(sheet, "create_parametric_part");
    EXPECT_FALSE(simplify.isEnabled());
    EXPECT_FALSE(data().m_Unfolder.GetSimplifyBendEnds());
}

TEST_F(OptionsPageTest, UnfolderBendLineRatioMustLieInItsRange)
{
    COptionsSheetDialog sheet(data());
    sheet.SetActivePage(2);
    // Only the first pair spells out its type, and the other braces take it from there.
    // OnKillActive returns false when the page refuses to be left, as it must for 0 and for a text
    // that is no number.
    for (const auto& [text, accepted] : {std::pair{"0", false}, {"x", false}, {"0.0001", true}, {"999999", true}}) {
        type(sheet, "draw_bend_lines_if", text);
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
    EXPECT_TRUE(snap_spacing.isEnabled());
    // Snap starts switched on, so this click turns it off. Only its own spacing is disabled, since
    // the grid and snap switches are independent.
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
    // Colours are stored as decimal text: 1193046 is 0x123456, the colour picked by the helper.
    EXPECT_EQ(profile().get_string("OptionsDesigner", "m_rgbDimensionLine", ""), "1193046");
    // A second colour, 0xabcdef or 11259375, so that the system colour cannot be confused with the
    // one just saved.
    next_colour_ = 0x00abcdef;
    choose_colour(sheet, "system_x");
    EXPECT_NE(profile().get_string("OptionsDesigner", "m_rgbDimSys3DXaxis", ""), "11259375");
    // The system colour was not saved at once, so the sheet must still offer Apply for it.
    EXPECT_TRUE(sheet.ApplyEnabled());
}

TEST_F(OptionsPageTest, DesignerOkWithoutADocumentClosesTheSheetAndSaves)
{
    COptionsSheetDialog sheet(data());
    // Shown first, because a sheet that was never visible would pass the check that OK hides it.
    sheet.show();
    sheet.SetActivePage(3);
    type(sheet, "snap_spacing", "0.5");
    sheet.accept();
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(profile().get_double("OptionsDesigner", "m_dblSketchSnap", 0), 0.5);
}

}  // namespace

namespace {

// Regenerations and repaints the pages ask of the active document.
struct CountingDocument : options::ActiveDocumentService {
    int regenerations = 0;
    int repaints = 0;
    // Counts the call and reports success, as the count is above zero after the increment.
    bool regenerate_all_parts() override { return ++regenerations > 0; }
    bool repaint_active_view() override { return ++repaints > 0; }
    void update_view_filters() override {}
};

struct RecordingGrids : dialogs::SketchPlaneGrids {
    int calls = 0;
    bool grid = false;
    double grid_spacing = 0;
    // The two snap arguments are accepted but not recorded. The test looks at the grid switch and
    // its spacing.
    bool Apply(bool g, double spacing, bool, double) override
    {
        ++calls;
        grid = g;
        grid_spacing = spacing;
        return true;
    }
};

// Repeats the page set-up with an active document and sketch plane grids in place, which the plain
// fixture does not install. The slots hold plain pointers to the members below.
class OptionsPageWithDocumentTest : public OptionsPageTest {
protected:
    OptionsPageWithDocumentTest()
    {
        NeighbourSlot<options::ActiveDocumentService>::install(&document_);
        NeighbourSlot<dialogs::SketchPlaneGrids>::install(&grids_);
    }
    ~OptionsPageWithDocumentTest() override
    {
        // Both slots are emptied before the members are destroyed, so neither is left pointing to
        // an object that is gone.
        NeighbourSlot<dialogs::SketchPlaneGrids>::install(nullptr);
        NeighbourSlot<options::ActiveDocumentService>::install(nullptr);
    }
    CountingDocument document_;
    RecordingGrids grids_;
};

TEST_F(OptionsPageWithDocumentTest, ANewCompensationMethodRegeneratesTheDocumentOnceAtOk)
{
    {
        COptionsSheetDialog sheet(data());
        sheet.SetActivePage(1);
        click(sheet, "method_4");
        // The block ends right after OK, so the first sheet is gone before the second one is made.
        sheet.accept();
    }
    EXPECT_EQ(document_.regenerations, 1);
    EXPECT_EQ(profile().get_int("OptionsCompensation", "m_intCompensationMethod", -1), 4);
    COptionsSheetDialog again(data());
    again.accept();
    // The second sheet is accepted without a change, so the count must stay at 1.
    EXPECT_EQ(document_.regenerations, 1);
}

TEST_F(OptionsPageWithDocumentTest, DesignerApplyPushesGridAndSnapAndRegenerates)
{
    COptionsSheetDialog sheet(data());
    sheet.SetActivePage(3);
    click(sheet, "grid");
    type(sheet, "grid_spacing", "2.5");
    find<QPushButton>(sheet, "apply").click();
    EXPECT_EQ(grids_.calls, 1);
    EXPECT_TRUE(grids_.grid);
    EXPECT_EQ(grids_.grid_spacing, 2.5);
    EXPECT_EQ(document_.regenerations, 1);
    // Only a lower bound: the number of repaints is left open, while the regeneration and the grid
    // call must happen exactly once.
    EXPECT_GE(document_.repaints, 1);
    EXPECT_EQ(profile().get_double("OptionsDesigner", "m_dblSketchGrid", 0), 2.5);
}

class OptionSetTest : public OptionsPageTest {
protected:
    // Runs after the base fixtures and before a test makes its sheet, so the sheet already finds
    // the changed file.
    OptionSetTest()
    {
        // A second set that differs from the default set in its view speed.
        const auto file = folders_.program_folder() / "options_mm.txt";
        std::string text = read(file);
        const std::string line = "[m_intViewSpeedSlider]\t10";
        // Searching again from one character past the first hit finds the line of the second set.
        // Were there no second one, the replace below would throw and the test would fail at once.
        const auto second = text.find(line, text.find(line) + 1);
        text.replace(second, line.size(), "[m_intViewSpeedSlider]\t42");
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before anything reads it.
        std::ofstream(file, std::ios::binary) << text;
    }
    // Reads in binary mode, so line ends come back unchanged when the text is written out again.
    static std::string read(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
};

TEST_F(OptionSetTest, SelectingASetLoadsItAndRemovingItGoesBackToTheDefaultSet)
{
    COptionsSheetDialog sheet(data());
    auto& sets = find<QComboBox>(sheet, "option_sets");
    // The position is checked because the next line selects the set by index.
    ASSERT_EQ(sets.findText("Korvane_mm_print"), 1);
    sets.setCurrentIndex(1);
    EXPECT_EQ(data().m_General.m_intViewSpeedSlider, 42);
    EXPECT_EQ(find<QSlider>(sheet, "view_speed").value(), 42);
    // Selecting a set saves its name at once, without Apply or OK.
    EXPECT_EQ(profile().get_string("OptionsGeneral", "m_strCurrentOptionsName", ""), "Korvane_mm_print");
    EXPECT_TRUE(find<QPushButton>(sheet, "remove_set").isEnabled());

    // The answer has to wait in the queue before the click, because the question is asked while
    // the click is being handled.
    messages_->queue_answer(services::MessageResult::yes);
    click(sheet, "remove_set");
    EXPECT_EQ(sets.findText("Korvane_mm_print"), -1);
    EXPECT_EQ(sets.currentText(), "Korvane_mm");
    // Removing the set loads the default set again, so the view speed returns from 42 to 10.
    EXPECT_EQ(data().m_General.m_intViewSpeedSlider, 10);
    // Asks the options for the names as well, since the entry could have gone from the list alone.
    const auto names = data().m_General.ReadOptionSetNames();
    ASSERT_TRUE(names.has_value());
    EXPECT_EQ(std::count(names->begin(), names->end(), "Korvane_mm_print"), 0);
}

TEST_F(OptionSetTest, AnsweringNoKeepsTheSet)
{
    COptionsSheetDialog sheet(data());
    find<QComboBox>(sheet, "option_sets").setCurrentIndex(1);
    // With No the set stays selected, where Yes would have led back to the default set.
    messages_->queue_answer(services::MessageResult::no);
    click(sheet, "remove_set");
    EXPECT_EQ(find<QComboBox>(sheet, "option_sets").currentText(), "Korvane_mm_print");
}

}  // namespace
