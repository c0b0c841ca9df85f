// The display objects of a real sketch plane and its construction lines: the
// plane's snap points and grid, and each line's segment and colour, drawn
// from the sketch entities themselves.

#include "display/construction_line_display_object.h"
#include "display/sketch_plane_display_object.h"
#include "display_test_support.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/vm/math/spa_convert.h"
#include "sketch/derived_lines.h"
#include "sketch/snap_point_kinds.h"
#include "sketch/snap_types.h"
#include "sketch_test_support.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

using display_test::draw;
using display_test::expect_near;
using display_test::flat_filter;
using display_test::model_filter;

// Draws a sketch plane and its construction lines through a flat and a model filter, and compares
// the recorded primitives with the geometry the sketch entities report. The lines are built in
// transactions first; a display object is then created by class id, given its owner and drawn. The
// flat view is compared in sketch coordinates, the model view after the plane's transform or
// against the line's visible segment. This helper makes a line at an angle in radians through the
// middle of an edge, which gives the tests coordinates known beforehand.
angular_line* drawn_line_through_edge_middle(sketch_plane* plane, EDGE* edge, double angle)
{
    angular_line* line = nullptr;
    EXPECT_TRUE(api_run([&] {
                    line = new angular_line(plane, true, angle, 10.0);
                    // The line's constructor gets no position. The snap point on the edge's middle
                    // supplies it, so it has to exist before the placement is regenerated.
                    new snap_point_edge(line, plane, true, EDGE_REFERENCE(edge, 0, 0), snap_mid_point);
                    line->regenerate_placement();
                    line->regenerate_end();
                    line->update_display();
                }).ok());
    return line;
}

// Collects the display objects a test makes, so that they can be parted from their owners at the
// end.
class SketchDisplay : public sketch_test::SketchPart {
protected:
    // A visible display object of the class owned by owner.
    InterfacePtr<EntityDisplayObject> shown_object(const vm_guid& clsid, ENTITY* owner)
    {
        auto made = display_test::create<EntityDisplayObject>(clsid);
        made->set_Entity(owner);
        made->set_Visible(true);
        made->Refresh();
        objects.push_back(made);
        return made;
    }
    void TearDown() override
    {
        // The vector outlives the test body, so each object lets go of its entity here, before the
        // fixture is destroyed.
        for (auto& o : objects)
            o->set_Entity(nullptr);
    }

    display_test::fixed_options options;
    std::vector<InterfacePtr<EntityDisplayObject>> objects;
};

// Gathers the points of all point primitives, however they are split up, and sorts them by falling
// y. The tests can then use fixed indices whatever the drawing order; points with equal y come in
// no set order.
std::vector<vm_vec3> drawn_points(const std::vector<vm_recorded_primitive>& primitives)
{
    std::vector<vm_vec3> points;
    for (const auto& p : primitives)
        if (p.kind == vm_primitive_kind::points)
            points.insert(points.end(), p.points.begin(), p.points.end());
    std::sort(points.begin(), points.end(), [](const vm_vec3& a, const vm_vec3& b) { return a.y > b.y; });
    return points;
}

