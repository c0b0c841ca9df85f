// Under a real display (xvfb-run): a 100 x 60 plate gets a 90 degree flange
// on its back edge; its sketch stands upright, away from the plate's own
// plane and frame. Seen from the front with the sketch selected, a corner
// handle of the flange's sketch sits on the vertex it moves, and dragged
// with the mouse the vertex stays on the sketch's plane and lands where the
// ray under the cursor meets that plane. One Undo gives back the saved text
// from before the drag (the save time aside). A selected vertex's
// dimensions are drawn on the flange's face too. A mid-point handle and an
// arc's centre handle dragged reshape and move one side only, and the
// first side stays bound to the bend's corners. A vertex of the first side
// dragged off the bend line stays on it while the mouse moves and after
// the release, one undo step.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "display/sketch_display_object_maker.h"
#include "display/dimension_display_object.h"
#include "sketch/sketch_vertex_dimensions.h"
#include "model/history/history_manager.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/sketch_profile_checks.h"
#include "model/root/smpart_manager.h"
#include "model_test_support.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/messages.h"
#include "platform/vm/input/input_event.h"
#include "back_edge_flange_gl.h"
#include "plate_window_gl.h"
#include "shell/document/document_commands.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"
#include "tools/flange_creation.h"

namespace {

namespace ids = services::ids;

constexpr int flange_drag_model_widget = 1;
constexpr int front_preset = 5;
// A vertex dimension drawn in the model views (2 is the flat pattern's).
constexpr int model_view_kind = 3;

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
        smpart* part = root_->get_FirstSMPart();
        made_ = shell_test::back_edge_flange(part, 60.0);
        ASSERT_TRUE(made_.ok) << made_.why;
        ASSERT_NE(made_.sketch, nullptr);
        ASSERT_NE(made_.plane, nullptr);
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

    // Presses on the handle with this id (a vertex, ~segment for a mid
    // point, 1000 + segment for a centre) and lets go at the pixel of the
    // handle's point moved by `by` in the model; the pixel let go at.
    QPoint drag_vertex(int vertex, const vm_vec3& by) { return drag_handle(vertex, by); }
    QPoint drag_handle(int id, const vm_vec3& by)
    {
        const std::optional<vm_vec3> from = press_handle(id);
        if (!from)
            return {};
        for (double t : {0.25, 0.5, 0.75, 1.0})
            move_to(pixel_of(*from + by * t));
        return release_at(pixel_of(*from + by));
    }

    // The steps of a drag: a press on the handle with this id (where its
    // point stands in the model; none without the handle), moves with the
    // left button held, and the release.
    std::optional<vm_vec3> press_handle(int id)
    {
        EntityDisplayObject* handle = maker_->sketch_handle_of(made_.sketch, id, flange_drag_model_widget);
        EXPECT_NE(handle, nullptr);
        if (handle == nullptr)
            return std::nullopt;
        const vm_vec3 from = handle->get_DragOrigin();
        const QPoint press = pixel_of(from);
        view_->OnMouse(vm_mouse_press, vm_button_left, press.x(), press.y(), view_button_left);
        return from;
    }
    void move_to(QPoint pixel)
    {
        view_->OnMouse(vm_mouse_move, vm_button_none, pixel.x(), pixel.y(), view_button_left);
    }
    QPoint release_at(QPoint pixel)
    {
        view_->OnMouse(vm_mouse_release, vm_button_left, pixel.x(), pixel.y(), 0);
        test_support::settle_events();
        return pixel;
    }

    // The drag's one undo step taken by Undo: the vertex is back where it
    // stood, no step is left of the drag and the model saves as before.
    void undo_expecting(int vertex, const SPAposition& before, const event_qvl* newest,
                        const std::string& saved_before)
    {
        sketch_feature* sketch = made_.sketch;
        ASSERT_TRUE(shell::DocumentCommands(view_).on_command(ids::ID_UNDO));
        root_->get_HistoryManager()->clear_RedoList();
        sketch->deselect_VertexDimensions();
        test_support::settle_events();
        EXPECT_EQ(sketch->get_VertexPosition(vertex).x(), before.x());
        EXPECT_EQ(sketch->get_VertexPosition(vertex).y(), before.y());
        EXPECT_EQ(root_->get_HistoryManager()->get_LastAddedUndoEvent(), newest) << "one drag, one undo step";
        EXPECT_TRUE(model_test::save_text_undated(root_) == saved_before);
    }

