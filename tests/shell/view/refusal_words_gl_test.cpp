// Under a real display (xvfb-run), with the mouse and the keys on the
// program's own window: a value a dialog cannot take is refused with the
// field's name and the reason, and nothing is recorded.
//
// The 100 x 60 x 2 plate (inner radius 2) gets a flange 60 wide in the
// middle of its back edge, its relief rectangular (gap 2, depth 2) set to
// "Distance" through its menu, then set to "Inside" and that undone, so a
// redo list stands. Then, each bad value typed key by key:
// - the flange tool's click on the plate's right edge (60 long) opens Create
//   Flange Settings: letters, nothing, 1e308, -5 and 0 in Length and in
//   Angle, and "2 Distances" of 35 and 35, each grey Apply and say under
//   the buttons which field and why; the good value typed again takes the
//   line away; Done;
// - the Undo of the relief's change has docked the Relief panel: letters
//   or nothing in Depth, 0 in Depth, -1 in Gap and 1e308 in Extra depth,
//   each with Apply clicked: one message naming the field, the line under
//   Apply saying the same, the typed text kept, the relief's sizes as they
//   were;
// - the flat pattern window's Export DXF (File menu): letters, nothing, 0
//   and 1e308 as the text size grey Export and say why; Close;
// - Tools > Tool Library, the die "Die 01", Edit: C 15 with V 30, H of
//   letters, nothing or 1e308, each with OK clicked: "Please define
//   realistic values" names C and why, the others name H; the die's file
//   stays as it was; Cancel, then the library's OK.
// After each, the part saves to the text it saved before, its undo list
// and redo list are the very ones they were, and the document's mark is as
// it was (clean after the save).

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "back_edge_flange_gl.h"
#include "box_answers.h"
#include "dialogs/export_dxf/dialog_export_dxf.h"
#include "dialogs/panels/relief_bar.h"
#include "dialogs/press_brake_tools/dialog_tool_definition.h"
#include "dialogs/press_brake_tools/dialog_tool_library.h"
#include "features/relief_feature.h"
#include "features/relief_profile.h"
#include "flange_dialog_gl.h"
#include "flange_tray_window_gl.h"
#include "model/history/event_qvl.h"
#include "model/history/history_manager.h"
#include "model_test_support.h"
#include "platform/services/program_files.h"
#include "press_brake_tools/tool_library.h"
#include "press_brake_tools/tool_outlines.h"
#include "press_brake_tools/tool_profile_builder.h"
#include "shell/frame/frame_panels.h"
#include "tool_library_die_road.h"
#include "window_system_input.h"

namespace {

using shell_test::BoxAnswers;
using namespace shell_test::flange_tray_window;

std::vector<const event_qvl*> newest_first(const event_qvl* newest)
{
    std::vector<const event_qvl*> events;
    for (const event_qvl* e = newest; e != nullptr; e = e->get_OlderEvent())
        events.push_back(e);
    return events;
}

// What a refusal must leave as it was: the text the part saves, both lists
// of the history event by event, and the document's mark.
struct Untouched {
    std::string saved;
    std::vector<const event_qvl*> undo;
    std::vector<const event_qvl*> redo;
    bool modified = false;
};

class RefusalWordsGl : public FlangeTrayWindowGl {
protected:
    void SetUp() override
    {
        FlangeTrayWindowGl::SetUp();
        if (HasFatalFailure())
            return;
        made_ = shell_test::back_edge_flange(part(), plate_width, shell_test::middle_flange_with_relief);
        ASSERT_TRUE(made_.ok) << made_.why;
        ASSERT_NE(made_.relief, nullptr);
        ASSERT_TRUE(made_.relief->on_context_menu_command(nullptr, relief_feature::cmd_align_distance));
        ASSERT_TRUE(made_.relief->on_context_menu_command(nullptr, relief_feature::cmd_align_inside));
        choose_from_the_menu_bar("Edit", "Undo");
        test_support::settle_events();
        ASSERT_EQ(made_.relief->get_Align(), relief_profile::distance);
        ASSERT_NE(history()->get_LastAddedRedoEvent(), nullptr) << "a redo list stands";
        app_.main_frame()->ask_save_path = [this](const CPlakenorDoc&) {
            return folders().user_folder() / "refusals.krv";
        };
        ASSERT_TRUE(app_.main_frame()->SaveDocument(view_->document(), false));
        test_support::settle_events();
    }

