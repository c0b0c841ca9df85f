// Under a real display (xvfb-run), with the program's mouse, keys, menus and
// dialogs, on a 100 x 60 x 2 plate made through Create Sketch with a step
// left to redo and saved:
// - the Sketch Plane Definition panel's Apply marks the document, and
//   File > Close asks;
// - Ctrl+Z and Ctrl+Y while a corner is dragged wait for the drag, which
//   ends as one step.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include "box_answers.h"
#include "dialogs/panels/sketch_plane_definition_bar.h"
#include "display/sketch_display_object_maker.h"
#include "model/neighbours/panels_neighbour.h"
#include "platform/services/messages.h"
#include "shell/frame/frame_panels.h"
#include "sketch/sketch_display_seam.h"
#include "user_steps_gl.h"
#include "widget_clicks.h"
#include "window_system_input.h"

namespace {

class UserStepsWindowsGl : public shell_test::UserStepsGl {
protected:
    void SetUp() override
    {
        UserStepsGl::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(leave_a_step_to_redo());
        (void)saved_text();
        was_ = history_state();
    }

    shell_test::HistoryState was_;
};

TEST_F(UserStepsWindowsGl, TheSketchPlaneDefinitionPanelsApplyMarksTheDocumentAndCloseAsks)
{
    ASSERT_TRUE(panels_neighbour().show_feature_panel(shell::bar_sketch_plane_definition, part()));
    test_support::settle_events();
    auto* panel = dynamic_cast<dialogs::CSketchPlaneDefinitionBar*>(
        app_.main_frame()->GetVariablesPanel(shell::bar_sketch_plane_definition));
    ASSERT_NE(panel, nullptr);
    type_into(panel->findChild<QLineEdit*>("angle"), "30");
    type_into(panel->findChild<QLineEdit*>("gap"), "5");
    test_support::click_widget(*panel->findChild<QPushButton*>("apply"));
    test_support::settle_events();
    EXPECT_DOUBLE_EQ(part()->get_Angle(), 30.0);
    EXPECT_DOUBLE_EQ(part()->get_Gap(), 5.0);
    expect_marked(true);
    EXPECT_EQ(history_state().undo_steps, was_.undo_steps + 1);
    {
        const shell_test::BoxAnswers answers({QMessageBox::Cancel});
        choose_from_the_menu_bar("File", "Close");
        test_support::settle_events();
        ASSERT_EQ(answers.texts().size(), 1u) << "Close did not ask";
        EXPECT_NE(answers.texts()[0].find("Save changes"), std::string::npos) << answers.texts()[0];
    }
    EXPECT_FALSE(document().display().views().empty()) << "Cancel kept the document";
    // One undo takes the angle and the gap back to the saved part, and the
    // document is clean.
    undo_by_menu();
    EXPECT_DOUBLE_EQ(part()->get_Angle(), 0.0);
    EXPECT_DOUBLE_EQ(part()->get_Gap(), 0.0);
    expect_marked(false);
    EXPECT_EQ(history_state().undo_steps, was_.undo_steps);
    app_.ExitInstance();
}

TEST_F(UserStepsWindowsGl, UndoAndRedoWaitWhileACornerIsDraggedAndTheDragIsOneStep)
{
    auto* maker = dynamic_cast<display::SketchDisplayObjectMaker*>(NeighbourSlot<SketchDisplayObjects>::installed());
    ASSERT_NE(maker, nullptr);
    ASSERT_TRUE(plate_sketch()->edit(1));
    view_->ApplyPreset(1);
    view_->OnZoomExtents();
    test_support::settle_events();
    EntityDisplayObject* handle = maker->sketch_handle_of(plate_sketch(), 2, shell_test::UserStepsGl::model_handle);
    ASSERT_NE(handle, nullptr);
    const vm_vec3 at = handle->get_DragOrigin();
    const QPoint from = on_screen(at.x, at.y, at.z);
    const QPoint to = on_screen(110.0, 60.0, 0.0);
    mouse(vm_mouse_move, from, false);
    mouse(vm_mouse_press, from, true);
    mouse(vm_mouse_move, from + (to - from) / 2, true);
    mouse(vm_mouse_move, to, true);
    // The keys while the button is held, as the keyboard sends them.
    services::ScopedMessageRecorder messages;
    view_->gl_widget()->setFocus();
    test_support::press_key_through_window(*view_->gl_widget(), Qt::Key_Y, Qt::ControlModifier);
    test_support::press_key_through_window(*view_->gl_widget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(part()->get_SMPartName(), "Bracket") << "the redo came during the drag";
    EXPECT_EQ(history_state().redo_steps, 1);
    mouse(vm_mouse_release, to, false);
    test_support::settle_events();
    EXPECT_NEAR(plate_sketch()->get_VertexPosition(2).x(), 110.0, 1.0);
    EXPECT_EQ(history_state().undo_steps, was_.undo_steps + 1);
    EXPECT_EQ(history_state().redo_steps, 0);
    expect_marked(true);
    undo_by_menu();
    EXPECT_EQ(plate_sketch()->get_VertexPosition(2).x(), 100.0);
    expect_marked(false);
    app_.ExitInstance();
}

}  // namespace
