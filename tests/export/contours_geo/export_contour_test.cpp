/*
 * Tests the conversion of lines, arcs, ellipses and splines into an export contour of lines and
 * circular arcs. A small owner class collects input edges, runs the conversion with chosen
 * settings and deletes input and output at the end of its scope. Short helpers build the input
 * edges, and a chain check walks the output to see that the pieces join and that the arcs turn
 * counter-clockwise about +Z. The last test does without that class: it calls the settings form
 * directly and frees its own edges.
 */
#include "export/contours_geo/export_contour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"

namespace {

// The input edges of one test and the output of the conversion, all
// deleted with the test.
class Conversion {
public:
    ~Conversion()
    {
        for (ENTITY* e : input_)
            api_del_entity(e);
        for (ENTITY* e : output)
            api_del_entity(e);
    }
    void add(EDGE* edge) { input_.add(edge); }
    // Call it once per object: a second run would replace output, and the edges of the first would
    // no longer be deleted.
    void run(int splineMode = spline_to_arcs_and_lines, int splineSteps = 8, int ellipseArcs = 8,
             double maxRadius = 1000.0, const SPAtransf& T = SPAtransf())
    {
        output = BuildExportContour(input_, T, ellipseArcs, splineMode, splineSteps, 0.001, maxRadius);
    }
    std::vector<EDGE*> edges() const
    {
        std::vector<EDGE*> result;
        for (ENTITY* e : output)
            result.push_back(static_cast<EDGE*>(e));
        return result;
    }
    ENTITY_LIST output;

private:
    ENTITY_LIST input_;
};

EDGE* line(SPAposition a, SPAposition b)
{
    EDGE* e = nullptr;
    EXPECT_TRUE(api_curve_line(a, b, e).ok());
    return e;
}

// Equal angles, such as 0 and 0, are how the tests ask for a full circle.
EDGE* arc(SPAposition c, double r, double from_degrees, double to_degrees)
{
    EDGE* e = nullptr;
    EXPECT_TRUE(api_curve_arc(c, r, from_degrees * M_PI / 180, to_degrees * M_PI / 180, e).ok());
    return e;
}

EDGE* spline_through(const std::vector<SPAposition>& points)
{
    EDGE* e = nullptr;
    EXPECT_TRUE(api_curve_spline(static_cast<int>(points.size()), points.data(), nullptr, nullptr, e).ok());
    return e;
}

// count is the number of steps, so count + 1 points come back; 12 gives 13 points 7.5 degrees
// apart, both ends of the quarter included.
std::vector<SPAposition> quarter_circle_points(double r, int count)
{
    std::vector<SPAposition> points;
    for (int k = 0; k <= count; ++k)
        points.emplace_back(r * std::cos(M_PI / 2 * k / count), r * std::sin(M_PI / 2 * k / count), 0);
    return points;
}

bool near(const SPAposition& a, const SPAposition& b, double tol = 1e-9) { return distance_to_point(a, b) < tol; }

// Null when the edge has no geometry or is not an ellipse; the axis ratio is not tested, so a true
// ellipse would pass as well.
const ELLIPSE* circle_of(const EDGE* e)
{
    return e->geometry() != nullptr && is_ELLIPSE(e->geometry()) ? static_cast<const ELLIPSE*>(e->geometry()) : nullptr;
}

// The output edges follow one another from first to last without gaps;
// an arc that replaces a clockwise piece runs the other way round (every
// arc runs counter-clockwise about +Z), so joints may meet either end.
void expect_chain(const std::vector<EDGE*>& edges, const SPAposition& first, const SPAposition& last, double tol,
                  const std::string& what)
{
    ASSERT_FALSE(edges.empty()) << what;
    SPAposition at = first;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        // Only the two outer ends are held to tol; inner joints must meet within 1e-9 whatever the
        // caller allows.
        const double t = i == 0 ? tol : 1e-9;
        if (near(edges[i]->start_pos(), at, t)) {
            at = edges[i]->end_pos();
        } else {
            EXPECT_TRUE(near(edges[i]->end_pos(), at, t)) << what << " joint " << i;
            at = edges[i]->start_pos();
        }
    }
    EXPECT_TRUE(near(at, last, tol)) << what;
    for (EDGE* e : edges) {
        if (const ELLIPSE* c = circle_of(e)) {
            // A REVERSED edge runs against its curve's normal, so the sign is turned before asking
            // for counter-clockwise travel.
            EXPECT_GT(SPAvector(c->normal()).z() * (e->sense() == REVERSED ? -1 : 1), 0.0) << what;
        }
    }
}