    history_manager* history() const { return root_->get_HistoryManager(); }

    Untouched now() const
    {
        return {model_test::save_text_undated(root_), newest_first(history()->get_LastAddedUndoEvent()),
                newest_first(history()->get_LastAddedRedoEvent()), view_->document().is_modified()};
    }

    void expect_untouched(const Untouched& before, const char* after)
    {
        SCOPED_TRACE(after);
        EXPECT_EQ(newest_first(history()->get_LastAddedUndoEvent()), before.undo) << "the undo list changed";
        EXPECT_EQ(newest_first(history()->get_LastAddedRedoEvent()), before.redo) << "the redo list changed";
        EXPECT_TRUE(model_test::save_text_undated(root_) == before.saved) << "the part changed";
        EXPECT_EQ(view_->document().is_modified(), before.modified);
    }

    static std::string line_of(QWidget& dialog)
    {
        auto* line = dialog.findChild<QLabel*>("field_check");
        return line != nullptr ? line->text().toStdString() : std::string("(no line)");
    }

    flange_creation::Result made_;
};

// ---- Create Flange Settings ---------------------------------------------------------------

struct FlangeRow {
    const char* name;
    const char* field;  // the edit's object name
    const char* typed;
    const char* line;  // what the line under the buttons says
};

TEST_F(RefusalWordsGl, CreateFlangeSettingsGreysApplyAndSaysWhichFieldAndWhy)
{
    const Untouched before = now();
    view_->tool_manager().ActivateTool(tool_flange, true);
    QPushButton* apply = nullptr;
    ASSERT_NO_FATAL_FAILURE(open_flange_dialog_at(right_preset, 1.0, plate_length, plate_width / 2.0, {}, apply));
    dialogs::CDialogCreateFlangeSettings* dialog = shell_test::flange_settings_dialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(line_of(*dialog), "") << "nothing to say while Apply builds";

    // Align "Outside" sets the bend back by r + t = 4: a flange no longer
    // leaves no flat beyond its bend.
    const FlangeRow rows[] = {
        {"length_letters", "edit1853", "abc", "Length must be a number, not \"abc\"."},
        {"length_empty", "edit1853", "", "Length is empty: type a number."},
        {"length_huge", "edit1853", "1e308", "Length must be at most 999999, not 1e308."},
        {"length_negative", "edit1853", "-5", "Length must be greater than 4 to leave a flat beyond the bend, not -5."},
        {"length_zero", "edit1853", "0", "Length must be greater than 4 to leave a flat beyond the bend, not 0."},
        {"length_at_the_set_back", "edit1853", "4",
         "Length must be greater than 4 to leave a flat beyond the bend, not 4."},
        {"angle_letters", "edit1000", "abc", "Angle must be a number, not \"abc\"."},
        {"angle_empty", "edit1000", "", "Angle is empty: type a number."},
        {"angle_huge", "edit1000", "1e308", "Angle must be greater than 0 and less than 360, not 1e308."},
        {"angle_negative", "edit1000", "-5", "Angle must be greater than 0 and less than 360, not -5."},
        {"angle_zero", "edit1000", "0", "Angle must be greater than 0 and less than 360, not 0."},
    };
    for (const FlangeRow& row : rows) {
        SCOPED_TRACE(row.name);
        auto* field = dialog->findChild<QLineEdit*>(row.field);
        ASSERT_NE(field, nullptr);
        const QString good = field->text();
        type_into(field, row.typed);
        EXPECT_FALSE(apply->isEnabled());
        EXPECT_EQ(line_of(*dialog), row.line);
        type_into(field, good);
        EXPECT_TRUE(apply->isEnabled()) << line_of(*dialog);
        EXPECT_EQ(line_of(*dialog), "") << "the line goes with the refusal";
    }
    // A length just past the set-back builds: the bound the line names is
    // the real one.
    type_into(dialog->findChild<QLineEdit*>("edit1853"), "4.01");
    EXPECT_TRUE(apply->isEnabled()) << line_of(*dialog);
    type_into(dialog->findChild<QLineEdit*>("edit1853"), "30");

    // "2 Distances" 35 and 35 on the 60 long edge.
    auto* position = dialog->findChild<QComboBox*>("combo1570");
    ASSERT_NE(position, nullptr);
    position->setCurrentIndex(2);
    test_support::settle_events();
    type_into(dialog->findChild<QLineEdit*>("edit1002"), "35");
    type_into(dialog->findChild<QLineEdit*>("edit1003"), "35");
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_EQ(line_of(*dialog), "Distance 1 and Distance 2 together must be less than the edge length 60, not 70.");
    type_into(dialog->findChild<QLineEdit*>("edit1003"), "24");
    EXPECT_TRUE(apply->isEnabled()) << line_of(*dialog);
    type_into(dialog->findChild<QLineEdit*>("edit1002"), "60");
    EXPECT_EQ(line_of(*dialog), "Distance 1 must be less than the edge length 60, not 60.");
    type_into(dialog->findChild<QLineEdit*>("edit1002"), "0");
    type_into(dialog->findChild<QLineEdit*>("edit1003"), "0");

    test_support::click_widget(*dialog->findChild<QPushButton*>("button1891"));  // Done
    EXPECT_FALSE(dialog->isVisible());
    expect_untouched(before, "Done");
    app_.ExitInstance();
}

// ---- the Relief panel -----------------------------------------------------------------------

struct ReliefRow {
    const char* name;
    const char* field;
    const char* typed;
    const char* said;
};

TEST_F(RefusalWordsGl, TheReliefPanelRefusesAnApplyNamingTheFieldAndKeepsWhatWasTyped)
{
    CMainFrame& frame = *app_.main_frame();
    ASSERT_EQ(frame.GetVariablesBarIndex(), shell::bar_relief) << "the Undo of the relief's change docks its panel";
    auto* panel = dynamic_cast<dialogs::CReliefBar*>(frame.GetVariablesPanel(shell::bar_relief));
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->GetFeature(), made_.relief);
    auto* apply = panel->findChild<QPushButton*>("apply");
    ASSERT_NE(apply, nullptr);
    const Untouched before = now();
    const relief_profile::Sizes sizes = made_.relief->get_Sizes();

