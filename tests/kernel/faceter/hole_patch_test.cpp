// A planar face that only gains holes keeps its mesh but round the new
// holes, and the result is as closed, as complete and as good as meshing
// the face afresh.

#include "platform/kernel/faceter/body_facets.h"
#include "platform/kernel/faceter/hole_insertion.h"
#include "platform/kernel/faceter/region_triangulation.h"

#include "mesh_checks.h"

#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace {

// Hole centres lie at 20, 44, 68, 92 and 116 both ways, so neighbouring rims are 24 - 2 * 4 = 16
// apart. chord goes to the faceter and to the default mesher alike, which makes their meshes
// comparable.
constexpr double side = 136, margin = 20, thickness = 5, radius = 4, pitch = 24, chord = 0.05;

struct centre {
    double x, y;
};

BODY* pin(centre c)
{
    BODY* body = nullptr;
    // The cylinder runs from z = -1 to 6, beyond both faces of the plate, so neither of its ends
    // lies in the plane of a face it cuts.
    EXPECT_TRUE(
        api_solid_cylinder_cone({c.x, c.y, -1}, {c.x, c.y, thickness + 1}, radius, radius, radius, nullptr, body).ok());
    return body;
}

// A plate 136 x 136 x 5 with a 5 x 5 grid of holes of radius 4, 24 apart
// and 16 from the sides.
BODY* plate_with_twenty_five_holes()
{
    BODY* plate = nullptr;
    EXPECT_TRUE(api_solid_block({0, 0, 0}, {side, side, thickness}, plate).ok());
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
            EXPECT_TRUE(api_subtract(pin({margin + pitch * i, margin + pitch * j}), plate).ok());
    return plate;
}

// The plate's top (z = 5) or bottom face.
const face_facets* plate_face(const body_facets& facets, double z)
{
    // The first normal and the first point are enough for a flat face; walls drop out because
    // their normals are horizontal. The pointer leads into facets and is good only as long as
    // facets lives.
    for (const face_facets& f : facets.faces)
        if (!f.normals.empty() && std::fabs(std::fabs(f.normals.front().z()) - 1) < 1e-12 &&
            std::fabs(f.points.front().z() - z) < 1e-9)
            return &f;
    return nullptr;
}

// The area the hole walls' meshes enclose at height z: the walls' open
// triangle sides at that height make the holes' polygons, whatever their
// shape.
double holes_area(const body_facets& facets, double z)
{
    // Sums a.x * b.y - b.x * a.y over directed sides, which may come in any order. The sign is
    // dropped only after all walls are in, because a hole can be bounded by several walls (four
    // for a square one) that close a polygon only together. A 7 x 7 hole adds 98 in size, an area
    // of 49.
    double twice = 0;
    for (const face_facets& f : facets.faces) {
        // A hole's wall stands upright off the plate's sides.
        const bool wall = !f.normals.empty() && std::fabs(f.normals.front().z()) < 1e-9 &&
                          std::any_of(f.points.begin(), f.points.end(), [](const SPAposition& p) {
                              // One point strictly inside the outline marks a hole's wall; the
                              // points of the plate's own sides all have x or y at 0 or 136.
                              return p.x() > 1e-9 && p.x() < side - 1e-9 && p.y() > 1e-9 && p.y() < side - 1e-9;
                          });
        if (!wall)
            continue;
        // Directed sides of this wall alone. A side whose reverse is also here lies between two of
        // the wall's triangles, and comparing ends by key pairs them even where the wall meets
        // itself with separate points.
        std::set<std::pair<key, key>> sides;
        for (std::size_t t = 0; t + 2 < f.triangles.size(); t += 3)
            for (std::size_t k = 0; k < 3; ++k)
                sides.insert({key_of(f.points[static_cast<std::size_t>(f.triangles[t + k])]),
                              key_of(f.points[static_cast<std::size_t>(f.triangles[t + (k + 1) % 3])])});
        for (std::size_t t = 0; t + 2 < f.triangles.size(); t += 3)
            for (std::size_t k = 0; k < 3; ++k) {
                const SPAposition& a = f.points[static_cast<std::size_t>(f.triangles[t + k])];
                const SPAposition& b = f.points[static_cast<std::size_t>(f.triangles[t + (k + 1) % 3])];
                if (std::fabs(a.z() - z) < 1e-9 && std::fabs(b.z() - z) < 1e-9 &&
                    sides.count({key_of(b), key_of(a)}) == 0)
                    twice += a.x() * b.y() - b.x() * a.y();
            }
    }
    return std::fabs(twice) / 2;
}

