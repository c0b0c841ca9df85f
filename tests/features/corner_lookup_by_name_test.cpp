// Corners found by their vertex names through an index while a corner
// feature regenerates: the index answers as the plain search of the body
// does, before and after corners change, and a plate with many corners is
// rounded and cut at every one of them.

#include "features/chamfer_feature.h"
#include "features/corner_rounding.h"
#include "features/feature_create_operations.h"
#include "features/fillet_feature.h"
#include "features/flat_feature.h"
#include "corner_test_support.h"
#include "model/objects/flat_object.h"
#include "model/objects/mapping_attribs.h"
#include "model/objects/vertex_name_index.h"
#include "model/operations/model_queries.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/entity/entity_lost_observers.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/body.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

namespace {

constexpr double lookup_side = 60.0;

struct LookupName {
    VERTEX* outline_vertex = nullptr;
    int generation = 0;
};

class CornerLookupByNameTest : public corner_test::CornerPartTest {
protected:
    // A regular polygon of n sides 60 long as the part's one flat,
    // regenerated; its corners counter-clockwise from (r, 0).
    flat_object* make_polygon(int sides)
    {
        const double radius = lookup_side / (2.0 * std::sin(std::numbers::pi / sides));
        for (int i = 0; i < sides; ++i) {
            const double a = 2.0 * std::numbers::pi * i / sides;
            corners.emplace_back(radius * std::cos(a), radius * std::sin(a), 0.0);
        }
        std::vector<EDGE*> outline;
        for (int i = 0; i < sides; ++i) {
            EDGE* e = nullptr;
            EXPECT_TRUE(api_curve_line(corners[i], corners[(i + 1) % sides], e).ok());
            outline.push_back(e);
        }
        flat_feature* plate = nullptr;
        EXPECT_TRUE(api_qvl_create_flat_feature(part, &plate).ok());
        EXPECT_TRUE(plate->create_FlatObject({}, {}, 0, true, nullptr).ok());
        EXPECT_TRUE(plate->get_FlatObject()->build_Body1D(outline).ok());
        regenerate();
        return plate->get_FlatObject();
    }

    VERTEX_REFERENCE reference_at(flat_object* flat, int corner) const
    {
        VERTEX_REFERENCE reference;
        VERTEX* vertex = nullptr;
        EXPECT_TRUE(find_vertex_reference_at(flat, corners[corner], reference, vertex)) << corner;
        return reference;
    }

    // The names the body's vertices carry, and one no vertex carries.
    static std::vector<LookupName> names_in(BODY* body)
    {
        std::vector<LookupName> names;
        ENTITY_LIST vertices;
        get_vertices(body, vertices);
        for (ENTITY* v : vertices)
            if (const vertexmap* map = find_vertexmap(v))
                names.push_back({map->get_Vertex1D(), map->get_GenerationCounter()});
        if (!names.empty())
            names.push_back({names.front().outline_vertex, 1000});
        return names;
    }

    static std::vector<VERTEX*> look_up(BODY* body, const std::vector<LookupName>& names)
    {
        std::vector<VERTEX*> found;
        for (const LookupName& name : names)
            found.push_back(find_named_vertex(body, name.outline_vertex, name.generation));
        return found;
    }