TEST_F(SketchDisplay, ThePlaneDrawsItsIntersectionSnapPointsAndGrid)
{
    // On the 100 x 60 plate one line runs level through (100, 30) and one upright through (50,
    // 60). The offset line lies 15 from the first, at y = 15. The two level lines never meet, so
    // the upright one makes exactly two crossings, (50, 30) and (50, 15).
    flat_object* flat = add_plate(100.0, 60.0);
    angular_line* across = drawn_line_through_edge_middle(plane, sketch_test::outline_edge_at(flat, 100.0, 30.0), 0.0);
    drawn_line_through_edge_middle(plane, sketch_test::outline_edge_at(flat, 50.0, 60.0), std::numbers::pi / 2.0);
    offset_line* below = nullptr;
    ASSERT_TRUE(api_qvl_create_offset_line(across, 15.0, &below).ok());
    // With intersections alone in the set, the edge middles that carry the lines are not drawn and
    // cannot disturb the count of two.
    plane->update_SnapPoints(snap_intersection, nullptr);
    plane->set_ShowDisplayObjects(true);

    auto object = shown_object(CLSID_qvl_sketch_plane, plane);
    auto drawable = object.query<IVMDisplayObject>();
    const std::vector<vm_vec3> flat_points = drawn_points(draw(drawable.get(), flat_filter().get()));
    ASSERT_EQ(flat_points.size(), 2u);
    expect_near(flat_points[0], {50, 30, 0});
    expect_near(flat_points[1], {50, 15, 0});
    // The model view carries them into the model with the plane's own
    // transforms, and draws the grid and the axes' letters.
    options.values.grid = true;
    const auto model = draw(drawable.get(), model_filter().get());
    const std::vector<vm_vec3> model_points = drawn_points(model);
    ASSERT_EQ(model_points.size(), 2u);
    // Index 1 is again the lower crossing, which relies on the plane's transform keeping the two
    // points' order in y.
    expect_near(model_points[1], vm_from_spa(SPAposition(50, 15, 0) * plane->get_SketchToModelTransform()));
    EXPECT_EQ(display_test::count_of(model, vm_primitive_kind::text), 4u);
    EXPECT_GT(display_test::count_of(model, vm_primitive_kind::lines), 10u) << "grid lines at spacing 5";

    // A snapping set of edge middles only: the crossings are no longer drawn.
    plane->update_SnapPoints(snap_mid_point, nullptr);
    const std::vector<vm_vec3> middles = drawn_points(draw(drawable.get(), flat_filter().get()));
    // none_of is true for an empty list, so the check below proves something only if some middles
    // were drawn.
    EXPECT_FALSE(middles.empty());
    EXPECT_TRUE(std::none_of(middles.begin(), middles.end(),
                             [](const vm_vec3& p) { return std::abs(p.x - 50) < 1e-9 && std::abs(p.y - 15) < 1e-9; }));
}

TEST_F(SketchDisplay, ALineDrawsItsSegmentInTheDynamicColourWhenDerived)
{
    flat_object* flat = add_plate(100.0, 60.0);
    angular_line* across = drawn_line_through_edge_middle(plane, sketch_test::outline_edge_at(flat, 100.0, 30.0), 0.0);
    plane->set_ShowDisplayObjects(true);

    auto object = shown_object(CLSID_qvl_construction_line, across);
    auto drawable = object.query<IVMDisplayObject>();
    const auto flat_view = draw(drawable.get(), flat_filter().get());
    ASSERT_EQ(flat_view.size(), 1u);
    ASSERT_EQ(flat_view[0].points.size(), 2u);
    expect_near(flat_view[0].points[0], vm_from_spa(across->get_StartPosition()));
    expect_near(flat_view[0].points[1], vm_from_spa(across->get_EndPosition()));
    // The line's own ends would agree with the drawing even if the line were placed wrongly; the
    // edge's middle at y = 30 ties both to the plate.
    EXPECT_NEAR(flat_view[0].points[0].y, 30.0, 1e-9);
    EXPECT_EQ(flat_view[0].look.color, options.values.dynamic_const_line);
    // The model view draws the visible segment, clipped to the plane's extent.
    const auto model_view = draw(drawable.get(), model_filter().get());
    ASSERT_EQ(model_view.size(), 1u);
    expect_near(model_view[0].points[0], vm_from_spa(across->get_VisibleStart()));
    expect_near(model_view[0].points[1], vm_from_spa(across->get_VisibleEnd()));
    EXPECT_NEAR(model_view[0].points[0].y, 30.0, 1e-9);
    // Two ends clipped to the same point would pass the comparisons above, so the segment must
    // also have a length.
    EXPECT_GT(length(model_view[0].points[1] - model_view[0].points[0]), 1.0);
}

TEST_F(SketchDisplay, APlainLineHasTheStaticColour)
{
    construction_line* line = nullptr;
    ASSERT_TRUE(api_run([&] {
                    line = new construction_line(plane, false);
                    line->set_StartPosition({0, 0, 0});
                    line->set_EndPosition({20, 0, 0});
                    // The display is updated only after both ends are set, so that it is drawn
                    // from the final segment.
                    line->update_display();
                }).ok());
    plane->set_ShowDisplayObjects(true);
    auto object = shown_object(CLSID_qvl_construction_line, line);
    const auto p = draw(object.query<IVMDisplayObject>().get(), flat_filter().get());
    ASSERT_EQ(p.size(), 1u);
    // The line was made with false where the derived line of the test before passes true, and that
    // decides which of the two colours is expected.
    EXPECT_EQ(p[0].look.color, options.values.static_const_line);
    expect_near(p[0].points[1], {20, 0, 0});
}

}  // namespace
