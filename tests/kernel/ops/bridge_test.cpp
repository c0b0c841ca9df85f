// The bridge to the OpenCASCADE engine: our bodies to shapes and back,
// one to one, with geometry kept within 1e-9.

#include "ops_test_support.h"

#include "platform/kernel/bridge/occ_bridge.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/ops/topology_check.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/topology/surface_entity.h"

#include <functional>
#include <set>

#include <ostream>

namespace {

struct bridge_case {
    const char* name;
    std::function<BODY*()> make;
    bool seamless;  // the engine needs no seam edges
};

// Planar bodies can match the engine edge for edge. The cylinder and the frustum have a closed
// side face that the engine cuts with a seam, so their edge and vertex totals are not compared.
const bridge_case bridge_cases[] = {
    {"block", [] { return block(); }, true},
    {"moved_block",
     [] {
         return block({-3, 1, 2}, {4, 9, 3});
     },
     true},
    {"cylinder", [] { return cylinder_cone(5, 5, 5, 10); }, false},
    {"elliptic_frustum", [] { return cylinder_cone(5, 3, 2, 8); }, false},
    {"triangle_sheet",
     [] {
         return polygon_sheet({{0, 0, 0}, {6, 0, 0}, {0, 4, 3}});
     },
     true},
};

// GoogleTest finds this by argument lookup and prints the name; without it a failing parameter
// would be shown as raw bytes.
void PrintTo(const bridge_case& c, std::ostream* os) { *os << c.name; }

class Bridge : public ::testing::TestWithParam<bridge_case> {};

double total_area(ENTITY* b)
{
    double a = 0, acc = 0;
    EXPECT_TRUE(api_ent_area(b, 0, a, acc).ok());
    return a;
}

TEST_P(Bridge, RoundTripKeepsGeometryAndMapsOneToOne)
{
    BODY* body = GetParam().make();
    occ_shape shape;
    const outcome r = api_body_to_occ(body, shape);
    ASSERT_TRUE(r.ok()) << r.message();
    // Every face, edge and vertex of ours has its own sub-shape.
    ENTITY_LIST faces, edges, vertices;
    api_get_faces(body, faces);
    api_get_edges(body, edges);
    api_get_vertices(body, vertices);
    // Records the number of each original entity before the way back, because that call makes the
    // shape's map point to the new entities. The numbers are then the only link between an old
    // entity and its counterpart.
    std::vector<std::pair<ENTITY*, int>> index;
    for (const ENTITY_LIST* l : {&faces, &edges, &vertices}) {
        // The set is new for each list, so numbers must be unique among faces, among edges and
        // among vertices, but one number may occur in two kinds.
        std::set<int> seen;
        for (ENTITY* e : *l) {
            const int i = shape.index_of(e);
            EXPECT_GT(i, 0) << e->type_name();
            EXPECT_TRUE(seen.insert(i).second);
            index.emplace_back(e, i);
        }
    }
    // Face totals must agree for curved bodies too, as a seam adds edges but no faces.
    EXPECT_EQ(shape.face_count(), faces.iteration_count());
    if (GetParam().seamless) {
        EXPECT_EQ(shape.edge_count(), edges.iteration_count());
        EXPECT_EQ(shape.vertex_count(), vertices.iteration_count());
    }
    // Back again: the map now leads to the new entities.
    BODY* back = nullptr;
    const outcome r2 = api_occ_to_body(shape, back);
    ASSERT_TRUE(r2.ok()) << r2.message();
    std::string fault;
    EXPECT_TRUE(check_body_links(back, fault)) << fault;
    EXPECT_EQ(count_of(api_get_faces, back), faces.iteration_count());
    if (GetParam().seamless) {
        EXPECT_EQ(count_of(api_get_edges, back), edges.iteration_count());
        EXPECT_EQ(count_of(api_get_vertices, back), vertices.iteration_count());
    }
    for (const auto& [mine, i] : index) {
        if (is_VERTEX(mine)) {
            const VERTEX* theirs = shape.vertex(i);
            ASSERT_NE(theirs, nullptr);
            // Vertices are matched by number and not by list order, so a swapped pair would fail
            // here.
            EXPECT_LT((static_cast<VERTEX*>(mine)->position() - theirs->position()).len(), 1e-9);
        } else if (is_EDGE(mine)) {
            const EDGE* a = static_cast<EDGE*>(mine);
            const EDGE* b = shape.edge(i);
            ASSERT_NE(b, nullptr);
            EXPECT_NEAR(a->length(), b->length(), 1e-9);
            // Length alone would not tell an arc from its mirror image between the same ends; the
            // midpoint does.
            EXPECT_LT((a->mid_pos() - b->mid_pos()).len(), 1e-9);
        } else {
            const FACE* a = static_cast<FACE*>(mine);
            const FACE* b = shape.face(i);
            ASSERT_NE(b, nullptr);
            // The engine's cones are circular, so a cone surface with an elliptic section, as in
            // the 5 by 3 frustum, returns as a spline. Other surfaces must keep their type.
            const bool elliptic = is_CONE(a->geometry()) && !static_cast<CONE*>(a->geometry())->def().circular();
            EXPECT_STREQ(elliptic ? "spline" : a->geometry()->equation().type_name(),
                         b->geometry()->equation().type_name());
        }
    }
    EXPECT_NEAR(total_area(back), total_area(body), 1e-6);
    // A second trip changes nothing more.
    occ_shape again;
    // Here the first result is compared with the second, so the edge and vertex counts can be
    // checked for seamed bodies as well. If seams were added on each trip and not removed on
    // return, these counts would grow.
    ASSERT_TRUE(api_body_to_occ(back, again).ok());
    BODY* back2 = nullptr;
    ASSERT_TRUE(api_occ_to_body(again, back2).ok());
    EXPECT_EQ(count_of(api_get_edges, back2), count_of(api_get_edges, back));
    EXPECT_EQ(count_of(api_get_vertices, back2), count_of(api_get_vertices, back));
    body->lose();
    back->lose();
    back2->lose();
}

INSTANTIATE_TEST_SUITE_P(Bodies, Bridge, ::testing::ValuesIn(bridge_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Bridge, PlanarFacePositionsSurviveExactly)
{
    // Decimals such as 0.1 and 7.7 have no exact binary form, so rounding through text or single
    // precision would show.
    BODY* b = block({0.1, 0.2, 0.3}, {7.7, 8.8, 9.9});
    occ_shape shape;
    ASSERT_TRUE(api_body_to_occ(b, shape).ok());
    BODY* back = nullptr;
    ASSERT_TRUE(api_occ_to_body(shape, back).ok());
    ENTITY_LIST mine, theirs;
    api_get_vertices(b, mine);
    api_get_vertices(back, theirs);
    ASSERT_EQ(mine.iteration_count(), theirs.iteration_count());
    // Vertices are paired by position in the two lists, so this also requires the round trip to
    // keep their order.
    for (int i = 0; i < mine.iteration_count(); ++i)
        EXPECT_LT((static_cast<VERTEX*>(mine[i])->position() - static_cast<VERTEX*>(theirs[i])->position()).len(),
                  1e-9);
    b->lose();
    back->lose();
}

TEST(Bridge, EmptyShapeIsRefused)
{
    occ_shape empty;
    BODY* b = nullptr;
    EXPECT_FALSE(api_occ_to_body(empty, b).ok());
    // A refused conversion must leave the output pointer null, so there is nothing to release. A
    // null body is refused in the other direction.
    EXPECT_EQ(b, nullptr);
    EXPECT_FALSE(api_body_to_occ(nullptr, empty).ok());
}

}  // namespace
