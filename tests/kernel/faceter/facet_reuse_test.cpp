// Faceting after an edit re-meshes only the faces the edit changed, and the
// result is as closed and as good as faceting the body afresh.

#include "platform/kernel/faceter/body_facets.h"

#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"

#include "platform/kernel/bridge/occ_bridge.h"
#include "platform/kernel/bridge/occ_convert.h"

#include <TopoDS_Shape.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Vec.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>
#include <vector>

namespace {

using key = std::tuple<long long, long long, long long>;

key key_of(const SPAposition& p)
{
    return {std::llround(p.x() * 1e7), std::llround(p.y() * 1e7), std::llround(p.z() * 1e7)};
}

BODY* pin(double x, double y)
{
    BODY* body = nullptr;
    EXPECT_TRUE(api_solid_cylinder_cone({x, y, -1}, {x, y, 6}, 4, 4, 4, nullptr, body).ok());
    return body;
}

// A plate 100 x 100 x 5 with a 3 x 3 grid of holes of radius 4.
BODY* punched_plate()
{
    BODY* plate = nullptr;
    EXPECT_TRUE(api_solid_block({0, 0, 0}, {100, 100, 5}, plate).ok());
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_TRUE(api_subtract(pin(20 + 30 * i, 20 + 30 * j), plate).ok());
    return plate;
}

// Each triangle side, by its welded end points, counted in both directions:
// a closed, consistently oriented mesh uses each side once each way.
void expect_closed(const body_facets& facets)
{
    std::map<std::pair<key, key>, int> sides;
    for (const face_facets& f : facets.faces)
        for (std::size_t t = 0; t + 2 < f.triangles.size(); t += 3)
            for (int k = 0; k < 3; ++k) {
                const key a = key_of(f.points[static_cast<std::size_t>(f.triangles[t + k])]);
                const key b = key_of(f.points[static_cast<std::size_t>(f.triangles[t + (k + 1) % 3])]);
                ++sides[{a, b}];
            }
    int open = 0;
    for (const auto& [side, n] : sides) {
        auto back = sides.find({side.second, side.first});
        if (n != 1 || back == sides.end() || back->second != 1)
            ++open;
    }
    EXPECT_EQ(open, 0) << "of " << sides.size() << " triangle sides";
}

// The smallest angle of any triangle, in degrees.
double smallest_angle(const body_facets& facets)
{
    double smallest = 180;
    for (const face_facets& f : facets.faces)
        for (std::size_t t = 0; t + 2 < f.triangles.size(); t += 3)
            for (int k = 0; k < 3; ++k) {
                const SPAposition& a = f.points[static_cast<std::size_t>(f.triangles[t + k])];
                const SPAposition& b = f.points[static_cast<std::size_t>(f.triangles[t + (k + 1) % 3])];
                const SPAposition& c = f.points[static_cast<std::size_t>(f.triangles[t + (k + 2) % 3])];
                const SPAvector u = b - a, v = c - a;
                const double angle = std::atan2((u * v).len(), u % v) * 180 / std::numbers::pi;
                smallest = std::min(smallest, angle);
            }
    return smallest;
}

std::vector<key> sorted_points(const face_facets& f)
{
    std::vector<key> keys;
    for (const SPAposition& p : f.points)
        keys.push_back(key_of(p));
    std::sort(keys.begin(), keys.end());
    return keys;
}

TEST(facet_reuse, an_edit_remeshes_only_the_faces_it_changed)
{
    clear_facet_cache();
    BODY* plate = punched_plate();
    std::shared_ptr<const body_facets> before, after;
    ASSERT_TRUE(api_facet_body(plate, 0.05, before).ok());
    EXPECT_EQ(before->faces_meshed, static_cast<int>(before->faces.size()));

    ASSERT_TRUE(api_subtract(pin(35, 35), plate).ok());
    ASSERT_TRUE(api_facet_body(plate, 0.05, after).ok());
    ASSERT_EQ(after->faces.size(), before->faces.size() + 1);
    // Top, bottom and the new hole's wall; the sides and old holes are kept.
    EXPECT_GE(after->faces_meshed, 3);
    EXPECT_LE(after->faces_meshed, 4);
    expect_closed(*after);

    // The same body faceted from nothing gives the same points on every face.
    BODY* copy = nullptr;
    ASSERT_TRUE(api_copy_body(plate, copy).ok());
    std::shared_ptr<const body_facets> fresh;
    ASSERT_TRUE(api_facet_body(copy, 0.05, fresh).ok());
    ASSERT_EQ(fresh->faces.size(), after->faces.size());
    EXPECT_EQ(fresh->faces_meshed, static_cast<int>(fresh->faces.size()));
    for (std::size_t i = 0; i < fresh->faces.size(); ++i)
        EXPECT_EQ(sorted_points(fresh->faces[i]), sorted_points(after->faces[i])) << "face " << i;
    ASSERT_EQ(fresh->edges.size(), after->edges.size());
    for (std::size_t i = 0; i < fresh->edges.size(); ++i)
        EXPECT_EQ(fresh->edges[i].points.size(), after->edges[i].points.size()) << "edge " << i;
    api_delent(copy);
    api_delent(plate);
}

TEST(facet_reuse, kept_facets_point_at_the_faces_of_the_changed_body)
{
    clear_facet_cache();
    BODY* plate = punched_plate();
    std::shared_ptr<const body_facets> before, after;
    ASSERT_TRUE(api_facet_body(plate, 0.05, before).ok());
    ASSERT_TRUE(api_subtract(pin(65, 65), plate).ok());
    ASSERT_TRUE(api_facet_body(plate, 0.05, after).ok());
    ENTITY_LIST faces, edges;
    get_faces(plate, faces);
    get_edges(plate, edges);
    ASSERT_EQ(static_cast<int>(after->faces.size()), faces.iteration_count());
    for (std::size_t i = 0; i < after->faces.size(); ++i)
        EXPECT_EQ(static_cast<ENTITY*>(after->faces[i].face), faces[static_cast<int>(i)]);
    ASSERT_EQ(static_cast<int>(after->edges.size()), edges.iteration_count());
    for (std::size_t i = 0; i < after->edges.size(); ++i)
        EXPECT_EQ(static_cast<ENTITY*>(after->edges[i].edge), edges[static_cast<int>(i)]);
    api_delent(plate);
}

// The smallest triangle angle of the engine's default triangulator on the
// same body, in degrees.
double smallest_angle_of_default_mesher(const BODY* body, double chord)
{
    occ_shape shape;
    EXPECT_TRUE(api_body_to_occ(body, shape).ok());
    const TopoDS_Shape& s = occ_native(shape);
    BRepMesh_IncrementalMesh(s, chord, false, 0.5, false);
    double smallest = 180;
    for (TopExp_Explorer f(s, TopAbs_FACE); f.More(); f.Next()) {
        TopLoc_Location loc;
        const Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(TopoDS::Face(f.Current()), loc);
        for (int i = 1; tri && i <= tri->NbTriangles(); ++i) {
            int n[3];
            tri->Triangle(i).Get(n[0], n[1], n[2]);
            for (int k = 0; k < 3; ++k) {
                const gp_Vec u(tri->Node(n[k]), tri->Node(n[(k + 1) % 3]));
                const gp_Vec v(tri->Node(n[k]), tri->Node(n[(k + 2) % 3]));
                smallest = std::min(smallest, u.Angle(v) * 180 / std::numbers::pi);
            }
        }
    }
    return smallest;
}

// Every triangle has an area and lies within the promised angle (0.5 rad)
// of the surface normal at each of its corners: nothing folded or flipped.
void expect_normals_within_the_angle(const body_facets& facets)
{
    int bad = 0;
    for (const face_facets& f : facets.faces)
        for (std::size_t t = 0; t + 2 < f.triangles.size(); t += 3) {
            const auto a = static_cast<std::size_t>(f.triangles[t]);
            const auto b = static_cast<std::size_t>(f.triangles[t + 1]);
            const auto c = static_cast<std::size_t>(f.triangles[t + 2]);
            const SPAvector n = (f.points[b] - f.points[a]) * (f.points[c] - f.points[a]);
            if (n.len() <= 0) {
                ++bad;
                continue;
            }
            for (std::size_t corner : {a, b, c})
                if ((n / n.len()) % f.normals[corner] < std::cos(0.5))
                    ++bad;
        }
    EXPECT_EQ(bad, 0);
}

TEST(facet_reuse, meshes_are_closed_and_no_worse_than_the_default_triangulator)
{
    clear_facet_cache();
    // The punched plate is meshed without the crossing check; two holes
    // whose boxes overlap (0.2 apart) bring it back.
    BODY* close_holes = nullptr;
    ASSERT_TRUE(api_solid_block({0, 0, 0}, {40, 20, 5}, close_holes).ok());
    ASSERT_TRUE(api_subtract(pin(10, 10), close_holes).ok());
    ASSERT_TRUE(api_subtract(pin(18.2, 10), close_holes).ok());
    for (BODY* body : {punched_plate(), close_holes}) {
        for (double chord : {0.5, 0.05}) {
            std::shared_ptr<const body_facets> facets;
            ASSERT_TRUE(api_facet_body(body, chord, facets).ok());
            expect_closed(*facets);
            expect_normals_within_the_angle(*facets);
            // Holes close to long straight sides force thin triangles on a
            // plane meshed from its boundary alone; the Delaunay
            // triangulation makes the best of them, never worse than the
            // default one.
            EXPECT_GE(smallest_angle(*facets), smallest_angle_of_default_mesher(body, chord) - 1e-9)
                << "chord " << chord;
        }
        api_delent(body);
    }
}

}  // namespace
