// Under a real display (xvfb-run): on a sketched 100 x 60 plate the
// reference dimension tool, worked with mouse clicks, places a vertical
// dimension between the plate's long edges (60 apart). A right click on it
// and "Edit dimension" reopen it in the Reference Dimension dialog with 60;
// the dimension points' switch shows in its "Start and end point"; a
// wanted value of 0 typed there is refused, one of 70 and Solve move the
// far edge by 10 in one undo step. Its end point's widget let go over
// nothing stays on its snap point; dragged onto the middle of the plate's
// right edge it measures 30, one undo step.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QImage>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dialogs/dimensions/dialog_reference_dimension.h"
#include "dialogs/dimensions/reference_dimension_dialog_port.h"
#include "dimensions/entities/reference_dimension.h"
#include "dimensions/entities/reference_dimension_drawing.h"
#include "dimensions/entities/reference_dimension_ids.h"
#include "dimensions/entities/reference_dimension_manager.h"
#include "dimensions/entities/reference_dimension_plane.h"
#include "dimensions/entities/reference_dimension_point.h"
#include "dimensions/systems/dimension_system3d_ver2.h"
#include "display/dimension_shape.h"
#include "display/reference_dimension_display_object.h"
#include "display/reference_dimension_display_object_maker.h"
#include "event_waits.h"
#include "model/design/feature.h"
#include "model/history/event_qvl.h"
#include "model/history/history_manager.h"
#include "model/root/smpart_manager.h"
#include "model/part/smpart.h"
#include "options/options_holder.h"
#include "platform/kernel/topology/edge.h"
#include "platform/vm/gl/gl_widget.h"
#include "platform/vm/view/view.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/services/messages.h"
#include "platform/vm/input/input_event.h"
#include "plate_window_gl.h"
#include "reference_dimension_window_gl.h"
#include "shell/document/document_commands.h"
#include "sketch/derived_lines.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point.h"
#include "tools/reference_dimension_tool.h"
#include "tools/tool_manager.h"

namespace reference_dimension_edit_gl {

using namespace dimensions;
using shell_test::offset_distance;
using shell_test::width_line;

class ReferenceDimensionEditGl : public shell_test::ReferenceDimensionWindowGl {};

TEST_F(ReferenceDimensionEditGl, EditDimensionReopensItAndAWantedValueMovesTheEdgeInOneUndoStep)
{
    reference_dimension* made = place_vertical_dimension();
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->get_Type(), vertical_dimension);
    ASSERT_NEAR(std::fabs(made->compute_Value()), 60.0, 1e-6);
    // The width it drives, linked as "Drive parameter >>" and a click on the
    // sketch's width would link it.
    offset_line* width = width_line(root_);
    ASSERT_NE(width, nullptr);
    tool()->dialog()->set_dimension(made);
    dimension_system3d_ver2* system = tool()->create_DimensionSystem();
    ASSERT_NE(system, nullptr);
    ASSERT_TRUE(api_run([&] {
                    system->set_DrivenEntity(width, offset_distance);
                    system->set_WantedValue(60.0);
                }).ok());
    press_done();
    ASSERT_EQ(view_->tool_manager().get_ActiveToolKind(), tool_none);

    // "Edit dimension" from its menu opens the tool and the dialog on it.
    ASSERT_TRUE(choose_on_dimension(made, "Edit dimension"));
    ASSERT_EQ(view_->tool_manager().get_ActiveToolKind(), tool_reference_dimension);
    ASSERT_TRUE(dialog().isVisible());
    EXPECT_EQ(dialog().CurrentDimension(), made);
    auto* wanted = control<QLineEdit>("wanted");
    ASSERT_NE(wanted, nullptr);
    EXPECT_EQ(wanted->text().toStdString(), "60");

    // "Show/Hide all dim. points", twice (first off, as they start on): the
    // dialog's "Start and end point" follows the dimension.
    auto* points = control<QCheckBox>("start_and_end");
    ASSERT_NE(points, nullptr);
    EXPECT_FALSE(points->isChecked());
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(view_->tool_manager().OnCommand(vm_qvl_reference_dimension_tool::command_show_points));
    EXPECT_EQ(made->get_DisplayConfiguration() & 3, 3);
    EXPECT_TRUE(points->isChecked());

    services::ScopedMessageRecorder messages;
    const event_qvl* newest = root_->get_HistoryManager()->get_LastAddedUndoEvent();
    // Refused: a wanted distance of 0; the edge stays.
    type_into(wanted, "0");
    press("solve");
    ASSERT_FALSE(messages->message_boxes().empty());
    EXPECT_EQ(messages->message_boxes().back().text, "Invalid wanted value.");
    EXPECT_NEAR(std::fabs(width->get_Distance()), 60.0, 1e-9);
    EXPECT_EQ(root_->get_HistoryManager()->get_LastAddedUndoEvent(), newest);

