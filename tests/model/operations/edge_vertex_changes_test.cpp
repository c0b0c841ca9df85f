/*
 * Checks the calls that move a vertex of a wire or reshape a single edge. Most tests build a
 * closed outline of lines and arcs, move one corner and then compare the curves, end points and
 * lengths of the edges with values worked out by hand. Curve, ends and length are read separately
 * because all of them have to agree after a move. Refused calls are followed by a look at the old
 * geometry, which must still be there. The tests delete what they build, the outline standing for
 * its edges.
 */
#include "model/operations/edge_vertex_changes.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// A closed wire through the edges; its vertices are shared where the edges
// meet.
BODY* wire_of(std::vector<EDGE*> edges)
{
    BODY* body = nullptr;
    // The tests keep their own pointer to an arc and read it after the outline has changed, so
    // they count on the wire being built from these very edges and not from copies.
    EXPECT_TRUE(api_make_ewire(static_cast<int>(edges.size()), edges.data(), body).ok());
    return body;
}

EDGE* line(const SPAposition& a, const SPAposition& b)
{
    EDGE* e = nullptr;
    EXPECT_TRUE(api_curve_line(a, b, e).ok());
    return e;
}

VERTEX* vertex_at(BODY* body, const SPAposition& p)
{
    // The kernel's order of vertices is not relied on: the corner is found by its place, within
    // 1e-9. Null means no vertex lies there, so callers check the result before using it.
    ENTITY_LIST vertices;
    EXPECT_TRUE(api_get_vertices(body, vertices).ok());
    for (ENTITY* v : vertices)
        if (distance_to_point(static_cast<VERTEX*>(v)->position(), p) < 1e-9)
            return static_cast<VERTEX*>(v);
    return nullptr;
}

std::vector<EDGE*> edges_of(BODY* body)
{
    ENTITY_LIST list;
    EXPECT_TRUE(api_get_edges(body, list).ok());
    std::vector<EDGE*> edges;
    for (ENTITY* e : list)
        edges.push_back(static_cast<EDGE*>(e));
    return edges;
}

// The distance of p from the infinite line of a straight edge.
double off_line(const EDGE* e, const SPAposition& p)
{
    // The cast holds for straight edges alone; an arc must not be passed in.
    const auto* s = static_cast<const STRAIGHT*>(e->geometry());
    const SPAvector d = p - s->root_point();
    // Between two vectors, * is the cross product. As the direction has length 1, the length of
    // the product is the distance itself: for the x axis and p = (3, 4, 0) it is 4.
    return (d * SPAvector(s->direction())).len();
}

TEST(EdgeVertexChanges, MovingACornerOfTwoLinesKeepsEachLineThroughItsOtherEnd)
{
    BODY* square = wire_of({line({0, 0, 0}, {10, 0, 0}), line({10, 0, 0}, {10, 10, 0}), line({10, 10, 0}, {0, 10, 0}),
                            line({0, 10, 0}, {0, 0, 0})});
    VERTEX* corner = vertex_at(square, {10, 10, 0});
    ASSERT_NE(corner, nullptr);
    // Two edges at the corner show that the wire shares one vertex between them, so a single move
    // carries both.
    ASSERT_EQ(corner->count_edges(), 2);
    ASSERT_TRUE(api_qvl_move_vertex(corner, SPAposition(13, 12, 5)));
    EXPECT_NEAR(distance_to_point(corner->position(), SPAposition(13, 12, 0)), 0.0, 1e-12) << "z is dropped";
    // The right side, for example, now runs from (10, 0) to (13, 12), and its length must be
    // sqrt(153). Comparing the length with the distance between the ends would show a line whose
    // extent was not brought up to date, even if it passed through both points.
    for (EDGE* e : edges_of(square)) {
        EXPECT_LT(off_line(e, e->start_pos()), 1e-9);
        EXPECT_LT(off_line(e, e->end_pos()), 1e-9);
        EXPECT_NEAR(e->length(), distance_to_point(e->start_pos(), e->end_pos()), 1e-9);
    }
    api_del_entity(square);
}

