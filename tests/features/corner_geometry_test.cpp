// Rounding and chamfering one corner of a sheet: the new topology, its
// numbers, and what is refused with the sheet left as it was.

#include "features/corner_chamfer.h"
#include "features/corner_rounding.h"
#include "options/options_general.h"
#include "options/options_holder.h"
#include "platform/kernel/bb/bulletin_board.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/services/settings_profile.h"
#include "sheet_edges_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

using Outline = std::vector<SPAposition>;

using sheet_test::polygon_sheet;

// The corners run counter-clockwise seen from +z. At (x0, y0) the edge into the corner therefore
// comes down from (x0, y1) and the edge out of it runs toward (x1, y0). The tests' expectations
// for v1 (on the edge in) and v2 (on the edge out) rest on this order.
Outline rectangle_outline(double x0, double y0, double x1, double y1)
{
    return {{x0, y0, 0.0}, {x1, y0, 0.0}, {x1, y1, 0.0}, {x0, y1, 0.0}};
}

// Positions are compared in the body's own coordinates, so a moved body is still searched with the
// numbers of its outline. A miss records a failure without ending the test, and the null goes on
// to the caller.
VERTEX* vertex_at(BODY* body, const SPAposition& at)
{
    ENTITY_LIST vertices;
    EXPECT_TRUE(api_get_vertices(body, vertices).ok());
    for (ENTITY* v : vertices)
        if (is_equal(static_cast<VERTEX*>(v)->position(), at))
            return static_cast<VERTEX*>(v);
    ADD_FAILURE() << "no vertex at " << at.x() << ", " << at.y();
    return nullptr;
}

// Counts the edges of the whole body, so a hole's edges are included along with those of the outer
// loop.
int count_edges(BODY* body)
{
    ENTITY_LIST edges;
    EXPECT_TRUE(api_get_edges(body, edges).ok());
    return edges.count();
}

// The sheet's area, net of what was cut from it. Callers compare it with a closed form to within
// 1e-6.
double area_of(BODY* body)
{
    double area = 0.0;
    double accuracy = 0.0;
    EXPECT_TRUE(api_ent_area(body, 0.0, area, accuracy).ok());
    return area;
}

// The body written out as text, so that comparing two strings compares topology and geometry at
// once, without naming what might have changed.
std::string sat_of(BODY* body)
{
    ENTITY_LIST list;
    list.add(body);
    std::string text;
    EXPECT_TRUE(api_save_entity_list_to_text(list, text).ok());
    return text;
}

// Null when the body has no face or several; callers assert on the result before they walk its
// loops.
FACE* only_face(BODY* body)
{
    ENTITY_LIST faces;
    EXPECT_TRUE(api_get_faces(body, faces).ok());
    return faces.count() == 1 ? static_cast<FACE*>(faces[0]) : nullptr;
}

// Every coedge of every loop ends where the next begins.
void expect_closed_loops(BODY* body)
{
    // A fatal assertion leaves only this helper: the test that called it goes on.
    FACE* face = only_face(body);
    ASSERT_NE(face, nullptr);
    for (LOOP* loop = face->loop(); loop != nullptr; loop = loop->next()) {
        COEDGE* c = loop->start();
        // A badly joined ring might never come back to its start; the guard ends the walk after
        // 100 coedges instead of letting the test hang.
        int guard = 0;
        do {
            EXPECT_TRUE(is_equal(c->end_pos(), c->next()->start_pos())) << "coedge " << guard;
            // Both directions of the ring are checked, since a new coedge could be linked through
            // next and still be missed by previous.
            EXPECT_EQ(c->next()->previous(), c);
            // A coedge put in for the arc or the cut must also name the loop it was joined to.
            EXPECT_EQ(c->loop(), loop);
            c = c->next();
        } while (c != loop->start() && ++guard < 100);
    }
}

class CornerGeometryTest : public sheet_test::SheetBodiesTest {
protected:
    BODY* sheet(const Outline& outline) { return keep(polygon_sheet(outline)); }
};