    const ReliefRow rows[] = {
        {"depth_letters", "depth", "abc", "Depth must be a number, not \"abc\"."},
        {"depth_empty", "depth", "", "Depth is empty: type a number."},
        {"depth_zero", "depth", "0", "Depth must be greater than 0, not 0."},
        {"gap_negative", "gap", "-1", "Gap must be greater than 0, not -1."},
        {"extra_depth_huge", "extra_depth", "1e308", "Extra depth must be at most 999999, not 1e308."},
    };
    for (const ReliefRow& row : rows) {
        SCOPED_TRACE(row.name);
        auto* field = panel->findChild<QLineEdit*>(row.field);
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(field->isEnabled());
        const QString good = field->text();
        type_into(field, row.typed);
        EXPECT_EQ(line_of(*panel), row.said) << "said as it is typed";
        {
            const BoxAnswers answers({QMessageBox::Ok});
            test_support::click_through_window(*apply, apply->rect().center());
            ASSERT_EQ(answers.texts().size(), 1u) << "one message";
            EXPECT_EQ(answers.texts().front(), row.said);
        }
        EXPECT_EQ(field->text().toStdString(), row.typed) << "what was typed stays, to be mended";
        EXPECT_EQ(line_of(*panel), row.said);
        EXPECT_DOUBLE_EQ(made_.relief->get_Sizes().depth, sizes.depth);
        EXPECT_DOUBLE_EQ(made_.relief->get_Sizes().gap, sizes.gap);
        EXPECT_DOUBLE_EQ(made_.relief->get_Sizes().extra_depth, sizes.extra_depth);
        expect_untouched(before, row.name);
        type_into(field, good);
        EXPECT_EQ(line_of(*panel), "");
    }
    app_.ExitInstance();
}

// ---- Export DXF -----------------------------------------------------------------------------