    // How far p lies from the nearest vertex of the bodies.
    static double distance_to_a_vertex(const ENTITY_LIST& bodies, const vm_vec3& p)
    {
        double nearest = HUGE_VAL;
        for (ENTITY* body : bodies) {
            ENTITY_LIST vertices;
            (void)api_get_vertices(body, vertices);
            for (ENTITY* e : vertices) {
                auto* v = static_cast<VERTEX*>(e);
                nearest = std::min(nearest, length(to_vm(v->position() * get_owner_body_transf(v)) - p));
            }
        }
        return nearest;
    }

    // Where the ray under a pixel meets the sketch's plane, in the
    // sketch's own coordinates.
    SPAposition ray_in_sketch(QPoint pixel) const
    {
        const vm_vec3 p = ray_on_plane(pixel);
        return SPAposition(p.x, p.y, p.z) * to_model().inverse();
    }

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
    ASSERT_NE(made_.sketch->get_FlatObject()->get_Body3D(), nullptr);
    ENTITY_LIST flange_solid;
    flange_solid.add(made_.sketch->get_FlatObject()->get_Body3D());
    const auto distance_to_solid = [&](const vm_vec3& p) { return distance_to_a_vertex(flange_solid, p); };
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

    undo_expecting(vertex, before, newest, saved_before);
    app_.ExitInstance();
}

// The flange's first side lies on the bend line. Its two vertices, each
// pressed and dragged 6 along the line towards the other and 9 up the
// flange, stay on the line while the mouse moves and where it is let go:
// each lands where the cursor's point on the sketch's plane is taken
// square onto the line. One Undo gives back the text from before the drag.
TEST_F(FlangeSketchHandleDragGl, AVertexOfTheBendLineDraggedOffItStaysOnItDuringTheDragAndAfterTheRelease)
{
    sketch_feature* sketch = made_.sketch;
    ASSERT_TRUE(is_sketch_on_flange_bend(sketch));
    const std::optional<BendLineFrame> line = sketch_bend_line_frame(sketch);
    ASSERT_TRUE(line.has_value());
    const SPAvector along(line->x);
    const auto on_line = [&](const SPAposition& p) { return line->origin + ((p - line->origin) % along) * along; };
    const auto off_line = [&](int vertex) {
        const SPAposition p = sketch->get_VertexPosition(vertex);
        return (p - on_line(p)).len();
    };
    for (int vertex : {0, 1}) {
        SCOPED_TRACE("vertex " + std::to_string(vertex));
        ASSERT_LT(off_line(vertex), 1e-9) << "drawn on the bend line";
        const SPAposition before = sketch->get_VertexPosition(vertex);
        const SPAvector inwards = sketch->get_VertexPosition(1 - vertex) - before;
        const SPAposition aim = before + (6.0 / inwards.len()) * inwards + 9.0 * SPAvector(line->y);
        const vm_vec3 by = in_model(aim) - in_model(before);
        const event_qvl* newest = root_->get_HistoryManager()->get_LastAddedUndoEvent();
        const std::string saved_before = model_test::save_text_undated(root_);

        const std::optional<vm_vec3> from = press_handle(vertex);
        ASSERT_TRUE(from.has_value());
        move_to(pixel_of(*from + by * 0.5));
        EXPECT_LT(off_line(vertex), 1e-9) << "off the line during the drag";
        EXPECT_GT((sketch->get_VertexPosition(vertex) - before).len(), 2.0) << "moved during the drag";
        move_to(pixel_of(*from + by));
        const QPoint release = release_at(pixel_of(*from + by));
        EXPECT_LT(off_line(vertex), 1e-9) << "off the line after the release";
        const SPAposition landed = sketch->get_VertexPosition(vertex);
        const SPAposition cursor = ray_in_sketch(release);
        EXPECT_NEAR((cursor - on_line(cursor)).len(), 9.0, 0.5) << "the cursor let go up the flange";
        EXPECT_NEAR((landed - on_line(cursor)).len(), 0.0, 1e-6);
        EXPECT_NEAR((landed - before).len(), 6.0, 0.5) << "moved along the line";

        undo_expecting(vertex, before, newest, saved_before);
    }
    app_.ExitInstance();
}