// A slot from (1, 2) to (3, 2) reaching down into the corner at the origin.
Outline slotted_square()
{
    // The slot's walls stand at x = 1 and x = 3, and its floor at y = 2. A rounding of 10 at the
    // origin has its centre at (10, 10): (1, 2) is about 12.04 away and (3, 2) about 10.63, both
    // beyond the arc and so in the piece cut off. A chamfer of 10 by 10 removes x + y < 10, which
    // holds them too. The sides there are 100 long, so length alone would not refuse either.
    return {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {3, 100, 0}, {3, 2, 0}, {1, 2, 0}, {1, 100, 0}, {0, 100, 0}};
}

// ---- rounding -------------------------------------------------------------

TEST_F(CornerGeometryTest, ARectangleCornerTakesAQuarterCircleTangentToBothEdges)
{
    BODY* plate = sheet(rectangle_outline(0, 0, 100, 50));
    double radius = 10.0;
    VERTEX* v1 = nullptr;
    VERTEX* v2 = nullptr;
    EDGE* arc = nullptr;
    ASSERT_TRUE(fillet_corner(vertex_at(plate, {0, 0, 0}), radius, v1, v2, arc));
    // The radius is passed in and out: one that fits comes back unchanged, one that does not is
    // replaced by the radius used.
    EXPECT_DOUBLE_EQ(radius, 10.0);
    // The edge running into the corner comes down the y axis.
    EXPECT_TRUE(is_equal(v1->position(), SPAposition(0, 10, 0)));
    EXPECT_TRUE(is_equal(v2->position(), SPAposition(10, 0, 0)));
    ASSERT_TRUE(is_ELLIPSE(arc->geometry()));
    const ellipse& circle = static_cast<ELLIPSE*>(arc->geometry())->def();
    EXPECT_TRUE(is_equal(circle.centre, SPAposition(10, 10, 0)));
    EXPECT_NEAR(circle.major_radius(), 10.0, 1e-12);
    // A quarter of the circumference: 2 pi 10 / 4 = 5 pi.
    EXPECT_NEAR(arc->length(), 5.0 * std::numbers::pi, 1e-9);
    EXPECT_EQ(count_edges(plate), 5);
    // The corner loses the square of side r less a quarter disc, r r (1 - pi / 4), about 21.46 for
    // r = 10.
    EXPECT_NEAR(area_of(plate), 5000.0 - 100.0 * (1.0 - std::numbers::pi / 4.0), 1e-6);
    expect_closed_loops(plate);
}

TEST_F(CornerGeometryTest, EveryCornerRoundedGivesTheClosedFormArea)
{
    BODY* plate = sheet(rectangle_outline(0, 0, 100, 50));
    const double r = 7.5;
    // The corners come from the original outline, not from the changing sheet. This works because
    // a rounding moves no other corner, and two radii of 7.5 take only 15 from the shortest side
    // of 50.
    for (const SPAposition& c : rectangle_outline(0, 0, 100, 50)) {
        double radius = r;
        VERTEX* v1 = nullptr;
        VERTEX* v2 = nullptr;
        EDGE* arc = nullptr;
        ASSERT_TRUE(fillet_corner(vertex_at(plate, c), radius, v1, v2, arc));
    }
    EXPECT_EQ(count_edges(plate), 8);
    EXPECT_NEAR(area_of(plate), 5000.0 - 4.0 * r * r * (1.0 - std::numbers::pi / 4.0), 1e-6);
    expect_closed_loops(plate);
}

// The radius asked for is fixed at 20 in the test; a case varies the length precision, the short
// side and the radius expected back.
struct ShrinkCase {
    int precision;
    double short_edge;
    double expected_radius;
};

class FilletShrink : public CornerGeometryTest, public ::testing::WithParamInterface<ShrinkCase> {};

