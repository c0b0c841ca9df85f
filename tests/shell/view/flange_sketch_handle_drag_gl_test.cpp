// Under a real display (xvfb-run): a 100 x 60 plate gets a 90 degree flange
// on its back edge; its sketch stands upright, away from the plate's own
// plane and frame. Seen from the front with the sketch selected, a corner
// handle of the flange's sketch sits on the vertex it moves, and dragged
// with the mouse the vertex stays on the sketch's plane and lands where the
// ray under the cursor meets that plane. One Undo gives back the saved text
// from before the drag (the save time aside).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "display/sketch_display_object_maker.h"
#include "model/history/history_manager.h"
#include "model/objects/part_regeneration.h"
#include "model/root/smpart_manager.h"
#include "model_test_support.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/messages.h"
#include "platform/vm/input/input_event.h"
#include "plate_top_edge_gl.h"
#include "plate_window_gl.h"
#include "shell/document/document_commands.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"
#include "tools/flange_creation.h"

namespace {

namespace ids = services::ids;

constexpr int flange_drag_model_widget = 1;
constexpr int front_preset = 5;

vm_vec3 to_vm(const SPAposition& p) { return {p.x(), p.y(), p.z()}; }
vm_vec3 to_vm(const SPAvector& v) { return {v.x(), v.y(), v.z()}; }

class FlangeSketchHandleDragGl : public shell_test::PlateWindowGl {
protected:
    FlangeSketchHandleDragGl() : PlateWindowGl(60.0) {}

    void SetUp() override
    {
        PlateWindowGl::SetUp();
        if (HasFatalFailure())
            return;
        root_ = view_->document().root();
        smpart* part = root_->get_FirstSMPart();
        flange_creation::Request request;
        ASSERT_TRUE(flange_creation::request_edge(shell_test::plate_top_edge_at(part, 50.0, 60.0), request));
        request.angle_degrees = 90.0;
        request.flat_length = 30.0;
        made_ = flange_creation::apply(request);
        ASSERT_TRUE(made_.ok) << made_.why;
        ASSERT_NE(made_.sketch, nullptr);
        ASSERT_NE(made_.plane, nullptr);
        (void)regenerate_part(part);
        // No grid snapping and no snap points: the vertex goes where the
        // cursor says.
        ASSERT_TRUE(api_run([&] { made_.plane->set_SnapOn(false); }).ok());
        root_->set_SnapTypes(0);
        services::SettingsProfile::current().set_int(services::tips_section, "Widget drag", 0);
        maker_ = dynamic_cast<display::SketchDisplayObjectMaker*>(NeighbourSlot<SketchDisplayObjects>::installed());
        ASSERT_NE(maker_, nullptr);
        ASSERT_TRUE(made_.sketch->edit(1));
        view_->ApplyPreset(front_preset);
        view_->OnZoomExtents();
        test_support::settle_events();
    }

    // A sketch point in the model, where the flange's flat places its
    // outline (the flange's own faces stand there).
    SPAtransf to_model() const { return made_.sketch->get_FlatObject()->get_ReferenceToModelTransf(); }
    vm_vec3 in_model(const SPAposition& in_sketch) const { return to_vm(in_sketch * to_model()); }
    vm_vec3 plane_origin() const { return in_model(SPAposition(0.0, 0.0, 0.0)); }
    vm_vec3 plane_normal() const { return normalized(to_vm(SPAvector(0.0, 0.0, 1.0) * to_model())); }

    QPoint pixel_of(const vm_vec3& p) const
    {
        const vm_view_point at = view_->gl_widget()->view().project_to_view(p);
        return {static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y))};
    }

    // Where the ray under a pixel meets the sketch's plane.
    vm_vec3 ray_on_plane(QPoint pixel) const
    {
        const vm_ray ray = view_->gl_widget()->view().GetPickRay(pixel.x(), pixel.y());
        const vm_vec3 origin = plane_origin();
        const vm_vec3 normal = plane_normal();
        const double t = dot(origin - ray.origin, normal) / dot(ray.direction, normal);
        return ray.origin + ray.direction * t;
    }

    // Presses on the vertex's handle and lets go at the pixel of the
    // handle's point moved by `by` in the model; the pixel let go at.
    QPoint drag_vertex(int vertex, const vm_vec3& by)
    {
        EntityDisplayObject* handle = maker_->sketch_handle_of(made_.sketch, vertex, flange_drag_model_widget);
        EXPECT_NE(handle, nullptr);
        if (handle == nullptr)
            return {};
        const vm_vec3 from = handle->get_DragOrigin();
        const QPoint press = pixel_of(from);
        view_->OnMouse(vm_mouse_press, vm_button_left, press.x(), press.y(), view_button_left);
        for (double t : {0.25, 0.5, 0.75, 1.0}) {
            const QPoint on_way = pixel_of(from + by * t);
            view_->OnMouse(vm_mouse_move, vm_button_none, on_way.x(), on_way.y(), view_button_left);
        }
        const QPoint release = pixel_of(from + by);
        view_->OnMouse(vm_mouse_release, vm_button_left, release.x(), release.y(), 0);
        test_support::settle_events();
        return release;
    }

    smpart_manager* root_ = nullptr;
    flange_creation::Result made_;
    display::SketchDisplayObjectMaker* maker_ = nullptr;
};

