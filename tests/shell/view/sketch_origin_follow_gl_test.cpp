// Under a real display (xvfb-run): in the window of a plate made through
// Create Sketch, a 100 x 50 plate sketched free at (0, 100) and a 20 x 10
// rectangle sketched after it on the same plane whose origin is the start
// of the line projected from that plate's right side, its corner
// (100, 100); the rectangle's corner sits 5 right of and 70 above it. A
// click on the plate shows it in the Sketch Variables panel, a click on its
// corner's handle takes that corner into the panel, its X is typed with the
// keyboard and applied with a click: the corner goes to (130, 100) and, in
// the same regeneration, the rectangle follows its origin there. One Undo puts both back and the model saves to
// the text it saved before (the save time aside).

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <string>

#include "dialogs/panels/sketch_variables_bar.h"
#include "display/sketch_display_object_maker.h"
#include "event_waits.h"
#include "model/history/event_qvl.h"
#include "model/history/history_manager.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "model_test_support.h"
#include "sketch/sketch_vertex_dimensions.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/messages.h"
#include "plate_window_gl.h"
#include "shell/document/document_commands.h"
#include "shell/frame/frame_panels.h"
#include "sketch/projected_lines.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point_kinds.h"
#include "sketch/snap_types.h"
#include "text_differences.h"

namespace {

namespace ids = services::ids;

class SketchOriginFollowGl : public shell_test::PlateWindowGl {
protected:
    void SetUp() override
    {
        PlateWindowGl::SetUp();
        if (HasFatalFailure())
            return;
        part_ = root_->get_FirstSMPart();
        sketch_feature* made = plate_sketch();
        ASSERT_NE(made, nullptr);
        auto* plane = dynamic_cast<sketch_plane*>(made->get_SketchPlane());
        ASSERT_NE(plane, nullptr);

        // The plate the window made keeps its corners on the crossings of
        // its plane's lines; this one is drawn free.
        plate_ = add_rectangle(plane, {0, 100, 0}, 100.0, 50.0);
        ASSERT_NE(plate_, nullptr);
        rectangle_ = add_rectangle(plane, {105, 170, 0}, 20.0, 10.0);
        ASSERT_NE(rectangle_, nullptr);
        projected_edge* side = nullptr;
        ASSERT_TRUE(api_qvl_create_projected_edge(plane, projected_in_flat_view, 0,
                                                  EDGE_REFERENCE(plate_outline_edge_at(100.0, 125.0), 0, 0), &side)
                        .ok());
        ASSERT_TRUE(api_run([&] {
                        auto* origin = new snap_point_construction_line(rectangle_, rectangle_, true, side, snap_start);
                        rectangle_->set_SnapPointParameter(sketch_feature::origin_snap_point_parameter, origin, 0);
                        EXPECT_FALSE(regenerate_part(part_).status.is_error());
                    }).ok());
        root_->get_HistoryManager()->clear_RedoList();
        SPAposition origin;
        ASSERT_TRUE(rectangle_->get_ReferencePosition(origin));
        ASSERT_NEAR((origin - SPAposition(100, 100, 0)).len(), 0.0, 1e-9);

        // Seen from the top; a click on the plate shows its handles and its
        // points in the Sketch Variables panel.
        view_->ApplyPreset(1);
        view_->OnZoomExtents();
        test_support::settle_events();
        click(on_screen(50.0, 125.0));
        panel_ = dynamic_cast<dialogs::CSketchVariablesBar*>(
            app_.main_frame()->GetVariablesPanel(shell::bar_sketch_variables));
        ASSERT_NE(panel_, nullptr);
        ASSERT_TRUE(panel_->isVisible());
        ASSERT_EQ(panel_->GetSketch(), plate_);
    }

