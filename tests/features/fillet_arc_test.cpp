// Rounding corners that have a circular arc for an edge: the tangent
// points and centres of the closed forms, the area the fillet takes, the
// stored-data solvers agreeing with the rounding, and the refusals.

#include "features/corner_rounding.h"
#include "features/fillet_arc_solvers.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "sheet_edges_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double pi = std::numbers::pi;

using sheet_test::arc_edge;
using sheet_test::line_edge;
using sheet_test::sheet_of_edges;

VERTEX* vertex_near(BODY* body, const SPAposition& at)
{
    ENTITY_LIST vertices;
    EXPECT_TRUE(api_get_vertices(body, vertices).ok());
    for (ENTITY* v : vertices)
        if (distance_to_point(static_cast<VERTEX*>(v)->position(), at) < 1e-6)
            return static_cast<VERTEX*>(v);
    ADD_FAILURE() << "no vertex at " << at.x() << ", " << at.y();
    return nullptr;
}

double sheet_area(BODY* body)
{
    double area = 0.0;
    double accuracy = 0.0;
    EXPECT_TRUE(api_ent_area(body, 0.0, area, accuracy).ok());
    return area;
}

std::string sat_text(BODY* body)
{
    ENTITY_LIST list;
    list.add(body);
    std::string text;
    EXPECT_TRUE(api_save_entity_list_to_text(list, text).ok());
    return text;
}

void expect_at(const SPAposition& got, double x, double y, const char* what)
{
    EXPECT_NEAR(got.x(), x, 1e-9) << what;
    EXPECT_NEAR(got.y(), y, 1e-9) << what;
    EXPECT_NEAR(got.z(), 0.0, 1e-12) << what;
}

// Signed area terms of a closed boundary (Green): a straight piece, and an
// arc about c of radius r from angle a to angle b (clockwise when b < a).
double line_term(const SPAposition& p, const SPAposition& q) { return 0.5 * (p.x() * q.y() - q.x() * p.y()); }

double arc_term(const SPAposition& c, double r, double a, double b)
{
    return 0.5 * (c.x() * r * (std::sin(b) - std::sin(a)) - c.y() * r * (std::cos(b) - std::cos(a)) + r * r * (b - a));
}

class FilletArcTest : public sheet_test::SheetBodiesTest {};

// Half a disc of radius 50: the diameter (-50, 0) -> (50, 0) runs into the
// corner (50, 0), the arc about the origin leaves it. A fillet of 10 inside
// both has its centre 40 from the origin and 10 above the diameter.
BODY* half_disc() { return sheet_of_edges({line_edge({-50, 0, 0}, {50, 0, 0}), arc_edge({0, 0, 0}, 50.0, 0.0, pi)}); }

TEST_F(FilletArcTest, ALineMeetingACircleArcTakesTheInnerTangentCircle)
{
    BODY* plate = keep(half_disc());
    const double before = sheet_area(plate);
    EXPECT_NEAR(before, pi * 2500.0 / 2.0, 1e-6);
    double radius = 10.0;
    VERTEX* v1 = nullptr;
    VERTEX* v2 = nullptr;
    EDGE* arc = nullptr;
    ASSERT_TRUE(fillet_corner(vertex_near(plate, {50, 0, 0}), radius, v1, v2, arc));
    EXPECT_DOUBLE_EQ(radius, 10.0);
    const double cx = std::sqrt(40.0 * 40.0 - 10.0 * 10.0);
    // On the diameter under the centre; on the big circle on the ray from
    // the origin through the centre (50 / 40 of the way).
    expect_at(v1->position(), cx, 0.0, "tangent point on the line");
    expect_at(v2->position(), cx * 1.25, 12.5, "tangent point on the arc");
    ASSERT_TRUE(is_ELLIPSE(arc->geometry()));
    const ellipse& circle = static_cast<ELLIPSE*>(arc->geometry())->def();
    expect_at(circle.centre, cx, 10.0, "fillet centre");
    EXPECT_NEAR(circle.major_radius(), 10.0, 1e-9);
    // The piece cut off: the diameter from the tangent point to the corner,
    // the big arc up to its tangent point, the fillet back (clockwise).
    const double alpha = std::atan2(10.0, cx);
    const SPAposition t1(cx, 0, 0);
    const SPAposition corner(50, 0, 0);
    const double cap =
        line_term(t1, corner) + arc_term({0, 0, 0}, 50.0, 0.0, alpha) + arc_term({cx, 10, 0}, 10.0, alpha, -pi / 2.0);
    EXPECT_NEAR(cap, 1200.0 * alpha - 5.0 * cx - 25.0 * pi, 1e-9);
    EXPECT_NEAR(before - sheet_area(plate), cap, 1e-6);
    // The arc sweeps from the line's tangent point to the other a quarter
    // turn and the angle the centre sits above the diameter.
    EXPECT_NEAR(arc->length(), 10.0 * (pi / 2.0 + alpha), 1e-9);
}

