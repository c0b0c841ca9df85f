#include "pipe_test_document.h"
#include "model/operations/create_operations.h"
#include "model/root/model_file.h"
#include "model/root/smpart_manager.h"
#include "pipes/round_pipe_builders.h"
#include "pipes/sheet_operations.h"
#include "platform/kernel/entity/entity.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/containment.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

namespace {

using pipes::RoundSplitFlags;
using pipes_test::RecordingPipeDocument;

constexpr double round_pipe_pi = std::numbers::pi;
const RoundSplitFlags only_180{false, false, true, false};
const RoundSplitFlags all_four{true, true, true, true};

double volume_of(const pipes::pipe* p)
{
    double volume = 0.0;
    const outcome measured = api_body_volume(p->get_Body(), volume);
    EXPECT_TRUE(measured.ok()) << measured.message();
    return volume;
}

int lump_count(BODY* body)
{
    int n = 0;
    for (LUMP* l = body->lump(); l != nullptr; l = l->next())
        ++n;
    return n;
}

struct SlantCase {
    double slope_bottom;
    double slope_top;
    double relative_angle;
    RoundSplitFlags splits;
    int lumps;
};

// The wall between the cut planes holds area times axis length whatever the
// slopes: the cut centres lie on the axis, h apart. A sloped end face grows
// from its rim along the sheet normal rather than in its cut plane, but what
// it adds on one side of the axis it takes away on the other.
TEST(SlantCutPipe, VolumeIsTheRingAreaTimesTheHeightForAnySlopes)
{
    const SlantCase cases[] = {
        {15, 15, 0, only_180, 1}, {0, 0, 0, only_180, 1},
        {0, 0, 0, all_four, 4},   {30, -20, 45, only_180, 1},
        {15, 15, 0, all_four, 4}, {-10, 25, -30, RoundSplitFlags{true, false, true, false}, 2},
    };
    const double expected = round_pipe_pi * (200.0 * 200.0 - 198.0 * 198.0) * 400.0;
    for (const SlantCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.slope_bottom << " " << c.slope_top << " " << c.relative_angle);
        RecordingPipeDocument document;
        ASSERT_TRUE(pipes::CreatePipeObject05(400, 400, 0, 0, 400, c.slope_bottom, c.slope_top, c.relative_angle, 2,
                                              c.splits, 0));
        ASSERT_EQ(document.pipes().size(), 1u);
        const pipes::pipe* p = document.pipes()[0];
        EXPECT_EQ(p->get_Thickness(), 2.0);
        EXPECT_EQ(p->get_ThickenSide(), pipes::thicken_sides::against_normal);
        EXPECT_NEAR(volume_of(p), expected, expected * 1e-6);
        EXPECT_EQ(lump_count(p->get_Body()), c.lumps);
        EXPECT_EQ(document.refreshes, 1);
    }
}

// A sloped slant cut saved with its model and reopened measures what it
// measured before the save (the reopened body is measured from its own data,
// the one in memory from the kernel's shape of the last operation), and both
// hold the closed form.
// On a tube of diameter 400 and height 400 at relative angle 0 the bottom
// cut is z = x tan a_bottom and the top cut z = 400 - x tan a_top, so they
// stay apart over |x| <= 200 while 200 |tan a_bottom + tan a_top| < 400:
// 45 and 44.9 build, 45 and 45.1 cross; opposed slopes are parallel cuts.
// At relative angle 180 the top slope turns the other way. 89.9 alone rises
// 114591 across the radius and is refused, leaving nothing made.
TEST(SlantCutPipe, CutsThatCrossInsideTheTubeAreRefusedSayingWhy)
{
    struct Case {
        double bottom, top, relative;
        bool builds;
    };
    const Case cases[] = {
        {89.9, 0, 0, false}, {0, 89.9, 0, false},  {45, 44.9, 0, true},    {45, 45.1, 0, false},
        {60, -60, 0, true},  {60, 60, 180, true},  {60, -60, 180, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bottom << " " << c.top << " " << c.relative);
        const std::string refusal = pipes::slant_cuts_refusal(400, 400, 0, 0, 400, c.bottom, c.top, c.relative);
        EXPECT_EQ(refusal.empty(), c.builds) << refusal;
        RecordingPipeDocument document;
        const int before = live_entity_count();
        EXPECT_EQ(pipes::CreatePipeObject05(400, 400, 0, 0, 400, c.bottom, c.top, c.relative, 2, only_180, 0), c.builds);
        if (!c.builds) {
            EXPECT_EQ(refusal, "The cuts sloped by " + services::ddx_double_to_text(c.bottom) + " and " +
                                   services::ddx_double_to_text(c.top) +
                                   " degrees cross inside the tube of height 400: the bottom cut must stay below "
                                   "the top cut all round.");
            EXPECT_TRUE(document.pipes().empty());
            EXPECT_EQ(live_entity_count(), before);
        }
    }
}