    // A width x height rectangle sketch on the plane, its vertex dimensions
    // measured from the plane's origin; null when it could not be made.
    sketch_feature* add_rectangle(sketch_plane* plane, const SPAposition& corner, double width, double height)
    {
        sketch_feature* made = nullptr;
        if (!api_qvl_create_sketch_feature(part_, plane, &made).ok())
            return nullptr;
        const outcome drawn = api_run([&] {
            made->reset_Vertices();
            made->set_VertexCount(4);
            const SPAvector steps[] = {{0, 0, 0}, {width, 0, 0}, {width, height, 0}, {0, height, 0}};
            for (int i = 0; i < 4; ++i)
                made->move_Vertex(i, corner + steps[i]);
            made->create_VertexDimensions(4);
        });
        return drawn.ok() && made->rebuild_Wire(true).ok() ? made : nullptr;
    }

    EDGE* plate_outline_edge_at(double x, double y) const
    {
        ENTITY_LIST edges;
        (void)api_get_edges(plate_->get_FlatObject()->get_Body1D(), edges);
        for (ENTITY* e : edges)
            if ((static_cast<EDGE*>(e)->mid_pos() - SPAposition(x, y, 0)).len() < 1e-9)
                return static_cast<EDGE*>(e);
        ADD_FAILURE() << "no outline edge with its middle at " << x << ", " << y;
        return nullptr;
    }

    int plate_vertex_at(double x, double y) const
    {
        for (int i = 0; i < plate_->get_VertexCount(); ++i)
            if ((plate_->get_VertexPosition(i) - SPAposition(x, y, 0)).len() < 1e-9)
                return i;
        ADD_FAILURE() << "no plate vertex at " << x << ", " << y;
        return -1;
    }

    // A click on the model view's handle of the plate's vertex takes the
    // vertex into the panel; its first value (X) is typed with the keyboard
    // and applied with a click.
    void type_x_in_panel(int vertex, const QString& x)
    {
        auto* maker =
            dynamic_cast<display::SketchDisplayObjectMaker*>(NeighbourSlot<SketchDisplayObjects>::installed());
        ASSERT_NE(maker, nullptr);
        EntityDisplayObject* handle = maker->sketch_handle_of(plate_, vertex, model_view_handle);
        ASSERT_NE(handle, nullptr);
        ASSERT_TRUE(handle->get_Visible());
        const vm_vec3 at = handle->get_DragOrigin();
        click(on_screen(at.x, at.y, at.z));
        ASSERT_TRUE(panel_->isVisible());
        ASSERT_EQ(panel_->GetSketch(), plate_);
        ASSERT_EQ(panel_->GetVertexDimensions(), plate_->get_VertexDimensions(vertex));
        auto* field = panel_->findChild<QLineEdit*>("value_1");
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(field->isEnabled());
        type_into(field, x);
        auto* apply = panel_->findChild<QPushButton*>("apply");
        ASSERT_NE(apply, nullptr);
        test_support::click_widget(*apply);
    }

    void expect_rectangle_at(double x, double y) const
    {
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE("rectangle vertex " + std::to_string(i));
            const SPAposition want = SPAposition(x, y, 0) + corner_steps[i];
            EXPECT_NEAR((rectangle_->get_VertexPosition(i) - want).len(), 0.0, 1e-9);
            EXPECT_NEAR((rectangle_->get_VertexEntity(i)->position() - want).len(), 0.0, 1e-9);
        }
    }

    void undo()
    {
        ASSERT_TRUE(shell::DocumentCommands(view_).on_command(ids::ID_UNDO));
        root_->get_HistoryManager()->clear_RedoList();
        plate_->deselect_VertexDimensions();
        test_support::settle_events();
    }

    static constexpr int projected_in_flat_view = 2;
    // The handle drawn in the model view (the other of the pair is the flat's).
    static constexpr int model_view_handle = 1;
    static inline const SPAvector corner_steps[4] = {{0, 0, 0}, {20, 0, 0}, {20, 10, 0}, {0, 10, 0}};
    smpart* part_ = nullptr;
    sketch_feature* plate_ = nullptr;
    sketch_feature* rectangle_ = nullptr;
    dialogs::CSketchVariablesBar* panel_ = nullptr;
};

