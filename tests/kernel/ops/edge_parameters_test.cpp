// Parameter ranges and division samples of edges, against closed forms.

#include "ops_test_support.h"

#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/queries/edge_parameters.h"
#include "platform/kernel/topology/curve_entity.h"

#include <cmath>

namespace {

// Checks get_edge_param_range, sample_edge_divisions and angle_about_axis against results worked
// out by hand. Small factories build free edges on lines, circles, ellipses and splines, some of
// them running against their curve, and hand them to the tests as raw pointers. The range tests
// compare start, end and signed length, while the division tests compare the sampled points
// themselves. Tests that build edges delete them at the end with api_del_entity.
constexpr double tight = 1e-9;

SPAposition on_circle(double radius, double angle) { return {radius * std::cos(angle), radius * std::sin(angle), 0}; }

// An edge that runs against its curve: from one point to the other the
// other way round (clockwise about +z for an arc).
EDGE* reversed_edge(CURVE* curve, const SPAposition& from, const SPAposition& to)
{
    EDGE* edge = nullptr;
    // The lambda captures by reference so that the new edge leaves api_run through the local
    // pointer. EXPECT is used because a fatal ASSERT returns without a value and compiles only in
    // void functions.
    EXPECT_TRUE(api_run([&] { edge = new EDGE(make_vertex(from), make_vertex(to), curve, REVERSED); }).ok());
    return edge;
}

EDGE* reversed_quarter_arc()
{
    CURVE* circle = nullptr;
    EXPECT_TRUE(api_run([&] { circle = new ELLIPSE({0, 0, 0}, SPAunit_vector(0, 0, 1), SPAvector(5, 0, 0)); }).ok());
    // Starts at (0, 5, 0) and ends at (5, 0, 0). With the reversed sense this is the short
    // clockwise quarter; forward, the same two vertices would bound the other three quarters.
    return reversed_edge(circle, on_circle(5, pi / 2), on_circle(5, 0));
}

EDGE* elliptical_arc(double start, double end)
{
    EDGE* e = nullptr;
    // Major half axis 4 along x and ratio 0.5 give a minor half axis of 2, so parameter t lies at
    // (4 cos t, 2 sin t, 0). Equal start and end values give the whole ellipse.
    EXPECT_TRUE(api_curve_ellipse({0, 0, 0}, {4, 0, 0}, 0.5, start, end, e).ok());
    return e;
}

EDGE* wavy_spline(bool periodic = false)
{
    const SPAposition open[] = {{0, 0, 0}, {3, 1, 0}, {6, -1, 0}, {10, 0, 0}};
    // The ring does not repeat its first point; the periodic flag closes the curve.
    const SPAposition ring[] = {{5, 0, 0}, {0, 5, 0}, {-5, 0, 0}, {0, -5, 0}};
    EDGE* e = nullptr;
    EXPECT_TRUE(api_curve_spline(4, periodic ? ring : open, nullptr, nullptr, e, true, periodic).ok());
    return e;
}

void expect_near(const SPAposition& a, const SPAposition& b, double tol = tight)
{
    // Compares the distance between the points, not each coordinate, and prints both points
    // because the distance alone would not show where they lie.
    EXPECT_NEAR((a - b).len(), 0.0, tol) << "(" << a.x() << ", " << a.y() << ", " << a.z() << ") against (" << b.x()
                                         << ", " << b.y() << ", " << b.z() << ")";
}

// One row of the range table. A plain function pointer is enough for make because the lambdas
// capture nothing. The end may be smaller than the start when the range passes the seam: from 3 pi
// / 4 to -3 pi / 4 the length is -3 pi / 4 + 2 pi - 3 pi / 4 = pi / 2.
struct RangeCase {
    const char* name;
    EDGE* (*make)();
    double start, end, length;
    bool off_vertex;
};

TEST(EdgeParamRange, ClosedFormsPerCurve)
{
    const RangeCase cases[] = {
        {"line",
         [] {
             EDGE* e = nullptr;
             EXPECT_TRUE(api_mk_ed_line({0, 0, 0}, {10, 0, 0}, e).ok());
             return e;
         },
         0, 10, 10, false},
        {"first quarter arc", [] { return radius_five_arc(0, pi / 2); }, 0, pi / 2, pi / 2, false},
        {"second quarter arc", [] { return radius_five_arc(pi / 2, pi); }, pi / 2, pi, pi / 2, false},
        // Angles about the edge's own turning direction (-z).
        {"reversed quarter arc", reversed_quarter_arc, 3 * pi / 2, 0, pi / 2, false},
        {"full circle", [] { return radius_five_arc(0, 0); }, -pi, pi, 2 * pi, false},
        {"elliptical arc", [] { return elliptical_arc(0, pi / 2); }, 0, pi / 2, pi / 2, false},
        {"elliptical arc over the seam", [] { return elliptical_arc(3 * pi / 4, 5 * pi / 4); }, 3 * pi / 4, -3 * pi / 4,
         pi / 2, false},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each edge is made inside the trace scope, so a failure in its factory also carries the
        // case name.
        EDGE* edge = c.make();
        EdgeParamRange range;
        ASSERT_TRUE(get_edge_param_range(edge, range));
        EXPECT_NEAR(range.start, c.start, tight);
        EXPECT_NEAR(range.end, c.end, tight);
        EXPECT_NEAR(range.length, c.length, tight);
        EXPECT_EQ(range.origin_off_vertex, c.off_vertex);
        api_del_entity(edge);
    }
    EdgeParamRange untouched;
    // The 7 is a marker: a refused call must return false and leave the caller's start value as it
    // was.
    untouched.start = 7;
    EXPECT_FALSE(get_edge_param_range(nullptr, untouched));
    EXPECT_EQ(untouched.start, 7);
}

TEST(EdgeParamRange, ReversedEllipticalArcTurnsBackwards)
{
    CURVE* curve = nullptr;
    ASSERT_TRUE(api_run([&] {
                    curve = new ELLIPSE({0, 0, 0}, SPAunit_vector(0, 0, 1), SPAvector(4, 0, 0), 0.5);
                }).ok());
    EDGE* edge = reversed_edge(curve, {0, 2, 0}, {4, 0, 0});
    EdgeParamRange range;
    ASSERT_TRUE(get_edge_param_range(edge, range));
    EXPECT_NEAR(range.start, pi / 2, tight);
    EXPECT_NEAR(range.end, 0, tight);
    // A reversed ellipse keeps the parameters of its curve and gets a negative length, 0 - pi / 2.
    // The reversed circle in the table above has a positive length instead, because its angles are
    // taken about -z.
    EXPECT_NEAR(range.length, -pi / 2, tight);
    std::vector<SPAposition> points;
    sample_edge_divisions(edge, 3, points);
    ASSERT_EQ(points.size(), 3u);
    expect_near(points[0], {0, 2, 0});
    // The middle of the range is pi / 2 - pi / 4 = pi / 4, which gives about (2.83, 1.41, 0).
    expect_near(points[1], {4 * std::cos(pi / 4), 2 * std::sin(pi / 4), 0});
    expect_near(points[2], {4, 0, 0});
    api_del_entity(edge);
}

TEST(EdgeParamRange, SplinesCoverTheirVerticesOrTheWholeCurve)
{
    EDGE* open = wavy_spline();
    EdgeParamRange range;
    ASSERT_TRUE(get_edge_param_range(open, range));
    // This reference points into the open edge's geometry, so the edge must outlive the checks
    // that use it.
    const curve& c = open->geometry()->equation();
    expect_near(c.eval_position(range.start), {0, 0, 0}, 1e-7);
    expect_near(c.eval_position(range.end), {10, 0, 0}, 1e-7);
    // For a spline the length is the span of the parameter, not the arc length.
    EXPECT_NEAR(range.length, range.end - range.start, tight);
    EXPECT_GT(range.length, 0);

    EDGE* ring = wavy_spline(true);
    ASSERT_TRUE(get_edge_param_range(ring, range));
    const SPAinterval whole = ring->geometry()->equation().param_range();
    EXPECT_NEAR(range.start, whole.start_pt(), tight);
    EXPECT_NEAR(range.end, whole.end_pt(), tight);
    EXPECT_NEAR(range.length, whole.length(), tight);
    api_del_entity(open);
    api_del_entity(ring);
}

TEST(EdgeDivisions, LinesAndArcsGiveNPointsEndToEnd)
{
    EDGE* line = nullptr;
    ASSERT_TRUE(api_mk_ed_line({0, 0, 0}, {10, 0, 0}, line).ok());
    std::vector<SPAposition> points;
    // For a line the count is the number of points: 5 points leave 4 gaps of 10 / 4 = 2.5.
    sample_edge_divisions(line, 5, points);
    ASSERT_EQ(points.size(), 5u);
    for (int i = 0; i < 5; ++i)
        expect_near(points[static_cast<std::size_t>(i)], {2.5 * i, 0, 0});
    // The last point is the vertex itself, not a near copy.
    EXPECT_EQ(points.back().x(), line->end_pos().x());

    EDGE* quarter = radius_five_arc(0, pi / 2);
    // The vector still holds the line's five points; a size of 3 shows that sampling replaces the
    // contents.
    sample_edge_divisions(quarter, 3, points);
    ASSERT_EQ(points.size(), 3u);
    expect_near(points[0], on_circle(5, 0));
    expect_near(points[1], on_circle(5, pi / 4));
    expect_near(points[2], on_circle(5, pi / 2));

    // A clockwise arc is walked from its own start.
    EDGE* backwards = reversed_quarter_arc();
    sample_edge_divisions(backwards, 3, points);
    ASSERT_EQ(points.size(), 3u);
    expect_near(points[0], on_circle(5, pi / 2));
    expect_near(points[1], on_circle(5, pi / 4));
    expect_near(points[2], on_circle(5, 0));

    EDGE* ellipse = elliptical_arc(0, pi / 2);
    sample_edge_divisions(ellipse, 3, points);
    ASSERT_EQ(points.size(), 3u);
    // The samples are even in parameter, not in arc length, so the middle one is at pi / 4.
    expect_near(points[1], {4 * std::cos(pi / 4), 2 * std::sin(pi / 4), 0});
    for (EDGE* e : {line, quarter, backwards, ellipse})
        api_del_entity(e);
}

TEST(EdgeDivisions, ReversedLineIsWalkedAlongItsCurve)
{
    CURVE* curve = nullptr;
    ASSERT_TRUE(api_run([&] { curve = new STRAIGHT({0, 0, 0}, SPAunit_vector(1, 0, 0)); }).ok());
    // The edge starts at (10, 0, 0), yet the samples run from (0, 0, 0) along the curve's
    // direction. A reversed arc differs: it is walked from its own start vertex.
    EDGE* edge = reversed_edge(curve, {10, 0, 0}, {0, 0, 0});
    std::vector<SPAposition> points;
    sample_edge_divisions(edge, 3, points);
    ASSERT_EQ(points.size(), 3u);
    expect_near(points[0], {0, 0, 0});
    expect_near(points[1], {5, 0, 0});
    expect_near(points[2], {10, 0, 0});
    api_del_entity(edge);
}

TEST(EdgeDivisions, ClosedCurvesRepeatTheirFirstPoint)
{
    EDGE* circle = radius_five_arc(0, 0);
    std::vector<SPAposition> points;
    // On a closed circle 12 divisions give 13 points, the last equal to the first.
    sample_edge_divisions(circle, 12, points);
    ASSERT_EQ(points.size(), 13u);
    EXPECT_TRUE(is_equal(points.front(), points.back()));
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        EXPECT_NEAR((points[i] - SPAposition(0, 0, 0)).len(), 5.0, tight);
        // Neighbours are 2 pi / 12 apart, so the chord is 2 * 5 * sin(pi / 12), about 2.59.
        EXPECT_NEAR((points[i + 1] - points[i]).len(), 10.0 * std::sin(pi / 12), tight);
    }

