// Under a real display (xvfb-run), with mouse and key events sent to the
// program's window as the user sends them: the tray of
// slotted_tray_closed_form.h made by the flange tool's clicks (its left
// flange 5 short of the top-left corner, with a rectangular relief of gap 2
// and extra depth 3), then the left flange's relief right-clicked in the
// Part Manager and Feature > Edit... chosen, which shows it in the Relief
// panel, a new gap or extra depth typed there and Apply clicked.
//
// Each edit is one undo step with no message; the part is the closed form
// of the tray with the new slot (every bend where it was, the plate less
// the new slot), and the toolbar's Undo then Redo give the tray before and
// the text after back. Saved, closed and opened again through the File menu,
// the part is still that tray, and the flat pattern exported as DXF holds
// its one closed outline.

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <string>
#include <vector>

#include "dialogs/panels/relief_bar.h"
#include "features/flange_bend_feature.h"
#include "features/relief_feature.h"
#include "flange_tray_window_gl.h"
#include "flat_export_readback.h"
#include "part_manager_click_gl.h"
#include "shell/document/file_open_rules.h"
#include "shell/frame/application.h"
#include "shell/frame/command_routing.h"
#include "shell/frame/frame_panels.h"
#include "shell/frame/main_frame.h"
#include "slotted_tray_closed_form.h"
#include "text_differences.h"
#include "unique_temp_folder.h"
#include "window_system_input.h"

namespace {

using shell_test::features_of;
using namespace shell_test::flange_tray_window;

struct ReliefEdit {
    const char* name;
    const char* field;  // the Relief panel's field
    const char* typed;
    double gap;
    double extra_depth;
};

void PrintTo(const ReliefEdit& edit, std::ostream* out) { *out << edit.name; }

class FlangeTrayReliefEditGl : public FlangeTrayWindowGl, public ::testing::WithParamInterface<ReliefEdit> {
protected:
    // The relief shown in the Relief panel as a user asks for it: its item
    // in the Part Manager right-clicked and Feature > Edit... chosen; the
    // panel.
    dialogs::CReliefBar* relief_panel_of(relief_feature* relief)
    {
        CMainFrame& frame = *app_.main_frame();
        shell_test::choose_in_the_part_managers_menu(frame, relief, {"Feature", "Edit..."});
        if (::testing::Test::HasFatalFailure())
            return nullptr;
        test_support::settle_events();
        auto* panel = dynamic_cast<dialogs::CReliefBar*>(frame.GetVariablesPanel(shell::bar_relief));
        EXPECT_EQ(frame.GetVariablesBarIndex(), shell::bar_relief) << "the click docks the Relief panel";
        if (panel != nullptr) {
            EXPECT_EQ(panel->GetFeature(), relief) << "the Relief panel shows another relief";
        }
        return panel;
    }

