#include "model/objects/flat_object.h"
#include "model/objects/flat_roster.h"
#include "model/objects/mapping_attribs.h"
#include "model/objects/part_regeneration.h"
#include "model/objects/topology_references.h"
#include "model/operations/erase_entities.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "objects_test_support.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/point.h"
#include "../root/model_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

using objects_test::add_flat;
using objects_test::plate_feature;

double flat_face_area(BODY* body)
{
    double area = 0.0, accuracy = 0.0;
    EXPECT_TRUE(api_ent_area(body, 1e-9, area, accuracy).ok());
    return area;
}

// The corner (35, 5) of the "Cut" outline the tests below make, which lies
// inside the earlier plate; none when the outline has no such corner.
VERTEX* hole_corner_in_earlier_plate(flat_object* cut)
{
    ENTITY_LIST corners;
    if (!api_get_vertices(cut->get_Body1D(), corners).ok())
        return nullptr;
    VERTEX* inside = nullptr;
    for (ENTITY* v : corners)
        if (static_cast<VERTEX*>(v)->position().x() < 36 && static_cast<VERTEX*>(v)->position().y() < 6)
            inside = static_cast<VERTEX*>(v);
    return inside;
}

class FlatRosterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 1.0, "").ok());
    }

    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    std::unique_ptr<model_test::active_root> active;
};

// The walks go as the features do: before a feature, nearest feature first
// (each feature's flats in its own order), or first feature first.
TEST_F(FlatRosterTest, ListsTheFlatsOfEarlierFeaturesInFeatureOrder)
{
    auto* first = new plate_feature(part, "First");
    flat_object* a1 = add_flat(first, true, 0, 0, 10, 10);
    flat_object* a2 = add_flat(first, false, 2, 2, 4, 4);
    auto* second = new plate_feature(part, "Second");
    flat_object* b = add_flat(second, true, 10, 0, 20, 10);
    auto* third = new plate_feature(part, "Third");
    flat_object* c = add_flat(third, false, 12, 2, 14, 4);
    auto* fourth = new plate_feature(part, "Fourth");
    (void)add_flat(fourth, true, 20, 0, 30, 10);

    EXPECT_EQ(flat_roster::open_for(fourth), nullptr) << "no pass is open";
    const flat_roster roster(part);
    ASSERT_EQ(flat_roster::open_for(fourth), &roster);

    std::vector<const flat_object*> nearest_first;
    EXPECT_FALSE(roster.find_before_nearest_first(fourth, [&](const flat_object* f) {
        nearest_first.push_back(f);
        return false;
    }));
    EXPECT_EQ(nearest_first, (std::vector<const flat_object*>{c, b, a1, a2}));

    // The walk stops at the first flat the visit accepts.
    const flat_object* accepted = nullptr;
    EXPECT_TRUE(roster.find_before_nearest_first(fourth, [&](const flat_object* f) {
        accepted = f;
        return f == b;
    }));
    EXPECT_EQ(accepted, b);

    std::vector<const flat_object*> first_first;
    roster.for_each_before(third, [&](flat_object* f) { first_first.push_back(f); });
    EXPECT_EQ(first_first, (std::vector<const flat_object*>{a1, a2, b}));

    std::vector<const flat_object*> before_first;
    roster.for_each_before(first, [&](flat_object* f) { before_first.push_back(f); });
    EXPECT_TRUE(before_first.empty());
}

// A roster answers for its own part only; an inner one hides no other part.
TEST_F(FlatRosterTest, AnswersForItsOwnPartOnly)
{
    auto* here = new plate_feature(part, "Here");
    (void)add_flat(here, true, 0, 0, 10, 10);
    smpart* other_part = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(root, &other_part, 2.0, 1.0, "").ok());
    auto* there = new plate_feature(other_part, "There");
    (void)add_flat(there, true, 0, 0, 10, 10);

    const flat_roster outer(part);
    EXPECT_EQ(flat_roster::open_for(there), nullptr);
    {
        const flat_roster inner(other_part);
        EXPECT_EQ(flat_roster::open_for(there), &inner);
        EXPECT_EQ(flat_roster::open_for(here), &outer);
    }
    EXPECT_EQ(flat_roster::open_for(there), nullptr);
    EXPECT_EQ(flat_roster::open_for(nullptr), nullptr);
}

