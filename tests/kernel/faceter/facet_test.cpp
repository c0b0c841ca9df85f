/*
 * Facets blocks and cylinders through api_facet_body and checks the meshes against exact areas,
 * radii and edge ends. The other half tests the cache behind that call, which keeps one set for
 * each body and chord: asking again gives the same object, while changing or ending the body, or
 * filling the cache, makes it let go. Sets are handed out as shared pointers, so those tests
 * compare addresses to tell a reused set from a new one. Tests that count cached sets clear the
 * cache first.
 */
#include "platform/kernel/faceter/body_facets.h"
#include "platform/kernel/faceter/facet_cache.h"

#include "mesh_checks.h"

#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Every triangle turns counter-clockwise about the face normal at its corners.
bool triangles_face_outwards(const face_facets& f)
{
    // Three indices make a triangle. A face without triangles passes, so callers check the area as
    // well.
    for (std::size_t i = 0; i + 2 < f.triangles.size(); i += 3) {
        const auto ia = static_cast<std::size_t>(f.triangles[i]);
        // For these vectors * is the cross product and % the dot product. The result is compared
        // with the normal at the first corner of the triangle, and a triangle of zero area passes.
        const SPAvector n = (f.points[static_cast<std::size_t>(f.triangles[i + 1])] - f.points[ia]) *
                            (f.points[static_cast<std::size_t>(f.triangles[i + 2])] - f.points[ia]);
        if (n % f.normals[ia] < 0)
            return false;
    }
    return true;
}

// The axis is the z axis, so the tests can take hypot(x, y) as the distance of a point from it.
BODY* make_cylinder(double r, double h)
{
    BODY* body = nullptr;
    EXPECT_TRUE(api_solid_cylinder_cone({0, 0, 0}, {0, 0, h}, r, r, r, nullptr, body).ok());
    return body;
}

TEST(faceter, box_faces_cover_their_areas_and_face_outwards)
{
    BODY* b = nullptr;
    ASSERT_TRUE(api_solid_block({0, 0, 0}, {20, 10, 5}, b).ok());
    std::shared_ptr<const body_facets> facets;
    ASSERT_TRUE(api_facet_body(b, 0.01, facets).ok());
    ASSERT_EQ(facets->faces.size(), 6u);
    ASSERT_EQ(facets->edges.size(), 12u);
    double total = 0;
    for (const face_facets& f : facets->faces) {
        double area = 0, accuracy = 0;
        ASSERT_TRUE(api_ent_area(f.face, 1e-9, area, accuracy).ok());
        EXPECT_NEAR(mesh_area(f), area, 1e-9);
        EXPECT_TRUE(triangles_face_outwards(f));
        total += mesh_area(f);
    }
    // The sides are 20 x 10, 20 x 5 and 10 x 5, each twice, which makes 700.
    EXPECT_NEAR(total, 2 * (200 + 100 + 50), 1e-9);
    for (const edge_facets& e : facets->edges) {
        // A straight edge needs no points between its ends, and the points run from the start of
        // the edge to its end.
        ASSERT_EQ(e.points.size(), 2u);
        EXPECT_NEAR((e.points.front() - e.edge->start()->position()).len(), 0, 1e-9);
        EXPECT_NEAR((e.points.back() - e.edge->end()->position()).len(), 0, 1e-9);
    }
    api_delent(b);
}