// Each corner handle stands on a corner of the flange's solid, where the
// sketch's vertex stands in the model, and the drawn outline lies on the
// flange's face.
TEST_F(FlangeSketchHandleDragGl, EachCornerHandleSitsOnItsVertexInTheModel)
{
    const std::vector<SPAposition>& drawn = made_.sketch->get_DisplayPoints3D();
    ASSERT_FALSE(drawn.empty());
    for (const SPAposition& p : drawn)
        EXPECT_LT(std::fabs(dot(to_vm(p) - plane_origin(), plane_normal())), 1e-9) << "a drawn point off the face";
    ENTITY_LIST solid_vertices;
    ASSERT_TRUE(api_get_vertices(made_.sketch->get_FlatObject()->get_Body3D(), solid_vertices).ok());
    const auto distance_to_solid = [&](const vm_vec3& p) {
        double nearest = HUGE_VAL;
        for (ENTITY* e : solid_vertices) {
            auto* v = static_cast<VERTEX*>(e);
            nearest = std::min(nearest, length(to_vm(v->position() * get_owner_body_transf(v)) - p));
        }
        return nearest;
    };
    for (int vertex = 0; vertex < made_.sketch->get_VertexCount(); ++vertex) {
        EntityDisplayObject* handle = maker_->sketch_handle_of(made_.sketch, vertex, flange_drag_model_widget);
        ASSERT_NE(handle, nullptr);
        const vm_vec3 expected = in_model(made_.sketch->get_VertexPosition(vertex));
        EXPECT_LT(distance_to_solid(handle->get_DragOrigin()), 1e-9) << "vertex " << vertex;
        EXPECT_NEAR(length(handle->get_DragOrigin() - expected), 0.0, 1e-9) << "vertex " << vertex;
        EXPECT_NEAR(length(to_vm(made_.sketch->get_Vertex3DPosition(vertex)) - expected), 0.0, 1e-9)
            << "vertex " << vertex;
    }
    app_.ExitInstance();
}

TEST_F(FlangeSketchHandleDragGl, ADraggedCornerStaysOnItsPlaneWhereTheCursorRayMeetsItAndUndoGivesTheTextBack)
{
    sketch_feature* sketch = made_.sketch;
    // The corner farthest up the flange.
    int vertex = 0;
    for (int i = 1; i < sketch->get_VertexCount(); ++i)
        if (in_model(sketch->get_VertexPosition(i)).z > in_model(sketch->get_VertexPosition(vertex)).z)
            vertex = i;
    const SPAposition before = sketch->get_VertexPosition(vertex);
    const event_qvl* newest = root_->get_HistoryManager()->get_LastAddedUndoEvent();
    const std::string saved_before = model_test::save_text_undated(root_);

    // Up and to the right across the upright flange, seen from the front.
    const QPoint release = drag_vertex(vertex, {7.3, 0.0, 11.6});
    const vm_vec3 landed = in_model(sketch->get_VertexPosition(vertex));
    const vm_vec3 origin = plane_origin();
    const vm_vec3 normal = plane_normal();
    EXPECT_LT(std::fabs(dot(landed - origin, normal)), 1e-9) << "the vertex left its plane";
    EXPECT_NEAR(sketch->get_VertexPosition(vertex).z(), 0.0, 1e-9);
    const vm_vec3 expected = ray_on_plane(release);
    EXPECT_NEAR(landed.x, expected.x, 1e-6);
    EXPECT_NEAR(landed.y, expected.y, 1e-6);
    EXPECT_NEAR(landed.z, expected.z, 1e-6);
    EXPECT_GT(length(landed - in_model(before)), 10.0) << "the corner moved";

    ASSERT_TRUE(shell::DocumentCommands(view_).on_command(ids::ID_UNDO));
    root_->get_HistoryManager()->clear_RedoList();
    sketch->deselect_VertexDimensions();
    test_support::settle_events();
    EXPECT_EQ(sketch->get_VertexPosition(vertex).x(), before.x());
    EXPECT_EQ(sketch->get_VertexPosition(vertex).y(), before.y());
    EXPECT_EQ(root_->get_HistoryManager()->get_LastAddedUndoEvent(), newest) << "one drag, one undo step";
    EXPECT_TRUE(model_test::save_text_undated(root_) == saved_before);
    app_.ExitInstance();
}

}  // namespace