    // The document saved under a new name, closed and opened again through
    // the File menu; the window that shows it.
    void save_close_open(const std::filesystem::path& saved)
    {
        app_.main_frame()->ask_save_path = [saved](const CPlakenorDoc&) { return saved; };
        QAction* save_as = app_.main_frame()->action(shell::ID_FILE_SAVE_AS);
        ASSERT_NE(save_as, nullptr);
        save_as->trigger();
        test_support::settle_events();
        ASSERT_TRUE(std::filesystem::exists(saved));
        QAction* close = app_.main_frame()->action(shell::ID_FILE_CLOSE);
        ASSERT_NE(close, nullptr);
        close->trigger();
        test_support::settle_events();
        app_.ask_open_choice = [saved](const shell::OpenChoice&) { return shell::OpenChoice{saved, 1}; };
        QAction* open = app_.main_frame()->action(shell::ID_FILE_OPEN);
        ASSERT_NE(open, nullptr);
        open->trigger();
        test_support::settle_events();
        view_ = app_.active_view();
        ASSERT_NE(view_, nullptr);
        root_ = view_->document().root();
        ASSERT_NE(part(), nullptr);
    }
};

TEST_P(FlangeTrayReliefEditGl, AReliefEditedInTheReliefPanelKeepsTheTrayItsClosedFormThroughUndoSaveAndOpen)
{
    const ReliefEdit& edit = GetParam();
    services::ScopedMessageRecorder messages;
    shell_test::SlottedTray tray;
    ASSERT_NO_FATAL_FAILURE(make_slotted_tray(tray.short_of_corner));
    ASSERT_EQ(messages->message_box_count(), 0u);
    const std::vector<relief_feature*> reliefs = features_of<relief_feature>(part());
    ASSERT_EQ(reliefs.size(), 4u);
    relief_feature* left = reliefs[1];
    ASSERT_DOUBLE_EQ(left->get_Sizes().gap, tray.gap);
    ASSERT_DOUBLE_EQ(left->get_Sizes().extra_depth, tray.extra_depth);
    history_manager* history = root_->get_HistoryManager();
    ASSERT_NE(history, nullptr);
    event_qvl* const newest = history->get_LastAddedUndoEvent();

    dialogs::CReliefBar* panel = relief_panel_of(left);
    ASSERT_NE(panel, nullptr);
    auto* field = panel->findChild<QLineEdit*>(edit.field);
    auto* apply = panel->findChild<QPushButton*>("apply");
    ASSERT_NE(field, nullptr);
    ASSERT_NE(apply, nullptr);
    type_into(field, edit.typed);
    test_support::click_through_window(*apply, apply->rect().center());
    test_support::settle_events();
    EXPECT_EQ(messages->message_box_count(), 0u)
        << (messages->message_box_count() > 0 ? messages->message_boxes().front().text : std::string());
    EXPECT_DOUBLE_EQ(left->get_Sizes().gap, edit.gap);
    EXPECT_DOUBLE_EQ(left->get_Sizes().extra_depth, edit.extra_depth);
    EXPECT_NE(history->get_LastAddedUndoEvent(), newest) << "the edit is an undo step";
    tray.gap = edit.gap;
    tray.extra_depth = edit.extra_depth;
    ASSERT_NO_FATAL_FAILURE(expect_bend_runs(tray.bend_runs()));
    EXPECT_NEAR(tray_volume(), tray.volume(), 1e-6) << "as edited";
    const std::string edited = model_test::save_text_undated(root_);

    // The toolbar's Undo gives the tray as made back, its Redo the edited
    // one (the text as saved before the edit had no redo list to hold).
    const shell_test::SlottedTray as_made;
    click_toolbar_button(services::ids::ID_UNDO);
    EXPECT_EQ(history->get_LastAddedUndoEvent(), newest) << "one Undo takes the whole edit back";
    EXPECT_DOUBLE_EQ(left->get_Sizes().gap, as_made.gap);
    EXPECT_DOUBLE_EQ(left->get_Sizes().extra_depth, as_made.extra_depth);
    EXPECT_NEAR(tray_volume(), as_made.volume(), 1e-6) << "undone";
    click_toolbar_button(services::ids::ID_REDO);
    EXPECT_EQ(test_support::words_differing_beyond(model_test::save_text_undated(root_), edited, 1e-9), "") << "redone";
    EXPECT_NEAR(tray_volume(), tray.volume(), 1e-6) << "redone";

    const std::filesystem::path folder = unique_temp_folder("flange-tray-relief-edit");
    ASSERT_NO_FATAL_FAILURE(save_close_open(folder / "tray.krv"));
    ASSERT_EQ(features_of<flange_bend_feature>(part()).size(), 4u);
    ASSERT_NO_FATAL_FAILURE(expect_bend_runs(tray.bend_runs()));
    EXPECT_NEAR(tray_volume(), tray.volume(), 1e-6) << "opened again";

    double k = 0.0;
    ASSERT_TRUE(part()->get_KFactor(90.0, radius, k, nullptr));
    const std::vector<flat_readback::PlanePoint> expected = tray.flat_outline(k);
    ASSERT_NO_FATAL_FAILURE(expect_one_outline(exported_dxf(), shell_test::SlottedTray::perimeter(expected), expected));
    std::filesystem::remove_all(folder);
    app_.ExitInstance();
}

INSTANTIATE_TEST_SUITE_P(Edits, FlangeTrayReliefEditGl,
                         ::testing::Values(ReliefEdit{"gap_1", "gap", "1", 1.0, 3.0},
                                           ReliefEdit{"gap_3", "gap", "3", 3.0, 3.0},
                                           ReliefEdit{"extra_depth_0_5", "extra_depth", "0.5", 2.0, 0.5},
                                           ReliefEdit{"extra_depth_6", "extra_depth", "6", 2.0, 6.0}),
                         [](const ::testing::TestParamInfo<ReliefEdit>& info) { return std::string(info.param.name); });

}  // namespace