// Two straight edges of 5 (or less than one precision unit) and 50 at a
// right angle cannot hold 20: the largest that fits, as shown.
TEST_P(FilletShrink, ARadiusThatDoesNotFitTakesTheLargestShown)
{
    services::ScopedTestProfile profile;
    COptionsHolder::Create();
    COptionsHolder::GetGeneral().m_intLengthPrecision = GetParam().precision;
    BODY* plate = sheet(rectangle_outline(0, 0, 50, GetParam().short_edge));
    double radius = 20.0;
    VERTEX* v1 = nullptr;
    VERTEX* v2 = nullptr;
    EDGE* arc = nullptr;
    // The result is held back rather than asserted here, so that the options are destroyed first:
    // a fatal assertion would leave the test with them still in place.
    const bool rounded = fillet_corner(vertex_at(plate, {0, 0, 0}), radius, v1, v2, arc);
    COptionsHolder::Destroy();
    ASSERT_TRUE(rounded);
    EXPECT_NEAR(radius, GetParam().expected_radius, 1e-12);
    EXPECT_NEAR(static_cast<ELLIPSE*>(arc->geometry())->def().major_radius(), radius, 1e-9);
    // The second tangent point lies on the 50 side. At a right angle it is one radius from the
    // corner, so it must agree with the shortened radius.
    EXPECT_TRUE(is_equal(v2->position(), SPAposition(radius, 0, 0)));
}

// At a right angle the tangent length equals the radius, so the short side is the limit, less one
// unit of the precision: 5 - 0.01 = 4.99 with two decimals, 5 - 0.001 = 4.999 with three. With
// none, the unit of 1 exceeds the side of 0.5, and the result is 0.0001.
INSTANTIATE_TEST_SUITE_P(Precisions, FilletShrink,
                         ::testing::Values(ShrinkCase{2, 5.0, 4.99}, ShrinkCase{3, 5.0, 4.999},
                                           ShrinkCase{0, 0.5, 0.0001}));

TEST_F(CornerGeometryTest, RefusedCornersLeaveTheSheetAndTheRadiusAsTheyWere)
{
    // A vertex in the middle of a straight side, and the slot's corner cap.
    BODY* collinear = sheet({{0, 0, 0}, {50, 0, 0}, {100, 0, 0}, {100, 50, 0}, {0, 50, 0}});
    BODY* slotted = sheet(slotted_square());
    struct Refusal {
        BODY* body;
        SPAposition corner;
        double radius;
    };
    // In order: edges that meet at 180 degrees, a slot inside the piece to be cut off, then a
    // zero, a negative and a NaN radius. The last three use a corner that is free of the slot, so
    // the radius is what they test.
    const Refusal refusals[] = {{collinear, {50, 0, 0}, 5.0},
                                {slotted, {0, 0, 0}, 10.0},
                                {slotted, {100, 0, 0}, 0.0},
                                {slotted, {100, 0, 0}, -3.0},
                                {slotted, {100, 0, 0}, std::numeric_limits<double>::quiet_NaN()}};
    for (const Refusal& r : refusals) {
        const std::string before = sat_of(r.body);
        double radius = r.radius;
        VERTEX* v1 = nullptr;
        VERTEX* v2 = nullptr;
        EDGE* arc = nullptr;
        EXPECT_FALSE(fillet_corner(vertex_at(r.body, r.corner), radius, v1, v2, arc)) << r.radius;
        EXPECT_EQ(sat_of(r.body), before);
        EXPECT_EQ(arc, nullptr);
        // NaN compares unequal even to itself, so an untouched NaN radius would fail the equality
        // check.
        if (!std::isnan(r.radius)) {
            EXPECT_EQ(radius, r.radius);
        }
    }
}