TEST(SlantCutPipe, ASlopedPipeReopensWithTheVolumeItWasSavedWith)
{
    const double expected = round_pipe_pi * (200.0 * 200.0 - 198.0 * 198.0) * 400.0;
    for (const SlantCase& c : {SlantCase{15, 15, 0, only_180, 1}, SlantCase{30, -20, 45, only_180, 1}}) {
        SCOPED_TRACE(testing::Message() << c.slope_bottom << " " << c.slope_top);
        RecordingPipeDocument document;
        ASSERT_TRUE(pipes::CreatePipeObject05(400, 400, 0, 0, 400, c.slope_bottom, c.slope_top, c.relative_angle, 2,
                                              c.splits, 0));
        pipes::pipe* p = document.pipes()[0];
        const double saved_volume = volume_of(p);
        smpart_manager* root = nullptr;
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        ENTITY_LIST model;
        model.add(root);
        model.add(p);
        model.add(p->get_Body());
        std::string text;
        ASSERT_TRUE(api_save_entity_list_to_text(model, text).ok());
        root->lose();

        smpart_manager* read = nullptr;
        ENTITY_LIST all;
        const outcome opened = api_open_model_text(text, read, &all);
        ASSERT_TRUE(opened.ok()) << opened.message();
        pipes::pipe* again = nullptr;
        for (ENTITY* e : all)
            if (pipes::is_pipe(e))
                again = static_cast<pipes::pipe*>(e);
        ASSERT_NE(again, nullptr);
        const double reopened_volume = volume_of(again);
        EXPECT_NEAR(reopened_volume, saved_volume, 1e-9 * saved_volume);
        EXPECT_NEAR(reopened_volume, expected, 1e-6 * expected);
        EXPECT_NEAR(saved_volume, expected, 1e-6 * expected);
        again->erase();
        read->lose();
    }
}

bool holds_point(const pipes::pipe* p, const SPAposition& at)
{
    point_containment where = point_unknown;
    EXPECT_TRUE(api_point_in_body(at, p->get_Body(), where).ok());
    return where == point_inside;
}

// Measure 0 keeps the metal inside the entered diameter, 2 outside it, 1
// centred on it: probed halfway up, away from the cut ends.
TEST(SlantCutPipe, TheMeasureChoicePutsTheMetalOnItsSideOfTheDiameter)
{
    struct Case {
        int measure;
        double inside_radius;
        double outside_radius;
    };
    for (const Case& c : {Case{0, 199.0, 201.0}, Case{2, 201.0, 199.0}, Case{1, 200.5, 201.5}}) {
        SCOPED_TRACE(c.measure);
        RecordingPipeDocument document;
        ASSERT_TRUE(pipes::CreatePipeObject05(400, 400, 0, 0, 400, 15, 15, 0, 2, only_180, c.measure));
        const pipes::pipe* p = document.pipes()[0];
        const double z = 10.0 + 200.0 * std::tan(15.0 * pipes::degrees_to_radians) + 200.0;
        for (const double angle : {0.3, 2.0, 4.0}) {
            EXPECT_TRUE(
                holds_point(p, SPAposition(c.inside_radius * std::cos(angle), c.inside_radius * std::sin(angle), z)));
            EXPECT_FALSE(
                holds_point(p, SPAposition(c.outside_radius * std::cos(angle), c.outside_radius * std::sin(angle), z)));
        }
    }
}