TEST(BuildExportContour, LinesAreCarriedThroughTheTransform)
{
    Conversion c;
    c.add(line({0, 0, 0}, {10, 0, 0}));
    c.run(spline_to_arcs_and_lines, 8, 8, 1000, translate_transf(SPAvector(5, 5, 0)));
    const auto edges = c.edges();
    ASSERT_EQ(edges.size(), 1u);
    EXPECT_TRUE(is_STRAIGHT(edges[0]->geometry()));
    EXPECT_TRUE(near(edges[0]->start_pos(), {5, 5, 0}));
    EXPECT_TRUE(near(edges[0]->end_pos(), {15, 5, 0}));
}

TEST(BuildExportContour, CirclesAndArcsRunCounterClockwise)
{
    Conversion c;
    c.add(arc({1, 2, 0}, 10, 0, 0));
    c.add(arc({0, 0, 0}, 5, 0, 90));
    EDGE* clockwise = nullptr;
    // About -Z the second axis is (0, -5, 0), so this runs from (0, 5, 0) at -90 degrees to (5, 0,
    // 0) at 0: the same quarter as the arc above, but clockwise.
    ASSERT_TRUE(
        api_mk_ed_ellipse({0, 0, 0}, SPAunit_vector(0, 0, -1), SPAvector(5, 0, 0), 1.0, -M_PI / 2, 0, clockwise).ok());
    c.add(clockwise);
    c.run(spline_to_arcs_and_lines, 8, 8, 1000, translate_transf(SPAvector(0, 0, 3)));
    const auto edges = c.edges();
    ASSERT_EQ(edges.size(), 3u);
    const ELLIPSE* circle = circle_of(edges[0]);
    ASSERT_NE(circle, nullptr);
    EXPECT_TRUE(near(circle->centre(), {1, 2, 3}));
    EXPECT_NEAR(circle->major_axis().len(), 10, 1e-9);
    EXPECT_TRUE(near(edges[0]->start_pos(), edges[0]->end_pos()));
    // Both quarters must come out alike, so the clockwise one has its ends swapped; the middle
    // point rules out the other three quarters of the circle.
    for (EDGE* quarter : {edges[1], edges[2]}) {
        EXPECT_TRUE(near(quarter->start_pos(), {5, 0, 3}));
        EXPECT_TRUE(near(quarter->end_pos(), {0, 5, 3}));
        EXPECT_TRUE(near(quarter->mid_pos(), {5 * M_SQRT1_2, 5 * M_SQRT1_2, 3}));
    }
}

TEST(BuildExportContour, EllipsesBecomeChainsOfArcs)
{
    // Asking for 2 arcs still gives 4, while 32 is taken as asked.
    for (const auto& [arcs_asked, arcs_made] : {std::pair{2, 4}, {32, 32}}) {
        Conversion c;
        EDGE* ellipse = nullptr;
        ASSERT_TRUE(api_curve_ellipse({0, 0, 0}, {20, 0, 0}, 0.5, 0, 0, ellipse).ok());
        c.add(ellipse);
        c.run(spline_to_arcs_and_lines, 8, arcs_asked);
        const auto edges = c.edges();
        ASSERT_EQ(static_cast<int>(edges.size()), arcs_made);
        // The closed chain starts and ends at x = -20, opposite the major axis end (20, 0, 0)
        // passed in.
        expect_chain(edges, {-20, 0, 0}, {-20, 0, 0}, 1e-9, "ellipse");
        for (EDGE* e : edges) {
            const SPAposition m = e->mid_pos();
            // Arc middles lie close to the ellipse (x/20)^2 + (y/10)^2 = 1.
            EXPECT_NEAR(std::hypot(m.x() / 20, m.y() / 10), 1.0, arcs_made == 4 ? 0.2 : 0.005);
        }
    }
}

TEST(BuildExportContour, AStraightSplineInLineModeIsOneLine)
{
    Conversion c;
    c.add(spline_through({{0, 0, 0}, {3, 0, 0}, {7, 0, 0}, {10, 0, 0}}));
    // Six steps along collinear points must merge into a single line.
    c.run(spline_to_lines, 6);
    const auto edges = c.edges();
    ASSERT_EQ(edges.size(), 1u);
    EXPECT_TRUE(near(edges[0]->start_pos(), {0, 0, 0}));
    EXPECT_TRUE(near(edges[0]->end_pos(), {10, 0, 0}));
}

