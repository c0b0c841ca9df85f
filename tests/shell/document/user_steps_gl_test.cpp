// Under a real display (xvfb-run): every road by which a user changes the
// part, tried as a user tries it (mouse, keys, menus, panels and dialogs of
// the program's window), leaves the history one step per gesture and none
// for a change of nothing, a refusal, bad input or a Cancel. Each row starts
// from a 100 x 60 x 2 plate made through Create Sketch with a step left to
// redo, saved; after the row's action the document's "*" says whether the
// part changed, and then:
// - a row that changes the part left exactly one more step and nothing to
//   redo; saved, then undone (marked: the saved step is gone) and redone
//   (clean again), it saves the very same text;
// - a row that changes nothing left the history as it was, the step to
//   redo included (redone, the part takes the name of that step), and the
//   file saved again is the same text.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <functional>
#include <ostream>
#include <string>

#include "back_edge_flange_gl.h"
#include "box_answers.h"
#include "bend_menu_angle_gl.h"
#include "dialogs/panels/bend_variables_bar.h"
#include "dialogs/panels/sketch_plane_definition_bar.h"
#include "display/sketch_display_object_maker.h"
#include "features/flange_bend_feature.h"
#include "model/neighbours/panels_neighbour.h"
#include "model/objects/bend_object.h"
#include "platform/services/messages.h"
#include "shell/frame/frame_panels.h"
#include "sketch/sketch_display_seam.h"
#include "user_steps_gl.h"
#include "widget_clicks.h"
#include "window_system_input.h"

namespace {

class UserStepsRoads : public shell_test::UserStepsGl {
public:
    // ---- the Sketch Plane Definition panel: typed values, Apply clicked

    void plane_definition(const QString& angle, const QString& gap)
    {
        ASSERT_TRUE(panels_neighbour().show_feature_panel(shell::bar_sketch_plane_definition, part()));
        test_support::settle_events();
        auto* panel = dynamic_cast<dialogs::CSketchPlaneDefinitionBar*>(
            app_.main_frame()->GetVariablesPanel(shell::bar_sketch_plane_definition));
        ASSERT_NE(panel, nullptr);
        ASSERT_EQ(panel->part_shown(), part());
        auto* angle_field = panel->findChild<QLineEdit*>("angle");
        auto* gap_field = panel->findChild<QLineEdit*>("gap");
        auto* apply = panel->findChild<QPushButton*>("apply");
        ASSERT_NE(angle_field, nullptr);
        ASSERT_NE(gap_field, nullptr);
        ASSERT_NE(apply, nullptr);
        type_into(angle_field, angle);
        type_into(gap_field, gap);
        test_support::click_widget(*apply);
        test_support::settle_events();
    }
    void plane_angle_30_gap_5()
    {
        ASSERT_NO_FATAL_FAILURE(plane_definition("30", "5"));
        EXPECT_DOUBLE_EQ(part()->get_Angle(), 30.0);
        EXPECT_DOUBLE_EQ(part()->get_Gap(), 5.0);
    }
    void plane_as_it_was() { ASSERT_NO_FATAL_FAILURE(plane_definition("0", "0")); }
    void plane_letters() { ASSERT_NO_FATAL_FAILURE(plane_definition("abc", "5")); }
    void plane_empty() { ASSERT_NO_FATAL_FAILURE(plane_definition("30", "")); }
    void plane_huge() { ASSERT_NO_FATAL_FAILURE(plane_definition("30", "1e308")); }

    // ---- the Bend panel of a flange made beforehand