// The solution is in model space; the body keeps its own coordinates.
TEST_F(CornerGeometryTest, AMovedBodyGetsItsNewVerticesInItsOwnCoordinates)
{
    BODY* plate = sheet(rectangle_outline(0, 0, 100, 50));
    // The move goes into the body's transform and leaves the stored positions alone, which is why
    // the corner is still looked up at (100, 0, 0).
    ASSERT_TRUE(api_apply_transf(plate, translate_transf(SPAvector(30, -20, 5))).ok());
    double radius = 10.0;
    VERTEX* v1 = nullptr;
    VERTEX* v2 = nullptr;
    EDGE* arc = nullptr;
    ASSERT_TRUE(fillet_corner(vertex_at(plate, {100, 0, 0}), radius, v1, v2, arc));
    EXPECT_TRUE(is_equal(v1->position(), SPAposition(90, 0, 0)));
    EXPECT_TRUE(is_equal(v2->position(), SPAposition(100, 10, 0)));
    EXPECT_TRUE(is_equal(static_cast<ELLIPSE*>(arc->geometry())->def().centre, SPAposition(90, 10, 0)));
    // Applying the body's transform gives the place in model space: (90, 0, 0) + (30, -20, 5) =
    // (120, -20, 5).
    EXPECT_TRUE(is_equal(v1->position() * get_owner_body_transf(plate), SPAposition(120, -20, 5)));
    EXPECT_NEAR(area_of(plate), 5000.0 - 100.0 * (1.0 - std::numbers::pi / 4.0), 1e-6);
}

TEST_F(CornerGeometryTest, TheArcTakesTheLoopsFirstPlaceFromACornerCoedge)
{
    BODY* plate = sheet(rectangle_outline(0, 0, 100, 50));
    FACE* face = only_face(plate);
    ASSERT_NE(face, nullptr);
    COEDGE* start = face->loop()->start();
    double radius = 5.0;
    VERTEX* v1 = nullptr;
    VERTEX* v2 = nullptr;
    EDGE* arc = nullptr;
    // The corner is the end of the loop's first coedge, so the rounding works right at the loop's
    // start. Whichever side that is, a radius of 5 fits, the shortest being 50.
    ASSERT_TRUE(fillet_corner(start->end(), radius, v1, v2, arc));
    EXPECT_EQ(face->loop()->start()->edge(), arc);
    expect_closed_loops(plate);
}

// Rolled back by the transaction around it, the rounding leaves the corner
// vertex alive and the sheet as it was, byte for byte.
TEST_F(CornerGeometryTest, ARolledBackRoundingGivesTheCornerBack)
{
    BODY* plate = sheet(rectangle_outline(0, 0, 100, 50));
    const std::string before = sat_of(plate);
    VERTEX* corner = vertex_at(plate, {100, 50, 0});
    api_bb_begin();
    double radius = 10.0;
    VERTEX* v1 = nullptr;
    VERTEX* v2 = nullptr;
    EDGE* arc = nullptr;
    EXPECT_TRUE(fillet_corner(corner, radius, v1, v2, arc));
    // Within the open transaction the corner is only marked lost; the object can still be read,
    // and the rollback can bring it back.
    EXPECT_TRUE(corner->is_lost());
    // The failed outcome is what makes the end of the transaction undo its changes, although the
    // rounding itself succeeded.
    api_bb_end(make_failure(1, "taken back"));
    EXPECT_FALSE(corner->is_lost());
    EXPECT_EQ(sat_of(plate), before);
}

TEST_F(CornerGeometryTest, TheStoredDataSolverPullsBackByATenThousandth)
{
    double radius = 20.0;
    FilletSolution s;
    // The solver is called on bare points and vectors, with no sheet. The two directions are at
    // right angles and 5 long at the shortest, so the radius of 20 comes down to 4.9999.
    ASSERT_TRUE(compute_fillet_line_line({0, 0, 0}, {5, 0, 0}, {0, 0, 0}, {0, 50, 0}, radius, s));
    EXPECT_DOUBLE_EQ(radius, 5.0 - 0.0001);
    EXPECT_TRUE(is_equal(s.centre, SPAposition(radius, radius, 0)));
    radius = 3.0;
    ASSERT_TRUE(compute_fillet_line_line({0, 0, 0}, {10, 0, 0}, {0, 0, 0}, {10, 10, 0}, radius, s));
    // 45 degrees: tangent points r / tan(22.5 degrees) from the corner.
    const double k = 3.0 / std::tan(std::numbers::pi / 8.0);
    // The distance is 3 / tan(22.5 degrees), about 7.243, which fits both lengths of 10 and about
    // 14.14, so the radius stays 3.
    EXPECT_TRUE(is_equal(s.first_tangent, SPAposition(k, 0, 0)));
    EXPECT_NEAR(distance_to_point(s.centre, s.second_tangent), 3.0, 1e-12);
    // The first direction turns counter-clockwise into the second, yet the normal points along -z,
    // opposite to their cross product.
    EXPECT_NEAR(s.normal.z(), -1.0, 1e-12);
    // Refused because the two lines do not start at one point; the next call shares the point, but
    // its directions are opposite and form no corner.
    EXPECT_FALSE(compute_fillet_line_line({0, 0, 0}, {10, 0, 0}, {1, 0, 0}, {0, 10, 0}, radius, s));
    EXPECT_FALSE(compute_fillet_line_line({0, 0, 0}, {10, 0, 0}, {0, 0, 0}, {-10, 0, 0}, radius, s));
}

