// Under a real display (xvfb-run): the drags of the user's steps table
// (user_steps_gl.h): a sketch corner's handle, a relief's dimension, a
// flange length line's origin marker and a drag that turns the camera,
// each once to a new place and once let go where it was pressed, and with
// Ctrl+Y pressed while the button is held; a dimension system's measure
// ball dragged with the dimension system tool; a punch's Origin widget
// dragged to a new place and away and back to the pixel of the press. A drag that ends where it began
// leaves nothing; one that moves leaves one step measured from the press;
// the redo asked for under a drag is not replayed onto the dragged value.

#include <gtest/gtest.h>

#include <QEvent>

#include <cmath>
#include <functional>
#include <initializer_list>

#include "back_edge_flange_gl.h"
#include "dimensions/systems/dimension_system3d.h"
#include "dimensions/systems/system_bodies.h"
#include "display/dimension_display_object.h"
#include "display/feature_dimension_object_maker.h"
#include "display/punch_display_object_maker.h"
#include "features/relief_feature.h"
#include "features/relief_profile.h"
#include "model/objects/part_regeneration.h"
#include "plate_entities_at.h"
#include "sketch/offset_line_bend_xy.h"
#include "sketch/snap_point.h"
#include "tools/dimension_system_tool.h"
#include "tools/flange_creation.h"
#include "tools/tool_manager.h"
#include "user_steps_gl.h"
#include "window_system_input.h"

namespace user_step_drags {

class DragRoads : public shell_test::UserStepsGl {
public:
    // Pressed at `from`, moved over `path` and let go at its last pixel,
    // Ctrl+Y pressed on the window after the first move, the button held.
    void drag_with_redo_asked(QPoint from, std::initializer_list<QPoint> path)
    {
        mouse(vm_mouse_move, from, false);
        mouse(vm_mouse_press, from, true);
        QPoint last = from;
        bool asked = false;
        for (QPoint at : path) {
            mouse(vm_mouse_move, at, true);
            last = at;
            if (!asked) {
                test_support::press_key_through_window(*view_, Qt::Key_Y, Qt::ControlModifier);
                asked = true;
            }
        }
        mouse(vm_mouse_release, last, false);
        test_support::settle_events();
    }