    type_into(wanted, "70");
    press("solve");
    bool solved_ok = false;
    for (const services::RecordedMessage& box : messages->message_boxes())
        solved_ok = solved_ok || box.text == "Constraint Solved OK";
    EXPECT_TRUE(solved_ok);
    EXPECT_NEAR(std::fabs(width->get_Distance()), 70.0, 1e-4);
    EXPECT_NEAR(made->compute_Value(), 70.0, 1e-4);
    EXPECT_NEAR(made->get_StartPoint()->get_Position(1).y(), 70.0, 1e-4) << "the far edge moved by 10";
    press_done();

    undo();
    EXPECT_NEAR(std::fabs(width->get_Distance()), 60.0, 1e-9);
    EXPECT_NEAR(made->compute_Value(), 60.0, 1e-6);
    EXPECT_EQ(root_->get_HistoryManager()->get_LastAddedUndoEvent(), newest) << "one undo step";
    app_.ExitInstance();
}

TEST_F(ReferenceDimensionEditGl, AnEndPointWidgetDraggedOntoAnEdgesMiddleMeasuresAnewAndOverNothingStays)
{
    reference_dimension* made = place_vertical_dimension();
    ASSERT_NE(made, nullptr);
    ASSERT_NEAR(std::fabs(made->compute_Value()), 60.0, 1e-6);
    press_done();
    // The ends' widgets shown, as "Start and end point" shows them.
    ASSERT_TRUE(api_run([&] { made->set_DisplayConfiguration(made->get_DisplayConfiguration() | 3); }).ok());
    made->update_display();
    test_support::settle_events();

    // Let go over nothing, far right of the plate: the end stays on its
    // snap point.
    const snap_point* held = made->get_EndPoint()->get_Point(1);
    drag_end_widget(made, on_screen(180, 90));
    EXPECT_NEAR(std::fabs(made->compute_Value()), 60.0, 1e-9);
    EXPECT_EQ(made->get_EndPoint()->get_Point(1), held);
    const SPAposition stayed = made->get_EndPoint()->get_Position(1);
    EXPECT_NEAR(stayed.x(), 0.0, 1e-9);
    EXPECT_NEAR(stayed.y(), 0.0, 1e-9);
    const event_qvl* newest = root_->get_HistoryManager()->get_LastAddedUndoEvent();

    // Onto the middle of the plate's right edge (100, 0) to (100, 60): the
    // end snaps to (100, 30) and the dimension measures 30.
    drag_end_widget(made, on_screen(100, 30));
    const SPAposition end = made->get_EndPoint()->get_Position(1);
    EXPECT_NEAR(end.x(), 100.0, 1e-9);
    EXPECT_NEAR(end.y(), 30.0, 1e-9);
    EXPECT_NEAR(std::fabs(made->compute_Value()), 30.0, 1e-9);
    EXPECT_NE(made->get_EndPoint()->get_Point(1), held);
    EXPECT_NE(root_->get_HistoryManager()->get_LastAddedUndoEvent(), newest);

    undo();
    EXPECT_NEAR(std::fabs(made->compute_Value()), 60.0, 1e-9);
    EXPECT_EQ(made->get_EndPoint()->get_Point(1), held);
    EXPECT_EQ(root_->get_HistoryManager()->get_LastAddedUndoEvent(), newest) << "one drag, one undo step";
    app_.ExitInstance();
}

// How many pixels of the colour lie within reach of the window point (x, y)
// (view coordinates; the picture may have more pixels than the view).
int pixels_of_colour_near(const QImage& picture, double scale, const vm_view_point& at, int reach,
                          bool (*of_colour)(QRgb))
{
    int found = 0;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const int px = static_cast<int>(std::lround(at.x * scale)) + dx;
            const int py = static_cast<int>(std::lround(at.y * scale)) + dy;
            if (px >= 0 && py >= 0 && px < picture.width() && py < picture.height() && of_colour(picture.pixel(px, py)))
                ++found;
        }
    return found;
}

int pixels_of_colour(const QImage& picture, bool (*of_colour)(QRgb))
{
    int found = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            found += of_colour(picture.pixel(x, y)) ? 1 : 0;
    return found;
}

// The reference lines' colour the test gives them: magenta, which nothing
// else of the model is drawn in.
bool is_magenta(QRgb pixel) { return qRed(pixel) > 180 && qGreen(pixel) < 90 && qBlue(pixel) > 180; }