// In a pass a cut still takes its hole out of the plates before it only,
// and a reference to a corner of the hole finds it in the earlier plate's
// solid, as it does outside the pass.
TEST_F(FlatRosterTest, APassCutsEarlierPlatesOnlyAndFindsTheHolesCorners)
{
    flat_object* before = add_flat(new plate_feature(part, "Before"), true, 0, 0, 40, 20);
    flat_object* cut = add_flat(new plate_feature(part, "Cut"), false, 35, 5, 45, 10);
    flat_object* after = add_flat(new plate_feature(part, "After"), true, 30, 30, 70, 50);
    flat_object* reached_after = add_flat(new plate_feature(part, "Reached after"), true, 40, 0, 80, 20);
    ASSERT_FALSE(regenerate_part(part).status.is_error());

    EXPECT_NEAR(flat_face_area(before->get_Body2D()), 800 - 25, 1e-9);
    EXPECT_NEAR(flat_face_area(after->get_Body2D()), 800, 1e-9);
    EXPECT_NEAR(flat_face_area(reached_after->get_Body2D()), 800, 1e-9) << "a later plate keeps the cut's area";

    VERTEX* inside = hole_corner_in_earlier_plate(cut);  // (35, 5) lies in the earlier plate
    ASSERT_NE(inside, nullptr);
    const VERTEX_REFERENCE reference(inside, 0, 1);
    VERTEX* outside_pass = nullptr;
    ASSERT_TRUE(reference.find_current_vertex(outside_pass));
    ENTITY* owner = nullptr;
    ASSERT_TRUE(api_get_owner(outside_pass, owner).ok());
    EXPECT_EQ(owner, before->get_Body3D());
    EXPECT_NEAR(outside_pass->position().x(), 35.0, 1e-9);
    EXPECT_NEAR(outside_pass->position().y(), 5.0, 1e-9);

    const flat_roster roster(part);
    VERTEX* in_pass = nullptr;
    ASSERT_TRUE(reference.find_current_vertex(in_pass));
    EXPECT_EQ(in_pass, outside_pass);
}

// The outline vertices of the flats' Body 1D, each with the flat.
std::vector<std::pair<flat_object*, VERTEX*>> roster_outline_corners(const std::vector<flat_object*>& flats)
{
    std::vector<std::pair<flat_object*, VERTEX*>> corners;
    for (flat_object* flat : flats) {
        ENTITY_LIST vertices;
        EXPECT_TRUE(api_get_vertices(flat->get_Body1D(), vertices).ok());
        for (ENTITY* v : vertices)
            corners.emplace_back(flat, static_cast<VERTEX*>(v));
    }
    return corners;
}

// The flats before own that may map the vertex, as the plain walk and as
// the walk through the index give them.
std::pair<std::vector<const flat_object*>, std::vector<const flat_object*>>
roster_mapping_walks(const flat_roster& roster, const feature* own, const VERTEX* v)
{
    std::vector<const flat_object*> plain, indexed;
    roster.find_before_nearest_first(own, [&](const flat_object* f) {
        if (f->may_map_OutlineVertex(v))
            plain.push_back(f);
        return false;
    });
    roster.find_mapping_before_nearest_first(own, v, [&](const flat_object* f) {
        if (f->may_map_OutlineVertex(v))
            indexed.push_back(f);
        return false;
    });
    return {plain, indexed};
}