TEST_F(SketchOriginFollowGl, APlateCornerTypedInThePanelTakesTheSketchMeasuredFromItAlongAndOneUndoBack)
{
    const std::string saved_before = model_test::save_text_undated(root_);
    const event_qvl* newest = root_->get_HistoryManager()->get_LastAddedUndoEvent();
    const int corner = plate_vertex_at(100.0, 100.0);
    ASSERT_GE(corner, 0);

    type_x_in_panel(corner, "130");
    EXPECT_NEAR((plate_->get_VertexPosition(corner) - SPAposition(130, 100, 0)).len(), 0.0, 1e-9);
    SPAposition origin;
    ASSERT_TRUE(rectangle_->get_ReferencePosition(origin));
    EXPECT_NEAR((origin - SPAposition(130, 100, 0)).len(), 0.0, 1e-9);
    expect_rectangle_at(135.0, 170.0);
    EXPECT_EQ(rectangle_->get_Invalid(), 0);
    EXPECT_NE(root_->get_HistoryManager()->get_LastAddedUndoEvent(), newest);

    undo();
    EXPECT_NEAR((plate_->get_VertexPosition(corner) - SPAposition(100, 100, 0)).len(), 0.0, 1e-9);
    expect_rectangle_at(105.0, 170.0);
    EXPECT_EQ(root_->get_HistoryManager()->get_LastAddedUndoEvent(), newest) << "one Apply, one undo step";
    const std::string saved_after = model_test::save_text_undated(root_);
    EXPECT_TRUE(saved_after == saved_before) << test_support::differing_lines(saved_before, saved_after);
    app_.ExitInstance();
}

// The rectangle's fourth corner held by a fixed snap point where it
// stands, (105, 180): the plate's corner typed 40 to the left would take
// the rectangle's other corners past it, so that its outline would cross
// itself. The value is refused with the rectangle's reason in a message
// box, nothing is recorded and the model saves to the text it saved before.
TEST_F(SketchOriginFollowGl, ACornerTypedWhereTheSketchMeasuredFromItCannotFollowIsRefusedWithItsReason)
{
    ASSERT_TRUE(api_run([&] {
                    new snap_point_position(rectangle_->get_VertexEntity(3), nullptr, true, {105, 180, 0});
                    EXPECT_FALSE(regenerate_part(part_).status.is_error());
                }).ok());
    ASSERT_TRUE(rectangle_->is_VertexAttached(3));
    root_->get_HistoryManager()->clear_RedoList();
    const std::string saved_before = model_test::save_text_undated(root_);
    const event_qvl* newest = root_->get_HistoryManager()->get_LastAddedUndoEvent();
    const int corner = plate_vertex_at(100.0, 100.0);
    ASSERT_GE(corner, 0);

    services::ScopedMessageRecorder messages;
    type_x_in_panel(corner, "60");
    ASSERT_EQ(messages->message_box_count(), 1u);
    EXPECT_EQ(messages->message_boxes().front().text,
              "The sketch \"" + rectangle_->get_FeatureName() + "\" cannot follow its origin: its outline would cross itself.");
    EXPECT_NEAR((plate_->get_VertexPosition(corner) - SPAposition(100, 100, 0)).len(), 0.0, 1e-9);
    expect_rectangle_at(105.0, 170.0);
    EXPECT_EQ(rectangle_->get_Invalid(), 0);
    EXPECT_EQ(root_->get_HistoryManager()->get_LastAddedUndoEvent(), newest) << "nothing recorded";
    // The vertex picked is let go, as a click elsewhere does.
    plate_->deselect_VertexDimensions();
    const std::string saved_after = model_test::save_text_undated(root_);
    EXPECT_TRUE(saved_after == saved_before) << test_support::differing_lines(saved_before, saved_after);
    app_.ExitInstance();
}

}  // namespace