using corner_keys = std::array<key, 3>;

// Each triangle by its welded corners, whichever corner it starts at.
std::set<corner_keys> triangle_set(const face_facets& f)
{
    std::set<corner_keys> set;
    for (std::size_t t = 0; t + 2 < f.triangles.size(); t += 3) {
        corner_keys k;
        for (std::size_t i = 0; i < 3; ++i)
            k[i] = key_of(f.points[static_cast<std::size_t>(f.triangles[t + i])]);
        // Bringing the smallest key to the front keeps the cyclic order: (3, 1, 2) and (2, 3, 1)
        // both become (1, 2, 3), while the flipped (1, 3, 2) stays different.
        std::rotate(k.begin(), std::min_element(k.begin(), k.end()), k.end());
        set.insert(k);
    }
    return set;
}

// The distance from the triangle's nearest corner to the nearest new hole.
double distance_to_new_holes(const corner_keys& t, const std::vector<centre>& added)
{
    double nearest = 1e300;
    for (const key& k : t)
        for (const centre& c : added)
            nearest = std::min(nearest, std::hypot(static_cast<double>(std::get<0>(k)) * 1e-7 - c.x,
                                                   static_cast<double>(std::get<1>(k)) * 1e-7 - c.y));
    return nearest;
}

struct added_holes {
    std::string name;
    std::vector<centre> at;
    bool local;           // patched into the earlier mesh, else meshed afresh
    bool square = false;  // 7 x 7 holes (four walls each), else round ones
};

// A square block through the plate.
BODY* square_pin(centre c)
{
    BODY* body = nullptr;
    EXPECT_TRUE(api_solid_block({c.x - 3.5, c.y - 3.5, -1}, {c.x + 3.5, c.y + 3.5, thickness + 1}, body).ok());
    return body;
}

class hole_patch : public testing::TestWithParam<added_holes> {};

TEST_P(hole_patch, keeps_the_mesh_but_round_the_new_holes)
{
    // Without this, facets cached by an earlier test could change the counts of patched and meshed
    // faces checked below.
    clear_facet_cache();
    BODY* plate = plate_with_twenty_five_holes();
    std::shared_ptr<const body_facets> before, after;
    // The plate has to be faceted before the new holes are cut: this is the mesh the later call
    // can patch, and before holds it for the comparison.
    ASSERT_TRUE(api_facet_body(plate, chord, before).ok());
    for (const centre& c : GetParam().at)
        ASSERT_TRUE(api_subtract(GetParam().square ? square_pin(c) : pin(c), plate).ok());
    ASSERT_TRUE(api_facet_body(plate, chord, after).ok());

    EXPECT_EQ(after->faces_patched, GetParam().local ? 2 : 0);
    // The new walls, and the top and bottom where they are meshed afresh
    // (with the old wall a new hole runs into).
    const int walls = static_cast<int>(GetParam().at.size()) * (GetParam().square ? 4 : 1);
    if (GetParam().local)
        EXPECT_EQ(after->faces_meshed, walls);
    else
        EXPECT_GE(after->faces_meshed, walls + 2);
    expect_closed(*after);
    expect_normals_within_the_angle(*after);
    EXPECT_GE(smallest_angle(*after), smallest_angle_of_default_mesher(plate, chord) - 1e-9);

    for (double z : {0.0, thickness}) {
        const face_facets* was = plate_face(*before, z);
        const face_facets* is = plate_face(*after, z);
        ASSERT_TRUE(was != nullptr && is != nullptr) << "z " << z;
        // The mesh bounds each hole by a polygon, so the area comes from the walls' own sides; pi
        // * r^2 would also count the slivers between chords and arc.
        const double expected = side * side - holes_area(*after, z);
        EXPECT_NEAR(mesh_area(*is), expected, 1e-6 * expected) << "z " << z;
        if (!GetParam().local)
            continue;
        // Only the triangles near the new holes changed.
        const std::set<corner_keys> old_set = triangle_set(*was), new_set = triangle_set(*is);
        std::size_t kept = 0;
        for (const corner_keys& t : old_set) {
            if (new_set.count(t) > 0) {
                ++kept;
            } else {
                // A triangle that went away must have had a corner within 24 of a new centre; the
                // next loop asks the same of the triangles that came.
                EXPECT_LT(distance_to_new_holes(t, GetParam().at), pitch) << "z " << z;
            }
        }
        for (const corner_keys& t : new_set) {
            if (old_set.count(t) == 0) {
                EXPECT_LT(distance_to_new_holes(t, GetParam().at), pitch) << "z " << z;
            }
        }
        // More than three quarters must survive. An empty old mesh fails too, since 0 > 0 is
        // false.
        EXPECT_GT(kept, old_set.size() * 3 / 4) << "z " << z;
    }
    api_delent(plate);
}