TEST(EdgeVertexChanges, ALineEdgeMovesOntoItsNewSegmentAsTheSameEdge)
{
    EDGE* edge = line({0, 0, 0}, {10, 0, 0});
    const CURVE* curve = edge->geometry();
    // Unlike the vertex move above, this call keeps z: the edge turns from the x axis to run
    // upwards from z = 3 to z = 23.
    ASSERT_TRUE(api_qvl_modify_line_edge(edge, SPAposition(1, 2, 3), SPAposition(1, 2, 23)).ok());
    // The curve is changed in place, so a pointer to it taken before the call stays good.
    EXPECT_EQ(edge->geometry(), curve);
    EXPECT_NEAR(distance_to_point(edge->start_pos(), SPAposition(1, 2, 3)), 0.0, 1e-12);
    EXPECT_NEAR(distance_to_point(edge->end_pos(), SPAposition(1, 2, 23)), 0.0, 1e-12);
    EXPECT_NEAR(edge->length(), 20.0, 1e-9);
    EXPECT_NEAR(distance_to_point(edge->mid_pos(), SPAposition(1, 2, 13)), 0.0, 1e-9);
    EXPECT_LT(off_line(edge, SPAposition(1, 2, 13)), 1e-9);

    // Coinciding ends, or an edge that is no line, change nothing.
    EXPECT_FALSE(api_qvl_modify_line_edge(edge, SPAposition(5, 5, 5), SPAposition(5, 5, 5)).ok());
    EXPECT_NEAR(distance_to_point(edge->end_pos(), SPAposition(1, 2, 23)), 0.0, 1e-12);
    EXPECT_FALSE(api_qvl_modify_line_edge(nullptr, SPAposition(0, 0, 0), SPAposition(1, 0, 0)).ok());
    // A half circle of radius 5 about the origin, starting at (5, 0, 0).
    EDGE* arc = nullptr;
    ASSERT_TRUE(api_curve_arc(SPAposition(0, 0, 0), 5.0, 0.0, std::numbers::pi, arc).ok());
    EXPECT_FALSE(api_qvl_modify_line_edge(arc, SPAposition(0, 0, 0), SPAposition(1, 0, 0)).ok());
    EXPECT_NEAR(distance_to_point(arc->start_pos(), SPAposition(5, 0, 0)), 0.0, 1e-12);
    api_del_entity(edge);
    api_del_entity(arc);
}

TEST(EdgeVertexChanges, MovingTheEndOfAnArcMakesTheHalfCircleOverTheNewChord)
{
    EDGE* arc = nullptr;
    // The three points give a half circle of radius 5 about (10, 5).
    ASSERT_TRUE(api_curve_arc_3pt({10, 0, 0}, {15, 5, 0}, {10, 10, 0}, false, arc).ok());
    BODY* outline =
        wire_of({line({0, 0, 0}, {10, 0, 0}), arc, line({10, 10, 0}, {0, 10, 0}), line({0, 10, 0}, {0, 0, 0})});
    VERTEX* joint = vertex_at(outline, {10, 10, 0});
    ASSERT_NE(joint, nullptr);
    ASSERT_TRUE(api_qvl_move_vertex(joint, SPAposition(10, 12, 0)));
    const auto* circle = static_cast<const ELLIPSE*>(arc->geometry());
    // The chord from (10, 0) to (10, 12) is now the diameter, so the centre is its midpoint and
    // the radius 6. This call lets the radius change, unlike api_qvl_move_vertex_following_arcs,
    // tested next.
    EXPECT_NEAR(distance_to_point(circle->centre(), SPAposition(10, 6, 0)), 0.0, 1e-12);
    EXPECT_NEAR(circle->def().major_radius(), 6.0, 1e-12);
    EXPECT_NEAR(arc->length(), 6.0 * std::numbers::pi, 1e-9);
    api_del_entity(outline);
}