TEST(faceter, curved_faces_and_edges_stay_within_the_chord_tolerance)
{
    const double r = 10, h = 4;
    BODY* c = make_cylinder(r, h);
    for (double chord : {0.1, 0.01}) {
        std::shared_ptr<const body_facets> facets;
        ASSERT_TRUE(api_facet_body(c, chord, facets).ok());
        double side_area = 0;
        for (const face_facets& f : facets->faces) {
            if (f.face->geometry() == nullptr)
                continue;
            // Picks out the curved wall. The rims of the flat ends also lie at radius r, but their
            // normals point along z, so the second condition rules them out; a face without points
            // is no wall either.
            bool on_side = !f.points.empty();
            for (std::size_t i = 0; i < f.points.size(); ++i)
                on_side = on_side && std::abs(std::hypot(f.points[i].x(), f.points[i].y()) - r) < 1e-6 &&
                          std::abs(f.normals[i].z()) < 1e-9;
            if (on_side)
                side_area += mesh_area(f);
            EXPECT_TRUE(triangles_face_outwards(f));
        }
        // Inscribed polygon: below the true area, by less than the sag allows.
        const double exact = 2 * std::numbers::pi * r * h;
        // The corners lie on the cylinder and the flat facets cut inside it, so the mesh area must
        // be smaller. With r 10 and h 4 the exact area is about 251.3, and at a chord of 0.1 the
        // lower bound is 2 percent less, about 246.3.
        EXPECT_LT(side_area, exact);
        EXPECT_GT(side_area, exact * (1 - 2 * chord / r));
        for (const edge_facets& e : facets->edges)
            for (std::size_t i = 0; i + 1 < e.points.size(); ++i) {
                // The middle of a segment is where it lies furthest inside the circle, so its
                // distance from radius r is the sag.
                const SPAposition mid = e.points[i] + (e.points[i + 1] - e.points[i]) * 0.5;
                const double sag = std::abs(std::hypot(mid.x(), mid.y()) - r);
                if (std::abs(std::hypot(e.points[i].x(), e.points[i].y()) - r) < 1e-9) {
                    // One percent of slack on the tolerance; straight segments along the wall have
                    // no sag and pass as well.
                    EXPECT_LE(sag, chord * 1.01);
                }
            }
    }
    api_delent(c);
}

TEST(faceter, cache_is_reused_until_the_body_changes)
{
    // Sets cached by earlier tests would spoil the exact counts below.
    clear_facet_cache();
    BODY* b = nullptr;
    ASSERT_TRUE(api_solid_block({0, 0, 0}, {20, 10, 5}, b).ok());
    std::shared_ptr<const body_facets> first, again, after;
    ASSERT_TRUE(api_facet_body(b, 0.05, first).ok());
    ASSERT_TRUE(api_facet_body(b, 0.05, again).ok());
    EXPECT_EQ(first.get(), again.get());
    EXPECT_EQ(facet_cache_size(), 1);

    // Sticks out of the block by 1 in y and z on both sides, so the cut goes right through and
    // leaves two separate blocks, x from 0 to 8 and from 12 to 20, with six faces each.
    BODY* tool = nullptr;
    ASSERT_TRUE(api_solid_block({8, -1, -1}, {12, 11, 6}, tool).ok());
    ASSERT_TRUE(api_subtract(tool, b).ok());
    ASSERT_TRUE(api_facet_body(b, 0.05, after).ok());
    // The test still holds the first set, so its address cannot have been given to the new one.
    EXPECT_NE(first.get(), after.get());
    EXPECT_EQ(after->faces.size(), 12u);
    // The old set stays valid for whoever still holds it.
    EXPECT_EQ(first->faces.size(), 6u);

    drop_body_facets(b);
    EXPECT_EQ(facet_cache_size(), 0);
    api_delent(b);
}