    std::vector<SPAposition> corners;
};

// The index's answers are the plain search's: for every name before any
// change; after a corner is rounded inside the scope, for its lost vertex's
// name, the two new vertices' fresh names and all the others.
TEST_F(CornerLookupByNameTest, TheIndexAnswersAsThePlainSearchBeforeAndAfterACornerIsRounded)
{
    flat_object* flat = make_polygon(12);
    BODY* body = flat->get_Body2D();
    ASSERT_NE(body, nullptr);
    std::vector<LookupName> names = names_in(body);
    ASSERT_EQ(names.size(), 13u);
    const std::vector<VERTEX*> plain_before = look_up(body, names);
    for (std::size_t i = 0; i + 1 < names.size(); ++i)
        EXPECT_NE(plain_before[i], nullptr) << i;
    EXPECT_EQ(plain_before.back(), nullptr);

    std::optional<VertexNameIndexScope> scope(std::in_place);
    EXPECT_EQ(look_up(body, names), plain_before);

    VERTEX* corner = plain_before[3];
    const vertexmap* corner_map = find_vertexmap(corner);
    ASSERT_NE(corner_map, nullptr);
    // Read before the rounding ends the corner and its map.
    VERTEX* outline_vertex = corner_map->get_Vertex1D();
    double radius = 5.0;
    VERTEX* first = nullptr;
    VERTEX* second = nullptr;
    EDGE* arc = nullptr;
    ASSERT_TRUE(fillet_corner(corner, radius, first, second, arc));
    EXPECT_TRUE(corner->is_lost());
    new vertexmap(first, outline_vertex, 501, 0);
    new vertexmap(second, outline_vertex, 502, 0);
    names.push_back({outline_vertex, 501});
    names.push_back({outline_vertex, 502});
    // Looked up with the scope's index, then plainly with none open.
    const std::vector<VERTEX*> indexed_after = look_up(body, names);
    scope.reset();
    const std::vector<VERTEX*> plain_after = look_up(body, names);
    EXPECT_EQ(indexed_after, plain_after);
    EXPECT_EQ(plain_after[3], nullptr);
    EXPECT_EQ(plain_after[names.size() - 2], first);
    EXPECT_EQ(plain_after[names.size() - 1], second);
}

// Inside one scope a body changes in place and ends, as plates do in a
// regeneration pass: a name whose indexed vertex has left the body and
// that a new vertex now carries is found on that vertex (the body is
// listed again); a body that ends lets go of its index, and a copy of it
// made afterwards is answered by its own vertices. Every answer is the
// plain search's.
TEST_F(CornerLookupByNameTest, TheIndexFollowsABodyChangedInPlaceAndLetsGoOfOneThatEnds)
{
    flat_object* flat = make_polygon(8);
    BODY* body = flat->get_Body2D();
    ASSERT_NE(body, nullptr);
    std::vector<LookupName> names = names_in(body);
    ASSERT_EQ(names.size(), 9u);
    std::optional<VertexNameIndexScope> scope(std::in_place);
    const std::vector<VERTEX*> before = look_up(body, names);
    VERTEX* corner = before[2];
    ASSERT_NE(corner, nullptr);
    const LookupName corner_name = names[2];

    VERTEX* first = nullptr;
    VERTEX* second = nullptr;
    EDGE* arc = nullptr;
    double radius = 4.0;
    ASSERT_TRUE(fillet_corner(corner, radius, first, second, arc));
    ASSERT_TRUE(corner->is_lost());
    // The rounded corner's first end takes the corner's own name.
    new vertexmap(first, corner_name.outline_vertex, corner_name.generation, 0);
    const std::vector<VERTEX*> indexed = look_up(body, names);
    EXPECT_EQ(indexed[2], first);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i != 2) {
            EXPECT_EQ(indexed[i], before[i]) << i;
        }
    }

    // A copy looked up and ended, then another copy (which may well be
    // made where the first one was).
    BODY* copy = nullptr;
    ASSERT_TRUE(api_copy_body(body, copy).ok());
    const std::vector<VERTEX*> in_first_copy = look_up(copy, names);
    EXPECT_NE(in_first_copy[2], nullptr);
    ASSERT_TRUE(api_delent(copy).ok());
    BODY* again = nullptr;
    ASSERT_TRUE(api_copy_body(body, again).ok());
    const std::vector<VERTEX*> in_copy = look_up(again, names);
    scope.reset();
    EXPECT_EQ(in_copy, look_up(again, names));
    EXPECT_NE(in_copy[2], nullptr);
    EXPECT_NE(in_copy[2], first);
    (void)api_delent(again);
}