// A centre at (56, 56) is about 17 from four old ones, which leaves gaps of about 9. The third
// case sits at (77, 68), 9 from the old centre (68, 68), for a gap of 1. With its centre at x = 5
// a hole's rim is 1 from the plate's side, and (47, 20) is only 3 from the old centre (44, 20), so
// those two holes overlap.
INSTANTIATE_TEST_SUITE_P(faceter, hole_patch,
                         testing::Values(added_holes{"one_between_four", {{56, 56}}, true},
                                         added_holes{"several_apart", {{32, 32}, {80, 56}, {104, 104}}, true},
                                         added_holes{"one_a_millimetre_from_another",
                                                     {{margin + 2 * pitch + 2 * radius + 1, margin + 2 * pitch}},
                                                     true},
                                         added_holes{"one_a_millimetre_from_the_outer_edge", {{radius + 1, 56}}, false},
                                         added_holes{"one_over_an_old_hole", {{margin + pitch + 3, margin}}, false},
                                         added_holes{"one_square_between_four", {{56, 56}}, true, true}),
                         [](const auto& info) { return info.param.name; });

// Filling regions: the triangles cover the region exactly, n - 2 + 2h of
// them for n points and h holes, all counter-clockwise.
struct region_case {
    std::string name;
    std::vector<std::vector<plane_point>> loops;  // outer counter-clockwise, holes clockwise
};

class region_fill : public testing::TestWithParam<region_case> {};

TEST_P(region_fill, covers_the_region_exactly)
{
    std::vector<plane_point> points;
    std::vector<std::array<int, 2>> sides;
    double area = 0;
    for (const auto& loop : GetParam().loops) {
        // first shifts the loop's own numbering into the shared points, and the modulo closes the
        // loop: with first = 4 and n = 24 the last side is {27, 4}.
        const int first = static_cast<int>(points.size()), n = static_cast<int>(loop.size());
        points.insert(points.end(), loop.begin(), loop.end());
        for (int i = 0; i < n; ++i)
            sides.push_back({first + i, first + (i + 1) % n});
        // Holes run clockwise and so have negative signed areas, which makes the sum the region's
        // net area.
        area += signed_area(loop);
    }
    std::vector<int> triangles;
    ASSERT_TRUE(triangulate_region(points, sides, triangles));
    const std::size_t holes = GetParam().loops.size() - 1;
    // For square_with_round_hole, 4 corners and 24 hole points give 28 - 2 + 2 * 1 = 28 triangles.
    EXPECT_EQ(triangles.size() / 3, points.size() - 2 + 2 * holes);
    double covered = 0;
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const std::vector<plane_point> tri = {points[static_cast<std::size_t>(triangles[t])],
                                              points[static_cast<std::size_t>(triangles[t + 1])],
                                              points[static_cast<std::size_t>(triangles[t + 2])]};
        // Checked one by one, because in the sum alone a flipped triangle could cancel an overlap.
        EXPECT_GT(signed_area(tri), 0);
        covered += signed_area(tri);
    }
    EXPECT_NEAR(covered, area, 1e-12 * area);
}

std::vector<plane_point> circle(double x, double y, double r, int n, bool clockwise)
{
    std::vector<plane_point> points;
    for (int i = 0; i < n; ++i) {
        const double a = (clockwise ? -1 : 1) * 2 * std::numbers::pi * i / n;
        points.push_back({x + r * std::cos(a), y + r * std::sin(a)});
    }
    return points;
}

