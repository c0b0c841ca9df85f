// Pick trees per face and edge: a new mesh rebuilds the trees of what
// changed only, and picks see every change.

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "platform/vm/display/entity_registry.h"
#include "platform/vm/pick/grouped_bvh.h"
#include "platform/vm/view/view.h"
#include "vm_test_support.h"

namespace {

// The region low..high as six inner-side planes.
vm_pick_frustum box_region(const vm_vec3& low, const vm_vec3& high)
{
    // Each plane is a normal and an offset, and normal·p + offset is zero on that side of the box
    // and positive inside it. With low.x = 20 and high.x = 60 the first two planes measure x - 20
    // and 60 - x.
    vm_pick_frustum f;
    f.planes[0] = {{1, 0, 0}, -low.x};
    f.planes[1] = {{-1, 0, 0}, high.x};
    f.planes[2] = {{0, 1, 0}, -low.y};
    f.planes[3] = {{0, -1, 0}, high.y};
    f.planes[4] = {{0, 0, 1}, -low.z};
    f.planes[5] = {{0, 0, -1}, high.z};
    return f;
}

using groups = std::vector<std::vector<vm_box>>;

groups random_groups(int count, int per_group, unsigned seed)
{
    // The seed is fixed by the caller, so a run repeats the same boxes and a failing group and box
    // number can be looked up again.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> at(0, 100), size(0.1, 2);
    groups out(static_cast<std::size_t>(count));
    for (auto& g : out)
        for (int i = 0; i < per_group; ++i) {
            vm_box b;
            const vm_vec3 p{at(rng), at(rng), at(rng)};
            b.extend(p);
            // Each size is at least 0.1, so this corner lies above p on all three axes and no box
            // is flat.
            b.extend(p + vm_vec3{size(rng), size(rng), size(rng)});
            g.push_back(b);
        }
    return out;
}

// Only the corners go into the hash, not the group's index, so a group that merely changes place
// keeps its hash.
std::uint64_t hash_of(const std::vector<vm_box>& boxes)
{
    vm_position_hash h;
    for (const vm_box& b : boxes) {
        h.add(b.low);
        h.add(b.high);
    }
    return h.value();
}

void rebuild(vm_grouped_bvh& tree, const groups& g)
{
    // The tree asks for its input by group index through three callbacks: the number of boxes, the
    // hash that tells whether the group changed, and the boxes themselves.
    tree.rebuild(
        g.size(), [&](std::size_t i) { return g[i].size(); }, [&](std::size_t i) { return hash_of(g[i]); },
        [&](std::size_t i, std::vector<vm_box>& out) { out = g[i]; });
}

// Every primitive whose box touches the region is visited.
void expect_no_miss(const vm_grouped_bvh& tree, const groups& g, const vm_pick_frustum& region)
{
    // The check is one-sided: extra visits are allowed, because a tree may offer candidates that
    // do not touch, and a repeated visit collapses in the set.
    std::set<std::pair<std::uint32_t, std::uint32_t>> visited;
    tree.query(region, [&](std::uint32_t group, std::uint32_t i) { visited.insert({group, i}); });
    // Counts what a plain scan over all boxes finds, so that a region touching nothing fails the
    // test instead of passing it without a single comparison.
    int touching = 0;
    for (std::size_t k = 0; k < g.size(); ++k)
        for (std::size_t i = 0; i < g[k].size(); ++i)
            if (region.may_touch(g[k][i])) {
                ++touching;
                EXPECT_TRUE(visited.count({static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(i)}))
                    << "group " << k << " box " << i;
            }
    EXPECT_GT(touching, 0);
}

TEST(GroupedPickTree, RebuildsOnlyTheGroupsThatChangedAndMissesNothing)
{
    groups g = random_groups(40, 50, 1);
    vm_grouped_bvh tree;
    rebuild(tree, g);
    EXPECT_EQ(tree.built_last(), 40u);
    const vm_pick_frustum region = box_region({20, 20, 20}, {60, 60, 60});
    expect_no_miss(tree, g, region);

    g[7] = random_groups(1, 60, 2)[0];  // one group changed (and grew)
    rebuild(tree, g);
    EXPECT_EQ(tree.built_last(), 1u);
    expect_no_miss(tree, g, region);

    // Old groups 4 to 39 now sit at 3 to 38, yet no tree may be built, so trees have to be matched
    // by content and not by index. The query must still report the new places: the group changed
    // above, once 7, is now 6.
    g.erase(g.begin() + 3);  // one group gone: the rest move up one place
    rebuild(tree, g);
    EXPECT_EQ(tree.built_last(), 0u);
    expect_no_miss(tree, g, region);
}

// A body of three plates side by side (x from -15 to 15), seen from above.
vm_mesh three_plates(double middle_z)
{
    vm_mesh mesh;
    for (int i = 0; i < 3; ++i) {
        // The plates start at x = -15, -5 and 5, so the middle one, entity 302, spans -5 to 5
        // under the view's centre and is the only one that middle_z lifts.
        const double x = -15 + 10 * i, z = i == 1 ? middle_z : 0;
        mesh.add_planar_polygon(fake_entity(301 + i), {{x, -5, z}, {x + 10, -5, z}, {x + 10, 5, z}, {x, 5, z}});
    }
    return mesh;
}

TEST(GroupedPickTree, APickAfterOneFaceMovedFindsItWhereItNowIs)
{
    auto view = vm_make<vm_view>();
    view->set_Size(200, 200);
    // The eye looks straight down the z axis, so pixel (100, 100) of the 200 by 200 view falls on
    // x = y = 0.
    view->camera().set_PositionTargetUp({0, 0, 100}, {0, 0, 0}, {0, 1, 0});
    view->camera().set_Field(40, 40);
    auto body = vm_create_entity_display_object(fake_entity(300), three_plates(0));
    view->host().AddDisplayObject(body.get());
    // Returns -1 when the face is not hit, a value that neither expected depth, 0 or 3, can be
    // mistaken for.
    auto depth_at_centre = [&] {
        for (const auto& h : view->Pick(100, 100, 5, {}))
            if (h.kind == vm_hit_kind::face && h.entity == fake_entity(302))
                return h.point.z;
        return -1.0;
    };
    EXPECT_NEAR(depth_at_centre(), 0, 1e-9);
    // The result is not added to the view, so the pick below finds z = 3 only if this call updates
    // the body already held for entity 300.
    vm_create_entity_display_object(fake_entity(300), three_plates(3));
    EXPECT_NEAR(depth_at_centre(), 3, 1e-9);
    vm_entity_lost(fake_entity(300));
}

// Bodies far from the cursor cost the first pick no trees, and a body moved
// under the cursor afterwards is found there (its box follows the move).
TEST(GroupedPickTree, APickBuildsTheTreesOfTheBodiesUnderTheCursorOnly)
{
    auto view = vm_make<vm_view>();
    view->set_Size(200, 200);
    view->camera().set_PositionTargetUp({0, 0, 100}, {0, 0, 0}, {0, 1, 0});
    view->camera().set_Field(40, 40);
    std::vector<InterfacePtr<IVMDisplayObject>> bodies;
    for (int i = 0; i < 3; ++i) {
        // Body 400 has face 401 and edges 402 to 405, so steps of 10 keep the entities of the
        // three bodies distinct.
        bodies.push_back(vm_create_entity_display_object(
            fake_entity(400 + 10 * i), plate_mesh(fake_entity(401 + 10 * i), fake_entity(402 + 10 * i), 4, 0)));
        // The plates are 4 wide and centred at x = -12, 0 and 12, so only the middle one, spanning
        // -2 to 2, lies under the cursor.
        bodies.back()->set_Transform(vm_mat4::translation({-12.0 + 12.0 * i, 0, 0}));
        view->host().AddDisplayObject(bodies.back().get());
    }
    auto body = [&](int i) { return static_cast<vm_entity_display_object*>(bodies[static_cast<std::size_t>(i)].get()); };
    auto face_hit_at_centre = [&]() -> ENTITY* {
        for (const auto& h : view->Pick(100, 100, 5, {}))
            if (h.kind == vm_hit_kind::face)
                return h.entity;
        return nullptr;
    };
    EXPECT_EQ(face_hit_at_centre(), fake_entity(411));
    EXPECT_FALSE(body(0)->has_pick_trees());
    EXPECT_TRUE(body(1)->has_pick_trees());
    EXPECT_FALSE(body(2)->has_pick_trees());
    const vm_box before = body(2)->get_Box();
    EXPECT_NEAR(before.low.x, 10, 1e-12);
    EXPECT_NEAR(before.high.x, 14, 1e-12);

    // The middle body has to leave first: with both plates at the origin and at the same height,
    // either face could be the first hit.
    body(1)->set_Transform(vm_mat4::translation({0, 30, 0}));
    body(2)->set_Transform(vm_mat4::identity());
    EXPECT_EQ(face_hit_at_centre(), fake_entity(421));
    EXPECT_TRUE(body(2)->has_pick_trees());
    const vm_box after = body(2)->get_Box();
    EXPECT_NEAR(after.low.x, -2, 1e-12);
    EXPECT_NEAR(after.high.x, 2, 1e-12);
    for (int i = 0; i < 3; ++i)
        vm_entity_lost(fake_entity(400 + 10 * i));
}

}  // namespace