// A body that ends takes its cached sets (every chord) with it, unless the
// loss is rolled back and the body lives on.
TEST(faceter, cache_lets_go_of_a_body_that_ends)
{
    struct ending {
        const char* how;
        bool rolled_back;
        // A plain function pointer is enough, as the lambdas below capture nothing and get the
        // body as an argument.
        void (*end)(BODY*);
    };
    const ending endings[] = {
        {"deleted outside a transaction", false, [](BODY* b) { api_delent(b); }},
        {"lost in a committed transaction", false,
         [](BODY* b) {
             api_bb_begin();
             b->lose();
             api_bb_end(outcome());
         }},
        {"lost in a rolled-back transaction", true,
         [](BODY* b) { (void)api_run([&] {
                           b->lose();
                           // The error comes after the loss, so api_run rolls the loss back and
                           // the body is alive again.
                           sys_error(KERN_BAD_ARGUMENT, "stop");
                       }); }},
    };
    for (const ending& e : endings) {
        SCOPED_TRACE(e.how);
        clear_facet_cache();
        BODY* b = nullptr;
        ASSERT_TRUE(api_solid_block({0, 0, 0}, {20, 10, 5}, b).ok());
        // Two chords give two cached sets, which shows that an ending body takes all its sets
        // along and not just the latest.
        std::shared_ptr<const body_facets> coarse, fine;
        ASSERT_TRUE(api_facet_body(b, 0.5, coarse).ok());
        ASSERT_TRUE(api_facet_body(b, 0.05, fine).ok());
        ASSERT_EQ(facet_cache_size(), 2);
        e.end(b);
        EXPECT_EQ(facet_cache_size(), e.rolled_back ? 2 : 0);
        // Only here does b still exist; in the other cases the pointer must not be used again.
        if (e.rolled_back) {
            std::shared_ptr<const body_facets> again;
            ASSERT_TRUE(api_facet_body(b, 0.05, again).ok());
            EXPECT_EQ(again.get(), fine.get());
            api_delent(b);
            EXPECT_EQ(facet_cache_size(), 0);
        }
    }
}

// The cache holds at most its capacity of sets: the one used longest ago
// goes first, one used again moves to the front.
TEST(faceter, cache_drops_the_set_used_longest_ago)
{
    clear_facet_cache();
    BODY* b = nullptr;
    ASSERT_TRUE(api_solid_block({0, 0, 0}, {20, 10, 5}, b).ok());
    // Each index gives a different chord and so a cache entry of its own.
    auto chord = [](std::size_t i) { return 0.01 + 1e-4 * static_cast<double>(i); };
    std::shared_ptr<const body_facets> first, second, facets;
    ASSERT_TRUE(api_facet_body(b, chord(0), first).ok());
    ASSERT_TRUE(api_facet_body(b, chord(1), second).ok());
    for (std::size_t i = 2; i < facet_cache::capacity; ++i)
        ASSERT_TRUE(api_facet_body(b, chord(i), facets).ok());
    // Makes set 0 the newest, which leaves set 1 as the one used longest ago.
    ASSERT_TRUE(api_facet_body(b, chord(0), facets).ok());
    EXPECT_EQ(facets.get(), first.get()) << "still cached, now the newest";
    EXPECT_EQ(facet_cache_size(), static_cast<int>(facet_cache::capacity));

    // One set more than fits: set 1 has to go, and the size stays at the capacity.
    ASSERT_TRUE(api_facet_body(b, chord(facet_cache::capacity), facets).ok());
    EXPECT_EQ(facet_cache_size(), static_cast<int>(facet_cache::capacity));
    ASSERT_TRUE(api_facet_body(b, chord(0), facets).ok());
    EXPECT_EQ(facets.get(), first.get());
    // Asked for last, because making set 1 again pushes out another set. Holding on to the old one
    // in second keeps its memory in use, so a new set cannot share its address.
    ASSERT_TRUE(api_facet_body(b, chord(1), facets).ok());
    EXPECT_NE(facets.get(), second.get()) << "the oldest set was dropped and made afresh";

    drop_body_facets(b);
    EXPECT_EQ(facet_cache_size(), 0);
    api_delent(b);
}

TEST(faceter, rejects_what_is_not_a_body)
{
    // A null body must come back as a failed outcome, with no exception reaching the caller.
    std::shared_ptr<const body_facets> facets;
    EXPECT_FALSE(api_facet_body(nullptr, 0.1, facets).ok());
}

}  // namespace
