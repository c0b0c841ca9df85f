/*
 * Checks plane sections, sheet imprints, face splits and wire projection against lengths, areas,
 * volumes and counts worked out by hand. Slices and face intersections hand back a separate wire
 * body, while imprints, splits and projections alter the bodies passed in. For the altering
 * operations the tests therefore pair a higher face or edge count with an unchanged area or
 * volume: new edges may divide a face but must not move or remove any of it. The results are
 * measured only after the outcome has been asserted, since a failed call may leave nothing to
 * measure.
 */
#include "modeling_test_support.h"
#include "tracking_attrib.h"

#include "platform/kernel/modeling/slicing.h"
#include "platform/kernel/ops/body_ops.h"

#include <cmath>
#include <numbers>

namespace {

// EXPECT stands here because an ASSERT macro returns without a value, which does not compile in a
// function returning double. A failed call is recorded and the test goes on.
double wire_length(BODY* wire)
{
    double length = 0;
    EXPECT_TRUE(api_wire_len(wire, length).ok());
    return length;
}

// The expected length is the perimeter of the section. For the diagonal case the plane through
// (10, 5) with normal (1, -2, 0) runs from corner (0, 0) to corner (20, 10), so the section is
// sqrt(500) = 22.36 wide and 5 high, 54.72 round.
struct slice_case {
    const char* name;
    SPAposition point;
    SPAunit_vector normal;
    double length;
};

// Through the box 0..20 x 0..10 x 0..5.
const slice_case slice_cases[] = {
    {"across_x", {7, 0, 0}, {1, 0, 0}, 2 * (10 + 5)},
    {"across_z", {0, 0, 2}, {0, 0, 1}, 2 * (20 + 10)},
    {"diagonal", {10, 5, 0}, SPAunit_vector(1, -2, 0), 2 * (std::sqrt(20.0 * 20 + 10 * 10) + 5)},
};

// The plain TESTs of the same name do not use this fixture. The instances run under the prefix
// given at the instantiation, so the two groups stay apart.
class planar_slice : public ::testing::TestWithParam<slice_case> {};

TEST_P(planar_slice, gives_the_closed_section_wire)
{
    BODY* b = box({0, 0, 0}, {20, 10, 5});
    BODY* wire = nullptr;
    const outcome r = api_planar_slice(b, GetParam().point, GetParam().normal, wire);
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_NEAR(wire_length(wire), GetParam().length, 1e-6);
    // Each plane meets the box in a rectangle. The diagonal one passes exactly through two
    // vertical box edges, and those must still give one edge apiece.
    EXPECT_EQ(count_of(api_get_edges, wire), 4);
    api_delent(wire);
    api_delent(b);
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(cases, planar_slice, ::testing::ValuesIn(slice_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(planar_slice, missing_the_body_fails)
{
    BODY* b = box({0, 0, 0}, {20, 10, 5});
    BODY* wire = nullptr;
    // The box ends at z = 5. A plane that misses it is a failure, not a success with an empty
    // wire.
    EXPECT_FALSE(api_planar_slice(b, {0, 0, 50}, {0, 0, 1}, wire).ok());
    api_delent(b);
}

TEST(planar_slice, cylinder_section_is_a_circle)
{
    BODY* c = nullptr;
    ASSERT_TRUE(api_solid_cylinder_cone({0, 0, 0}, {0, 0, 4}, 3, 3, 3, nullptr, c).ok());
    BODY* wire = nullptr;
    const outcome r = api_planar_slice(c, {0, 0, 1}, {0, 0, 1}, wire);
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_NEAR(wire_length(wire), 2 * std::numbers::pi * 3, 1e-6);
    api_delent(wire);
    api_delent(c);
}

// Two unit-wide sheets crossing at right angles: the xy square 0..2 and
// the xz square x 0..2, z -1..1 at y = 1.
TEST(imprint, crossing_sheets_split_each_other_and_keep_their_area)
{
    tracking_attrib::events().clear();
    BODY* flat = rectangle_sheet(0, 0, 2, 2);
    BODY* wall = polygon_sheet({{0, 1, -1}, {2, 1, -1}, {2, 1, 1}, {0, 1, 1}});
    new tracking_attrib(faces_of(flat).front(), 1);
    const outcome r = api_imprint(wall, flat);
    ASSERT_TRUE(r.ok()) << r.message();
    // The sheets meet along y = 1, z = 0 from x = 0 to 2, which crosses both from border to
    // border, so each falls into two pieces of area 2.
    EXPECT_EQ(faces_of(flat).size(), 2u);
    EXPECT_EQ(faces_of(wall).size(), 2u);
    EXPECT_NEAR(area_of(flat), 4, 1e-9);
    EXPECT_NEAR(area_of(wall), 4, 1e-9);
    // The label was put on one face before the imprint; both pieces must carry it afterwards.
    for (FACE* f : faces_of(flat))
        EXPECT_EQ(tracking_labels(f), std::vector<int>{1});
    api_delent(flat);
    api_delent(wall);
}

TEST(imprint, face_intersection_is_the_common_line)
{
    BODY* flat = rectangle_sheet(0, 0, 2, 2);
    BODY* wall = polygon_sheet({{0, 1, -1}, {2, 1, -1}, {2, 1, 1}, {0, 1, 1}});
    BODY* wire = nullptr;
    const outcome r = api_fafa_int(faces_of(flat).front(), faces_of(wall).front(), wire);
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_NEAR(wire_length(wire), 2, 1e-9);
    api_delent(wire);
    api_delent(flat);
    api_delent(wall);
}

TEST(imprint, selective_imprint_touches_only_the_listed_face)
{
    BODY* b = box({0, 0, 0}, {4, 4, 4});
    // The cutter reaches 1 beyond the box all round, so its line crosses the whole top face and no
    // cut stops short.
    BODY* cutter = polygon_sheet({{-1, 2, -1}, {5, 2, -1}, {5, 2, 5}, {-1, 2, 5}});
    FACE* top = face_near(b, {2, 2, 4});
    ENTITY_LIST tool_faces, blank_faces;
    for (FACE* f : faces_of(cutter))
        tool_faces.add(f);
    blank_faces.add(top);
    const outcome r = api_selectively_imprint(cutter, tool_faces, b, blank_faces, true);
    ASSERT_TRUE(r.ok()) << r.message();
    // The plane y = 2 also crosses the bottom and two sides. Only the top is listed, so 6 faces
    // become 7 rather than 10.
    EXPECT_EQ(faces_of(b).size(), 7u);
    EXPECT_NEAR(volume_of(b), 64, 1e-9);
    api_delent(b);
    api_delent(cutter);
}

TEST(split_face, cylinder_side_splits_along_u_and_v)
{
    for (bool split_u : {true, false}) {
        // A split changes its body, so each direction starts from a new cylinder.
        BODY* c = nullptr;
        ASSERT_TRUE(api_solid_cylinder_cone({0, 0, 0}, {0, 0, 4}, 3, 3, 3, nullptr, c).ok());
        // The test takes the first face listed as the curved side and so depends on that order.
        FACE* side = faces_of(c).front();
        const double before = area_of(c);
        const int edges_before = count_of(api_get_edges, c);
        const outcome r = api_split_face(side, split_u, true, 0.5, nullptr);
        ASSERT_TRUE(r.ok()) << r.message() << " split_u " << split_u;
        // A circle parts the side in two; a single ruling parts it too,
        // because the side's seam stays an edge of the engine's face.
        EXPECT_EQ(faces_of(c).size(), 4u) << split_u;
        EXPECT_GT(count_of(api_get_edges, c), edges_before);
        EXPECT_NEAR(area_of(c), before, 1e-6);
        EXPECT_NEAR(volume_of(c), std::numbers::pi * 9 * 4, 1e-6);
        api_delent(c);
    }
}

TEST(split_face, line_outside_the_face_fails_and_changes_nothing)
{
    BODY* sheet = rectangle_sheet(0, 0, 2, 2);
    // Comparing the saved text catches any change that shows in it, beyond what face or edge
    // counts reveal.
    const std::string before = sat_text(sheet);
    // Far beyond the face's own range: the line misses it.
    EXPECT_FALSE(api_split_face(faces_of(sheet).front(), true, true, 50.0, nullptr).ok());
    EXPECT_EQ(sat_text(sheet), before);
    api_delent(sheet);
}

TEST(project_wire, circle_lands_on_the_square_as_one_more_edge)
{
    BODY* square = rectangle_sheet(-5, -5, 5, 5);
    EDGE* circle = nullptr;
    ASSERT_TRUE(api_curve_arc({0, 0, 3}, 2, 0, 0, circle).ok());
    BODY* wire = nullptr;
    ASSERT_TRUE(api_make_ewire(1, &circle, wire).ok());
    const int edges_before = count_of(api_get_edges, square);
    // The circle lies 3 above the square, within the reach of 5 but not within the later reach of
    // 1.
    const outcome r = api_project_wire(wire, square, SPAunit_vector(0, 0, -1), 5);
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(count_of(api_get_edges, square), edges_before + 1);
    // The closed circle parts the square into a disc of area 4 pi and the rest around it, which
    // together still make 100.
    EXPECT_EQ(faces_of(square).size(), 2u);
    EXPECT_NEAR(area_of(square), 100, 1e-6);
    // Too short a reach finds nothing.
    EXPECT_FALSE(api_project_wire(wire, square, SPAunit_vector(0, 0, -1), 1).ok());
    api_delent(wire);
    api_delent(square);
}

}  // namespace