// A selected vertex's dimensions in the model view stand on the flange:
// each is drawn in the flange's face, from the point the vertex is measured
// from, the end (0, 60, 2) of the picked back edge where the flange starts
// (the bend took the plate's corner there away), to a vertex of the flange
// or an end of that edge. The top corner (100, 60, 30) is measured 100
// along the back edge, to (100, 60, 2), and 28 up the flange, to the corner
// (0, 60, 30) above the start.
TEST_F(FlangeSketchHandleDragGl, AVertexsDimensionsAreDrawnOnTheFlangeFromItsStartToVerticesOfThePart)
{
    sketch_feature* sketch = made_.sketch;
    const ENTITY_LIST part_bodies = root_->get_FirstSMPart()->get_Bodies3D();
    const vm_vec3 start{0.0, 60.0, 2.0};
    const vm_vec3 edge_end{100.0, 60.0, 2.0};
    std::vector<DimensionShape> top_corner;
    for (int vertex = 0; vertex < sketch->get_VertexCount(); ++vertex) {
        sketch_vertex_dimensions* dimensions = sketch->get_VertexDimensions(vertex);
        ASSERT_NE(dimensions, nullptr);
        ASSERT_TRUE(api_run([&] { sketch->select_VertexDimension(vertex); }).ok());
        test_support::settle_events();
        for (int slot : {0, 1}) {
            auto drawn = vm_query<IQVLDimension>(maker_->vertex_dimension_of(dimensions, model_view_kind, slot));
            ASSERT_TRUE(drawn);
            const DimensionShape& shape = drawn->get_Shape();
            for (const vm_vec3& end : {shape.g, shape.l}) {
                EXPECT_LT(std::fabs(dot(end - plane_origin(), plane_normal())), 1e-9)
                    << "vertex " << vertex << " slot " << slot << ": an end off the flange's face";
                const double to_edge_end = std::min(length(end - start), length(end - edge_end));
                EXPECT_LT(std::min(distance_to_a_vertex(part_bodies, end), to_edge_end), 1e-9)
                    << "vertex " << vertex << " slot " << slot << ": an end on no vertex of the part";
            }
            EXPECT_NEAR(length(cross(shape.normal, plane_normal())), 0.0, 1e-9) << "drawn across the face";
            if (in_model(sketch->get_VertexPosition(vertex)).x > 99.0 &&
                in_model(sketch->get_VertexPosition(vertex)).z > 29.0)
                top_corner.push_back(shape);
        }
    }
    ASSERT_EQ(top_corner.size(), 2u);
    EXPECT_NEAR(length(top_corner[0].g - start), 0.0, 1e-9);
    EXPECT_NEAR(length(top_corner[0].l - edge_end), 0.0, 1e-9);
    EXPECT_NEAR(length(top_corner[1].g - start), 0.0, 1e-9);
    EXPECT_NEAR(length(top_corner[1].l - vm_vec3{0.0, 60.0, 30.0}), 0.0, 1e-9);
    app_.ExitInstance();
}

