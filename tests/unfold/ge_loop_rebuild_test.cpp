// Rebuilding the loops of a flat surface from its curves.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/services/settings_profile.h"
#include "unfold/geometry/ge_circle.h"
#include "unfold/geometry/ge_plane_surface.h"
#include "unfold/geometry/ge_spline_curve.h"

namespace {

struct Piece {
    GePoint4 a, b;
    int tag = 0;
};

// One loop holding the pieces as lines, in the order given.
std::unique_ptr<GePlaneSurface> flat_with(const std::vector<Piece>& pieces)
{
    auto s = std::make_unique<GePlaneSurface>();
    s->SetNormal({0, 0, 1});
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

int curve_count(const GeSurface& s)
{
    int n = 0;
    for (int l = 0; l < s.GetLoopCount(); ++l)
        n += s.GetLoop(l)->GetCurveCount();
    return n;
}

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
    ASSERT_EQ(s->GetLoopCount(), 2);
    EXPECT_EQ(s->GetLoop(0)->GetCurveCount(), 4);
    EXPECT_EQ(s->GetLoop(1)->GetCurveCount(), 4);
    EXPECT_NEAR(s->GetLoop(0)->GetArea({0, 0, 1}), 100.0, 1e-9);
    EXPECT_NEAR(s->GetLoop(1)->GetArea({0, 0, 1}), 4.0, 1e-9);
    EXPECT_DOUBLE_EQ(s->GetShortestCurveLength(), 2.0);
}

TEST_F(LoopRebuild, ATaggedStubIsDroppedAndItsNeighbourReachesItsOtherEnd)
{
    auto s = flat_with({{{0, 0, 0}, {10, 0, 0}},
                        {{10, 0, 0}, {10, 5e-6, 0}, 3},
                        {{10, 5e-6, 0}, {10, 10, 0}},
                        {{10, 10, 0}, {0, 10, 0}},
                        {{0, 10, 0}, {0, 0, 0}}});
    ASSERT_TRUE(s->RebuildLoops(false, false));
    ASSERT_EQ(s->GetLoopCount(), 1);
    ASSERT_EQ(s->GetLoop(0)->GetCurveCount(), 4);
    const auto* bottom = static_cast<const GeLine*>(s->GetLoop(0)->GetCurve(0));
    expect_plan_point(bottom->GetEnd(), 10, 5e-6);
}

TEST_F(LoopRebuild, RunsOfTaggedCurvesBecomeOneCurve)
{
    struct Case {
        const char* name;
        std::vector<GePoint4> tagged;  // p0 ... pn, joined by lines with tag 5
        const char* expected_class;
    };
    const Case cases[] = {
        {"three lines", {{10, 0, 0}, {11, 3, 0}, {10, 6, 0}, {10, 10, 0}}, "GeSplineCurve"},
        {"one line", {{10, 0, 0}, {10, 10, 0}}, "GeLine"},
    };
    for (const Case& c : cases) {
        std::vector<Piece> pieces = {{{0, 0, 0}, {10, 0, 0}}};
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
    EXPECT_NE(error.find("face 4"), std::string::npos) << error;
    EXPECT_EQ(curve_count(*s), 6);  // every curve is still in a loop
    EXPECT_EQ(s->GetLoopCount(), 3);
}

}  // namespace