    void make_flange()
    {
        const flange_creation::Result made = shell_test::back_edge_flange(part(), plate_width_);
        ASSERT_TRUE(made.ok) << made.why;
        bend_ = made.bend;
        test_support::settle_events();
    }
    void bend_panel_radius(const QString& radius)
    {
        ASSERT_TRUE(panels_neighbour().show_feature_panel(shell::bar_bend, bend_));
        test_support::settle_events();
        auto* panel = dynamic_cast<dialogs::CBendVariablesBar*>(app_.main_frame()->GetVariablesPanel(shell::bar_bend));
        ASSERT_NE(panel, nullptr);
        auto* field = panel->findChild<QLineEdit*>("radius");
        auto* apply = panel->findChild<QPushButton*>("apply");
        ASSERT_NE(field, nullptr);
        ASSERT_NE(apply, nullptr);
        type_into(field, radius);
        test_support::click_widget(*apply);
        test_support::settle_events();
    }
    void bend_radius_3() { ASSERT_NO_FATAL_FAILURE(bend_panel_radius("3")); }
    void bend_radius_letters() { ASSERT_NO_FATAL_FAILURE(bend_panel_radius("x3")); }
    void bend_radius_empty() { ASSERT_NO_FATAL_FAILURE(bend_panel_radius("")); }
    // A radius no bend can take: the rebuild refuses it and says so.
    void bend_radius_huge()
    {
        const shell_test::BoxAnswers refusal({QMessageBox::Ok});
        ASSERT_NO_FATAL_FAILURE(bend_panel_radius("1e308"));
        EXPECT_EQ(refusal.texts().size(), 1u) << "the refusal says why";
    }

    // ---- the bend's menu: Edit Dimension, the angle typed, Return

    void bend_menu_angle(const char* angle)
    {
        const shell_test::BendMenuAngleEdit seen = shell_test::edit_bend_angle_by_menu(*view_, *bend_, angle);
        ASSERT_TRUE(seen.dialog_seen);
    }
    void bend_angle_45()
    {
        ASSERT_NO_FATAL_FAILURE(bend_menu_angle("45"));
        EXPECT_DOUBLE_EQ(bend_->get_BendObject()->get_Angle(), 45.0);
    }
    void bend_angle_180_refused()
    {
        services::ScopedMessageRecorder messages;
        ASSERT_NO_FATAL_FAILURE(bend_menu_angle("180"));
        EXPECT_EQ(messages->message_box_count(), 1u) << "the refusal says why";
        EXPECT_DOUBLE_EQ(bend_->get_BendObject()->get_Angle(), 90.0);
    }

    // ---- a corner's handle dragged with the mouse, the plate seen from the top

    // The plate's sketch open for editing (its handles shown) before the
    // row starts: opening it is no change of the part's.
    void open_plate_sketch() { ASSERT_TRUE(plate_sketch()->edit(1)); }
    QPoint corner_handle(int vertex)
    {
        auto* maker =
            dynamic_cast<display::SketchDisplayObjectMaker*>(NeighbourSlot<SketchDisplayObjects>::installed());
        EXPECT_NE(maker, nullptr);
        EXPECT_TRUE(plate_sketch()->edit(1));
        view_->ApplyPreset(1);
        view_->OnZoomExtents();
        test_support::settle_events();
        EntityDisplayObject* handle =
            maker != nullptr ? maker->sketch_handle_of(plate_sketch(), vertex, model_handle) : nullptr;
        EXPECT_NE(handle, nullptr);
        if (handle == nullptr)
            return {};
        const vm_vec3 at = handle->get_DragOrigin();
        // Taken a pixel off the marker's middle, as a hand takes it.
        return on_screen(at.x, at.y, at.z) + QPoint(1, -1);
    }
    void corner_dragged()
    {
        const QPoint from = corner_handle(2);
        const QPoint to = on_screen(110.0, 65.0, 0.0) + QPoint(1, -1);
        ASSERT_NO_FATAL_FAILURE(drag(from, {from + (to - from) / 4, from + (to - from) / 2, to}));
        EXPECT_NEAR(plate_sketch()->get_VertexPosition(2).x(), 110.0, 1.0);
    }
    void corner_dragged_away_and_back()
    {
        const SPAposition before = plate_sketch()->get_VertexPosition(2);
        const QPoint from = corner_handle(2);
        ASSERT_NO_FATAL_FAILURE(drag(from, {from + QPoint(12, 0), from + QPoint(24, -9), from + QPoint(6, 0), from}));
        EXPECT_EQ(plate_sketch()->get_VertexPosition(2).x(), before.x());
        EXPECT_EQ(plate_sketch()->get_VertexPosition(2).y(), before.y());
    }
    // Pressed on empty space beside the plate: the drag turns the camera.
    void camera_drag()
    {
        view_->ApplyPreset(1);
        view_->OnZoomExtents();
        test_support::settle_events();
        const QPoint from = on_screen(-30.0, -30.0);
        ASSERT_NO_FATAL_FAILURE(drag(from, {from + QPoint(10, 0), from + QPoint(30, 20)}));
    }