// The flange's first side is bound to the bend's corners it stands on. The
// mid point of the top side, dragged up and across, bends that side into
// the arc through its two ends and the point under the cursor taken onto
// the side's perpendicular bisector. Its centre, dragged down and to the
// left, moves the arc rigidly: both its ends and its mid point by as much
// as the centre, the radius kept. Neither drag touches another vertex, and
// the first side stays bound.
TEST_F(FlangeSketchHandleDragGl, AMidPointAndACentreDraggedReshapeTheTopSideAndLeaveTheFirstSideBound)
{
    sketch_feature* sketch = made_.sketch;
    // Moved by nothing with every kind of snap point offered, the first
    // side binds to the corners it stands on; the drags then snap to none.
    root_->set_SnapTypes(0xffff);
    ASSERT_TRUE(api_run([&] { EXPECT_TRUE(sketch->translate_Vertices(SPAvector(0.0, 0.0, 0.0), false)); }).ok());
    root_->set_SnapTypes(0);
    ASSERT_TRUE(sketch->is_VertexAttached(0));
    ASSERT_TRUE(sketch->is_VertexAttached(1));
    const int n = sketch->get_VertexCount();
    int top = -1;
    for (int i = 0; i < n; ++i)
        if (in_model(sketch->get_VertexPosition(i)).z > 29.0 && in_model(sketch->get_VertexPosition((i + 1) % n)).z > 29.0)
            top = i;
    ASSERT_GE(top, 2) << "the top side is not the first";
    const int a = top, b = (top + 1) % n;
    std::vector<SPAposition> before;
    for (int i = 0; i < n; ++i)
        before.push_back(sketch->get_VertexPosition(i));
    sketch->update_display();
    test_support::settle_events();
    const event_qvl* newest = root_->get_HistoryManager()->get_LastAddedUndoEvent();
    const auto expect_at = [](const SPAposition& p, const SPAposition& q, const char* what) {
        EXPECT_NEAR((p - q).len(), 0.0, 1e-9) << what << ": (" << p.x() << ", " << p.y() << ") wanted (" << q.x()
                                              << ", " << q.y() << ")";
    };

    const QPoint mid_release = drag_handle(~a, {3.1, 0.0, 12.3});
    const SPAposition chord_middle = before[a] + 0.5 * (before[b] - before[a]);
    const SPAvector chord = before[b] - before[a];
    const SPAvector across = SPAvector(-chord.y(), chord.x(), 0.0) / chord.len();
    const SPAposition cursor = ray_in_sketch(mid_release);
    const SPAposition mid = chord_middle + ((cursor - chord_middle) % across) * across;
    const double half = chord.len() / 2.0, sagitta = (mid - chord_middle).len();
    ASSERT_GT(sketch->get_Radius(a), 0.0) << "the top side became an arc";
    expect_at(sketch->get_MidPoint(a), mid, "mid point");
    EXPECT_NEAR(sketch->get_Radius(a), (half * half + sagitta * sagitta) / (2.0 * sagitta), 1e-9);
    for (int i = 0; i < n; ++i)
        expect_at(sketch->get_VertexPosition(i), before[static_cast<std::size_t>(i)], "a vertex after the mid point");
    EXPECT_TRUE(sketch->is_VertexAttached(0));
    EXPECT_TRUE(sketch->is_VertexAttached(1));

    view_->OnZoomExtents();
    test_support::settle_events();
    const SPAposition centre_before = sketch->get_ArcCenter(a);
    const SPAposition mid_before = sketch->get_MidPoint(a);
    const double radius = sketch->get_Radius(a);
    const QPoint centre_release = drag_handle(sketch_feature::centre_handle_base + a, {-6.2, 0.0, -4.4});
    const SPAposition centre = ray_in_sketch(centre_release);
    const SPAvector shift = centre - centre_before;
    EXPECT_GT(shift.len(), 5.0) << "the centre moved";
    expect_at(sketch->get_ArcCenter(a), centre, "centre");
    expect_at(sketch->get_VertexPosition(a), before[static_cast<std::size_t>(a)] + shift, "arc start");
    expect_at(sketch->get_VertexPosition(b), before[static_cast<std::size_t>(b)] + shift, "arc end");
    expect_at(sketch->get_MidPoint(a), mid_before + shift, "arc mid point");
    EXPECT_NEAR(sketch->get_Radius(a), radius, 1e-9);
    for (int i = 0; i < n; ++i)
        if (i != a && i != b)
            expect_at(sketch->get_VertexPosition(i), before[static_cast<std::size_t>(i)], "a vertex after the centre");
    EXPECT_TRUE(sketch->is_VertexAttached(0));
    EXPECT_TRUE(sketch->is_VertexAttached(1));

    // Two drags, two undo steps: the side is straight again, where it was
    // (the centre's undo moves the ends back by the centre's move, so they
    // come back to a rounding, not bit for bit).
    for (int step = 0; step < 2; ++step) {
        ASSERT_TRUE(shell::DocumentCommands(view_).on_command(ids::ID_UNDO));
        test_support::settle_events();
    }
    EXPECT_EQ(sketch->get_Radius(a), 0.0);
    for (int i = 0; i < n; ++i)
        expect_at(sketch->get_VertexPosition(i), before[static_cast<std::size_t>(i)], "a vertex after undo");
    EXPECT_EQ(root_->get_HistoryManager()->get_LastAddedUndoEvent(), newest) << "one undo step per drag";
    EXPECT_TRUE(sketch->is_VertexAttached(0));
    EXPECT_TRUE(sketch->is_VertexAttached(1));
    app_.ExitInstance();
}

}  // namespace