TEST(ObliqueCone, RightFrustumVolumeMatchesTheClosedForm)
{
    struct Case {
        double db;
        double dt;
        double h;
    };
    for (const Case& c : {Case{400, 200, 300}, Case{200, 400, 250}, Case{300, 300, 100}}) {
        SCOPED_TRACE(c.db);
        RecordingPipeDocument document;
        const double t = 2.0;
        ASSERT_TRUE(pipes::CreatePipeObject02(c.db, c.dt, 0, 0, c.h, 0, t, only_180, 0));
        ASSERT_EQ(document.pipes().size(), 1u);
        const double r1 = c.db / 2.0;
        const double r2 = c.dt / 2.0;
        const double slant = std::hypot(c.h, r1 - r2);
        const double cos_alpha = c.h / slant;
        const double expected = 2.0 * round_pipe_pi * slant * t * ((r1 + r2) / 2.0 - (t / 2.0) * cos_alpha);
        EXPECT_NEAR(volume_of(document.pipes()[0]), expected, expected * 1e-6);
    }
}

TEST(ObliqueCone, ADisplacedTopStillBuildsOnePipe)
{
    RecordingPipeDocument document;
    ASSERT_TRUE(pipes::CreatePipeObject02(400, 200, 50, 30, 300, 0, 2, all_four, 0));
    ASSERT_EQ(document.pipes().size(), 1u);
    EXPECT_EQ(lump_count(document.pipes()[0]->get_Body()), 4);
    EXPECT_GT(volume_of(document.pipes()[0]), 0.0);
}

// Nothing is built, nothing is left behind, for values the dialogs refuse,
// an endless tube, or a view that does not show the model.
TEST(RoundPipeBuilders, RefusedInputLeavesTheModelUnchanged)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    RecordingPipeDocument document;
    const int before = live_entity_count();
    EXPECT_FALSE(pipes::CreatePipeObject05(400, 400, 0, 0, 400, 90, 15, 0, 2, only_180, 0));
    EXPECT_FALSE(pipes::CreatePipeObject05(400, 400, 0, 0, 400, 15, -90, 0, 2, only_180, 0));
    EXPECT_FALSE(pipes::CreatePipeObject05(nan, 400, 0, 0, 400, 15, 15, 0, 2, only_180, 0));
    EXPECT_FALSE(pipes::CreatePipeObject05(400, 400, 0, 0, inf, 15, 15, 0, 2, only_180, 0));
    EXPECT_FALSE(pipes::CreatePipeObject05(0.00005, 0.00005, 0, 0, 400, 15, 15, 0, 2, only_180, 0));
    EXPECT_FALSE(pipes::CreatePipeObject05(400, 400, 0, 0, 400, 15, 15, 0, -1, only_180, 0));
    EXPECT_FALSE(pipes::CreatePipeObject02(400, 200, 0, 0, 300, 0, nan, only_180, 0));
    EXPECT_FALSE(pipes::CreatePipeObject05Elliptic(300, 0.5, 0, 0, 300, 90, 0, 0, 2, only_180, 0));
    EXPECT_FALSE(pipes::CreatePipeObjectCirCir(200, 400, 300, 0, 0, 0, 0, 0.00001, only_180, 0));
    document.display_type = 2;
    EXPECT_FALSE(pipes::CreatePipeObject02(400, 200, 0, 0, 300, 0, 2, only_180, 0));
    EXPECT_EQ(live_entity_count(), before);
    EXPECT_TRUE(document.added.empty());
}

// A build that fails after its first pipe is taken back whole, the pipe
// and its body included, and nothing reaches the document.
TEST(RoundPipeBuilders, AFailureAfterTheFirstPipeTakesTheWholeBuildBack)
{
    RecordingPipeDocument document;
    const int before = live_entity_count();
    bool dimensions_added = false;
    const bool built = pipes::run_pipe_build(
        [](std::vector<pipes::pipe*>& made) {
            const SPAtransf frame =
                coordinate_transf(SPAposition(0, 0, 0), SPAunit_vector(1, 0, 0), SPAunit_vector(0, 1, 0));
            const SPAtransf top =
                coordinate_transf(SPAposition(0, 0, 100), SPAunit_vector(1, 0, 0), SPAunit_vector(0, 1, 0));
            made.push_back(pipes::wrap_sheet_into_pipe(pipes::skin_between_circles(frame, top, 100, 100, 0, false), 2,
                                                       pipes::thicken_sides::against_normal));
            pipes::fail_pipe_build("the second pipe cannot be made");
        },
        [&](const std::vector<pipes::pipe*>&) { dimensions_added = true; });
    EXPECT_FALSE(built);
    EXPECT_FALSE(dimensions_added);
    EXPECT_EQ(live_entity_count(), before);
    EXPECT_TRUE(document.added.empty());
    EXPECT_EQ(document.refreshes, 0);
}