TEST_F(ReferenceDimensionEditGl, AnIntersectionLineMadeWithTheToolIsDrawnAlongItsLineUntilHiddenOrUndone)
{
    ASSERT_TRUE(COptionsHolder::HasGeneral());
    COptionsHolder::GetGeneral().m_rgbReferenceDimensionLineColor = {1.0, 0.0, 1.0};
    // From the front right, above: the top face and the front side show.
    view_->ApplyPreset(8);
    view_->OnZoomExtents();
    test_support::settle_events();
    ASSERT_EQ(pixels_of_colour(window_picture(), is_magenta), 0) << "nothing magenta before";

    ASSERT_NO_FATAL_FAILURE(start_tool());
    ASSERT_NO_FATAL_FAILURE(click_control<QToolButton>("type_7"));
    ASSERT_EQ(dialog().DimensionType(), intersection_line_dimension);
    const event_qvl* before = root_->get_HistoryManager()->get_LastAddedUndoEvent();

    // The top face, then the front side: they meet along y 0, z 2.
    click(on_screen(50, 30, 2));
    click(on_screen(50, 0, 1));
    auto* manager = dynamic_cast<reference_dimension_manager*>(root_->get_ReferenceDimensionManager());
    ASSERT_NE(manager, nullptr);
    reference_dimension* made = manager->get_LastReferenceDimension();
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->get_Type(), intersection_line_dimension);
    EDGE* line = made->get_IntersectionEdge();
    ASSERT_NE(line, nullptr);
    for (const SPAposition& end : {line->start_pos(), line->end_pos()}) {
        EXPECT_NEAR(end.y(), 0.0, 1e-9);
        EXPECT_NEAR(end.z(), 2.0, 1e-9);
    }
    const double from_x = std::min(line->start_pos().x(), line->end_pos().x());
    const double to_x = std::max(line->start_pos().x(), line->end_pos().x());
    EXPECT_GT(to_x - from_x, 50.0) << "the line runs along the faces' common side";
    press_done();

    // Drawn along its projected line, in its colour. The plate's sketch,
    // whose outline lies on the line, is not drawn.
    for (feature* f = root_->get_FirstSMPart()->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
        if (is_sketch_feature(f))
            (void)f->set_ShowDisplayObjects(false);
    const QImage drawn = window_picture();
    const double scale = double(drawn.width()) / view_->vis_view().get_Width();
    for (const double along : {0.2, 0.4, 0.6, 0.8}) {
        const vm_view_point at = view_->vis_view().project_to_view({from_x + (to_x - from_x) * along, 0.0, 2.0});
        EXPECT_GT(pixels_of_colour_near(drawn, scale, at, 3, is_magenta), 0) << "at " << along << " of the line";
    }
    // Away from the line nothing is of its colour.
    EXPECT_EQ(pixels_of_colour_near(drawn, scale, view_->vis_view().project_to_view({50, 30, 2}), 10, is_magenta), 0);

    // "Show/Hide all int. lines" takes it away and brings it back.
    view_->tool_manager().ActivateTool(tool_reference_dimension, true);
    test_support::settle_events();
    ASSERT_TRUE(view_->tool_manager().OnCommand(vm_qvl_reference_dimension_tool::command_show_intersection_lines));
    EXPECT_EQ(pixels_of_colour(window_picture(), is_magenta), 0) << "hidden";
    ASSERT_TRUE(view_->tool_manager().OnCommand(vm_qvl_reference_dimension_tool::command_show_intersection_lines));
    EXPECT_GT(pixels_of_colour(window_picture(), is_magenta), 0) << "shown again";
    press_done();

    // Undone, the dimension and its line are gone.
    undo();
    EXPECT_EQ(manager->get_LastReferenceDimension(), nullptr);
    EXPECT_EQ(root_->get_HistoryManager()->get_LastAddedUndoEvent(), before);
    EXPECT_EQ(pixels_of_colour(window_picture(), is_magenta), 0) << "undone";
    app_.ExitInstance();
}

// The length of the difference along the axis.
double along_axis(const SPAposition& from, const SPAposition& to, const SPAunit_vector& axis)
{
    return std::fabs((to - from) % SPAvector(axis));
}