// The square's right side (10, 0) to (10, 10) an arc of radius sqrt(50)
// bulging out to the right: about (5, 5) the short way round, or about
// (15, 5) the long way. Its top end moved up to (10, 12) keeps the radius,
// the bulge and the way round: the new chord of 12 leaves the centre
// sqrt(14) from it, on the side it was; moved back, the arc is the one it
// was. A chord longer than the diameter is refused and changes nothing.
TEST(EdgeVertexChanges, AnArcFollowingItsMovedEndKeepsItsRadiusBulgeAndWayRound)
{
    // With a chord of 10 the centre stands sqrt(50 - 25) = 5 from it, which puts it at x = 5 or x
    // = 15.
    const double r = std::sqrt(50.0);
    struct Case {
        const char* name;
        double centre_x;  // of the drawn arc, on y = 5
        double side;      // where the centre stands from the chord: -1 left, +1 right
        bool long_way;
    };
    for (const Case c : {Case{"short way", 5.0, -1.0, false}, Case{"long way", 15.0, 1.0, true}}) {
        SCOPED_TRACE(c.name);
        EDGE* arc = nullptr;
        // The middle point picks the arc: x is about 12.07 for the short way and 22.07 for the
        // long way, both to the right of the chord.
        ASSERT_TRUE(api_curve_arc_3pt({10, 0, 0}, {c.centre_x + r, 5, 0}, {10, 10, 0}, false, arc).ok());
        BODY* outline =
            wire_of({line({0, 0, 0}, {10, 0, 0}), arc, line({10, 10, 0}, {0, 10, 0}), line({0, 10, 0}, {0, 0, 0})});
        VERTEX* joint = vertex_at(outline, {10, 10, 0});
        ASSERT_NE(joint, nullptr);
        // Taken once and read after each move below, which works because the arc's curve object
        // stays the same.
        const auto* circle = static_cast<const ELLIPSE*>(arc->geometry());

        ASSERT_TRUE(api_qvl_move_vertex_following_arcs(joint, SPAposition(10, 12, 0)));
        // Half the new chord is 6, so the distance is sqrt(50 - 36) = sqrt(14), about 3.74. The
        // centre moves to x = 6.26 for the short way and 13.74 for the long way, level with the
        // chord's middle at y = 6.
        const SPAposition moved_centre(10.0 + c.side * std::sqrt(14.0), 6.0, 0.0);
        EXPECT_NEAR(distance_to_point(circle->centre(), moved_centre), 0.0, 1e-12);
        EXPECT_NEAR(circle->def().major_radius(), r, 1e-12);
        // Half the chord over the radius is the sine of half the sweep. The lengths come to about
        // 14.33 the short way and 30.10 the long way, so an arc that changed its way round would
        // fail here.
        const double short_sweep = 2.0 * std::asin(6.0 / r);
        EXPECT_NEAR(arc->length(), r * (c.long_way ? 2.0 * std::numbers::pi - short_sweep : short_sweep), 1e-9);
        EXPECT_GT(arc->mid_pos().x(), 10.0) << "still bulging out";
        // The top side shares the moved vertex and must follow it too, now running from (10, 12)
        // to (0, 10).
        for (EDGE* e : edges_of(outline)) {
            if (e != arc) {
                EXPECT_NEAR(e->length(), distance_to_point(e->start_pos(), e->end_pos()), 1e-9);
            }
        }

        ASSERT_TRUE(api_qvl_move_vertex_following_arcs(joint, SPAposition(10, 10, 0)));
        EXPECT_NEAR(distance_to_point(circle->centre(), SPAposition(c.centre_x, 5, 0)), 0.0, 1e-12);
        EXPECT_NEAR(distance_to_point(arc->mid_pos(), SPAposition(c.centre_x + r, 5, 0)), 0.0, 1e-9);

        // The chord would be 20, while the diameter is about 14.14.
        EXPECT_FALSE(api_qvl_move_vertex_following_arcs(joint, SPAposition(10, 20, 0)));
        EXPECT_NEAR(distance_to_point(joint->position(), SPAposition(10, 10, 0)), 0.0, 1e-12);
        EXPECT_NEAR(distance_to_point(circle->centre(), SPAposition(c.centre_x, 5, 0)), 0.0, 1e-12);
        api_del_entity(outline);
    }
}