// A lens: the discs of radius 50 about (-30, 0) and (30, 0) overlap between
// the corners (0, 40) and (0, -40); the loop has only two edges.
BODY* lens()
{
    const double a = std::atan2(40.0, 30.0);
    return sheet_of_edges({arc_edge({-30, 0, 0}, 50.0, -a, a), arc_edge({30, 0, 0}, 50.0, pi - a, pi + a)});
}

TEST_F(FilletArcTest, TwoArcsOfALensTakeTheCircleTangentInsideBoth)
{
    BODY* plate = keep(lens());
    const double before = sheet_area(plate);
    double radius = 10.0;
    VERTEX* v1 = nullptr;
    VERTEX* v2 = nullptr;
    EDGE* arc = nullptr;
    ASSERT_TRUE(fillet_corner(vertex_near(plate, {0, 40, 0}), radius, v1, v2, arc));
    // 40 from both centres on the axis of symmetry: (0, sqrt(700)); each
    // tangent point 50 / 40 of the way from its arc's centre.
    const double cy = std::sqrt(700.0);
    const ellipse& circle = static_cast<ELLIPSE*>(arc->geometry())->def();
    expect_at(circle.centre, 0.0, cy, "fillet centre");
    EXPECT_NEAR(circle.major_radius(), 10.0, 1e-9);
    // The arc about (-30, 0) runs into the corner.
    expect_at(v1->position(), 7.5, cy * 1.25, "tangent point on the first arc");
    expect_at(v2->position(), -7.5, cy * 1.25, "tangent point on the second arc");
    EXPECT_EQ(arc->start(), v1);
    EXPECT_EQ(arc->end(), v2);
    // Cut off: the first arc from its tangent point up to the corner, the
    // second down to its tangent point, the fillet back over the top.
    const double corner1 = std::atan2(40.0, 30.0);
    const double tangent1 = std::atan2(cy, 30.0);
    const double turn = std::atan2(cy * 0.25, 7.5);  // of the tangent points about the fillet centre
    const double cap = arc_term({-30, 0, 0}, 50.0, tangent1, corner1) +
                       arc_term({30, 0, 0}, 50.0, pi - corner1, pi - tangent1) +
                       arc_term({0, cy, 0}, 10.0, pi - turn, turn);
    EXPECT_NEAR(before - sheet_area(plate), cap, 1e-6);
}