INSTANTIATE_TEST_SUITE_P(
    faceter, region_fill,
    testing::Values(
        region_case{"square", {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}},
        region_case{"l_shape", {{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}}},
        region_case{"comb",
                    {{{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}}},
        region_case{"square_with_round_hole", {{{-5, -5}, {5, -5}, {5, 5}, {-5, 5}}, circle(0.5, 0.3, 2, 24, true)}},
        region_case{"two_holes",
                    {circle(0, 0, 10, 40, false), circle(-4, 0, 2, 12, true), circle(4, 1, 2.5, 16, true)}}),
    [](const auto& info) { return info.param.name; });

TEST(region_fill, refuses_sides_that_bound_no_region)
{
    // A figure eight: its sides cross.
    const std::vector<plane_point> points = {{0, 0}, {1, 1}, {1, 0}, {0, 1}};
    std::vector<int> triangles;
    EXPECT_FALSE(triangulate_region(points, {{0, 1}, {1, 2}, {2, 3}, {3, 0}}, triangles));
    // An open chain.
    EXPECT_FALSE(triangulate_region(points, {{0, 2}, {2, 1}}, triangles));
}

// A flat face meshed by the region fill: a disc of radius 50 with four
// holes set unevenly (so no four points share a circle).
struct flat_face {
    std::vector<std::vector<plane_point>> loops{circle(0, 0, 50, 64, false), circle(-21, 1, 7, 13, true),
                                                circle(19, -2, 6, 17, true), circle(1, 22, 8, 19, true),
                                                circle(-2, -18, 5, 11, true)};

    // Meshes the loops as they stand, so a test can add a hole and call it again. Points and
    // normals are stored in the order the sides were numbered in, since the triangles index both.
    // The loops given above make 124 points and 124 - 2 + 2 * 4 = 130 triangles.
    face_facets mesh() const
    {
        std::vector<plane_point> points;
        std::vector<std::array<int, 2>> sides;
        for (const auto& loop : loops) {
            const int first = static_cast<int>(points.size()), n = static_cast<int>(loop.size());
            points.insert(points.end(), loop.begin(), loop.end());
            for (int i = 0; i < n; ++i)
                sides.push_back({first + i, first + (i + 1) % n});
        }
        face_facets f;
        EXPECT_TRUE(triangulate_region(points, sides, f.triangles));
        for (const plane_point& p : points) {
            f.points.emplace_back(p.x, p.y, 0);
            f.normals.emplace_back(0, 0, 1);
        }
        return f;
    }
};

std::vector<SPAposition> at_height_zero(const std::vector<plane_point>& polygon)
{
    std::vector<SPAposition> points;
    for (const plane_point& p : polygon)
        points.emplace_back(p.x, p.y, 0);
    return points;
}

TEST(hole_insertion, gives_the_mesh_that_meshing_with_the_hole_gives)
{
    flat_face face;
    const face_facets before = face.mesh();
    const std::vector<plane_point> hole = circle(0.7, 0.3, 2.5, 9, true);
    face_facets after;
    ASSERT_TRUE(insert_holes(before, {at_height_zero(hole)}, after));
    face.loops.push_back(hole);
    const face_facets whole = face.mesh();
    // Triangles are compared by position, so the two meshes may store them in a different order.
    // The count of points then shows that none is doubled or left over, which the sets would not
    // notice.
    EXPECT_EQ(triangle_set(after), triangle_set(whole));
    EXPECT_EQ(after.points.size(), whole.points.size());
}

TEST(hole_insertion, refuses_a_hole_whose_cavity_reaches_the_outer_loop)
{
    const face_facets before = flat_face().mesh();
    face_facets after;
    // This hole crosses nothing: it reaches x = 48 at most, while the disc's rim is near 50. Being
    // too close is enough for a refusal, and after must stay empty so that no half-built mesh is
    // handed on.
    EXPECT_FALSE(insert_holes(before, {at_height_zero(circle(46, 0.5, 2, 9, true))}, after));
    EXPECT_TRUE(after.triangles.empty());
}

TEST(hole_insertion, refuses_a_hole_across_an_old_one)
{
    const face_facets before = flat_face().mesh();
    face_facets after;
    // The old hole's rim is at x = -21 + 7 = -14, so the new centre lies right on it.
    EXPECT_FALSE(insert_holes(before, {at_height_zero(circle(-14, 1, 2, 9, true))}, after));
    EXPECT_TRUE(after.triangles.empty());
}

}  // namespace