    // ---- a corner's handle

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
    // The drag's own result stands: the corner where it was let go, the
    // part not renamed by the redo asked for under it.
    void corner_dragged_redo_asked()
    {
        const QPoint from = corner_handle(2);
        const QPoint to = on_screen(110.0, 65.0, 0.0) + QPoint(1, -1);
        ASSERT_NO_FATAL_FAILURE(drag_with_redo_asked(from, {from + (to - from) / 4, from + (to - from) / 2, to}));
        EXPECT_NEAR(plate_sketch()->get_VertexPosition(2).x(), 110.0, 1.0);
        EXPECT_NE(part()->get_SMPartName(), "Bracket") << "the redo was replayed under the drag";
    }
    void corner_away_and_back_redo_asked()
    {
        const SPAposition before = plate_sketch()->get_VertexPosition(2);
        const QPoint from = corner_handle(2);
        ASSERT_NO_FATAL_FAILURE(drag_with_redo_asked(from, {from + QPoint(12, 0), from + QPoint(24, -9), from}));
        EXPECT_EQ(plate_sketch()->get_VertexPosition(2).x(), before.x());
        EXPECT_EQ(plate_sketch()->get_VertexPosition(2).y(), before.y());
        EXPECT_NE(part()->get_SMPartName(), "Bracket") << "the redo was replayed under the drag";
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

    // ---- a relief's extra depth dimension, in the 3D window

    // A flange 60 wide in the middle of the back edge, its relief
    // rectangular (gap 2, depth 2, extra depth 2) measured by "Distance",
    // its dimensions shown.
    void make_relief()
    {
        relief_ = shell_test::back_edge_flange(part(), plate_width_, shell_test::middle_flange_with_relief).relief;
        ASSERT_NE(relief_, nullptr);
        ASSERT_TRUE(relief_->on_context_menu_command(nullptr, relief_feature::cmd_align_distance));
        relief_->set_ShowDisplayObjects(true);
        view_->OnZoomExtents();
        test_support::settle_events();
    }
    // Where the press takes the extra depth's dimension (the middle of its
    // line), the pixels of one millimetre the way that grows it, and how
    // much the value grows for each millimetre the line is dragged.
    struct Grip {
        QPoint at;
        QPointF per_mm;
        double scale = 1.0;
    };
    Grip extra_depth_grip()
    {
        auto* maker = dynamic_cast<display::FeatureDimensionObjectMaker*>(&dimensions::feature_dimension_drawing());
        EXPECT_NE(maker, nullptr);
        constexpr int model_view = 3;
        InterfacePtr<EntityDisplayObject> object(
            maker != nullptr ? maker->object_of(relief_, model_view, relief_profile::extra_depth_id) : nullptr);
        if (!object || !object->get_Visible()) {
            ADD_FAILURE() << "the extra depth's dimension is not shown";
            return {};
        }
        const DimensionShape& shape = object.query<IQVLDimension>()->get_Shape();
        const vm_vec3 on_line = shape.t + (shape.u - shape.t) * 0.5;
        const vm_vec3 ten_mm = on_line + object->get_DragDirection() * 10.0;
        const QPoint from = on_screen(on_line.x, on_line.y, on_line.z);
        const QPointF along = QPointF(on_screen(ten_mm.x, ten_mm.y, ten_mm.z) - from) / 10.0;
        return {from, along, object->get_DragScale()};
    }
    double relief_depths() const { return relief_->get_Sizes().depth + relief_->get_Sizes().extra_depth; }
    // 12 pixels the way that grows it, and back to the pixel of the press.
    void extra_depth_up_and_back()
    {
        const Grip grip = extra_depth_grip();
        const double before = relief_depths();
        const QPointF unit = grip.per_mm / std::hypot(grip.per_mm.x(), grip.per_mm.y());
        const QPoint up = (unit * 12.0).toPoint();
        ASSERT_NO_FATAL_FAILURE(drag(grip.at, {grip.at + up / 3, grip.at + up, grip.at + up / 2, grip.at}));
        EXPECT_DOUBLE_EQ(relief_depths(), before);
    }
    // 5 mm the way that grows it: the value grows by the pointer's way
    // from the press (times the dimension's drag scale), to a pixel.
    void extra_depth_up()
    {
        const Grip grip = extra_depth_grip();
        const double before = relief_depths();
        const QPoint up = (grip.per_mm * 5.0).toPoint();
        ASSERT_NO_FATAL_FAILURE(drag(grip.at, {grip.at + up / 4, grip.at + up / 2, grip.at + up}));
        const double pixel = 1.0 / std::hypot(grip.per_mm.x(), grip.per_mm.y());
        EXPECT_NEAR(relief_depths() - before, 5.0 * grip.scale, 1.5 * pixel * grip.scale) << "measured from the press";
    }
    void extra_depth_up_and_back_redo_asked()
    {
        const Grip grip = extra_depth_grip();
        const double before = relief_depths();
        const QPoint up = (grip.per_mm * 5.0).toPoint();
        ASSERT_NO_FATAL_FAILURE(drag_with_redo_asked(grip.at, {grip.at + up / 2, grip.at + up, grip.at}));
        EXPECT_DOUBLE_EQ(relief_depths(), before);
        EXPECT_NE(part()->get_SMPartName(), "Bracket") << "the redo was replayed under the drag";
    }

    // ---- a flange's length line measured from an origin the user picked

    // A flange 30 long on the back edge, its length measured from the
    // plate's front-left top corner; the origin's marker shown.
    void make_flange_measured_from_a_corner()
    {
        flange_creation::Request request;
        ASSERT_TRUE(flange_creation::request_edge(shell_test::plate_edge_at(part(), {50, plate_width_, 2}), request));
        request.flat_length = 30.0;
        request.origin_kind = flange_creation::user_origin_kind;
        request.origin = shell_test::plate_vertex_at(part(), {0, 0, 2});
        ASSERT_NE(request.origin, nullptr);
        request.origin_position = SPAposition(0, 0, 2);
        const flange_creation::Result made = flange_creation::apply(request);
        ASSERT_TRUE(made.ok) << made.why;
        ASSERT_NE(made.length_line, nullptr);
        length_line_ = made.length_line;
        ASSERT_FALSE(regenerate_part(part()).status.is_error());
        view_->OnZoomExtents();
        length_line_->update_display();
        test_support::settle_events();
    }
    // The origin's marker dragged off the part and let go over nothing: the
    // origin stays.
    void length_origin_let_go_over_nothing()
    {
        const snap_point* before = length_line_->get_SourceReference();
        ASSERT_NE(before, nullptr);
        const QPoint from = on_screen(length_line_->get_OriginPosition());
        const QPoint nowhere = on_screen(-60.0, -60.0, 2.0);
        ASSERT_NO_FATAL_FAILURE(drag(from, {from + (nowhere - from) / 4, from + (nowhere - from) / 2, nowhere}));
        EXPECT_EQ(length_line_->get_SourceReference(), before);
    }

    // ---- a dimension system's ball, with the dimension system tool

    vm_qvl_dimension_system_tool* dimension_system_tool() const
    {
        return dynamic_cast<vm_qvl_dimension_system_tool*>(view_->tool_manager().tool(tool_dimension_system));
    }
    // The tool active and a dimension system added on the plate's blank,
    // its axes and balls drawn; the plate seen from the top.
    void make_dimension_system()
    {
        vm_qvl_tool_manager& tools = view_->tool_manager();
        tools.ActivateTool(tool_dimension_system, true);
        ASSERT_NE(dimension_system_tool(), nullptr);
        system_ = dimension_system_tool()->add_DimensionSystem(part());
        ASSERT_NE(system_, nullptr);
        system_->build_SystemBodies();
        view_->ApplyPreset(1);
        view_->OnZoomExtents();
        test_support::settle_events();
    }
    // The tool taken up again (the Undo before the row ended it), the
    // measure ball taken by the press and dragged across the plate: the
    // tool's rubber line follows, the release solves the system again, which
    // changes nothing of the part's.
    void measure_ball_dragged()
    {
        view_->tool_manager().ActivateTool(tool_dimension_system, true);
        test_support::settle_events();
        ASSERT_EQ(view_->tool_manager().get_ActiveToolKind(), tool_dimension_system);
        (void)view_->gl_widget()->grabFramebuffer();
        const QPoint from = on_screen(system_->get_BodyPosition(dimensions::measure_ball_code));
        const QPoint to = on_screen(50.0, 30.0);
        mouse(vm_mouse_move, from, false);
        mouse(vm_mouse_press, from, true);
        mouse(vm_mouse_move, from + (to - from) / 2, true);
        EXPECT_EQ(dimension_system_tool()->dragged_system(), system_) << "the tool did not take the ball";
        EXPECT_TRUE(dimension_system_tool()->rubber_line().shown);
        mouse(vm_mouse_move, to, true);
        mouse(vm_mouse_release, to, false);
        test_support::settle_events();
        EXPECT_FALSE(dimension_system_tool()->rubber_line().shown);
        view_->tool_manager().ActivateTool(tool_none, true);
        test_support::settle_events();
    }

    // ---- a punch's Origin widget, in the 3D window

    void make_punch()
    {
        punch_ = punch_by_the_tool();
        ASSERT_NE(punch_, nullptr);
    }
    // The punch opened (its panel docked, its Origin widgets shown), seen
    // from the top; where a hand takes the model window's Origin widget.
    QPoint punch_origin_widget()
    {
        EXPECT_TRUE(punch_->edit(1));
        view_->ApplyPreset(1);
        view_->OnZoomExtents();
        test_support::settle_events();
        auto* maker = dynamic_cast<display::PunchDisplayObjectMaker*>(NeighbourSlot<PunchDisplayObjects>::installed());
        EXPECT_NE(maker, nullptr);
        constexpr int model_view = 3;
        EntityDisplayObject* widget = maker != nullptr ? maker->origin_widget_of(punch_, model_view) : nullptr;
        EXPECT_NE(widget, nullptr);
        if (widget == nullptr)
            return {};
        const vm_vec3 at = widget->get_DragOrigin();
        return on_screen(at.x, at.y, at.z) + QPoint(1, -1);
    }
    void punch_origin_dragged()
    {
        const SPAposition before = punch_->get_OffsetPosition();
        const QPoint from = punch_origin_widget();
        const QPoint to = from + (on_screen(60.0, 40.0) - on_screen(30.0, 20.0));
        ASSERT_NO_FATAL_FAILURE(drag(from, {from + (to - from) / 4, from + (to - from) / 2, to}));
        EXPECT_GT(distance_to_point(punch_->get_OffsetPosition(), before), 10.0) << "the punch did not move";
    }
    void punch_origin_away_and_back()
    {
        const SPAposition before = punch_->get_OffsetPosition();
        const QPoint from = punch_origin_widget();
        ASSERT_NO_FATAL_FAILURE(drag(from, {from + QPoint(12, 0), from + QPoint(24, -9), from + QPoint(6, 0), from}));
        EXPECT_EQ(punch_->get_OffsetPosition().x(), before.x());
        EXPECT_EQ(punch_->get_OffsetPosition().y(), before.y());
    }

    relief_feature* relief_ = nullptr;
    offset_line_bend_xy* length_line_ = nullptr;
    dimensions::dimension_system3d* system_ = nullptr;
    punch_feature_ver2* punch_ = nullptr;
};

using Row = shell_test::StepRowOf<DragRoads>;
using R = DragRoads;

class UserStepDragRows : public DragRoads, public ::testing::WithParamInterface<Row> {};

TEST_P(UserStepDragRows, OneStepForAChangeAndNoneForNothingTheRedoListKept) { check_row(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Changes, UserStepDragRows,
    ::testing::Values(Row{"corner_dragged", &R::open_plate_sketch, &R::corner_dragged, true},
                      Row{"corner_dragged_redo_asked", &R::open_plate_sketch, &R::corner_dragged_redo_asked, true},
                      Row{"relief_extra_depth_up", &R::make_relief, &R::extra_depth_up, true},
                      Row{"punch_origin_dragged", &R::make_punch, &R::punch_origin_dragged, true}),
    shell_test::row_name<Row>);

INSTANTIATE_TEST_SUITE_P(
    NoChanges, UserStepDragRows,
    ::testing::Values(
        Row{"corner_dragged_away_and_back", &R::open_plate_sketch, &R::corner_dragged_away_and_back, false, true},
        Row{"corner_away_and_back_redo_asked", &R::open_plate_sketch, &R::corner_away_and_back_redo_asked, false,
            true},
        Row{"camera_drag", nullptr, &R::camera_drag, false},
        Row{"relief_extra_depth_up_and_back", &R::make_relief, &R::extra_depth_up_and_back, false},
        Row{"relief_extra_depth_redo_asked", &R::make_relief, &R::extra_depth_up_and_back_redo_asked, false},
        Row{"length_origin_over_nothing", &R::make_flange_measured_from_a_corner,
            &R::length_origin_let_go_over_nothing, false},
        Row{"dimension_system_ball_dragged", &R::make_dimension_system, &R::measure_ball_dragged, false},
        Row{"punch_origin_away_and_back", &R::make_punch, &R::punch_origin_away_and_back, false}),
    shell_test::row_name<Row>);

}  // namespace user_step_drags