// ---- chamfering -----------------------------------------------------------

TEST_F(CornerGeometryTest, ASquareCornerTakesAFortyFiveDegreeChamfer)
{
    BODY* plate = sheet(rectangle_outline(0, 0, 100, 100));
    double d1 = 10.0;
    double d2 = 10.0;
    VERTEX* v1 = nullptr;
    VERTEX* v2 = nullptr;
    EDGE* cut = nullptr;
    ASSERT_TRUE(chamfer_corner(vertex_at(plate, {0, 0, 0}), d1, d2, v1, v2, cut));
    EXPECT_TRUE(is_equal(v1->position(), SPAposition(0, 10, 0)));
    EXPECT_TRUE(is_equal(v2->position(), SPAposition(10, 0, 0)));
    EXPECT_TRUE(is_STRAIGHT(cut->geometry()));
    // The cut runs from the edge coming in to the edge going out, the direction of the loop it
    // joins.
    EXPECT_EQ(cut->start(), v1);
    EXPECT_EQ(count_edges(plate), 5);
    EXPECT_NEAR(area_of(plate), 10000.0 - 50.0, 1e-6);
    expect_closed_loops(plate);
}

// The first distance is measured back along the edge into the corner, the second along the edge
// out of it. The used values are what the call leaves in the two distances.
struct ChamferCase {
    // Becomes the ending of the test's name, so it must be unique in the suite and made of
    // characters the test framework accepts there.
    const char* name;
    Outline outline;
    SPAposition corner;
    double d1, d2;
    double used1, used2;
    int edges_after;
    double area_removed;
};

class ChamferCut : public CornerGeometryTest, public ::testing::WithParamInterface<ChamferCase> {};

// Removes d1 d2 sin(alpha) / 2 at a corner of angle alpha; a distance that
// reaches its edge takes the edge whole, except on a triangle.
TEST_P(ChamferCut, RemovesTheCornerTriangle)
{
    const ChamferCase& c = GetParam();
    BODY* plate = sheet(c.outline);
    // The area is measured before the cut, so a case needs a closed form only for the piece
    // removed.
    const double before = area_of(plate);
    double d1 = c.d1;
    double d2 = c.d2;
    VERTEX* v1 = nullptr;
    VERTEX* v2 = nullptr;
    EDGE* cut = nullptr;
    ASSERT_TRUE(chamfer_corner(vertex_at(plate, c.corner), d1, d2, v1, v2, cut));
    EXPECT_NEAR(d1, c.used1, 1e-12);
    EXPECT_NEAR(d2, c.used2, 1e-12);
    EXPECT_EQ(count_edges(plate), c.edges_after);
    EXPECT_NEAR(before - area_of(plate), c.area_removed, 1e-6);
    EXPECT_NEAR(cut->length(), distance_to_point(v1->position(), v2->position()), 1e-12);
    expect_closed_loops(plate);
}

// Serves twice: the height of an equilateral triangle over its side, and the sine in the area cut
// from its corner.
const double sin60 = std::sqrt(3.0) / 2.0;