// The walk by outline vertex passes over only flats that cannot map it:
// for every corner of every flat, seen from every feature, it keeps the
// plain walk's flats in the plain walk's order, also after a solid was
// made again and after a rolled-back change while the roster was open.
TEST_F(FlatRosterTest, TheWalkByOutlineVertexKeepsThePlainWalksFlats)
{
    std::vector<flat_object*> flats = {
        add_flat(new plate_feature(part, "Left"), true, 0, 0, 40, 20),
        add_flat(new plate_feature(part, "Cut left"), false, 35, 5, 45, 10),
        add_flat(new plate_feature(part, "Right"), true, 40, 0, 80, 20),
        add_flat(new plate_feature(part, "Cut both"), false, 30, 12, 50, 16),
        add_flat(new plate_feature(part, "Above"), true, 0, 30, 80, 50),
    };
    auto* shared = new plate_feature(part, "Two flats");
    flats.push_back(add_flat(shared, true, 0, 60, 20, 80));
    flats.push_back(add_flat(shared, false, 5, 55, 10, 65));
    ASSERT_FALSE(regenerate_part(part).status.is_error());

    const flat_roster roster(part);
    ASSERT_EQ(flat_roster::open_for(shared), &roster);
    const auto corners = roster_outline_corners(flats);
    int mapped_earlier = 0;
    auto check_every_corner = [&](const char* when) {
        SCOPED_TRACE(when);
        for (const auto& [flat, v] : corners)
            for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature()) {
                const auto [plain, indexed] = roster_mapping_walks(roster, f, v);
                EXPECT_EQ(indexed, plain);
                if (f == flat->get_OwningFeature() && !plain.empty())
                    ++mapped_earlier;
            }
    };
    check_every_corner("as regenerated");
    EXPECT_GT(mapped_earlier, 0) << "the cuts' corners lie in earlier plates' solids";

    for (flat_object* flat : flats)
        ASSERT_FALSE(flat->regenerate_solid().is_error());
    check_every_corner("solids made again");

    const outcome failed = api_run([&] {
        for (flat_object* flat : flats)
            (void)flat->regenerate_solid();
        const auto [plain, indexed] = roster_mapping_walks(roster, flats[1]->get_OwningFeature(), corners[4].second);
        EXPECT_EQ(indexed, plain);
        sys_error(KERN_BAD_ARGUMENT, "stop");
    });
    ASSERT_FALSE(failed.ok());
    check_every_corner("after a rollback");
}

// References to every vertex and edge the solids map, each also with the
// other side and with the next generation (which mostly find nothing).
struct solid_references {
    std::vector<VERTEX_REFERENCE> vertices;
    std::vector<EDGE_REFERENCE> edges;
};

solid_references references_into_solids(const std::vector<flat_object*>& flats)
{
    solid_references refs;
    for (flat_object* flat : flats) {
        if (flat->get_Body3D() == nullptr)
            continue;
        ENTITY_LIST vertices, edges;
        EXPECT_TRUE(api_get_vertices(flat->get_Body3D(), vertices).ok());
        EXPECT_TRUE(api_get_edges(flat->get_Body3D(), edges).ok());
        for (ENTITY* v : vertices)
            if (const vertexmap* map = find_vertexmap(v))
                for (const auto& [generation, side] :
                     {std::pair{map->get_GenerationCounter(), map->get_Side3D()},
                      std::pair{map->get_GenerationCounter(), 1 - map->get_Side3D()},
                      std::pair{map->get_GenerationCounter() + 1, map->get_Side3D()}})
                    refs.vertices.emplace_back(map->get_Vertex1D(), generation, side);
        for (ENTITY* e : edges)
            if (const edgemap* map = find_edgemap(e))
                for (const auto& [generation, side] :
                     {std::pair{map->get_GenerationCounter(), map->get_Side3D()},
                      std::pair{map->get_GenerationCounter(), 1 - map->get_Side3D()},
                      std::pair{map->get_GenerationCounter() + 1, map->get_Side3D()}})
                    refs.edges.emplace_back(map->get_Edge1D(), generation, side);
    }
    return refs;
}

struct found_in_solids {
    std::vector<VERTEX*> vertices;
    std::vector<EDGE*> edges;
    bool operator==(const found_in_solids&) const = default;
};

found_in_solids find_every_reference(const solid_references& refs)
{
    found_in_solids found;
    for (const VERTEX_REFERENCE& r : refs.vertices) {
        VERTEX* v = nullptr;
        (void)r.find_current_vertex(v);
        found.vertices.push_back(v);
    }
    for (const EDGE_REFERENCE& r : refs.edges)
        found.edges.push_back(r.find_current_edge());
    return found;
}

std::size_t found_count(const found_in_solids& found)
{
    std::size_t n = 0;
    for (const VERTEX* v : found.vertices)
        n += v != nullptr ? 1 : 0;
    for (const EDGE* e : found.edges)
        n += e != nullptr ? 1 : 0;
    return n;
}