TEST_F(FilletArcTest, TheStoredDataSolversAgreeWithTheRounding)
{
    // The half disc's corner as the fillet data keep it: the diameter from
    // the corner, the big arc by its centre and the normal it leaves the
    // corner about (+z), followed no further than its half turn.
    SPAposition on_line, on_arc, centre;
    SPAunit_vector normal;
    ASSERT_TRUE(compute_fillet_arc_line({50, 0, 0}, {-100, 0, 0}, {0, 0, 0}, {0, 0, 1}, 10.0, on_line, on_arc, centre,
                                        normal, pi));
    const double cx = std::sqrt(1500.0);
    expect_at(on_line, cx, 0.0, "stored: on the line");
    expect_at(on_arc, cx * 1.25, 12.5, "stored: on the arc");
    expect_at(centre, cx, 10.0, "stored: centre");
    EXPECT_NEAR(normal.z(), 1.0, 1e-12);

    // The lens corner: the first arc leaves the corner clockwise, the
    // second counter-clockwise, each a little over 53 degrees long.
    const double sweep = std::atan2(40.0, 30.0) * 2.0;
    SPAposition t1, t2;
    ASSERT_TRUE(compute_fillet_arc_arc({0, 40, 0}, {-30, 0, 0}, {0, 0, -1}, {30, 0, 0}, {0, 0, 1}, 10.0, t1, t2, centre,
                                       normal, sweep, sweep));
    const double cy = std::sqrt(700.0);
    expect_at(centre, 0.0, cy, "stored lens: centre");
    expect_at(t1, 7.5, cy * 1.25, "stored lens: on arc 1");
    expect_at(t2, -7.5, cy * 1.25, "stored lens: on arc 2");
    EXPECT_NEAR(normal.z(), 1.0, 1e-12);

    // A radius the lens corner cannot hold inside both arcs within their
    // length: no candidate is accepted.
    EXPECT_FALSE(compute_fillet_arc_arc({0, 40, 0}, {-30, 0, 0}, {0, 0, -1}, {30, 0, 0}, {0, 0, 1}, 45.0, t1, t2,
                                        centre, normal, sweep, sweep));
}

TEST_F(FilletArcTest, AnArcMeetingALineTangentiallyIsRefusedAndTheSheetKept)
{
    // A slot: straight sides joined by half circles, every joint tangent.
    BODY* slot =
        keep(sheet_of_edges({line_edge({0, 0, 0}, {100, 0, 0}), arc_edge({100, 25, 0}, 25.0, -pi / 2, pi / 2),
                             line_edge({100, 50, 0}, {0, 50, 0}), arc_edge({0, 25, 0}, 25.0, pi / 2, 3 * pi / 2)}));
    const std::string before = sat_text(slot);
    double radius = 5.0;
    VERTEX* v1 = nullptr;
    VERTEX* v2 = nullptr;
    EDGE* arc = nullptr;
    EXPECT_FALSE(fillet_corner(vertex_near(slot, {100, 0, 0}), radius, v1, v2, arc));
    EXPECT_EQ(arc, nullptr);
    EXPECT_EQ(sat_text(slot), before);
    SPAposition on_line, on_arc, centre;
    SPAunit_vector normal;
    EXPECT_FALSE(compute_fillet_arc_line({100, 0, 0}, {-100, 0, 0}, {100, 25, 0}, {0, 0, 1}, 5.0, on_line, on_arc,
                                         centre, normal));
}

// A hole close to the corner reaches into the piece the fillet would cut
// off: refused, the sheet as it was.
TEST_F(FilletArcTest, AHoleInTheArcCornersCapRefusesTheRounding)
{
    BODY* plate = keep(half_disc());
    BODY* hole = sheet_of_edges({line_edge({46, 1, 0}, {48, 1, 0}), line_edge({48, 1, 0}, {48, 3, 0}),
                                 line_edge({48, 3, 0}, {46, 3, 0}), line_edge({46, 3, 0}, {46, 1, 0})});
    ASSERT_TRUE(api_subtract(hole, plate).ok());
    const std::string before = sat_text(plate);
    double radius = 10.0;
    VERTEX* v1 = nullptr;
    VERTEX* v2 = nullptr;
    EDGE* arc = nullptr;
    EXPECT_FALSE(fillet_corner(vertex_near(plate, {50, 0, 0}), radius, v1, v2, arc));
    EXPECT_EQ(sat_text(plate), before);
    // A smaller fillet passes below the hole.
    radius = 1.0;
    EXPECT_TRUE(fillet_corner(vertex_near(plate, {50, 0, 0}), radius, v1, v2, arc));
}

}  // namespace