// A cut adds one edge, and an edge taken whole removes one: 4 + 1 = 5, 4 + 1 - 1 = 4 and 4 + 1 - 2
// = 3 on the rectangle. On the triangle two whole edges would put the cut on the third side and
// leave no area, so each distance of 20 stops at 19.9999 and four edges remain.
INSTANTIATE_TEST_SUITE_P(
    Corners, ChamferCut,
    ::testing::Values(
        ChamferCase{"Unequal", rectangle_outline(0, 0, 100, 50), {0, 0, 0}, 20.0, 30.0, 20.0, 30.0, 5, 300.0},
        // The edge into the corner is the 50 side: it goes whole.
        ChamferCase{"WholeFirstEdge", rectangle_outline(0, 0, 100, 50), {0, 0, 0}, 50.0, 10.0, 50.0, 10.0, 4, 250.0},
        ChamferCase{"WholeBothEdges", rectangle_outline(0, 0, 100, 50), {0, 0, 0}, 50.0, 100.0, 50.0, 100.0, 3, 2500.0},
        // A 60 degree corner of an equilateral triangle of side 20.
        ChamferCase{"Triangle60",
                    {{0, 0, 0}, {20, 0, 0}, {10, 20 * sin60, 0}},
                    {0, 0, 0},
                    5.0,
                    8.0,
                    5.0,
                    8.0,
                    4,
                    5.0 * 8.0 * sin60 / 2.0},
        ChamferCase{"TriangleFullLength",
                    {{0, 0, 0}, {20, 0, 0}, {10, 20 * sin60, 0}},
                    {0, 0, 0},
                    20.0,
                    20.0,
                    20.0 - 0.0001,
                    20.0 - 0.0001,
                    4,
                    19.9999 * 19.9999 * sin60 / 2.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CornerGeometryTest, RefusedChamfersLeaveTheSheetAndTheDistancesAsTheyWere)
{
    BODY* slotted = sheet(slotted_square());
    struct Refusal {
        SPAposition corner;
        double d1, d2;
    };
    const Refusal refusals[] = {{{0, 0, 0}, 10.0, 10.0},
                                {{100, 0, 0}, 0.0, 10.0},
                                {{100, 0, 0}, 10.0, -1.0},
                                {{100, 0, 0}, std::numeric_limits<double>::quiet_NaN(), 10.0}};
    // Taken once for all the cases, so a change left behind by one refusal would also show in
    // those after it.
    const std::string before = sat_of(slotted);
    for (const Refusal& r : refusals) {
        double d1 = r.d1;
        double d2 = r.d2;
        VERTEX* v1 = nullptr;
        VERTEX* v2 = nullptr;
        EDGE* cut = nullptr;
        EXPECT_FALSE(chamfer_corner(vertex_at(slotted, r.corner), d1, d2, v1, v2, cut));
        EXPECT_EQ(sat_of(slotted), before);
        EXPECT_EQ(v1, nullptr);
        // The NaN case skips both comparisons, since NaN never equals itself.
        if (!std::isnan(r.d1)) {
            EXPECT_EQ(d1, r.d1);
            EXPECT_EQ(d2, r.d2);
        }
    }
    // An arc at the corner is no straight edge.
    BODY* rounded = sheet(rectangle_outline(0, 0, 100, 50));
    double radius = 10.0;
    VERTEX* t1 = nullptr;
    VERTEX* t2 = nullptr;
    EDGE* arc = nullptr;
    ASSERT_TRUE(fillet_corner(vertex_at(rounded, {0, 0, 0}), radius, t1, t2, arc));
    double d1 = 5.0;
    double d2 = 5.0;
    VERTEX* v1 = nullptr;
    VERTEX* v2 = nullptr;
    EDGE* cut = nullptr;
    // At t1 the straight side x = 0 runs in and the arc runs out, so only one of the two edges is
    // straight.
    EXPECT_FALSE(chamfer_corner(t1, d1, d2, v1, v2, cut));
}

TEST_F(CornerGeometryTest, AMovedBodyGetsItsChamferInItsOwnCoordinates)
{
    BODY* plate = sheet(rectangle_outline(0, 0, 100, 50));
    ASSERT_TRUE(api_apply_transf(plate, translate_transf(SPAvector(-40, 7, 3))).ok());
    double d1 = 10.0;
    double d2 = 20.0;
    VERTEX* v1 = nullptr;
    VERTEX* v2 = nullptr;
    EDGE* cut = nullptr;
    ASSERT_TRUE(chamfer_corner(vertex_at(plate, {100, 50, 0}), d1, d2, v1, v2, cut));
    // Into (100, 50) runs the x = 100 side; out of it the y = 50 side.
    EXPECT_TRUE(is_equal(v1->position(), SPAposition(100, 40, 0)));
    EXPECT_TRUE(is_equal(v2->position(), SPAposition(80, 50, 0)));
    // The body's transform takes (80, 50, 0) to (80 - 40, 50 + 7, 0 + 3).
    EXPECT_TRUE(is_equal(v2->position() * get_owner_body_transf(plate), SPAposition(40, 57, 3)));
    EXPECT_NEAR(area_of(plate), 5000.0 - 100.0, 1e-6);
}

// The triangle rule counts the corner's own loop, not the face's last.
TEST_F(CornerGeometryTest, ATriangleWithAHoleStillShortensAFullLengthDistance)
{
    BODY* triangle = sheet({{0, 0, 0}, {40, 0, 0}, {20, 40 * sin60, 0}});
    // The hole stays clear of the cut, which runs from near the apex to (5, 0) and passes x = 11
    // at about y = 14, well left of the hole's side at x = 18.
    BODY* hole = polygon_sheet(rectangle_outline(18, 10, 22, 14));
    const outcome cut_hole = api_subtract(hole, triangle);
    ASSERT_TRUE(cut_hole.ok()) << cut_hole.message();
    FACE* face = only_face(triangle);
    ASSERT_NE(face, nullptr);
    // Without a second loop on the face the test could not tell the corner's loop from another.
    ASSERT_NE(face->loop()->next(), nullptr);
    double d1 = 40.0;
    double d2 = 5.0;
    VERTEX* v1 = nullptr;
    VERTEX* v2 = nullptr;
    EDGE* cut = nullptr;
    ASSERT_TRUE(chamfer_corner(vertex_at(triangle, {0, 0, 0}), d1, d2, v1, v2, cut));
    // Counted on the hole's loop of four edges, the distance would stay at 40 and take the edge
    // whole.
    EXPECT_NEAR(d1, 40.0 - 0.0001, 1e-12);
    // Three sides and the cut, plus the hole's four; a side taken whole would leave seven.
    EXPECT_EQ(count_edges(triangle), 4 + 4);
}

TEST(ChamferPoints, ClampToTheEdgeAndRefuseALine)
{
    double d1 = 30.0;
    double d2 = 5.0;
    SPAposition p1, p2;
    // Each edge is given as the corner and a vector along it. The first is 20 long, so 30 is
    // clamped to 20 and the point lands on the far end, (21, 1, 0); no triangle rule applies here.
    ASSERT_TRUE(compute_chamfer_points({1, 1, 0}, {20, 0, 0}, {1, 1, 0}, {0, 10, 0}, d1, d2, p1, p2));
    EXPECT_DOUBLE_EQ(d1, 20.0);
    EXPECT_DOUBLE_EQ(d2, 5.0);
    EXPECT_TRUE(is_equal(p1, SPAposition(21, 1, 0)));
    EXPECT_TRUE(is_equal(p2, SPAposition(1, 6, 0)));
    // The distances still hold 20 and 5 from the call above, so they are valid and the geometry is
    // what gets refused: opposite directions here, different starting points next.
    EXPECT_FALSE(compute_chamfer_points({0, 0, 0}, {20, 0, 0}, {0, 0, 0}, {-10, 0, 0}, d1, d2, p1, p2));
    EXPECT_FALSE(compute_chamfer_points({0, 0, 0}, {20, 0, 0}, {0, 1, 0}, {0, 10, 0}, d1, d2, p1, p2));
}

}  // namespace