TEST_F(RefusalWordsGl, ExportDxfGreysExportForABadTextSizeAndSaysWhy)
{
    const Untouched before = now();
    click_toolbar_button(services::ids::ID_FLAT_PATTERN);
    struct Row {
        const char* typed;
        const char* line;
    };
    const Row rows[] = {
        {"abc", "Text size must be a number, not \"abc\"."},
        {"", "Text size is empty: type a number."},
        {"0", "Text size must be at least 1e-08, not 0."},
        {"1e308", "Text size must be at most 999999, not 1e308."},
    };
    bool answered = false;
    QTimer answering;
    QObject::connect(&answering, &QTimer::timeout, [&] {
        auto* dialog = dynamic_cast<dialogs::CDialogExportDXF*>(QApplication::activeModalWidget());
        if (dialog == nullptr || answered || !dialog->isVisible())
            return;
        answered = true;
        answering.stop();
        QLineEdit* size = dialog->text_size();
        if (!size->isEnabled())
            for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
                if (box->text() == "Dimensions")
                    test_support::click_widget(*box);
        EXPECT_TRUE(size->isEnabled()) << "the text size is used";
        const QString good = size->text();
        for (const Row& row : rows) {
            SCOPED_TRACE(row.typed);
            type_into(size, row.typed);
            EXPECT_FALSE(dialog->export_button()->isEnabled());
            EXPECT_EQ(line_of(*dialog), row.line);
        }
        type_into(size, good);
        EXPECT_TRUE(dialog->export_button()->isEnabled());
        EXPECT_EQ(line_of(*dialog), "");
        type_into(size, "abc");
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == "Close")
                test_support::click_widget(*button);
    });
    answering.start(20);
    QAction* export_dxf = app_.main_frame()->action(services::ids::ID_EXPORT_DXF);
    ASSERT_NE(export_dxf, nullptr);
    ASSERT_TRUE(test_support::run_events_until([export_dxf] { return export_dxf->isEnabled(); }));
    choose_from_the_menu_bar("File", export_dxf->text().remove('&'));
    ASSERT_TRUE(test_support::run_events_until([&] { return answered; })) << "Export DXF did not open";
    test_support::settle_events();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "Close closed the dialog";
    expect_untouched(before, "Close");
    app_.ExitInstance();
}

// ---- a die's definition ---------------------------------------------------------------------

TEST_F(RefusalWordsGl, ADiesDefinitionNamesTheValueToMendAndWritesNothing)
{
    // A die library with one folder holding Die 01 at its defaults.
    const std::filesystem::path folder = std::filesystem::path(services::user_data_folder()) /
                                         std::string(press_brake_tools::tool_library_name(false, false)) / "Dies";
    std::filesystem::create_directories(folder);
    press_brake_tools::ToolProfileRequest request;
    request.values = press_brake_tools::default_tool_values(press_brake_tools::ToolKind::die_single_v, false);
    request.path = folder / "Die 01.lower";
    ASSERT_TRUE(press_brake_tools::create_tool_profile(request).result.ok());
    test_support::settle_events();
    const auto file_bytes = [&request] {
        std::ifstream in(request.path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::string die_file = file_bytes();
    const Untouched before = now();

    struct Row {
        const char* name;
        std::vector<std::pair<const char*, const char*>> typed;
        const char* said;
    };
    const Row rows[] = {
        {"c_at_half_the_opening",
         {{"value_V", "30"}, {"value_C", "15"}},
         "Please define realistic values: C must be greater than V/2 (C is 15, V is 30)."},
        {"height_letters", {{"value_C", "25"}, {"value_H", "tall"}}, "H must be a number, not \"tall\"."},
        {"height_empty", {{"value_H", ""}}, "H is empty: type a number."},
        {"height_huge", {{"value_H", "1e308"}}, "H must be at most 999999, not 1e308."},
    };
    const bool ended = shell_test::walk_tool_library_to_die_01(
        [this] { choose_from_the_menu_bar("Tools", "Tool Library..."); },
        [&](dialogs::CDialogToolDefinition& die) {
            for (const Row& row : rows) {
                SCOPED_TRACE(row.name);
                for (const auto& [field, text] : row.typed)
                    type_into(die.findChild<QLineEdit*>(field), text);
                EXPECT_EQ(line_of(die), row.said) << "said under the values as they are typed";
                {
                    const BoxAnswers answers({QMessageBox::Ok});
                    test_support::click_widget(*die.findChild<QPushButton*>("ok"));
                    ASSERT_EQ(answers.texts().size(), 1u) << "one message";
                    EXPECT_EQ(answers.texts().front(), row.said);
                }
                EXPECT_TRUE(die.isVisible()) << "the dialog stays for the value to be mended";
                EXPECT_EQ(file_bytes(), die_file) << "nothing written";
            }
            test_support::click_widget(*die.findChild<QPushButton*>("cancel"));
        });
    ASSERT_TRUE(ended) << "the Tool Library's road did not end";
    test_support::settle_events();
    EXPECT_EQ(file_bytes(), die_file);
    expect_untouched(before, "Cancel");
    app_.ExitInstance();
}

}  // namespace
