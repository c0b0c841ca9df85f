// The survey of a flat pattern for a parametric part, on patterns drawn by
// hand: what each surface and opening would become, with its measures.

#include <numbers>

#include "engine_test_support.h"
#include "model/part/smpart.h"
#include "platform/kernel/bb/api_block.h"
#include "unfold/geometry/ge_bending_information.h"
#include "unfold/geometry/ge_database.h"
#include "unfold/geometry/ge_plane_surface.h"
#include "unfold_workflow/parametric_survey.h"
#include "unfold_workflow_test_support.h"

namespace {

using namespace unfold_workflow;

// The corners run clockwise seen from +z, against the counterclockwise outlines the tests give to
// make_plane. The surface takes ownership of the finished loop.
void add_square_loop(GePlaneSurface& surface, double x0, double y0, double x1, double y1)
{
    auto loop = std::make_unique<GeBoundedCurve>();
    const GePoint4 c[] = {P(x0, y0, 0), P(x0, y1, 0), P(x1, y1, 0), P(x1, y0, 0)};
    for (int i = 0; i < 4; ++i)
        loop->AddCurve(std::make_unique<GeLine>(c[i], c[(i + 1) % 4]));
    surface.AddLoop(std::move(loop));
}

// Prepares the loops of every surface and then plans inside api_run. Each entry of output must be
// a GePlaneSurface, as the cast is unchecked. A failed step is recorded as a test failure but the
// function still returns a plan, so callers assert its size before indexing.
ParametricPlan survey(GeDatabase& output, bool make_cutouts)
{
    for (int i = 0; i < output.GetCount(); ++i) {
        auto* plane = static_cast<GePlaneSurface*>(output.GetAt(i));
        EXPECT_TRUE(plane->RebuildLoops(true, true));
        EXPECT_TRUE(plane->ReOrderLoops());
    }
    ParametricPlan plan;
    AnalysisSettings settings;
    settings.connection = 1e-3;
    settings.spline = 1e-3;
    const outcome ran = api_run([&] { plan = PlanParametricPart(output, settings, make_cutouts); });
    EXPECT_TRUE(ran.ok()) << ran.message();
    return plan;
}

// Adds nothing to the base fixture; it gives these tests their own suite name.
class ParametricSurvey : public UnfoldWorkflowTest {};

TEST_F(ParametricSurvey, AFlatABendAndAFlatBecomeSketchesOnAFlangeBend)
{
    GeDatabase output;
    add_surface(output, make_plane({P(0, 0, 0), P(100, 0, 0), P(100, 40, 0), P(0, 40, 0)}))->m_state = 8;
    // The strip from x = 100 to x = 110 shares an edge with each flat, and this is what links the
    // three surfaces into a chain.
    auto bend = make_plane({P(100, 0, 0), P(110, 0, 0), P(110, 40, 0), P(100, 40, 0)});
    bend->m_state = 32;
    auto info = std::make_unique<GeBendingInformation>();
    info->SetBendLine(P(105, 0, 0), P(105, 40, 0));
    // The angle is given in radians and is slightly off a right angle on purpose. The excess of
    // 1e-12 would be about 6e-11 degrees after a plain conversion, yet the plan is expected to
    // hold exactly 90.0.
    info->SetBendData(std::numbers::pi / 2 + 1e-12, 3.0, 2.0);
    info->SetKFactor(0.5);
    // The information is filled in first, because info is empty once it has been moved into the
    // bend.
    bend->SetBendingInformation(std::move(info));
    add_surface(output, std::move(bend));
    add_surface(output, make_plane({P(110, 0, 0), P(135, 0, 0), P(135, 40, 0), P(110, 40, 0)}))->m_state = 8;

    const ParametricPlan plan = survey(output, true);
    // The checks below index up to features[2], so a shorter plan has to end the test here.
    ASSERT_EQ(plan.features.size(), 3u);
    const PlannedFeature& first = plan.features[0];
    EXPECT_EQ(first.kind, PlannedFeatureKind::sketch);
    ASSERT_EQ(first.measured.profile_count, 4);
    // The first flat in the base plane's frame, from its first straight edge.
    EXPECT_NEAR(first.measured.profile_vertices[2].x(), 100.0, 1e-9);
    EXPECT_NEAR(first.measured.profile_vertices[2].y(), 40.0, 1e-9);

    const PlannedFeature& flange = plan.features[1];
    EXPECT_EQ(flange.kind, PlannedFeatureKind::flange_bend);
    // The position of the bend in output, where it was added second.
    EXPECT_EQ(flange.surface, 1);
    // The bend covers the whole 40 long edge of the first flat, so its width is 40 and nothing is
    // left over at either end.
    EXPECT_NEAR(flange.measured.flange_width, 40.0, 1e-9);
    EXPECT_EQ(flange.measured.flange_start_offset, 0.0);
    EXPECT_EQ(flange.measured.flange_end_side, 0.0);
    EXPECT_EQ(flange.measured.bend_angle, 90.0);
    EXPECT_EQ(flange.measured.bend_radius, 3.0);

    // The last flat stands on the bend's far edge: a rectangle 40 along
    // the edge and 25 out from it.
    const PlannedFeature& last = plan.features[2];
    EXPECT_EQ(last.kind, PlannedFeatureKind::sketch);
    EXPECT_TRUE(last.measured.profile_on_reference);
    EXPECT_TRUE(last.measured.profile_rectangle);
    EXPECT_NEAR(last.measured.profile_height, 25.0, 1e-9);
    // The profile is measured in the frame of the bend's far edge, not of the pattern. That edge
    // runs along the pattern's y at x = 110, so its length of 40 appears here as x, and the 25
    // from x = 110 to x = 135 becomes the height.
    EXPECT_NEAR(last.measured.profile_vertices[1].x(), 40.0, 1e-9);
    EXPECT_NEAR(last.measured.profile_vertices[1].y(), 0.0, 1e-9);
}

TEST_F(ParametricSurvey, AnOpeningALaterFaceFillsIsAPunchEvenWithoutCutouts)
{
    GeDatabase output;
    // The plate has two openings: a round hole of radius 5 that nothing fills, and a square from
    // (60, 20) to (70, 30).
    auto plate = make_plane({P(0, 0, 0), P(100, 0, 0), P(100, 50, 0), P(0, 50, 0)}, {{P(30, 25, 0), 5.0}});
    add_square_loop(*plate, 60, 20, 70, 30);
    add_surface(output, std::move(plate))->m_state = 8;
    // This face has the same corners as the square opening, which is what makes that opening a
    // punch whatever the cut-out setting.
    add_surface(output, make_plane({P(60, 20, 0), P(70, 20, 0), P(70, 30, 0), P(60, 30, 0)}))->m_state = 8;

    const ParametricPlan without = survey(output, false);
    ASSERT_EQ(without.consumed.size(), 1u);
    // The filling face, at index 1 in output, is used up by the punch and gets no sketch of its
    // own. This is why only the plate is counted as a sketch below.
    EXPECT_EQ(without.consumed.front(), 1);
    ASSERT_EQ(without.Count(PlannedFeatureKind::punch), 1);
    EXPECT_EQ(without.Count(PlannedFeatureKind::sketch), 1);
    // Points into without.features, so it is good only while that plan is alive and unchanged.
    const PlannedFeature* punch = nullptr;
    for (const PlannedFeature& f : without.features)
        if (f.kind == PlannedFeatureKind::punch)
            punch = &f;
    ASSERT_NE(punch, nullptr);
    // A punch that comes from a filled opening keeps its place among the surfaces; only the
    // cut-out punch further down is deferred.
    EXPECT_FALSE(punch->deferred);
    EXPECT_EQ(punch->measured.cutout.kind, 1);
    EXPECT_NEAR(punch->measured.cutout.size_x, 10.0, 1e-9);
    // The middle of the opening's sides at x = 60 and x = 70.
    EXPECT_NEAR(punch->measured.cutout.centre.x(), 65.0, 1e-9);

    // With cut-outs the round hole is a punch too, made after every surface.
    const ParametricPlan with = survey(output, true);
    ASSERT_EQ(with.Count(PlannedFeatureKind::punch), 2);
    // The plan's own list need not be in the order of making, so the place of the round hole is
    // checked on the ordered copy. It holds the two punches and one other feature, with the
    // deferred punch at the end.
    const std::vector<PlannedFeature> ordered = with.InBuildOrder();
    ASSERT_EQ(ordered.size(), 3u);
    EXPECT_EQ(ordered.back().kind, PlannedFeatureKind::punch);
    EXPECT_TRUE(ordered.back().deferred);
    EXPECT_NEAR(ordered.back().measured.cutout.diameter, 10.0, 1e-9);
}

// A loop that crosses itself is no outline any feature can take: the
// survey refuses the whole pattern and names the loop and its face.
TEST_F(ParametricSurvey, ALoopThatCrossesItselfRefusesThePatternAndNamesIt)
{
    // The bow_tie_outline flag both selects the outline and tells whether the plan should be
    // empty, so a new case must suit both uses.
    struct Case {
        const char* name;
        bool bow_tie_outline;
        const char* refused;
    };
    const Case cases[] = {
        {"square plate", false, ""},
        {"bow-tie outline", true, "the outline of face 0 crosses itself"},
    };
    for (const Case& c : cases) {
        // Adds the name of the case to any failure message, since the checks are shared by all
        // cases.
        SCOPED_TRACE(c.name);
        GeDatabase output;
        // The bow tie runs (0,0) (100,40) (100,0) (0,40): its second and
        // fourth sides cross at (50,20).
        const std::vector<GePoint4> outline = c.bow_tie_outline
                                                  ? std::vector<GePoint4>{P(0, 0, 0), P(100, 40, 0), P(100, 0, 0),
                                                                          P(0, 40, 0)}
                                                  : std::vector<GePoint4>{P(0, 0, 0), P(100, 0, 0), P(100, 40, 0),
                                                                          P(0, 40, 0)};
        // This test plans directly and not through the survey helper, so the loops are not rebuilt
        // or reordered first and the helper's checks on those steps do not apply to the crossing
        // outline.
        add_surface(output, make_plane(outline))->m_state = 8;
        ParametricPlan plan;
        AnalysisSettings settings;
        settings.connection = 1e-3;
        settings.spline = 1e-3;
        // A refused pattern is not an error of the run: the run succeeds for both cases, and the
        // refusal is read from the plan.
        ASSERT_TRUE(api_run([&] { plan = PlanParametricPart(output, settings, true); }).ok());
        EXPECT_EQ(plan.refused, c.refused);
        // A refusal goes with a plan that has no features at all, while the square plate must give
        // at least one.
        EXPECT_EQ(plan.features.empty(), c.bow_tie_outline);
    }
}

}  // namespace
