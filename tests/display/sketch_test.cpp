// Sketch outlines with numbered vertices, and the sketch vertex wheel.

#include <cmath>

#include "display/owner_sources.h"
#include "display/sketch_display_objects.h"
#include "display_test_support.h"

using namespace display_test;

namespace {

// Checks the numbered vertices of a sketch outline and the rings of the vertex wheel in recorded
// drawings. sketch_owner hands out its vectors as spans, and a test may refill them between draws,
// since each draw is expected to show the current lists without a Refresh. Vertices are matched to
// outline points by walking along: a sharp one takes one point, a rounded one all its arc points.
class sketch_owner : public owner_entity, public display::SketchSource {
public:
    std::vector<vm_vec3> flat, model;
    std::vector<display::SketchVertexView> vertex_list;
    std::span<const vm_vec3> flat_outline() const override { return flat; }
    std::span<const vm_vec3> model_outline() const override { return model; }
    std::span<const display::SketchVertexView> vertices() const override { return vertex_list; }
    bool hide_vertex_marks() const override { return false; }
    vm_mat4 reference_to_model() const override { return {}; }
};

class sketch_tool : public display::ToolStates {
public:
    // Replaces the tool states for the object's lifetime; the destructor leaves none installed.
    sketch_tool() { NeighbourSlot<display::ToolStates>::install(this); }
    ~sketch_tool() override { NeighbourSlot<display::ToolStates>::install(nullptr); }
    display::ToolState current() override
    {
        display::ToolState s;
        s.active_tool = display::tool_sketch;
        s.mode = 1;
        s.second_state = true;
        return s;
    }
};

class Sketch : public owned_object_test<sketch_owner> {
protected:
    Sketch() : owned_object_test(CLSID_qvl_sketch) {}
};

std::vector<const vm_recorded_primitive*> texts(const std::vector<vm_recorded_primitive>& p)
{
    // The pointers lead into p, so a result can be kept just as long as the recording. Calls on a
    // temporary recording must use the result within the same expression.
    std::vector<const vm_recorded_primitive*> found;
    for (const auto& q : p)
        if (q.kind == vm_primitive_kind::text)
            found.push_back(&q);
    return found;
}

TEST_F(Sketch, ARoundedVertexAdvancesTheNumberingByItsArcPoints)
{
    // Vertex 1 sharp at (0,0); vertex 2 rounded: 24 arc points; vertex 3 sharp.
    owner->model.push_back({0, 0, 0});
    for (int i = 0; i < 24; ++i)
        owner->model.push_back({10.0 + i * 0.1, 0, 0});
    owner->model.push_back({10, 10, 0});
    // The flat view gets the same points, so the missing numbers there are not due to an empty
    // outline.
    owner->flat = owner->model;
    owner->vertex_list = {{0}, {2}, {0}};
    const auto p = draw(object.get(), model_filter().get());
    const auto numbers = texts(p);
    ASSERT_EQ(numbers.size(), 3u);
    EXPECT_EQ(numbers[0]->text, "1");
    EXPECT_EQ(numbers[2]->text, "3");
    // Number 3 sits beside outline point 25, 1.2 (a tenth of the contour offset) out.
    EXPECT_NEAR(length(numbers[2]->points[0] - vm_vec3{10, 10, 0}), 1.2, 1e-9);
    EXPECT_EQ(count_of(p, vm_primitive_kind::points), 3u);
    EXPECT_TRUE(texts(draw(object.get(), flat_filter().get())).empty());
}

TEST_F(Sketch, VerticesBeyondTheOutlineAreNotRead)
{
    owner->model = {{0, 0, 0}, {1, 0, 0}};
    // Each rounded vertex moves on by 24 points: the first starts at point 0, the second at 24,
    // past the two there are, so a single number is drawn.
    owner->vertex_list = std::vector<display::SketchVertexView>(50, {5});
    EXPECT_EQ(texts(draw(object.get(), model_filter().get())).size(), 1u);
    owner->model.clear();
    EXPECT_TRUE(draw(object.get(), model_filter().get()).empty()) << "no outline, nothing in the model view";
}

TEST_F(Sketch, ANewProfileOfFewerThanFourPointsStaysOpen)
{
    owner->flat = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    owner->vertex_list = {{0}, {0}, {0}};
    const auto closed = draw(object.get(), flat_filter().get());
    EXPECT_EQ(count_of(closed, vm_primitive_kind::lines), 1u);
    // From here on the sketch tool is active, and the one lines primitive counted above, the
    // closing side, is expected to go.
    sketch_tool tool;
    const auto open = draw(object.get(), flat_filter().get());
    EXPECT_EQ(count_of(open, vm_primitive_kind::lines), 0u);
}

class vertex_owner : public owner_entity, public display::SketchVertexSource {
public:
    bool shown() const override { return true; }
    std::array<vm_vec3, 3> model_frame() const override { return {vm_vec3{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}; }
    std::array<vm_vec3, 3> flat_frame() const override { return {vm_vec3{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}; }
    // Lifts the model rings by 50 while both frames are equal, so a ring from the wrong set shows
    // up in z.
    vm_mat4 reference_to_model() const override { return vm_mat4::translation({0, 0, 50}); }
};

TEST(SketchVertex, RingsAreSizedFromTheCamera)
{
    fixed_options options;
    auto vertex = create<IQVLSketchVertexDisplayObject>(CLSID_qvl_sketch_vertex_dimensions);
    EXPECT_EQ(vertex->get_Position(), (vm_vec3{123456789.0, 123456789.0, 123456789.0}));
    auto* owner = new vertex_owner;
    auto entity = vertex.query<EntityDisplayObject>();
    entity->set_Entity(owner);
    entity->set_Visible(true);
    auto view = test_view(160);
    view->camera().set_Field(160, 120);  // extent 200
    vm_set_active_view(view.get());
    vertex->Move({3, 4, 0});
    auto* object = static_cast<vm_qvl_sketch_vertex_dimensions_display_object*>(vertex.get());
    // r = 200 · 14 · 0.125 · 0.004 = 1.4, inner 0.35, t = 0.07.
    expect_near(object->model_rings()[0][0], {4.4, 4, 50.07});
    // Points are 15 degrees apart: index 6 is a quarter turn, y = 4 + 0.35; index 12 is half a
    // turn, x = 3 - 0.35 = 2.65; index 24 repeats index 0 to close the ring.
    expect_near(object->model_rings()[3][6], {3, 4.35, 49.93});
    expect_near(object->flat_rings()[1][12], {2.65, 4, 0.07});
    expect_near(object->flat_rings()[0][24], object->flat_rings()[0][0]);
    const auto p = draw(vertex.query<IVMDisplayObject>().get(), model_filter().get());
    EXPECT_EQ(count_of(p, vm_primitive_kind::polyline), 4u);
    EXPECT_EQ(count_of(p, vm_primitive_kind::lines), 2u);
    // There is no fixture to clean up, so the test clears the active view itself while the local
    // pointer still holds it.
    vm_set_active_view(nullptr);
    entity->set_Entity(nullptr);
    owner->lose();
}

}  // namespace