TEST_F(ReferenceDimensionEditGl, ThePlanesOriginAndAxisEndWidgetsDragThePlaneOneUndoStepEach)
{
    ASSERT_NO_FATAL_FAILURE(start_tool());
    // Location "Defined": the plane is picked first, the top face, then its
    // front side as the horizontal axis.
    ASSERT_NO_FATAL_FAILURE(click_control<QRadioButton>("location_defined"));
    ASSERT_TRUE(tool()->dialog()->is_pick_plane());
    click(on_screen(50, 30));
    click(on_screen(50, 0));
    ASSERT_FALSE(tool()->dialog()->is_pick_plane()) << "the plane is taken";
    // A horizontal dimension in it from the corner (0, 0) to (100, 60).
    click(on_screen(5, 0));
    click(on_screen(95, 60));
    click(on_screen(50, 80));
    auto* manager = dynamic_cast<reference_dimension_manager*>(root_->get_ReferenceDimensionManager());
    ASSERT_NE(manager, nullptr);
    reference_dimension* made = manager->get_LastReferenceDimension();
    ASSERT_NE(made, nullptr);
    press_done();
    reference_dimension_coordinat_system* plane = made->get_Plane();
    ASSERT_NE(plane, nullptr);
    ASSERT_EQ(plane->get_Kind(), plane_by_snap_points);
    const SPAposition start = made->get_StartPoint()->get_Position(1);
    const SPAposition end = made->get_EndPoint()->get_Position(1);
    ASSERT_NEAR(along_axis(start, end, SPAunit_vector(1, 0, 0)), 100.0, 1e-9);
    ASSERT_NEAR(std::fabs(made->compute_Value()), 100.0, 1e-9) << "measured along the front side";
    const SPAposition origin = plane->get_Origin();
    const SPAposition axis_start = plane->get_AxisPosition(0);
    const SPAposition axis_end = plane->get_AxisPosition(1);
    EXPECT_NEAR(origin.y(), 0.0, 1e-9);
    EXPECT_NEAR(axis_end.y(), 0.0, 1e-9);
    auto history = [&] { return root_->get_HistoryManager()->get_LastAddedUndoEvent(); };

    // The major axis' widgets shown from the dimension's menu; its end let
    // go on the middle of the back side turns the X axis towards it.
    ASSERT_TRUE(choose_on_dimension(made, "Show/Hide major axis"));
    ASSERT_NE(made->get_DisplayConfiguration() & display_bits::major_axis_widgets, 0);
    const event_qvl* newest = history();
    const SPAposition back_middle(50, 60, 2);
    drag_widget(plane, parameter::major_axis_end, on_screen(50, 60));
    const SPAunit_vector turned = normalise(back_middle - axis_start);
    EXPECT_NEAR((plane->get_AxisPosition(1) - back_middle).len(), 0.0, 1e-9);
    EXPECT_NEAR((SPAvector(plane->get_Axis(0)) - SPAvector(turned)).len(), 0.0, 1e-9);
    EXPECT_NEAR(std::fabs(made->compute_Value()), along_axis(start, end, turned), 1e-9)
        << "measured along the turned axis";
    EXPECT_GT(std::fabs(std::fabs(made->compute_Value()) - 100.0), 1.0);
    EXPECT_NE(history(), newest);
    undo();
    EXPECT_NEAR(std::fabs(made->compute_Value()), 100.0, 1e-9);
    EXPECT_NEAR((plane->get_AxisPosition(1) - axis_end).len(), 0.0, 1e-9);
    EXPECT_EQ(history(), newest) << "one drag, one undo step";

    // Let go over nothing: everything stays, no step.
    drag_widget(plane, parameter::major_axis_end, on_screen(180, 90));
    EXPECT_NEAR(std::fabs(made->compute_Value()), 100.0, 1e-9);
    EXPECT_NEAR((plane->get_AxisPosition(1) - axis_end).len(), 0.0, 1e-9);
    EXPECT_NEAR((plane->get_Origin() - origin).len(), 0.0, 1e-9);
    EXPECT_EQ(history(), newest);

    // The axis hidden again (its start sits on the origin), the origin
    // shown: let go on the middle of the left side, the plane's origin
    // moves there; its axes, and so the measured value, stay.
    ASSERT_TRUE(choose_on_dimension(made, "Show/Hide major axis"));
    ASSERT_TRUE(api_run([&] {
                    made->set_DisplayConfiguration(made->get_DisplayConfiguration() | display_bits::plane_origin_widget);
                }).ok());
    plane->update_display();
    test_support::settle_events();
    newest = history();
    const SPAposition left_middle(0, 30, 2);
    drag_widget(plane, parameter::plane_origin, on_screen(0, 30));
    EXPECT_NEAR((plane->get_Origin() - left_middle).len(), 0.0, 1e-9);
    EXPECT_NEAR(std::fabs(made->compute_Value()), 100.0, 1e-9);
    EXPECT_NE(history(), newest);
    undo();
    EXPECT_NEAR((plane->get_Origin() - origin).len(), 0.0, 1e-9);
    EXPECT_EQ(history(), newest) << "one drag, one undo step";
    app_.ExitInstance();
}

}  // namespace reference_dimension_edit_gl