// A failed or refused build leaves a model's saved text as it was: nothing
// of it reaches the model, and nothing already there is touched.
TEST(RoundPipeBuilders, AFailedBuildLeavesTheSavedTextIdentical)
{
    RecordingPipeDocument document;
    ASSERT_TRUE(pipes::CreatePipeObject05(400, 400, 0, 0, 400, 15, 15, 0, 2, all_four, 0));
    ENTITY_LIST model;
    for (ENTITY* e : document.added)
        model.add(e);
    std::string before;
    ASSERT_TRUE(api_save_entity_list_to_text(model, before).ok());
    EXPECT_FALSE(pipes::run_pipe_build(
        [](std::vector<pipes::pipe*>& made) {
            const SPAtransf frame =
                coordinate_transf(SPAposition(0, 0, 0), SPAunit_vector(1, 0, 0), SPAunit_vector(0, 1, 0));
            const SPAtransf top =
                coordinate_transf(SPAposition(0, 0, 100), SPAunit_vector(1, 0, 0), SPAunit_vector(0, 1, 0));
            made.push_back(pipes::wrap_sheet_into_pipe(pipes::skin_between_circles(frame, top, 100, 100, 0, false), 2,
                                                       pipes::thicken_sides::against_normal));
            pipes::fail_pipe_build("the second pipe cannot be made");
        },
        nullptr));
    EXPECT_FALSE(pipes::CreatePipeObject05(400, 400, 0, 0, 400, 90, 15, 0, 2, only_180, 0));
    EXPECT_EQ(document.added.size(), static_cast<std::size_t>(model.count()));
    std::string after;
    ASSERT_TRUE(api_save_entity_list_to_text(model, after).ok());
    EXPECT_EQ(after, before);
}

// A wall at least as thick as the radius it grows towards cannot be made:
// refused before the kernel is asked.
TEST(RoundPipeBuilders, AWallThickerThanTheRadiusIsRefused)
{
    RecordingPipeDocument document;
    const int before = live_entity_count();
    EXPECT_FALSE(pipes::CreatePipeObject05(400, 400, 0, 0, 400, 15, 15, 0, 250, all_four, 0));
    EXPECT_FALSE(pipes::CreatePipeObject02(400, 200, 0, 0, 300, 0, 150, only_180, 0));
    EXPECT_FALSE(pipes::CreatePipeObjectCirCir(200, 400, 300, 0, 0, 0, 0, 210, only_180, 1));
    EXPECT_FALSE(pipes::CreatePipeObject05Elliptic(300, 0.5, 0, 0, 300, 0, 0, 0, 80, only_180, 0));
    EXPECT_EQ(live_entity_count(), before);
    EXPECT_TRUE(document.added.empty());
}

// A thickness below 1e-8 is no thickening: the pipe keeps a sheet and
// records 0, so the unfold never reads a thickness the body does not have.
TEST(RoundPipeBuilders, ANegligibleThicknessRecordsZero)
{
    RecordingPipeDocument document;
    ASSERT_TRUE(pipes::CreatePipeObject05(400, 400, 0, 0, 400, 15, 15, 0, 5e-9, only_180, 0));
    ASSERT_EQ(document.pipes().size(), 1u);
    EXPECT_EQ(document.pipes()[0]->get_Thickness(), 0.0);
}

// The wall lies inside the entered section for measure 0: probed halfway
// up on both axes of the ellipse.
TEST(EllipticSlantCut, TheWallLiesInsideTheEnteredSection)
{
    RecordingPipeDocument document;
    ASSERT_TRUE(pipes::CreatePipeObject05Elliptic(300, 0.5, 0, 0, 300, 30, 20, 0, 2, only_180, 0));
    ASSERT_EQ(document.pipes().size(), 1u);
    const pipes::pipe* p = document.pipes()[0];
    EXPECT_EQ(lump_count(p->get_Body()), 1);
    const double z = 10.0 + 150.0 * std::tan(30.0 * pipes::degrees_to_radians) + 150.0;
    EXPECT_TRUE(holds_point(p, SPAposition(149.0, 0, z)));
    EXPECT_FALSE(holds_point(p, SPAposition(151.0, 0, z)));
    EXPECT_FALSE(holds_point(p, SPAposition(147.0, 0, z)));
    EXPECT_TRUE(holds_point(p, SPAposition(0, -74.0, z)));
    EXPECT_FALSE(holds_point(p, SPAposition(0, 76.0, z)));
}