TEST(EdgeVertexChanges, RefusedMovesChangeNothing)
{
    // A full circle's vertex has one edge.
    EDGE* circle = nullptr;
    // Equal start and end angles give the full circle, with its one vertex at (5, 0, 0).
    ASSERT_TRUE(api_curve_arc({0, 0, 0}, 5.0, 0.0, 0.0, circle).ok());
    EXPECT_FALSE(api_qvl_move_vertex(circle->start(), SPAposition(1, 1, 0)));
    EXPECT_NEAR(distance_to_point(circle->start_pos(), SPAposition(5, 0, 0)), 0.0, 1e-12);

    // Moving an arc's end onto its other end would leave no radius: the
    // vertex stays where it was, with both curves.
    EDGE* arc = nullptr;
    ASSERT_TRUE(api_curve_arc_3pt({10, 0, 0}, {15, 5, 0}, {10, 10, 0}, false, arc).ok());
    BODY* outline =
        wire_of({line({0, 0, 0}, {10, 0, 0}), arc, line({10, 10, 0}, {0, 10, 0}), line({0, 10, 0}, {0, 0, 0})});
    VERTEX* joint = vertex_at(outline, {10, 10, 0});
    ASSERT_NE(joint, nullptr);
    const double radius_before = static_cast<const ELLIPSE*>(arc->geometry())->def().major_radius();
    // The top side alone could take this move and run from (10, 0) to (0, 10). The refusal
    // therefore has to come before either curve is changed.
    EXPECT_FALSE(api_qvl_move_vertex(joint, SPAposition(10, 0, 0)));
    EXPECT_NEAR(distance_to_point(joint->position(), SPAposition(10, 10, 0)), 0.0, 1e-12);
    EXPECT_NEAR(static_cast<const ELLIPSE*>(arc->geometry())->def().major_radius(), radius_before, 1e-12);
    api_del_entity(outline);
    api_del_entity(circle);
}

TEST(EdgeVertexChanges, ACircleEdgeIsReadAndMovedByItsCentreAndStart)
{
    EDGE* circle = nullptr;
    ASSERT_TRUE(api_curve_arc({0, 0, 0}, 5.0, 0.0, 0.0, circle).ok());
    SPAposition centre, start;
    ASSERT_TRUE(api_qvl_get_circle_edge(circle, centre, start).ok());
    EXPECT_NEAR(distance_to_point(start, SPAposition(5, 0, 0)), 0.0, 1e-12);
    // The radius is the distance from the centre to the start, here 3. The start also fixes where
    // the edge begins, so its middle lies opposite, at (97, 50).
    ASSERT_TRUE(api_qvl_modify_circle_edge(circle, SPAposition(100, 50, 0), SPAposition(103, 50, 0)).ok());
    EXPECT_NEAR(circle->length(), 6.0 * std::numbers::pi, 1e-9);
    EXPECT_NEAR(distance_to_point(circle->start_pos(), SPAposition(103, 50, 0)), 0.0, 1e-12);
    EXPECT_NEAR(distance_to_point(circle->mid_pos(), SPAposition(97, 50, 0)), 0.0, 1e-9);

    // The point at distance 4 from the centre gives a circle of radius 4, as the length of 8 pi
    // shows.
    ASSERT_TRUE(
        api_qvl_modify_ellipse_edge(circle, SPAposition(0, 0, 0), SPAposition(0, 4, 0), SPAvector(0, 0, 1)).ok());
    EXPECT_NEAR(circle->length(), 8.0 * std::numbers::pi, 1e-9);

    EDGE* straight = line({0, 0, 0}, {1, 0, 0});
    EXPECT_FALSE(api_qvl_modify_circle_edge(straight, SPAposition(0, 0, 0), SPAposition(1, 0, 0)).ok());
    api_del_entity(circle);
    api_del_entity(straight);
}

}  // namespace
