// The edge of a reference dimension's intersection line: drawn by its own
// entity display object, in the model views only, in the reference
// dimensions' line colour or the highlight colour, and moved with the line.

#include "display/display_ids.h"
#include "display/reference_dimension_display_object_maker.h"
#include "display_test_support.h"
#include "model/objects/mapping_attribs.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/edge.h"
#include "platform/vm/display/display_types.h"
#include "platform/vm/display/entity_display_object.h"
#include "platform/vm/display/entity_registry.h"
#include "platform/vm/display/mesh.h"
#include "platform/vm/props/props_interfaces.h"

#include <algorithm>

using namespace display_test;

namespace {

class IntersectionEdgeDrawing : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(api_curve_line(SPAposition(0, 0, 0), SPAposition(30, 40, 0), edge).ok()); }
    void TearDown() override
    {
        if (edge != nullptr)
            (void)api_delent(edge);
    }
    static bool has_type(IVMDisplayObject* object, const char* name)
    {
        const std::vector<int> types = object->get_DisplayTypes();
        return std::ranges::find(types, vm_register_display_type(name)) != types.end();
    }
    static rgb_color top_colour(IVMDisplayObject* object)
    {
        InterfacePtr<IVMMaterialProps> top = object->get_TopMaterialProps();
        return top ? top->get_BaseColor() : rgb_color{-1, -1, -1};
    }
    // The end points of the polyline the edge is drawn with.
    static std::pair<vm_vec3, vm_vec3> drawn_ends(IVMDisplayObject* object)
    {
        auto* drawn = dynamic_cast<vm_entity_display_object*>(object);
        if (drawn == nullptr || drawn->mesh().edges().empty() || drawn->mesh().edges().front().points.empty())
            return {vm_vec3{-1, -1, -1}, vm_vec3{-1, -1, -1}};
        const std::vector<vm_vec3>& points = drawn->mesh().edges().front().points;
        return {points.front(), points.back()};
    }

    fixed_options options;
    one_document document;
    scoped_owner dimension;  // the edge's dimension, outliving the edge
    display::ReferenceDimensionDisplayObjectMaker maker;
    EDGE* edge = nullptr;
};

TEST_F(IntersectionEdgeDrawing, TheEdgeIsDrawnInTheModelViewsInTheDimensionColour)
{
    new entitymap(edge, dimension.get());
    maker.show_intersection_edge(edge, false);
    EXPECT_EQ(document.asked, std::vector<ENTITY*>{dimension.get()});
    InterfacePtr<IVMDisplayObject> object = GetTopDOFromEntity(edge);
    ASSERT_TRUE(object);
    EXPECT_TRUE(document.list->HasDisplayObject(object.get()));
    EXPECT_TRUE(has_type(object.get(), display_type_model));
    EXPECT_FALSE(has_type(object.get(), display_type_flat));
    EXPECT_EQ(object->get_MaterialProps().size(), 1u);
    EXPECT_EQ(top_colour(object.get()), options.values.reference_line);
    // The line's own part carries the colour too: an edge is drawn in its
    // part's look, dark without one.
    InterfacePtr<IVMDisplayObject> line = GetEdgeDOFromEntity(edge);
    ASSERT_TRUE(line);
    EXPECT_EQ(top_colour(line.get()), options.values.reference_line);
    const auto [from, to] = drawn_ends(object.get());
    expect_near(from, vm_vec3{0, 0, 0});
    expect_near(to, vm_vec3{30, 40, 0});

    // Highlighted: the highlight colour replaces the dimension colour, and
    // showing it again files it once.
    maker.show_intersection_edge(edge, true);
    EXPECT_EQ(object->get_MaterialProps().size(), 1u);
    EXPECT_EQ(top_colour(object.get()), options.values.highlight);
    EXPECT_EQ(line->get_MaterialProps().size(), 1u);
    EXPECT_EQ(top_colour(line.get()), options.values.highlight);
    EXPECT_EQ(document.list->get_Count(), 1u);
}

// An object the edge had already (drawn before the line moved) is kept and
// drawn anew.
TEST_F(IntersectionEdgeDrawing, AnObjectTheEdgeHadIsRedrawnAndLeavesTheFlatPattern)
{
    InterfacePtr<IVMDisplayObject> object = vm_create_entity_display_object(edge, vm_mesh{});
    ASSERT_TRUE(object);
    object->set_DisplayType(vm_register_display_type(display_type_flat));
    maker.show_intersection_edge(edge, false);
    EXPECT_EQ(GetTopDOFromEntity(edge).get(), object.get());
    EXPECT_FALSE(has_type(object.get(), display_type_flat));
    EXPECT_TRUE(has_type(object.get(), display_type_model));
    const auto [from, to] = drawn_ends(object.get());
    expect_near(from, vm_vec3{0, 0, 0});
    expect_near(to, vm_vec3{30, 40, 0});
}

TEST_F(IntersectionEdgeDrawing, NoEdgeDrawsNothing)
{
    maker.show_intersection_edge(nullptr, true);
    EXPECT_TRUE(document.asked.empty());
}

}  // namespace