TEST(EllipticSlantCut, EachSplitMarkMakesAPiece)
{
    RecordingPipeDocument document;
    ASSERT_TRUE(pipes::CreatePipeObject05Elliptic(300, 0.5, 0, 0, 300, 30, 20, 30, 2, all_four, 0));
    ASSERT_EQ(document.pipes().size(), 1u);
    EXPECT_EQ(lump_count(document.pipes()[0]->get_Body()), 4);
}

// The perimeter of the ellipse with half-axes a and b: the trapezoid rule
// on a smooth periodic integrand converges far past double precision.
double ellipse_perimeter(double a, double b)
{
    constexpr int steps = 4096;
    double sum = 0.0;
    for (int i = 0; i < steps; ++i) {
        const double angle = 2.0 * round_pipe_pi * i / steps;
        sum += std::hypot(a * std::sin(angle), b * std::cos(angle));
    }
    return sum * 2.0 * round_pipe_pi / steps;
}

// The wall grown inward from the ellipse holds t·P − π·t² per unit of axis,
// and the cuts through the axis keep H of it whatever their slopes. The
// tube's faces are splines: this also holds the volume measure to the
// closed form on free-form faces.
TEST(EllipticSlantCut, VolumeIsTheWallSectionTimesTheHeight)
{
    const double t = 2.0;
    const double h = 300.0;
    const double section = t * ellipse_perimeter(150.0, 75.0) - round_pipe_pi * t * t;
    const double slopes[][3] = {{0, 0, 0}, {30, 20, 0}, {30, 20, 30}};
    for (const auto& slope : slopes) {
        SCOPED_TRACE(testing::Message() << slope[0] << " " << slope[1] << " " << slope[2]);
        RecordingPipeDocument document;
        ASSERT_TRUE(pipes::CreatePipeObject05Elliptic(300, 0.5, 0, 0, h, slope[0], slope[1], slope[2], t, only_180, 0));
        ASSERT_EQ(document.pipes().size(), 1u);
        EXPECT_NEAR(volume_of(document.pipes()[0]), h * section, h * section * 1e-6);
    }
}

// A wall centred on an oblique cone grows half from each side of the
// sheet; the cone is developable, so the half grown outward gains exactly
// what the half grown inward loses: the volume is the mean of the walls
// grown wholly inside and wholly outside.
TEST(ObliqueCone, TheMiddleMeasureCentresTheWallOnAnObliqueCone)
{
    double volumes[3] = {};
    for (int measure = 0; measure < 3; ++measure) {
        SCOPED_TRACE(measure);
        RecordingPipeDocument document;
        ASSERT_TRUE(pipes::CreatePipeObject02(400, 200, 100, 50, 300, 0, 2, only_180, measure));
        ASSERT_EQ(document.pipes().size(), 1u);
        EXPECT_EQ(lump_count(document.pipes()[0]->get_Body()), 1);
        volumes[measure] = volume_of(document.pipes()[0]);
    }
    const double mean = (volumes[0] + volumes[2]) / 2.0;
    EXPECT_NEAR(volumes[1], mean, mean * 1e-6);
    EXPECT_GT(volumes[2], volumes[1]);
    EXPECT_GT(volumes[1], volumes[0]);
}

TEST(CircleToCircle, ACoaxialTransitionIsTheFrustum)
{
    RecordingPipeDocument document;
    const double t = 2.0;
    ASSERT_TRUE(pipes::CreatePipeObjectCirCir(200, 400, 300, 0, 0, 0, 0, t, all_four, 0));
    ASSERT_EQ(document.pipes().size(), 1u);
    const double slant = std::hypot(300.0, 100.0);
    const double expected = 2.0 * round_pipe_pi * slant * t * (150.0 - (t / 2.0) * 300.0 / slant);
    EXPECT_NEAR(volume_of(document.pipes()[0]), expected, expected * 1e-6);
    EXPECT_EQ(lump_count(document.pipes()[0]->get_Body()), 4);
}

}  // namespace
