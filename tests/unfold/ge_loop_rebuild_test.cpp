// Rebuilding the loops of a flat surface from its curves.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "platform/services/settings_profile.h"
#include "unfold/geometry/ge_circle.h"
#include "unfold/geometry/ge_plane_surface.h"
#include "unfold/geometry/ge_spline_curve.h"

namespace {

// Feeds RebuildLoops() flat faces made of loose lines and checks the loops it chains from them.
// Its first flag merges collinear lines and its second turns a run of equally tagged curves into
// one line, arc, circle or spline; a tagged stub is dropped even with both off. Tests describe a
// face as Pieces, which flat_with() turns into a surface with a single loop, and notched_plate()
// builds on that. The fixture's profile lives for the whole test, so that tolerances are read from
// it.
struct Piece {
    GePoint4 a, b;
    int tag = 0;
};

// One loop holding the pieces as lines, in the order given.
std::unique_ptr<GePlaneSurface> flat_with(const std::vector<Piece>& pieces)
{
    auto s = std::make_unique<GePlaneSurface>();
    s->SetNormal({0, 0, 1});
    // State 8 is that of a flat result; the lines are given in the plane z = 0 to match.
    s->m_state = 8;
    auto loop = std::make_unique<GeBoundedCurve>();
    for (const Piece& p : pieces) {
        auto line = std::make_unique<GeLine>(p.a, p.b);
        line->SetTag(p.tag);
        loop->AddCurve(std::move(line));
    }
    s->AddLoop(std::move(loop));
    return s;
}

// Counts over all loops, because a rebuild may spread the curves differently and only the total
// shows whether one was lost.
int curve_count(const GeSurface& s)
{
    int n = 0;
    for (int l = 0; l < s.GetLoopCount(); ++l)
        n += s.GetLoop(l)->GetCurveCount();
    return n;
}

// Compares x and y only; z is not looked at.
void expect_plan_point(const GePoint4& p, double x, double y)
{
    EXPECT_NEAR(p.x, x, 1e-12);
    EXPECT_NEAR(p.y, y, 1e-12);
}

class LoopRebuild : public ::testing::Test {
protected:
    services::ScopedTestProfile profile;
};

TEST_F(LoopRebuild, ShuffledAndTurnedLinesChainIntoTheirLoops)
{
    // Two squares' sides, mixed and some stored backwards.
    auto s = flat_with({{{0, 0, 0}, {10, 0, 0}},
                        {{20, 0, 0}, {22, 0, 0}},
                        {{0, 10, 0}, {10, 10, 0}},
                        {{22, 2, 0}, {22, 0, 0}},
                        {{0, 10, 0}, {0, 0, 0}},
                        {{20, 2, 0}, {22, 2, 0}},
                        {{10, 0, 0}, {10, 10, 0}},
                        {{20, 0, 0}, {20, 2, 0}}});
    std::string error;
    ASSERT_TRUE(s->RebuildLoops(false, false, &error)) << error;
    // Sides of 10 and of 2 alternate in the input, so two loops of four, with areas 100 and 4, can
    // only come from matching end points and turning the lines stored backwards.
    ASSERT_EQ(s->GetLoopCount(), 2);
    EXPECT_EQ(s->GetLoop(0)->GetCurveCount(), 4);
    EXPECT_EQ(s->GetLoop(1)->GetCurveCount(), 4);
    EXPECT_NEAR(s->GetLoop(0)->GetArea({0, 0, 1}), 100.0, 1e-9);
    EXPECT_NEAR(s->GetLoop(1)->GetArea({0, 0, 1}), 4.0, 1e-9);
    EXPECT_DOUBLE_EQ(s->GetShortestCurveLength(), 2.0);
}

TEST_F(LoopRebuild, ATaggedStubIsDroppedAndItsNeighbourReachesItsOtherEnd)
{
    // The second line is only 5e-6 long and carries tag 3. Five lines go in and four come out.
    auto s = flat_with({{{0, 0, 0}, {10, 0, 0}},
                        {{10, 0, 0}, {10, 5e-6, 0}, 3},
                        {{10, 5e-6, 0}, {10, 10, 0}},
                        {{10, 10, 0}, {0, 10, 0}},
                        {{0, 10, 0}, {0, 0, 0}}});
    ASSERT_TRUE(s->RebuildLoops(false, false));
    ASSERT_EQ(s->GetLoopCount(), 1);
    ASSERT_EQ(s->GetLoop(0)->GetCurveCount(), 4);
    const auto* bottom = static_cast<const GeLine*>(s->GetLoop(0)->GetCurve(0));
    // The bottom line ended at (10, 0) and now ends at the stub's far end, where the right side
    // starts. Without that move dropping the stub would leave a gap in the chain.
    expect_plan_point(bottom->GetEnd(), 10, 5e-6);
}

TEST_F(LoopRebuild, RunsOfTaggedCurvesBecomeOneCurve)
{
    struct Case {
        const char* name;
        std::vector<GePoint4> tagged;  // p0 ... pn, joined by lines with tag 5
        const char* expected_class;
    };
    // The first three points lie on the circle of radius 5 about (6, 3), but (10, 10) is about
    // 8.06 from that centre, so the run fits no arc and becomes a spline. A run of one line stays
    // a line.
    const Case cases[] = {
        {"three lines", {{10, 0, 0}, {11, 3, 0}, {10, 6, 0}, {10, 10, 0}}, "GeSplineCurve"},
        {"one line", {{10, 0, 0}, {10, 10, 0}}, "GeLine"},
    };
    for (const Case& c : cases) {
        std::vector<Piece> pieces = {{{0, 0, 0}, {10, 0, 0}}};
        // Adding 1 to i, rather than taking 1 from the unsigned size, keeps the bound right for an
        // empty list too; n points give n - 1 lines.
        for (std::size_t i = 0; i + 1 < c.tagged.size(); ++i)
            pieces.push_back({c.tagged[i], c.tagged[i + 1], 5});
        pieces.push_back({{10, 10, 0}, {0, 10, 0}});
        pieces.push_back({{0, 10, 0}, {0, 0, 0}});
        auto s = flat_with(pieces);
        ASSERT_TRUE(s->RebuildLoops(false, true)) << c.name;
        ASSERT_EQ(s->GetLoopCount(), 1) << c.name;
        const GeBoundedCurve& loop = *s->GetLoop(0);
        ASSERT_EQ(loop.GetCurveCount(), 4) << c.name;
        const GeCurve* merged = loop.GetCurve(1);
        EXPECT_STREQ(merged->GetClassName(), c.expected_class) << c.name;
        // The merged curve drops the tag 5 of its run, and so does the single line that had
        // nothing to merge with.
        EXPECT_EQ(merged->GetTag(), 0) << c.name;
        GePoint4 a, b;
        ASSERT_TRUE(merged->GetStartPoint(a) && merged->GetEndPoint(b)) << c.name;
        expect_plan_point(a, 10, 0);
        expect_plan_point(b, 10, 10);
        if (const auto* spline = dynamic_cast<const GeSplineCurve*>(merged)) {
            const GePointArray points = spline->GetPointsByCount(4);
            ASSERT_EQ(points.GetSize(), 4);
        }
    }
}

TEST_F(LoopRebuild, CollinearLinesMerge)
{
    auto s = flat_with({{{0, 0, 0}, {4, 0, 0}},
                        {{4, 0, 0}, {10, 0, 0}},
                        {{10, 0, 0}, {10, 10, 0}},
                        {{10, 10, 0}, {0, 10, 0}},
                        {{0, 10, 0}, {0, 0, 0}}});
    ASSERT_TRUE(s->RebuildLoops(true, false));
    ASSERT_EQ(s->GetLoop(0)->GetCurveCount(), 4);
    const auto* bottom = static_cast<const GeLine*>(s->GetLoop(0)->GetCurve(0));
    EXPECT_NEAR(bottom->GetLength(), 10.0, 1e-12);
    // The merge leaves mark 66 on the joined line, whose length is 4 + 6 = 10.
    EXPECT_EQ(bottom->GetMark(), 66);
    EXPECT_NEAR(s->GetLoop(0)->GetArea({0, 0, 1}), 100.0, 1e-9);
}

TEST_F(LoopRebuild, AChainThatDoesNotCloseIsReportedAndNoCurveIsLost)
{
    // The left side stops 1 short of the start: a gap much wider than the
    // tolerance. A circle rides along in its own loop.
    auto s = flat_with({{{0, 0, 0}, {10, 0, 0}},
                        {{10, 0, 0}, {10, 10, 0}},
                        {{10, 10, 0}, {0, 10, 0}},
                        {{0, 10, 0}, {0, 1, 0}},
                        {{30, 0, 0}, {32, 0, 0}}});
    s->m_id = 4;
    s->GetLoop(0)->AddCurve(std::make_unique<GeCircle>(GePoint4(50, 0, 0), 1.0, GeVector3(0, 0, 1)));
    std::string error;
    EXPECT_FALSE(s->RebuildLoops(false, false, &error));
    // The message names the face by its m_id, set to 4 above.
    EXPECT_NE(error.find("face 4"), std::string::npos) << error;
    EXPECT_EQ(curve_count(*s), 6);  // every curve is still in a loop
    // The open chain of four, the lone line at x = 30 and the circle account for the three loops:
    // 4 + 1 + 1 = 6 curves.
    EXPECT_EQ(s->GetLoopCount(), 3);
}

// A 20 x 10 plate whose bottom edge has a notch between x = 6 and x = 14,
// given as 24 tagged chords of the run's curve (points k = 0 ... 24), as a
// cylinder developer leaves a relief edge of a bend zone.
std::unique_ptr<GePlaneSurface> notched_plate(const std::function<GePoint4(int)>& run_point)
{
    std::vector<Piece> pieces = {{{0, 0, 0}, {6, 0, 0}}};
    // Neighbouring chords take their common point from the same call, so they meet exactly. The
    // run has to begin at (6, 0) for k = 0 and end at (14, 0) for k = 24 to join the bottom lines.
    for (int k = 0; k < 24; ++k)
        pieces.push_back({run_point(k), run_point(k + 1), 7});
    pieces.push_back({{14, 0, 0}, {20, 0, 0}});
    pieces.push_back({{20, 0, 0}, {20, 10, 0}});
    pieces.push_back({{20, 10, 0}, {0, 10, 0}});
    pieces.push_back({{0, 10, 0}, {0, 0, 0}});
    return flat_with(pieces);
}

GePoint4 round_notch_point(int k)
{
    // The angle falls from pi to 0, so x grows from 6 to 14 and the run follows the loop's
    // direction; k = 12 gives the top, (10, 4).
    const double a = std::numbers::pi * (1.0 - k / 24.0);
    return {10.0 + 4.0 * std::cos(a), 4.0 * std::sin(a), 0.0};
}

// Has the same ends as the round notch, since 24 / 3 = 8, but rises only to 3 and follows no
// circle.
GePoint4 sine_notch_point(int k) { return {6.0 + k / 3.0, 3.0 * std::sin(std::numbers::pi * k / 24.0), 0.0}; }

TEST_F(LoopRebuild, ATaggedRunOnACircleBecomesThatArcAndARunOnNoCircleDoesNot)
{
    // The chords cut off 24 triangles of 0.5 * 16 * sin(pi / 24) each, 25.06 in all, where the
    // half disc cuts off 25.13. The tolerance of 1e-9 relative to the area is far finer than that
    // gap, so the area tells chords from arc.
    const double chords_area = 200.0 - 0.5 * 24 * 16.0 * std::sin(std::numbers::pi / 24.0);
    const double arc_area = 200.0 - 8.0 * std::numbers::pi;
    struct Case {
        const char* name;
        GePoint4 (*run_point)(int);
        bool merge_runs;
        const char* run_class;  // the curve after the bottom-left line
        int curves;
        double area;  // < 0: not checked (a spline's area is sampled)
    };
    // Kept, the loop has 1 + 24 + 4 = 29 curves; merged, the 24 chords become one and 6 remain.
    const Case cases[] = {
        {"round, kept", round_notch_point, false, "GeLine", 29, chords_area},
        {"round, merged", round_notch_point, true, "GeArc", 6, arc_area},
        {"sine, kept", sine_notch_point, false, "GeLine", 29, -1.0},
        {"sine, merged", sine_notch_point, true, "GeSplineCurve", 6, -1.0},
    };
    for (const Case& c : cases) {
        auto s = notched_plate(c.run_point);
        std::string error;
        ASSERT_TRUE(s->RebuildLoops(false, c.merge_runs, &error)) << c.name << error;
        ASSERT_EQ(s->GetLoopCount(), 1) << c.name;
        const GeBoundedCurve& loop = *s->GetLoop(0);
        EXPECT_EQ(loop.GetCurveCount(), c.curves) << c.name;
        EXPECT_STREQ(loop.GetCurve(1)->GetClassName(), c.run_class) << c.name;
        if (c.area > 0.0) {
            EXPECT_NEAR(loop.GetArea({0, 0, 1}), c.area, 1e-9 * c.area) << c.name;
        }
        if (const auto* arc = dynamic_cast<const GeArc*>(loop.GetCurve(1))) {
            EXPECT_NEAR(arc->GetRadius(), 4.0, 1e-12) << c.name;
            expect_plan_point(arc->GetCentre(), 10, 0);
            expect_plan_point(arc->ComputeStartPoint(), 6, 0);
            expect_plan_point(arc->ComputeEndPoint(), 14, 0);
            // Start, end and radius also fit the half circle below the edge; only the midpoint
            // shows that the arc bulges into the plate.
            expect_plan_point(arc->ComputeMidPoint(), 10, 4);
        }
    }
}

TEST_F(LoopRebuild, TheBuildKeepsTheArcsAndTheAreaOfTheRunsOutput)
{
    // The run merges its tagged runs, the part build rebuilds again merging
    // collinear lines too: the arc and the spline pass through unchanged.
    for (auto run_point : {round_notch_point, sine_notch_point}) {
        auto s = notched_plate(run_point);
        ASSERT_TRUE(s->RebuildLoops(false, true));
        const double run_area = s->GetLoop(0)->GetArea({0, 0, 1});
        // Copied into a string so that the later check compares text and does not depend on a
        // curve the second rebuild may replace.
        const std::string run_class = s->GetLoop(0)->GetCurve(1)->GetClassName();
        ASSERT_TRUE(s->RebuildLoops(true, true));
        ASSERT_EQ(s->GetLoopCount(), 1);
        EXPECT_EQ(s->GetLoop(0)->GetCurveCount(), 6);
        EXPECT_EQ(s->GetLoop(0)->GetCurve(1)->GetClassName(), run_class);
        EXPECT_NEAR(s->GetLoop(0)->GetArea({0, 0, 1}), run_area, 1e-9 * run_area);
        // Only the round notch has a simple exact area; the sine run is compared with its own area
        // before the second rebuild.
        if (run_point == round_notch_point) {
            EXPECT_NEAR(run_area, 200.0 - 8.0 * std::numbers::pi, 1e-9 * run_area);
        }
    }
}

TEST_F(LoopRebuild, ALoopOfTaggedChordsOnACircleBecomesThatCircle)
{
    // A round hole wholly inside a bend zone: 36 chords, tag 9.
    std::vector<Piece> pieces;
    // k = 36 returns to the point of k = 0 only up to rounding, so the last chord closes the loop
    // within the tolerance, not necessarily bit for bit.
    const auto on_hole = [](int k) {
        const double a = 2.0 * std::numbers::pi * k / 36.0;
        return GePoint4(5.0 + 2.0 * std::cos(a), 5.0 + 2.0 * std::sin(a), 0.0);
    };
    for (int k = 0; k < 36; ++k)
        pieces.push_back({on_hole(k), on_hole(k + 1), 9});
    auto s = flat_with(pieces);
    ASSERT_TRUE(s->RebuildLoops(false, true));
    ASSERT_EQ(s->GetLoopCount(), 1);
    ASSERT_EQ(s->GetLoop(0)->GetCurveCount(), 1);
    const auto* hole = dynamic_cast<const GeCircle*>(s->GetLoop(0)->GetCurve(0));
    ASSERT_NE(hole, nullptr);
    EXPECT_NEAR(hole->GetRadius(), 2.0, 1e-12);
    expect_plan_point(hole->GetCentre(), 5, 5);
    // The 36 chords would enclose about 12.503 and the circle encloses 12.566, so this fails if
    // the hole keeps its chords.
    EXPECT_NEAR(s->GetLoop(0)->GetArea({0, 0, 1}), 4.0 * std::numbers::pi, 1e-9);
}

}  // namespace
