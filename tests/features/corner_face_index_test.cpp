// The corner face index answers as the walk of the face does: the corner's
// coedges, the edges meeting at a vertex and the edges near a box, for
// every vertex of sheets with holes near corners, circular arcs, loops of
// one, two and three edges and a vertex two holes share; and again after
// corners are rounded and cut (whole edges taken, a rounding refused)
// while the index is open.

#include "features/corner_chamfer.h"
#include "features/corner_face_index.h"
#include "features/corner_rounding.h"
#include "features/corner_walk.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "sheet_edges_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <ostream>
#include <tuple>
#include <vector>

namespace {

constexpr double pi = std::numbers::pi;

using sheet_test::arc_edge;
using sheet_test::line_edge;
using sheet_test::polygon_sheet;
using sheet_test::sheet_of_edges;

BODY* square_sheet(double x0, double y0, double x1, double y1)
{
    return polygon_sheet({{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}});
}

BODY* regular_polygon_sheet(int sides, double side)
{
    const double radius = side / (2.0 * std::sin(pi / sides));
    std::vector<SPAposition> corners;
    for (int i = 0; i < sides; ++i)
        corners.emplace_back(radius * std::cos(2.0 * pi * i / sides), radius * std::sin(2.0 * pi * i / sides), 0.0);
    return polygon_sheet(corners);
}

// The plate less each tool; false when the kernel refuses one.
bool cut_holes(BODY* plate, const std::vector<BODY*>& holes)
{
    for (BODY* hole : holes)
        if (!api_subtract(hole, plate).ok())
            return false;
    return true;
}

std::vector<VERTEX*> vertices_of(BODY* body)
{
    ENTITY_LIST listed;
    EXPECT_TRUE(api_get_vertices(body, listed).ok());
    std::vector<VERTEX*> vertices;
    for (ENTITY* v : listed)
        vertices.push_back(static_cast<VERTEX*>(v));
    return vertices;
}

VERTEX* vertex_near(BODY* body, const SPAposition& at)
{
    for (VERTEX* v : vertices_of(body))
        if (distance_to_point(v->position(), at) < 1e-6)
            return v;
    ADD_FAILURE() << "no vertex at " << at.x() << ", " << at.y();
    return nullptr;
}

FACE* only_face(BODY* body)
{
    ENTITY_LIST faces;
    EXPECT_TRUE(api_get_faces(body, faces).ok());
    EXPECT_EQ(faces.iteration_count(), 1);
    return faces.iteration_count() == 1 ? static_cast<FACE*>(faces[0]) : nullptr;
}

// What a vertex is asked at a corner, gathered for comparison.
struct VertexAnswers {
    bool walked = false;
    CornerWalk walk;
    int edges_at = 0;
    std::vector<std::vector<EDGE*>> near;  // one list a box size, sorted