TEST(BuildExportContour, SplinePassesMeetWithoutGaps)
{
    for (int mode : {spline_to_lines, spline_to_arcs_and_lines})
        for (int steps : {5, 6, 1}) {
            Conversion c;
            EDGE* spline = spline_through({{0, 0, 0}, {4, 3, 0}, {8, -1, 0}, {12, 2, 0}, {16, 0, 0}});
            c.add(spline);
            c.run(mode, steps);
            const std::string what = "mode " + std::to_string(mode) + " steps " + std::to_string(steps);
            expect_chain(c.edges(), {0, 0, 0}, {16, 0, 0}, 1e-9, what);
            // The input spline is still alive after the run, as Conversion frees it only in its
            // destructor, so the result can be checked against it.
            const SPAposition middle = spline->eval_position((spline->start_param() + spline->end_param()) / 2.0);
            // Odd, even and single step counts all have to put a joint at the spline's middle
            // parameter.
            bool meets_at_middle = false;
            for (EDGE* e : c.edges())
                meets_at_middle = meets_at_middle || near(e->start_pos(), middle) || near(e->end_pos(), middle);
            EXPECT_TRUE(meets_at_middle) << what;
            for (EDGE* e : c.edges()) {
                SPAposition foot;
                double t = 0;
                // A start point that coincides with its perpendicular foot lies on the spline
                // itself, so this shows the pieces start on the curve and not just near it.
                spline->geometry()->equation().point_perp(e->start_pos(), foot, t);
                EXPECT_LT(distance_to_point(foot, e->start_pos()), 1e-9) << what;
            }
        }
}

TEST(BuildExportContour, ArcLikeSplinesBecomeArcsUnlessTooLarge)
{
    {
        Conversion c;
        c.add(spline_through(quarter_circle_points(10, 12)));
        c.run(spline_to_arcs_and_lines, 8);
        const auto edges = c.edges();
        expect_chain(edges, {10, 0, 0}, {0, 10, 0}, 1e-9, "arcs");
        int arcs = 0;
        for (EDGE* e : edges) {
            if (circle_of(e) != nullptr) {
                ++arcs;
                // Within the tolerance of the curve it replaces.
                EXPECT_NEAR(distance_to_point(e->mid_pos(), {0, 0, 0}), 10, 0.002);
            }
        }
        EXPECT_GT(arcs, 0);
        EXPECT_LE(edges.size(), 4u);
    }
    {
        Conversion c;
        c.add(spline_through(quarter_circle_points(10, 12)));
        // The limit of 5 is below the curve's radius of 10, so no arc may be used and lines take
        // over.
        c.run(spline_to_arcs_and_lines, 8, 8, 5.0);
        const auto edges = c.edges();
        expect_chain(edges, {10, 0, 0}, {0, 10, 0}, 1e-9, "lines");
        for (EDGE* e : edges)
            EXPECT_TRUE(is_STRAIGHT(e->geometry()));
    }
}

TEST(BuildExportContour, OtherSplineModesDropSplinesOnly)
{
    for (int mode : {0, 3}) {
        Conversion c;
        c.add(line({0, 0, 0}, {10, 0, 0}));
        c.add(spline_through({{10, 0, 0}, {12, 3, 0}, {10, 6, 0}}));
        c.add(arc({0, 0, 0}, 2, 0, 0));
        c.run(mode);
        const auto edges = c.edges();
        // The line and the circle remain, in input order; only the spline between them is gone.
        ASSERT_EQ(edges.size(), 2u) << mode;
        EXPECT_TRUE(is_STRAIGHT(edges[0]->geometry()));
        EXPECT_NE(circle_of(edges[1]), nullptr);
    }
}

TEST(BuildExportContour, TheDialogSettingsFormConvertsToo)
{
    EDGE* edge = line({0, 0, 0}, {4, 0, 0});
    ENTITY_LIST edges;
    edges.add(edge);
    ENTITY_LIST out = build_export_contour(edges, translate_transf(SPAvector(0, 1, 0)), ExportContourSettings{});
    ASSERT_EQ(out.iteration_count(), 1);
    EXPECT_TRUE(near(static_cast<EDGE*>(out[0])->end_pos(), {4, 1, 0}));
    // No Conversion owns these edges, so both the result and the input are deleted here.
    api_del_entity(out[0]);
    api_del_entity(edge);
}

}  // namespace
