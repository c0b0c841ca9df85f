// The parametric build's three analyses on loops of kernel edges in the
// XY plane: the sides of a developed bend against its attachment edge, a
// loop as a sketch profile in the frame of a reference, and an opening as
// a punch shape.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "model/part/smpart.h"
#include "options/options_unfolder.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/edge.h"
#include "unfold_workflow/bend_side_analysis.h"
#include "unfold_workflow/cutout_shape.h"
#include "unfold_workflow/loop_profile_analysis.h"
#include "unfold_workflow_test_support.h"

namespace {

using namespace unfold_workflow;

// A loop drawn as a pen would: lines to corners, arcs about a centre.
class LoopPen {
public:
    explicit LoopPen(SPAposition start) : at_(start) {}
    // Failures are reported with EXPECT because a function that returns a value cannot use ASSERT.
    // The z argument is there for loops that leave the XY plane on purpose.
    LoopPen& line_to(double x, double y, double z = 0.0)
    {
        EDGE* e = nullptr;
        const SPAposition to(x, y, z);
        EXPECT_TRUE(api_curve_line(at_, to, e).ok());
        edges_.add(e);
        at_ = to;
        return *this;
    }
    // Counter-clockwise about +z from the current point round the centre
    // by the angle (radians).
    LoopPen& arc_about(double cx, double cy, double sweep)
    {
        const SPAposition c(cx, cy, 0.0);
        // Radius and start angle both come from the current point, so the arc joins on to the last
        // edge by construction.
        const double r = (at_ - c).len();
        const double from = std::atan2(at_.y() - cy, at_.x() - cx);
        // A clockwise arc is made counter-clockwise from its far end, so
        // the edge runs against the loop, as edges of real loops may.
        EDGE* e = nullptr;
        // The kernel call runs counter-clockwise from its first angle to its second. From (10, 5)
        // about (10, 0) by -pi the start angle is pi / 2, so the arc is made from -pi / 2 to pi /
        // 2 through (15, 0).
        EXPECT_TRUE(
            (sweep >= 0.0 ? api_curve_arc(c, r, from, from + sweep, e) : api_curve_arc(c, r, from + sweep, from, e))
                .ok());
        edges_.add(e);
        // Moves on to the end of the sweep, not to the edge's own end, which for a clockwise arc
        // is the point the pen came from.
        at_ = SPAposition(cx + r * std::cos(from + sweep), cy + r * std::sin(from + sweep), 0.0);
        return *this;
    }
    // Takes a ready-made edge and goes on from its end. The edge is not compared with the current
    // point, so the caller must see to it that it fits.
    LoopPen& add(EDGE* e)
    {
        edges_.add(e);
        at_ = e->end_pos();
        return *this;
    }
    // Returns a reference into the pen. A call such as polygon(...).edges() as an argument works
    // because the temporary pen lives until the whole expression is done.
    const ENTITY_LIST& edges() const { return edges_; }

private:
    SPAposition at_;
    ENTITY_LIST edges_;
};

// Draws one line per corner; the remainder brings the last one back to the first corner, so n
// corners give a closed loop of n edges. The list must not be empty.
LoopPen polygon(const std::vector<SPAposition>& corners)
{
    LoopPen pen(corners.front());
    for (std::size_t i = 1; i <= corners.size(); ++i)
        pen.line_to(corners[i % corners.size()].x(), corners[i % corners.size()].y(), corners[i % corners.size()].z());
    return pen;
}

// Also demands z = 0, since the results are stored in the plane of the profile.
void expect_point(const SPAposition& p, double x, double y, double tol = 1e-9)
{
    EXPECT_NEAR(p.x(), x, tol);
    EXPECT_NEAR(p.y(), y, tol);
    EXPECT_NEAR(p.z(), 0.0, tol);
}

// Fixed tolerances instead of the user's options, so that the analyses are tested independently of
// those.
AnalysisSettings settings(bool simplify = false)
{
    AnalysisSettings s;
    s.connection = 1e-3;
    s.spline = 1e-3;
    s.simplify_bend_ends = simplify;
    return s;
}

// ---- Bend sides -------------------------------------------------------

struct BendSideCase {
    // Becomes part of the test's name, so it has to be unique and made of letters and digits.
    const char* name;
    std::vector<SPAposition> zone;  // the bend zone's outer loop, near edge first
    SPAposition edge_start;
    SPAposition edge_end;
    bool accepted;
    // Offsets count inward from the ends of the attachment edge and are negative beyond them. A
    // near edge from 5 to 95 on an edge from 0 to 100 gives 5, 5 and width 90; one from -2 to 103
    // gives -2, -3 and 105. The side values tell how far the far edge falls short of the near one:
    // 2 to 98 against 0 to 100 gives 2 and 2.
    double start_offset = 0, end_offset = 0, width = 0, start_side = 0, end_side = 0;
};

class BendSides : public ::testing::TestWithParam<BendSideCase> {};

TEST_P(BendSides, MeasureTheZoneAlongItsAttachmentEdge)
{
    const BendSideCase& c = GetParam();
    PartBuildState state;
    state.bend_angle = 90.0;
    const bool accepted = AnalyseBendSides(state, polygon(c.zone).edges(), c.edge_start, c.edge_end, settings());
    ASSERT_EQ(accepted, c.accepted);
    // A refused zone leaves the width of the fresh state at 0, and the expected numbers of that
    // row are not looked at.
    if (!accepted) {
        EXPECT_EQ(state.flange_width, 0.0);
        return;
    }
    EXPECT_EQ(state.flange_width_mode, 3);
    EXPECT_NEAR(state.flange_start_offset, c.start_offset, 1e-9);
    EXPECT_NEAR(state.flange_end_offset, c.end_offset, 1e-9);
    EXPECT_NEAR(state.flange_width, c.width, 1e-9);
    EXPECT_NEAR(state.flange_start_side, c.start_side, 1e-9);
    EXPECT_NEAR(state.flange_end_side, c.end_side, 1e-9);
}

// In the accepted rows the near edge runs against the attachment edge, from its end to its start.
// The refused rows have two edges on the attachment line, a side broken into two edges, too few
// edges, two slanted edges instead of one far edge, or an attachment edge without length and so
// without direction.
INSTANTIATE_TEST_SUITE_P(
    Zones, BendSides,
    ::testing::Values(
        BendSideCase{"RectangleCoveringTheEdge",
                     {{100, 0, 0}, {0, 0, 0}, {0, -10, 0}, {100, -10, 0}},
                     {0, 0, 0},
                     {100, 0, 0},
                     true,
                     0,
                     0,
                     100,
                     0,
                     0},
        BendSideCase{"NearEdgeInsideALongerEdge",
                     {{95, 0, 0}, {5, 0, 0}, {5, -10, 0}, {95, -10, 0}},
                     {0, 0, 0},
                     {100, 0, 0},
                     true,
                     5,
                     5,
                     90,
                     0,
                     0},
        BendSideCase{"NearEdgeBeyondTheEdgeEnds",
                     {{103, 0, 0}, {-2, 0, 0}, {-2, -10, 0}, {103, -10, 0}},
                     {0, 0, 0},
                     {100, 0, 0},
                     true,
                     -2,
                     -3,
                     105,
                     0,
                     0},
        BendSideCase{"FarEdgeShorterByTwoAtEachEnd",
                     {{100, 0, 0}, {0, 0, 0}, {2, -10, 0}, {98, -10, 0}},
                     {0, 0, 0},
                     {100, 0, 0},
                     true,
                     0,
                     0,
                     100,
                     2,
                     2},
        BendSideCase{"FarEdgeLongerByTwoAtEachEnd",
                     {{100, 0, 0}, {0, 0, 0}, {-2, -10, 0}, {102, -10, 0}},
                     {0, 0, 0},
                     {100, 0, 0},
                     true,
                     0,
                     0,
                     100,
                     -2,
                     -2},
        BendSideCase{"AnEdgeAlongTheYAxis",
                     {{0, 40, 0}, {0, 0, 0}, {10, 0, 0}, {10, 40, 0}},
                     {0, 0, 0},
                     {0, 40, 0},
                     true,
                     0,
                     0,
                     40,
                     0,
                     0},
        BendSideCase{
            "ANotchPutsTwoEdgesOnTheLine",
            {{100, 0, 0}, {60, 0, 0}, {60, -3, 0}, {40, -3, 0}, {40, 0, 0}, {0, 0, 0}, {0, -10, 0}, {100, -10, 0}},
            {0, 0, 0},
            {100, 0, 0},
            false,
            0,
            0,
            0,
            0,
            0},
        BendSideCase{"ASideWithAKink",
                     {{100, 0, 0}, {0, 0, 0}, {-1, -5, 0}, {0, -10, 0}, {100, -10, 0}},
                     {0, 0, 0},
                     {100, 0, 0},
                     false,
                     0,
                     0,
                     0,
                     0,
                     0},
        BendSideCase{
            "ThreeEdges", {{100, 0, 0}, {0, 0, 0}, {50, -10, 0}}, {0, 0, 0}, {100, 0, 0}, false, 0, 0, 0, 0, 0},
        BendSideCase{"NoFarEdge",
                     {{100, 0, 0}, {0, 0, 0}, {0, -10, 0}, {50, -20, 0}, {100, -10, 0}},
                     {0, 0, 0},
                     {100, 0, 0},
                     false,
                     0,
                     0,
                     0,
                     0,
                     0},
        BendSideCase{"AnEdgeOfNoLength",
                     {{100, 0, 0}, {0, 0, 0}, {0, -10, 0}, {100, -10, 0}},
                     {5, 5, 0},
                     {5, 5, 0},
                     false,
                     0,
                     0,
                     0,
                     0,
                     0}),
    [](const auto& info) { return std::string(info.param.name); });

// A rounded corner: the bend ends are not straight lines.
LoopPen rounded_zone()
{
    // Starts at the far end of the near edge. The arc about (2, -8) leads from (0, -8) to (2,
    // -10), so the zone has five edges and its far edge runs from x = 2 to x = 100.
    LoopPen pen(SPAposition(100, 0, 0));
    pen.line_to(0, 0).line_to(0, -8).arc_about(2, -8, std::numbers::pi / 2).line_to(100, -10).line_to(100, 0);
    return pen;
}

TEST(BendSidesRounded, ARoundedCornerFailsUnlessTheBendEndsMaySimplify)
{
    PartBuildState state;
    // Slightly off 90, so that it shows whether the angle was snapped: a refused analysis must
    // leave it and a successful one must make it exactly 90.
    state.bend_angle = 90.000000001;
    EXPECT_FALSE(AnalyseBendSides(state, rounded_zone().edges(), {0, 0, 0}, {100, 0, 0}, settings(false)));
    // A failed analysis leaves the angle as it was.
    EXPECT_EQ(state.bend_angle, 90.000000001);
    ASSERT_TRUE(AnalyseBendSides(state, rounded_zone().edges(), {0, 0, 0}, {100, 0, 0}, settings(true)));
    EXPECT_NEAR(state.flange_width, 100.0, 1e-9);
    // The far edge starts at x = 2 because of the rounding and ends level with the near edge,
    // hence 2 at the start and 0 at the end.
    EXPECT_NEAR(state.flange_start_side, 2.0, 1e-9);
    EXPECT_EQ(state.flange_end_side, 0.0);
    EXPECT_EQ(state.bend_angle, 90.0);
}

class AnalysisOptions : public UnfoldWorkflowTest {};

TEST_F(AnalysisOptions, TolerancesAreFlooredAndSimplifyingCountsOnlyForAParametricPart)
{
    // A reference to the shared options, so what is set here is what FromOptions reads.
    COptionsUnfolder& options = COptionsHolder::GetUnfolder();
    options.m_dblToleranceToConection = 0.0;
    options.m_dblSplineCurveTol = 0.01;
    options.m_blnSimplifyBendEnds = 1;
    options.m_blnCreateParametricPart = 0;
    AnalysisSettings read = AnalysisSettings::FromOptions();
    // The connection tolerance of 0 is raised to 1e-8, while the spline tolerance of 0.01 lies
    // above the floor and passes unchanged.
    EXPECT_EQ(read.connection, 1e-8);
    EXPECT_EQ(read.spline, 0.01);
    // Simplifying is switched on but no parametric part is asked for, and both are needed.
    EXPECT_FALSE(read.simplify_bend_ends);
    options.m_blnCreateParametricPart = 1;
    read = AnalysisSettings::FromOptions();
    EXPECT_TRUE(read.simplify_bend_ends);
}

struct AngleCase {
    double in;
    double out;
};

class FlangeBendAngles : public ::testing::TestWithParam<AngleCase> {};

TEST_P(FlangeBendAngles, SnapToMultiplesOfFifteenDegrees)
{
    // Compared exactly, since a snapped angle must be the multiple itself and any other angle must
    // come back untouched.
    EXPECT_EQ(snap_flange_bend_angle(GetParam().in), GetParam().out);
}

// The rows bracket the tolerance: 1e-9 away from a multiple snaps, 2e-8 away does not. Just under
// 360 gives 0, not 360, so a full turn does not appear as an angle of its own.
INSTANTIATE_TEST_SUITE_P(Angles, FlangeBendAngles,
                         ::testing::Values(AngleCase{90.000000001, 90.0}, AngleCase{359.999999999, 0.0},
                                           AngleCase{91.0, 91.0}, AngleCase{14.999999999, 15.0},
                                           AngleCase{0.000000001, 0.0}, AngleCase{135.00000002, 135.00000002},
                                           AngleCase{345.0, 345.0}, AngleCase{-15.0, -15.0}));

// ---- Loop profiles ----------------------------------------------------

ProfileRequest attached(SPAposition p, SPAvector v)
{
    // The vector gives both the direction and the length of the reference edge. Requiring the edge
    // makes the analysis fail when no edge of the loop lies on the reference line.
    ProfileRequest r;
    r.reference_position = p;
    r.reference_vector = v;
    r.reference_edge_required = true;
    return r;
}

TEST(LoopProfiles, ARectangleOnItsReferenceEdgeIsStoredInTheReferenceFrame)
{
    struct Case {
        const char* name;
        std::vector<SPAposition> corners;
        SPAposition p;
        SPAvector v;
    };
    // The same 100 x 40 rectangle in four positions, so one set of expected points serves them
    // all. In the slanted one the reference runs along (0.6, 0.8) and the height along (-0.8,
    // 0.6): (60, 80) plus 40 times the latter is (28, 104).
    const Case cases[] = {
        {"along x", {{10, 5, 0}, {110, 5, 0}, {110, 45, 0}, {10, 45, 0}}, {10, 5, 0}, {100, 0, 0}},
        {"loop starting elsewhere", {{110, 45, 0}, {10, 45, 0}, {10, 5, 0}, {110, 5, 0}}, {10, 5, 0}, {100, 0, 0}},
        {"along y", {{0, 0, 0}, {0, 100, 0}, {-40, 100, 0}, {-40, 0, 0}}, {0, 0, 0}, {0, 100, 0}},
        {"slanted", {{0, 0, 0}, {60, 80, 0}, {28, 104, 0}, {-32, 24, 0}}, {0, 0, 0}, {60, 80, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PartBuildState state;
        ASSERT_TRUE(AnalyseLoopProfile(state, polygon(c.corners).edges(), attached(c.p, c.v), settings()));
        ASSERT_EQ(state.profile_count, 4);
        ASSERT_EQ(state.profile_vertices.size(), 4u);
        expect_point(state.profile_vertices[0], 0, 0);
        expect_point(state.profile_vertices[1], 100, 0);
        expect_point(state.profile_vertices[2], 100, 40);
        expect_point(state.profile_vertices[3], 0, 40);
        expect_point(state.profile_mid_points[1], 100, 20);
        // A straight segment stores its mid point as its centre too, which is how later code can
        // tell it from an arc.
        expect_point(state.profile_centres[1], 100, 20);
        EXPECT_TRUE(state.profile_on_reference);
        EXPECT_TRUE(state.profile_rectangle);
        EXPECT_NEAR(state.profile_height, 40.0, 1e-9);
    }
}

TEST(LoopProfiles, AShorterReferenceEdgeIsNoRectangleOnIt)
{
    PartBuildState state;
    // A value set beforehand shows that the height is written only for a rectangle on its
    // reference edge; otherwise the old one stays.
    state.profile_height = 7.0;
    const LoopPen loop = polygon({{0, 0, 0}, {100, 0, 0}, {100, 40, 0}, {0, 40, 0}});
    // The loop's edge is 100 long and the reference 80. The profile is still accepted and stored,
    // just not marked as lying on the reference.
    ASSERT_TRUE(AnalyseLoopProfile(state, loop.edges(), attached({0, 0, 0}, {80, 0, 0}), settings()));
    EXPECT_FALSE(state.profile_on_reference);
    EXPECT_FALSE(state.profile_rectangle);
    EXPECT_EQ(state.profile_height, 7.0);
    expect_point(state.profile_vertices[2], 100, 40);
}

TEST(LoopProfiles, TheFirstSegmentIsTheOneOnTheReferenceLineNearestItsStart)
{
    // An L-shape with two edges on the reference line (y = 0): the one
    // starting further back along the reference direction comes first.
    const LoopPen loop = polygon(
        {{60, 0, 0}, {100, 0, 0}, {100, 30, 0}, {-20, 30, 0}, {-20, 0, 0}, {20, 0, 0}, {20, 10, 0}, {60, 10, 0}});
    PartBuildState state;
    ASSERT_TRUE(AnalyseLoopProfile(state, loop.edges(), attached({0, 0, 0}, {1, 0, 0}), settings()));
    ASSERT_EQ(state.profile_count, 8);
    // This edge is the fifth in the loop's list, so the profile has to be turned round to begin
    // there while keeping the order of the segments.
    expect_point(state.profile_vertices[0], -20, 0);
    expect_point(state.profile_vertices[1], 20, 0);
    EXPECT_FALSE(state.profile_rectangle);
}

TEST(LoopProfiles, AFirstFlatIsStoredFromItsFirstStraightEdge)
{
    // The loop's list starts with an arc: the profile starts at the line after it.
    LoopPen pen(SPAposition(50, 10, 0));
    // The arc leads from (50, 10) out to x = 60 and back to (50, 30). With the four lines after it
    // that makes five segments.
    pen.arc_about(50, 20, std::numbers::pi).line_to(0, 30).line_to(0, 0).line_to(50, 0).line_to(50, 10);
    ProfileRequest r;
    r.reference_position = SPAposition(0, 0, 0);
    // A reference at the origin along x leaves the coordinates unchanged, so the stored points can
    // be compared directly with the drawn ones.
    r.reference_vector = SPAvector(1, 0, 0);
    PartBuildState state;
    ASSERT_TRUE(AnalyseLoopProfile(state, pen.edges(), r, settings()));
    ASSERT_EQ(state.profile_count, 5);
    expect_point(state.profile_vertices[0], 50, 30);
    expect_point(state.profile_vertices[4], 50, 10);
    // The arc is the last segment: its mid point lies on it, out at x = 60.
    expect_point(state.profile_mid_points[4], 60, 20);
    expect_point(state.profile_centres[4], 50, 20);
    EXPECT_FALSE(state.profile_on_reference);
}

TEST(LoopProfiles, ASlotOpeningHasTwoArcsOfItsHalfWidth)
{
    // Drawn clockwise, as an opening, and walked backward from its last line.
    LoopPen pen(SPAposition(-10, 5, 0));
    pen.line_to(10, 5).arc_about(10, 0, -std::numbers::pi).line_to(-10, -5).arc_about(-10, 0, -std::numbers::pi);
    ProfileRequest r;
    r.start_at_straight_edge = false;
    // The origin of the frame lies at (-20, -10), so stored points are the drawn ones shifted by
    // (20, 10). The arc centres become (30, 10) and (10, 10), and the outermost points x = 35 and
    // x = 5, both 15 away from x = 20.
    r.reference_position = SPAposition(-20, -10, 0);
    r.reference_vector = SPAvector(40, 0, 0);
    PartBuildState state;
    ASSERT_TRUE(AnalyseLoopProfile(state, pen.edges(), r, settings()));
    ASSERT_EQ(state.profile_count, 4);
    int arcs = 0;
    for (int i = 0; i < 4; ++i) {
        const SPAvector radius = state.profile_mid_points[i] - state.profile_centres[i];
        // A straight segment has no distance between its mid point and its centre, so it is
        // skipped and just the arcs are counted.
        if (radius.len() < 1e-9)
            continue;
        ++arcs;
        EXPECT_NEAR(radius.len(), 5.0, 1e-9);
        // The mid point is the arc's outermost point, beyond its centre.
        EXPECT_NEAR(std::fabs(state.profile_mid_points[i].x() - 20.0), 15.0, 1e-9);
        EXPECT_NEAR(state.profile_mid_points[i].y(), 10.0, 1e-9);
    }
    EXPECT_EQ(arcs, 2);
    // The walk starts at the last line, taken end first, and chains on.
    expect_point(state.profile_vertices[0], 10, 5);
    expect_point(state.profile_vertices[1], 30, 5);
    expect_point(state.profile_vertices[2], 30, 15);
    expect_point(state.profile_vertices[3], 10, 15);
}

TEST(LoopProfiles, LoopsThatCannotBeAProfileFail)
{
    // The state is filled with leftovers first, because a failed analysis must still clear the
    // vertices and both flags and not leave an earlier profile behind.
    const auto fails = [](const ENTITY_LIST& edges, const ProfileRequest& r) {
        PartBuildState state;
        state.profile_rectangle = true;
        state.profile_vertices.push_back(SPAposition(1, 2, 3));
        const bool ok = AnalyseLoopProfile(state, edges, r, settings());
        EXPECT_TRUE(state.profile_vertices.empty());
        EXPECT_FALSE(state.profile_rectangle);
        EXPECT_FALSE(state.profile_on_reference);
        return !ok;
    };
    ProfileRequest free;
    free.reference_vector = SPAvector(1, 0, 0);

    EDGE* ellipse = nullptr;
    // The upper half of an ellipse about (50, 0), half as high as it is wide. It closes the loop
    // properly, so the shape of the edge is what makes it fail.
    ASSERT_TRUE(api_curve_ellipse({50, 0, 0}, {60, 0, 0}, 0.5, 0.0, std::numbers::pi, ellipse).ok());
    LoopPen elliptic(SPAposition(40, 0, 0));
    elliptic.line_to(0, 0).line_to(0, -10).line_to(60, -10).line_to(60, 0).add(ellipse);
    // The ellipse runs from (60, 0) over the top to (40, 0).
    EXPECT_TRUE(fails(elliptic.edges(), free)) << "elliptical edge";

    EDGE* circle = nullptr;
    // Equal start and end angles make a full circle, a single closed edge.
    ASSERT_TRUE(api_curve_arc({0, 0, 0}, 5.0, 0.0, 0.0, circle).ok());
    ENTITY_LIST round;
    round.add(circle);
    EXPECT_TRUE(fails(round, free)) << "round hole";
    LoopPen halves(SPAposition(5, 0, 0));
    // The tiny third arc brings the list to three entries, so the loop gets past the check for too
    // few and fails for want of a straight edge.
    halves.arc_about(0, 0, std::numbers::pi).arc_about(0, 0, std::numbers::pi).arc_about(0, 0, 0.0001);
    EXPECT_TRUE(fails(halves.edges(), free)) << "no straight edge";

    // A height of 1e-7 is too far from the plane, while 5e-9, tried next, still counts as lying in
    // it.
    EXPECT_TRUE(fails(polygon({{0, 0, 1e-7}, {10, 0, 1e-7}, {10, 10, 1e-7}}).edges(), free)) << "off z = 0";
    PartBuildState near_zero;
    EXPECT_TRUE(
        AnalyseLoopProfile(near_zero, polygon({{0, 0, 5e-9}, {10, 0, 5e-9}, {10, 10, 5e-9}}).edges(), free, settings()))
        << "within 1e-8 of z = 0";

    // A half disc and a full circle on its corner that adds no segment.
    EDGE* dot = nullptr;
    ASSERT_TRUE(api_curve_arc({-8, 0, 0}, 3.0, 0.0, 0.0, dot).ok());
    // The list has three entries, but the circle adds no segment, which leaves the line and the
    // half circle. The count has to be made on segments as well as on entries.
    LoopPen d_shape(SPAposition(-5, 0, 0));
    d_shape.line_to(5, 0).arc_about(0, 0, std::numbers::pi).add(dot);
    EXPECT_TRUE(fails(d_shape.edges(), free)) << "two segments";

    EXPECT_TRUE(fails(polygon({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}).edges(), ProfileRequest())) << "zero vector";
    EXPECT_TRUE(fails(polygon({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}).edges(), attached({0, 5, 0}, {1, 0, 0})))
        << "no edge on the reference line";
    // Two corners give a line out and a line back, two entries in all.
    EXPECT_TRUE(fails(polygon({{0, 0, 0}, {10, 0, 0}}).edges(), free)) << "fewer than three entries";
}

// ---- Cut-out shapes ---------------------------------------------------

TEST(CutoutShapes, ARoundHoleIsMeasuredFromTheReference)
{
    EDGE* circle = nullptr;
    ASSERT_TRUE(api_curve_arc({30, 20, 0}, 5.0, 0.0, 0.0, circle).ok());
    ENTITY_LIST hole;
    hole.add(circle);
    PartBuildState state;
    ASSERT_TRUE(RecognizeCutoutShape(state, hole, {10, 5, 0}, SPAunit_vector(1, 0, 0)));
    EXPECT_EQ(state.cutout.kind, 0);
    // Seen from (10, 5), the centre (30, 20) lies 20 along the reference direction and 15 across
    // it. The centre itself is stored in plain coordinates, not relative to the reference.
    EXPECT_NEAR(state.cutout.diameter, 10.0, 1e-9);
    EXPECT_NEAR(state.cutout.distance_1, 20.0, 1e-9);
    EXPECT_NEAR(state.cutout.distance_2, 15.0, 1e-9);
    EXPECT_EQ(state.cutout.insertion, 4);
    expect_point(state.cutout.centre, 30, 20);

    // Measured along a turned reference direction.
    ASSERT_TRUE(RecognizeCutoutShape(state, hole, {10, 5, 0}, SPAunit_vector(0, 1, 0)));
    // Along +y the centre is 15 away. The positive side across is then -x, so the 20 towards +x is
    // counted as -20.
    EXPECT_NEAR(state.cutout.distance_1, 15.0, 1e-9);
    EXPECT_NEAR(state.cutout.distance_2, -20.0, 1e-9);
}

TEST(CutoutShapes, RectanglesAndSlotsGiveTheirKindAndSizes)
{
    PartBuildState state;
    ASSERT_TRUE(RecognizeCutoutShape(state, polygon({{0, 0, 0}, {0, 10, 0}, {20, 10, 0}, {20, 0, 0}}).edges(),
                                     {0, 0, 0}, SPAunit_vector(1, 0, 0)));
    EXPECT_EQ(state.cutout.kind, 1);
    // Size X along the loop's first side, the rotation that side's angle.
    EXPECT_NEAR(state.cutout.size_x, 10.0, 1e-9);
    EXPECT_NEAR(state.cutout.size_y, 20.0, 1e-9);
    EXPECT_NEAR(state.cutout.rotation, 90.0, 1e-9);
    expect_point(state.cutout.centre, 10, 5);

    LoopPen slot(SPAposition(-10, 5, 0));
    slot.line_to(10, 5).arc_about(10, 0, -std::numbers::pi).line_to(-10, -5).arc_about(-10, 0, -std::numbers::pi);
    // The same state is used again, so the slot must replace what the rectangle left. Its length
    // is measured between the arc centres, from x = -10 to x = 10, without the rounded ends.
    ASSERT_TRUE(RecognizeCutoutShape(state, slot.edges(), {0, 0, 0}, SPAunit_vector(1, 0, 0)));
    EXPECT_EQ(state.cutout.kind, 2);
    // An obround: its straight length and its width across the arcs.
    EXPECT_NEAR(state.cutout.size_x, 20.0, 1e-9);
    EXPECT_NEAR(state.cutout.size_y, 10.0, 1e-9);
    EXPECT_NEAR(state.cutout.rotation, 0.0, 1e-9);
    expect_point(state.cutout.centre, 0, 0);
}

TEST(CutoutShapes, AnUnrecognisedLoopLeavesTheLastShape)
{
    EDGE* circle = nullptr;
    ASSERT_TRUE(api_curve_arc({30, 20, 0}, 4.0, 0.0, 0.0, circle).ok());
    ENTITY_LIST hole;
    hole.add(circle);
    PartBuildState state;
    ASSERT_TRUE(RecognizeCutoutShape(state, hole, {0, 0, 0}, SPAunit_vector(1, 0, 0)));
    // A copy of the recognised hole, with diameter 8 and centre (30, 20), to compare with after
    // the loops that fail.
    const CutoutShape before = state.cutout;

    EXPECT_FALSE(RecognizeCutoutShape(state, polygon({{0, 0, 0}, {10, 0, 0}, {3, 7, 0}}).edges(), {0, 0, 0},
                                      SPAunit_vector(1, 0, 0)))
        << "a triangle";
    // A regular hexagon is recognised by the exports but no punch kind
    // makes it: it stays an opening.
    std::vector<SPAposition> hexagon;
    // Six corners 60 degrees apart on a circle of radius 6 about (50, 0); polygon adds the closing
    // side.
    for (int i = 0; i < 6; ++i)
        hexagon.emplace_back(50 + 6 * std::cos(i * std::numbers::pi / 3), 6 * std::sin(i * std::numbers::pi / 3), 0);
    EXPECT_FALSE(RecognizeCutoutShape(state, polygon(hexagon).edges(), {0, 0, 0}, SPAunit_vector(1, 0, 0)))
        << "a hexagon";
    // Kind, diameter and distance are compared exactly, because a failed call is to leave the
    // shape untouched and not work it out again.
    EXPECT_EQ(state.cutout.kind, before.kind);
    EXPECT_EQ(state.cutout.diameter, before.diameter);
    EXPECT_EQ(state.cutout.distance_1, before.distance_1);
    expect_point(state.cutout.centre, 30, 20);
}

}  // namespace