    auto key() const
    {
        return std::tie(walked, walk.face, walk.loop, walk.first_coedge, walk.second_coedge, walk.first_edge,
                        walk.second_edge, walk.corner_is_first_start, walk.corner_is_second_start, walk.loop_coedges,
                        edges_at, near);
    }
    bool operator==(const VertexAnswers& other) const { return key() == other.key(); }
};

std::ostream& operator<<(std::ostream& out, const VertexAnswers& a)
{
    out << "walked " << a.walked << ", first edge " << a.walk.first_edge << ", second edge " << a.walk.second_edge
        << ", loop coedges " << a.walk.loop_coedges << ", edges at " << a.edges_at << ", near";
    for (const std::vector<EDGE*>& edges : a.near)
        out << ' ' << edges.size();
    return out;
}

// Boxes of these half-sides about each vertex: one holding the vertex's own
// edges' ends, larger ones reaching other loops.
constexpr double box_half_sides[] = {0.5, 6.0, 40.0};

std::vector<VertexAnswers> answers_of(BODY* body, const std::vector<VERTEX*>& vertices)
{
    FACE* face = only_face(body);
    std::vector<VertexAnswers> answers;
    for (VERTEX* vertex : vertices) {
        VertexAnswers a;
        a.walked = find_corner_walk(vertex, a.walk);
        a.edges_at = count_face_edges_at(a.walk, vertex);
        for (const double half : box_half_sides) {
            const SPAvector reach(half, half, half);
            std::vector<EDGE*> edges;
            EXPECT_TRUE(
                face_edges_meeting_box(face, SPAbox(vertex->position() - reach, vertex->position() + reach), edges));
            std::sort(edges.begin(), edges.end());
            a.near.push_back(edges);
        }
        answers.push_back(a);
    }
    return answers;
}

// How many of the vertices the open index itself answers for.
int answered_by_index(BODY* body, const std::vector<VERTEX*>& vertices)
{
    FACE* face = only_face(body);
    int answered = 0;
    for (VERTEX* vertex : vertices) {
        std::vector<COEDGE*> coedges;
        answered += indexed_coedges_ending_at(face, vertex, coedges) && coedges.size() == 1 ? 1 : 0;
    }
    return answered;
}

void expect_same_answers(const std::vector<VertexAnswers>& indexed, const std::vector<VertexAnswers>& walked)
{
    ASSERT_EQ(indexed.size(), walked.size());
    for (std::size_t i = 0; i < indexed.size(); ++i)
        EXPECT_EQ(indexed[i], walked[i]) << "vertex " << i;
}

class CornerFaceIndexTest : public sheet_test::SheetBodiesTest {
protected:

    // Every vertex of the sheet answered by the walk, then with the index
    // open; returns how many the index answered itself.
    int expect_index_as_walk(BODY* body)
    {
        const std::vector<VERTEX*> vertices = vertices_of(body);
        const std::vector<VertexAnswers> walked = answers_of(body, vertices);
        const CornerFaceIndexScope scope;
        expect_same_answers(answers_of(body, vertices), walked);
        return answered_by_index(body, vertices);
    }
};

// A plate with a hole by its corner, one touching nothing, and two that
// share a vertex (where two coedges end and the walk decides).
TEST_F(CornerFaceIndexTest, APlateWithHolesByItsCornersIsAnsweredAsTheWalkAnswers)
{
    BODY* plate = keep(square_sheet(0, 0, 100, 80));
    ASSERT_TRUE(cut_holes(plate, {square_sheet(3, 3, 5, 5), square_sheet(40, 40, 50, 50), square_sheet(70, 20, 80, 30),
                                  square_sheet(80, 30, 90, 40)}));
    const int vertices = static_cast<int>(vertices_of(plate).size());
    ASSERT_GE(vertices, 4 + 4 + 4 + 7);
    // Only the shared vertex is left to the walk.
    EXPECT_GE(expect_index_as_walk(plate), vertices - 1);
}

// Circular arcs: half a disc (a loop of two edges) with a hole in its
// corner's cap, a lens of two arcs, and a plate with a round hole (a loop
// of one closed edge).
TEST_F(CornerFaceIndexTest, ArcsAndLoopsOfOneAndTwoEdgesAreAnsweredAsTheWalkAnswers)
{
    BODY* half_disc = keep(sheet_of_edges({line_edge({-50, 0, 0}, {50, 0, 0}), arc_edge({0, 0, 0}, 50.0, 0.0, pi)}));
    ASSERT_TRUE(cut_holes(half_disc, {square_sheet(46, 1, 48, 3)}));
    EXPECT_EQ(expect_index_as_walk(half_disc), 2 + 4);

    const double h = 30.0;
    const double r = 50.0;
    const double a = std::asin(h / r);
    BODY* lens = keep(sheet_of_edges(
        {arc_edge({0, -40, 0}, r, pi / 2 - a, pi / 2 + a), arc_edge({0, 40, 0}, r, 3 * pi / 2 - a, 3 * pi / 2 + a)}));
    EXPECT_EQ(expect_index_as_walk(lens), 2);

    BODY* plate = keep(square_sheet(0, 0, 60, 60));
    ASSERT_TRUE(cut_holes(plate, {sheet_of_edges({arc_edge({10, 10, 0}, 4.0, 0.0, 2 * pi)})}));
    expect_index_as_walk(plate);
}

// A triangle with a hole: the loop of three edges its corners count.
TEST_F(CornerFaceIndexTest, ATriangleWithAHoleIsAnsweredAsTheWalkAnswers)
{
    const double sin60 = std::sqrt(3.0) / 2.0;
    BODY* triangle = keep(polygon_sheet({{0, 0, 0}, {40, 0, 0}, {20, 40 * sin60, 0}}));
    ASSERT_TRUE(cut_holes(triangle, {square_sheet(18, 10, 22, 14)}));
    EXPECT_EQ(expect_index_as_walk(triangle), 3 + 4);
}

// Corners rounded and cut one after another while the index is open,
// among them chamfers that take a whole edge (the far vertex, a corner
// still to come, becomes the cut's end) and a rounding refused for a hole
// in its way: afterwards the index answers for every vertex, the new ones
// included, as the walk does once the index is closed.
TEST_F(CornerFaceIndexTest, AfterCornersAreRoundedAndCutTheIndexStillAnswersAsTheWalk)
{
    constexpr int sides = 10;
    BODY* plate = keep(regular_polygon_sheet(sides, 60.0));
    const double r = 60.0 / (2.0 * std::sin(pi / sides));
    // The first hole lies in the piece a rounding of 150 at (r, 0) would cut
    // off, not in that of a rounding of 5.
    ASSERT_TRUE(cut_holes(plate, {square_sheet(r - 5, -0.3, r - 3, 0.3), square_sheet(-20, -20, 20, 20)}));
    std::vector<VERTEX*> corners;
    for (int i = 0; i < sides; ++i)
        corners.push_back(vertex_near(plate, {r * std::cos(2 * pi * i / sides), r * std::sin(2 * pi * i / sides), 0}));

    std::optional<CornerFaceIndexScope> scope(std::in_place);
    answers_of(plate, vertices_of(plate));
    double radius = 150.0;
    VERTEX* v1 = nullptr;
    VERTEX* v2 = nullptr;
    EDGE* edge = nullptr;
    EXPECT_FALSE(fillet_corner(corners[0], radius, v1, v2, edge));
    radius = 5.0;
    ASSERT_TRUE(fillet_corner(corners[0], radius, v1, v2, edge));
    // The whole edge running into the corner, then the whole edge leaving one.
    double d1 = 60.0;
    double d2 = 5.0;
    ASSERT_TRUE(chamfer_corner(corners[3], d1, d2, v1, v2, edge, {}));
    EXPECT_EQ(v1, corners[2]);
    d1 = 5.0;
    d2 = 60.0;
    ASSERT_TRUE(chamfer_corner(corners[6], d1, d2, v1, v2, edge, {}));
    EXPECT_EQ(v2, corners[7]);
    radius = 8.0;
    ASSERT_TRUE(fillet_corner(corners[8], radius, v1, v2, edge));
    ASSERT_TRUE(fillet_corner(corners[7], radius, v1, v2, edge));

    const std::vector<VERTEX*> vertices = vertices_of(plate);
    // Ten corners and two holes' eight, one more for each of the three
    // roundings; a chamfer taking a whole edge makes one vertex and loses one.
    ASSERT_EQ(vertices.size(), std::size_t{10 + 8 + 3});
    const std::vector<VertexAnswers> indexed = answers_of(plate, vertices);
    EXPECT_EQ(answered_by_index(plate, vertices), static_cast<int>(vertices.size()));
    scope.reset();
    expect_same_answers(indexed, answers_of(plate, vertices));
}

}  // namespace