// A pass finds the current vertices and edges of the solids through an
// index it lists once; what it finds is what a plain search finds, also
// after the index was listed and the solids changed under it: made again,
// made and rolled back, or replaced by a whole regeneration run inside.
TEST_F(FlatRosterTest, ReferencesFindInAPassWhatTheyFindOutsideIt)
{
    std::vector<flat_object*> flats = {
        add_flat(new plate_feature(part, "Left"), true, 0, 0, 40, 20),
        add_flat(new plate_feature(part, "Cut left"), false, 35, 5, 45, 10),
        add_flat(new plate_feature(part, "Right"), true, 40, 0, 80, 20),
        add_flat(new plate_feature(part, "Cut both"), false, 30, 12, 50, 16),
        add_flat(new plate_feature(part, "Cut across"), false, 60, -5, 62, 25),
        add_flat(new plate_feature(part, "Cut again"), false, 20, 2, 24, 6),
        add_flat(new plate_feature(part, "Above"), true, 0, 30, 80, 50),
    };
    auto* shared = new plate_feature(part, "Two flats");
    flats.push_back(add_flat(shared, true, 0, 60, 20, 80));
    flats.push_back(add_flat(shared, false, 5, 55, 10, 65));
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    solid_references refs = references_into_solids(flats);
    ASSERT_GT(refs.vertices.size(), 20u);
    ASSERT_GT(refs.edges.size(), 20u);

    std::optional<flat_roster> roster(std::in_place, part);
    // What the open pass finds against a plain search of the same solids;
    // the pass opens again, its index listed, for the next change.
    auto expect_as_plain = [&](const char* when) {
        SCOPED_TRACE(when);
        const found_in_solids in_pass = find_every_reference(refs);
        roster.reset();
        const found_in_solids plain = find_every_reference(refs);
        EXPECT_EQ(in_pass, plain);
        EXPECT_GT(found_count(plain), refs.vertices.size() / 3 + refs.edges.size() / 3);
        roster.emplace(part);
        (void)find_every_reference(refs);
    };
    expect_as_plain("as regenerated");

    for (flat_object* flat : flats)
        ASSERT_FALSE(flat->regenerate_solid().is_error());
    expect_as_plain("solids made again");

    const outcome failed = api_run([&] {
        for (flat_object* flat : flats)
            (void)flat->regenerate_solid();
        (void)find_every_reference(refs);
        sys_error(KERN_BAD_ARGUMENT, "stop");
    });
    ASSERT_FALSE(failed.ok());
    expect_as_plain("after a rollback");

    ASSERT_FALSE(regenerate_part(part).status.is_error());
    expect_as_plain("after a whole regeneration inside the pass");

    // A cut erased between passes: the left plate's solid loses its hole.
    roster.reset();
    flat_object* erased = flats[5];
    ASSERT_TRUE(erase_feature(erased->get_OwningFeature(), false));
    flats.erase(flats.begin() + 5);
    refs = references_into_solids(flats);
    roster.emplace(part);
    expect_as_plain("a cut erased");
}

// A roster whose index was made before the solids were finds the corners
// in the solids made while it stayed open.
TEST_F(FlatRosterTest, AnIndexMadeBeforeTheSolidsFollowsThem)
{
    flat_object* before = add_flat(new plate_feature(part, "Before"), true, 0, 0, 40, 20);
    flat_object* cut = add_flat(new plate_feature(part, "Cut"), false, 35, 5, 45, 10);
    VERTEX* inside = hole_corner_in_earlier_plate(cut);  // (35, 5) lies in the earlier plate
    ASSERT_NE(inside, nullptr);
    const VERTEX_REFERENCE reference(inside, 0, 1);

    const flat_roster roster(part);
    VERTEX* found = nullptr;
    EXPECT_FALSE(reference.find_current_vertex(found)) << "no solid yet";
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    ASSERT_TRUE(reference.find_current_vertex(found));
    ENTITY* owner = nullptr;
    ASSERT_TRUE(api_get_owner(found, owner).ok());
    EXPECT_EQ(owner, before->get_Body3D());
    EXPECT_NEAR(found->position().x(), 35.0, 1e-9);
    EXPECT_NEAR(found->position().y(), 5.0, 1e-9);
}

}  // namespace