    EDGE* ellipse = elliptical_arc(0, 0);
    sample_edge_divisions(ellipse, 4, points);
    ASSERT_EQ(points.size(), 5u);
    const SPAposition expected[] = {{-4, 0, 0}, {0, -2, 0}, {4, 0, 0}, {0, 2, 0}, {4, 0, 0}};
    for (std::size_t i = 0; i < 5; ++i)
        expect_near(points[i], expected[i]);
    api_del_entity(circle);
    api_del_entity(ellipse);
}

TEST(EdgeDivisions, SplinesGiveOneMorePointThanDivisions)
{
    EDGE* spline = wavy_spline();
    std::vector<SPAposition> points;
    sample_edge_divisions(spline, 24, points);
    ASSERT_EQ(points.size(), 25u);
    // The end coordinates are compared exactly, as the end samples must equal the vertex positions
    // and not merely lie near them.
    EXPECT_EQ(points.front().x(), spline->start_pos().x());
    EXPECT_EQ(points.back().x(), spline->end_pos().x());
    EXPECT_EQ(points.back().y(), spline->end_pos().y());
    // Every sample lies on the curve.
    for (const SPAposition& p : points)
        EXPECT_TRUE(spline->geometry()->equation().test_point_tol(p, 1e-7));
    api_del_entity(spline);
}