// A 40-sided plate with a fillet R5 on its even corners and a 3 × 3 chamfer
// on its odd ones: every corner is changed, and the plate's area is the
// polygon's less 20 fillet pieces r²(cot(α/2) − (π − α)/2) and 20 chamfer
// triangles d²·sin(α)/2, α the polygon's inner angle.
TEST_F(CornerLookupByNameTest, EveryCornerOfAManyCorneredPlateIsRoundedOrCut)
{
    constexpr int sides = 40;
    constexpr double radius = 5.0;
    constexpr double cut = 3.0;
    flat_object* flat = make_polygon(sides);
    fillet_feature* fillet = nullptr;
    chamfer_feature* chamfer = nullptr;
    ASSERT_TRUE(api_qvl_create_fillet_feature(part, radius, &fillet).ok());
    ASSERT_TRUE(api_qvl_create_chamfer_feature(part, cut, cut, &chamfer).ok());
    for (int i = 0; i < sides; ++i) {
        const VERTEX_REFERENCE reference = reference_at(flat, i);
        if (i % 2 == 0)
            EXPECT_NE(fillet->add_Corner(reference), nullptr) << i;
        else
            EXPECT_NE(chamfer->add_Corner(reference), nullptr) << i;
    }
    regenerate();

    const double pi = std::numbers::pi;
    const double inner = pi - 2.0 * pi / sides;
    const double polygon = sides * lookup_side * lookup_side / (4.0 * std::tan(pi / sides));
    const double fillet_piece = radius * radius * (1.0 / std::tan(inner / 2.0) - (pi - inner) / 2.0);
    const double chamfer_piece = cut * cut * std::sin(inner) / 2.0;
    const double expected = polygon - sides / 2 * (fillet_piece + chamfer_piece);
    EXPECT_NEAR(area_of(flat->get_Body2D()), expected, 1e-6 * expected);
    ENTITY_LIST vertices;
    get_vertices(flat->get_Body2D(), vertices);
    EXPECT_EQ(vertices.count(), 2 * sides);
}

// Fills, at each entity's end, a block of a map's size: the block an
// entity ended just before freed is taken at once, so that a stale read of
// an ended map reads the filling instead of its old values.
class EndedMemoryScribbler {
public:
    ~EndedMemoryScribbler()
    {
        for (char* block : blocks_)
            delete[] block;
    }

private:
    void scribble()
    {
        for (const std::size_t size : {sizeof(vertexmap), sizeof(edgemap)}) {
            char* block = new char[size];
            std::memset(block, 0xa5, size);
            blocks_.push_back(block);
        }
    }
    std::vector<char*> blocks_;
    entity_lost_listener listener_{[this](const ENTITY*) { scribble(); }};
};

// The new vertices and edge of a rounded or cut corner are named after the
// corner's outline vertex, its side and the outline edge of the edge into
// it, though the rounding ends the corner with its map and a chamfer taking
// a whole edge ends that edge with its map.
TEST_F(CornerLookupByNameTest, NewCornerEntitiesAreNamedAfterTheOutlineThoughTheCornersMapsHaveEnded)
{
    constexpr int sides = 12;
    flat_object* flat = make_polygon(sides);
    fillet_feature* fillet = nullptr;
    chamfer_feature* chamfer = nullptr;
    ASSERT_TRUE(api_qvl_create_fillet_feature(part, 5.0, &fillet).ok());
    // Whole edges, up to the last corner.
    ASSERT_TRUE(api_qvl_create_chamfer_feature(part, lookup_side, lookup_side, &chamfer).ok());
    for (int i = 0; i < sides; ++i) {
        const VERTEX_REFERENCE reference = reference_at(flat, i);
        if (i % 3 == 0)
            EXPECT_NE(chamfer->add_Corner(reference), nullptr) << i;
        else
            EXPECT_NE(fillet->add_Corner(reference), nullptr) << i;
    }
    {
        const EndedMemoryScribbler scribbler;
        regenerate_part(part);
    }
    ENTITY_LIST outline_vertices;
    ENTITY_LIST outline_edges;
    get_vertices(flat->get_Body1D(), outline_vertices);
    get_edges(flat->get_Body1D(), outline_edges);
    ENTITY_LIST vertices;
    ENTITY_LIST edges;
    get_vertices(flat->get_Body2D(), vertices);
    get_edges(flat->get_Body2D(), edges);
    // Each chamfer took both its edges whole, up to the roundings' tangent
    // points: the eight roundings' vertices are all that are left.
    EXPECT_EQ(vertices.iteration_count(), 2 * 8);
    for (ENTITY* v : vertices) {
        const vertexmap* map = find_vertexmap(v);
        ASSERT_NE(map, nullptr);
        EXPECT_TRUE(outline_vertices.contains(map->get_Vertex1D()));
        EXPECT_EQ(map->get_Side3D(), 0);
    }
    for (ENTITY* e : edges) {
        const edgemap* map = find_edgemap(e);
        ASSERT_NE(map, nullptr);
        EXPECT_TRUE(outline_edges.contains(map->get_Edge1D()));
    }
}

}  // namespace
