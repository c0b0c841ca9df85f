// Faceting after an edit re-meshes only the faces the edit changed, and the
// result is as closed and as good as faceting the body afresh.

#include "platform/kernel/faceter/body_facets.h"

#include "mesh_checks.h"

#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

BODY* pin(double x, double y)
{
    BODY* body = nullptr;
    EXPECT_TRUE(api_solid_cylinder_cone({x, y, -1}, {x, y, 6}, 4, 4, 4, nullptr, body).ok());
    return body;
}

// A plate 100 x 100 x 5 with a 3 x 3 grid of holes of radius 4.
BODY* plate_with_nine_holes()
{
    BODY* plate = nullptr;
    EXPECT_TRUE(api_solid_block({0, 0, 0}, {100, 100, 5}, plate).ok());
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_TRUE(api_subtract(pin(20 + 30 * i, 20 + 30 * j), plate).ok());
    return plate;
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
    BODY* plate = plate_with_nine_holes();
    std::shared_ptr<const body_facets> before, after;
    ASSERT_TRUE(api_facet_body(plate, 0.05, before).ok());
    EXPECT_EQ(before->faces_meshed, static_cast<int>(before->faces.size()));

    ASSERT_TRUE(api_subtract(pin(35, 35), plate).ok());
    ASSERT_TRUE(api_facet_body(plate, 0.05, after).ok());
    ASSERT_EQ(after->faces.size(), before->faces.size() + 1);
    // The new hole's wall, and the top and bottom (which keep their mesh
    // but round the new hole); the sides and old holes are kept.
    EXPECT_GE(after->faces_meshed, 1);
    EXPECT_EQ(after->faces_patched, 2);
    EXPECT_GE(after->faces_meshed + after->faces_patched, 3);
    EXPECT_LE(after->faces_meshed + after->faces_patched, 4);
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
    BODY* plate = plate_with_nine_holes();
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

TEST(facet_reuse, meshes_are_closed_and_no_worse_than_the_default_triangulator)
{
    clear_facet_cache();
    // The punched plate is meshed without the crossing check; two holes
    // whose boxes overlap (0.2 apart) bring it back.
    BODY* close_holes = nullptr;
    ASSERT_TRUE(api_solid_block({0, 0, 0}, {40, 20, 5}, close_holes).ok());
    ASSERT_TRUE(api_subtract(pin(10, 10), close_holes).ok());
    ASSERT_TRUE(api_subtract(pin(18.2, 10), close_holes).ok());
    for (BODY* body : {plate_with_nine_holes(), close_holes}) {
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