TEST(EdgeDivisions, NothingChangesForTooFewDivisionsOrNonEdges)
{
    EDGE* line = nullptr;
    ASSERT_TRUE(api_mk_ed_line({0, 0, 0}, {10, 0, 0}, line).ok());
    BODY* box = block();
    // The seeded point must survive all three refused calls: one division, a body instead of an
    // edge, and null.
    std::vector<SPAposition> points{{1, 2, 3}};
    sample_edge_divisions(line, 1, points);
    sample_edge_divisions(box, 8, points);
    sample_edge_divisions(nullptr, 8, points);
    ASSERT_EQ(points.size(), 1u);
    expect_near(points[0], {1, 2, 3});
    api_del_entity(line);
    api_del_entity(box);
}

TEST(EdgeAngles, AngleAboutAnAxisRunsRoundTheFullTurn)
{
    const SPAvector x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    EXPECT_NEAR(angle_about_axis(x, y, z), pi / 2, tight);
    // Swapping the two vectors gives the rest of the turn, 2 pi - pi / 2, and never a negative
    // angle. Flipping the axis has the same effect.
    EXPECT_NEAR(angle_about_axis(y, x, z), 3 * pi / 2, tight);
    EXPECT_NEAR(angle_about_axis(x, y, -z), 3 * pi / 2, tight);
    EXPECT_NEAR(angle_about_axis(x, x + z, z), 0, tight);  // measured in the plane across the axis
    EXPECT_EQ(angle_about_axis(z, y, z), 0);               // no component across the axis
}

}  // namespace