    flange_bend_feature* bend_ = nullptr;
};

// A row: what it needs first, the action, whether the part changes.
struct StepRow {
    const char* name;
    void (UserStepsRoads::*prepare)();
    std::function<void(UserStepsRoads&)> act;
    bool changes;
    // A corner pressed stays selected, and the file keeps which is: the
    // row's file is compared with that line left out.
    bool selects = false;
};

void PrintTo(const StepRow& row, std::ostream* os) { *os << row.name; }

class UserStepRows : public UserStepsRoads, public ::testing::WithParamInterface<StepRow> {};

TEST_P(UserStepRows, OneStepForAChangeAndNoneForNothingTheRedoListKept)
{
    const StepRow& row = GetParam();
    if (row.prepare != nullptr) {
        ASSERT_NO_FATAL_FAILURE((this->*row.prepare)());
    }
    ASSERT_NO_FATAL_FAILURE(leave_a_step_to_redo());
    const std::string before = saved_text();
    const shell_test::HistoryState was = history_state();

    ASSERT_NO_FATAL_FAILURE(row.act(*this));
    test_support::settle_events();
    expect_marked(row.changes);
    const shell_test::HistoryState now = history_state();
    if (!row.changes) {
        EXPECT_EQ(now.undo_steps, was.undo_steps) << "no step for a change of nothing";
        EXPECT_EQ(now.newest_undo, was.newest_undo);
        EXPECT_EQ(now.redo_steps, was.redo_steps) << "the step to redo was lost";
        EXPECT_EQ(now.newest_redo, was.newest_redo);
        expect_same_text(row.selects ? without_lines_holding(saved_text(), " sketch_vertex_dimensions-") : saved_text(),
                         row.selects ? without_lines_holding(before, " sketch_vertex_dimensions-") : before,
                         "the file changed");
        redo_by_menu();
        EXPECT_EQ(part()->get_SMPartName(), "Bracket") << "the step to redo was not redone";
    } else {
        EXPECT_EQ(now.undo_steps, was.undo_steps + 1) << "one step per gesture";
        EXPECT_EQ(now.redo_steps, 0);
        const std::string changed = saved_text();
        EXPECT_FALSE(changed == before) << "the file did not change";
        undo_by_menu();
        expect_marked(true);
        EXPECT_EQ(history_state().undo_steps, was.undo_steps);
        redo_by_menu();
        expect_marked(false);
        expect_same_text(saved_text(), changed, "Undo then Redo did not give the saved text back");
    }
    app_.ExitInstance();
}

std::string row_name(const ::testing::TestParamInfo<StepRow>& info) { return info.param.name; }

using R = UserStepsRoads;

INSTANTIATE_TEST_SUITE_P(Changes, UserStepRows,
                         ::testing::Values(StepRow{"plane_definition_apply", nullptr, &R::plane_angle_30_gap_5, true},
                                           StepRow{"bend_panel_apply", &R::make_flange, &R::bend_radius_3, true},
                                           StepRow{"bend_menu_angle", &R::make_flange, &R::bend_angle_45, true},
                                           StepRow{"corner_dragged", &R::open_plate_sketch, &R::corner_dragged, true}),
                         row_name);

INSTANTIATE_TEST_SUITE_P(
    NoChanges, UserStepRows,
    ::testing::Values(StepRow{"plane_definition_as_it_was", nullptr, &R::plane_as_it_was, false},
                      StepRow{"plane_definition_letters", nullptr, &R::plane_letters, false},
                      StepRow{"plane_definition_empty", nullptr, &R::plane_empty, false},
                      StepRow{"plane_definition_huge", nullptr, &R::plane_huge, false},
                      StepRow{"bend_panel_letters", &R::make_flange, &R::bend_radius_letters, false},
                      StepRow{"bend_panel_empty", &R::make_flange, &R::bend_radius_empty, false},
                      StepRow{"bend_panel_huge", &R::make_flange, &R::bend_radius_huge, false},
                      StepRow{"bend_menu_angle_180_refused", &R::make_flange, &R::bend_angle_180_refused, false},
                      StepRow{"corner_dragged_away_and_back", &R::open_plate_sketch, &R::corner_dragged_away_and_back,
                              false, true},
                      StepRow{"camera_drag", nullptr, &R::camera_drag, false}),
    row_name);

}  // namespace
