#include "pipe_test_document.h"
#include "pipes/slanted_round_layout.h"
#include "pipes/transition_builders.h"
#include "platform/kernel/entity/entity.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

using pipes_test::RecordingPipeDocument;

const pipes::RectangleSplitFlags corners_only{true, false, true, false, true, false, true, false};
const pipes::RectangleSplitFlags no_splits{};
const pipes::RectangleSplitFlags all_eight{true, true, true, true, true, true, true, true};

struct SlantedCase {
    double length, width, radius, diameter, dx, dy, height, rotation, slope;
};

// The dialog's defaults, and tops displaced, turned and sloped either way.
const SlantedCase slanted_cases[] = {
    {200, 150, 5, 100, 0, 0, 150, 45, 15},  {200, 150, 5, 100, 0, 0, 150, 0, 0},
    {300, 200, 20, 120, 30, -20, 200, -30, -25}, {200, 150, 5, 100, 60, 40, 150, 10, 30},
};

int slanted_lump_count(BODY* body)
{
    int n = 0;
    for (LUMP* l = body->lump(); l != nullptr; l = l->next())
        ++n;
    return n;
}

TEST(CirclePlanExtremes, AreTheCirclesFurthestPointsInPlan)
{
    SPAposition mx, px, my, py;
    ASSERT_TRUE(pipes::find_circle_plan_extremes(SPAposition(1, 2, 3), SPAvector(0, 0, 2), 10, mx, px, my, py));
    EXPECT_LT((px - SPAposition(11, 2, 3)).len(), 1e-12);
    EXPECT_LT((mx - SPAposition(-9, 2, 3)).len(), 1e-12);
    EXPECT_LT((py - SPAposition(1, 12, 3)).len(), 1e-12);
    EXPECT_LT((my - SPAposition(1, -8, 3)).len(), 1e-12);
    // Sloped by 30 degrees about y: the +x point dips by r·sin 30.
    const double s = 0.5;
    const double c = std::sqrt(3.0) / 2.0;
    ASSERT_TRUE(pipes::find_circle_plan_extremes(SPAposition(0, 0, 0), SPAvector(s, 0, c), 10, mx, px, my, py));
    EXPECT_LT((px - SPAposition(10 * c, 0, -10 * s)).len(), 1e-12);
    EXPECT_LT((py - SPAposition(0, 10, 0)).len(), 1e-12);
}

// No radius, no normal, or a circle standing upright: no extremes, and the
// layout that needs them is refused.
TEST(CirclePlanExtremes, FailWhereThereAreNone)
{
    SPAposition mx, px, my, py;
    EXPECT_FALSE(pipes::find_circle_plan_extremes(SPAposition(0, 0, 5), SPAvector(0, 0, 1), 0, mx, px, my, py));
    EXPECT_FALSE(pipes::find_circle_plan_extremes(SPAposition(0, 0, 5), SPAvector(0, 0, 0), 10, mx, px, my, py));
    EXPECT_FALSE(pipes::find_circle_plan_extremes(SPAposition(0, 0, 5), SPAvector(1, 0, 0), 10, mx, px, my, py));
    pipes::SlantedRoundTop upright = pipes::place_slanted_round_top(0, 0, 150, 0, 0);
    upright.normal = SPAunit_vector(1, 0, 0);
    pipes::SlantedRoundLayout layout;
    EXPECT_FALSE(pipes::lay_out_slanted_round(upright, {200, 150, 5, 50}, layout));
}

// Every apex lies on z = −H·R/(r − R), on the planes of both sides that
// meet at its corner; each side touches the circle at its tangent point.
TEST(SlantedRoundLayout, EveryApexLiesOnTheApexPlaneAndBothSidePlanes)
{
    for (const SlantedCase& c : slanted_cases) {
        SCOPED_TRACE(testing::Message() << c.length << " " << c.slope << " " << c.dx);
        const pipes::SlantedRoundTop top = pipes::place_slanted_round_top(c.dx, c.dy, c.height, c.rotation, c.slope);
        pipes::SlantedRoundLayout layout;
        const double r = c.diameter / 2.0;
        ASSERT_TRUE(pipes::lay_out_slanted_round(top, {c.length, c.width, c.radius, r}, layout));
        const double depth = c.height * c.radius / (r - c.radius);
        EXPECT_NEAR(layout.apex_depth, depth, 1e-12 * depth);
        for (std::size_t k = 0; k < 4; ++k) {
            const SPAposition& v = layout.apexes[k];
            EXPECT_NEAR(v.z(), -depth, 1e-9);
            for (const std::size_t side : {(k + 3) % 4, k})
                EXPECT_NEAR(layout.side_normals[side] % (v - layout.tangent_points[side]), 0.0, 1e-9);
            // The side plane holds both base corners of its side.
            EXPECT_NEAR(layout.side_normals[k] % (layout.corners[(k + 1) % 4] - layout.corners[k]), 0.0, 1e-9);
        }
        EXPECT_GT(layout.cone_distance, 0.0);
    }
}

// A corner radius at or above the top radius puts the apexes at infinity
// or above the base: refused at once instead of searching for ever.
TEST(SlantedRoundLayout, ACornerRadiusNotBelowTheTopRadiusIsRefused)
{
    const pipes::SlantedRoundTop top = pipes::place_slanted_round_top(0, 0, 150, 45, 15);
    pipes::SlantedRoundLayout layout;
    EXPECT_FALSE(pipes::lay_out_slanted_round(top, {200, 150, 50, 50}, layout));
    EXPECT_FALSE(pipes::lay_out_slanted_round(top, {200, 150, 60, 50}, layout));
    RecordingPipeDocument document;
    const int before = live_entity_count();
    EXPECT_FALSE(pipes::CreatePipeObject10(200, 150, 50, 100, 0, 0, 150, 45, 15, 2, corners_only, 0));
    EXPECT_FALSE(pipes::CreatePipeObject10(200, 150, 60, 100, 0, 0, 150, 45, 15, 2, corners_only, 0));
    // Inside sizes grow the corner radius by t and the top radius by less:
    // 49.9 + 2 passes the grown top radius and is refused too.
    EXPECT_FALSE(pipes::CreatePipeObject10(200, 150, 49.9, 100, 0, 0, 150, 45, 15, 2, corners_only, 2));
    EXPECT_EQ(live_entity_count(), before);
    EXPECT_TRUE(document.added.empty());
}

struct SplitCase {
    pipes::RectangleSplitFlags splits;
    int lumps;
};

// Eight pieces, four flat and four conical; each mark splits one in two.
TEST(SlantedRoundTransition, EachSplitMarkMakesAPiece)
{
    for (const SplitCase& c : {SplitCase{no_splits, 8}, SplitCase{corners_only, 12}, SplitCase{all_eight, 16}}) {
        SCOPED_TRACE(c.lumps);
        RecordingPipeDocument document;
        ASSERT_TRUE(pipes::CreatePipeObject10(200, 150, 5, 100, 0, 0, 150, 45, 15, 2, c.splits, 0));
        ASSERT_EQ(document.pipes().size(), 1u);
        const pipes::pipe* p = document.pipes()[0];
        EXPECT_EQ(slanted_lump_count(p->get_Body()), c.lumps);
        EXPECT_EQ(p->get_ThickenSide(), pipes::thicken_sides::along_normal);
        EXPECT_EQ(p->get_Thickness(), 2.0);
        EXPECT_TRUE(p->get_Flag());
    }
}

// The offsets from side i's reference plane of the body's planar faces
// that lie parallel to it.
std::vector<double> offsets_of_faces_along(BODY* body, const SPAposition& on_plane, const SPAunit_vector& normal)
{
    ENTITY_LIST faces;
    EXPECT_TRUE(api_get_faces(body, faces).ok());
    std::vector<double> offsets;
    for (ENTITY* e : faces) {
        double area = 0.0;
        SPAposition centroid;
        SPAunit_vector n;
        if (!planar_face_properties(static_cast<FACE*>(e), area, centroid, n) || std::abs(n % normal) < 1.0 - 1e-9)
            continue;
        offsets.push_back((centroid - on_plane) % normal);
    }
    std::sort(offsets.begin(), offsets.end());
    return offsets;
}

// Each flat side of the body is the slab between its reference plane and
// the plane t further in.
void expect_each_side_a_slab(BODY* body, const pipes::SlantedRoundLayout& layout, double t)
{
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const std::vector<double> offsets =
            offsets_of_faces_along(body, layout.tangent_points[i], layout.side_normals[i]);
        ASSERT_EQ(offsets.size(), 2u);
        EXPECT_NEAR(offsets[0], -t, 1e-6);
        EXPECT_NEAR(offsets[1], 0.0, 1e-6);
    }
}

// With outside sizes the metal lies inside every flat side: each side is
// a slab between its reference plane and the plane t further in.
TEST(SlantedRoundTransition, TheMetalLiesInsideTheOutsideSizes)
{
    for (const SlantedCase& c : {slanted_cases[0], slanted_cases[2]}) {
        SCOPED_TRACE(c.length);
        RecordingPipeDocument document;
        const double t = 2.0;
        ASSERT_TRUE(pipes::CreatePipeObject10(c.length, c.width, c.radius, c.diameter, c.dx, c.dy, c.height,
                                              c.rotation, c.slope, t, no_splits, 0));
        BODY* body = document.pipes()[0]->get_Body();
        const pipes::SlantedRoundTop top = pipes::place_slanted_round_top(c.dx, c.dy, c.height, c.rotation, c.slope);
        pipes::SlantedRoundLayout layout;
        ASSERT_TRUE(pipes::lay_out_slanted_round(top, {c.length, c.width, c.radius, c.diameter / 2.0}, layout));
        expect_each_side_a_slab(body, layout, t);
    }
}

// Inside sizes grow the outer surface: each side moves out by t times the
// sine of its slope, so the rectangle grows to L + dR + dL.
TEST(SlantedRoundTransition, InsideSizesGrowTheOuterSurface)
{
    const double t = 2.0;
    const pipes::SlantedRoundTop top = pipes::place_slanted_round_top(0, 0, 150, 45, 15);
    pipes::SlantedRoundLayout layout;
    ASSERT_TRUE(pipes::lay_out_slanted_round(top, {200, 150, 5, 50}, layout));
    const SPAposition& e0 = layout.tangent_points[0];
    const SPAposition& e2 = layout.tangent_points[2];
    const double right = t * e0.z() / std::hypot(e0.z(), 100.0 - e0.x());
    const double left = t * e2.z() / std::hypot(e2.z(), 100.0 - std::abs(e2.x()));
    const pipes::SlantedRoundSizes grown = pipes::grow_slanted_round_sizes(top, {200, 150, 5, 50}, layout, t, 2);
    EXPECT_NEAR(grown.length, 200.0 + right + left, 1e-9);
    EXPECT_NEAR(grown.corner_radius, 7.0, 1e-12);
    EXPECT_GT(grown.top_radius, 50.0 + 0.8 * t);
    EXPECT_LT(grown.top_radius, 50.0 + t);
    RecordingPipeDocument document;
    ASSERT_TRUE(pipes::CreatePipeObject10(200, 150, 5, 100, 0, 0, 150, 45, 15, t, corners_only, 2));
    // The body is laid out on the grown sizes: its right side is the slab
    // behind the grown side plane, whose base line lies at x = L'/2.
    pipes::SlantedRoundLayout grown_layout;
    ASSERT_TRUE(pipes::lay_out_slanted_round(top, grown, grown_layout));
    const std::vector<double> offsets = offsets_of_faces_along(
        document.pipes()[0]->get_Body(), SPAposition(grown.length / 2.0, 0, 0), grown_layout.side_normals[0]);
    ASSERT_EQ(offsets.size(), 2u);
    EXPECT_NEAR(offsets[0], -t, 1e-6);
    EXPECT_NEAR(offsets[1], 0.0, 1e-6);
}

TEST(SlantedRoundTransition, RefusedInputLeavesTheModelUnchanged)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    RecordingPipeDocument document;
    const int before = live_entity_count();
    EXPECT_FALSE(pipes::CreatePipeObject10(200, 150, 80, 200, 0, 0, 150, 45, 15, 2, corners_only, 0));
    EXPECT_FALSE(pipes::CreatePipeObject10(200, 150, 5, 100, 0, 0, 150, 45, 90, 2, corners_only, 0));
    EXPECT_FALSE(pipes::CreatePipeObject10(200, 150, 5, 100, nan, 0, 150, 45, 15, 2, corners_only, 0));
    EXPECT_FALSE(pipes::CreatePipeObject10(200, 150, 5, 100, 0, 0, 150, 45, 15, -1, corners_only, 0));
    EXPECT_FALSE(pipes::CreatePipeObject10(200, 150, 5, 100, 0, 0, 150, 45, 15, 2, corners_only, 3));
    EXPECT_FALSE(pipes::CreatePipeObject10(200, 150, 0.00005, 100, 0, 0, 150, 45, 15, 2, corners_only, 0));
    document.display_type = 2;
    EXPECT_FALSE(pipes::CreatePipeObject10(200, 150, 5, 100, 0, 0, 150, 45, 15, 2, corners_only, 0));
    EXPECT_EQ(live_entity_count(), before);
    EXPECT_TRUE(document.added.empty());
}

// The smallest corner radius the dialog lets through builds: 0.01 at the
// defaults measured outside, and 0.001 measured inside, which the wall moves
// out to 2.001. Each flat side is still the slab between its reference plane
// and the plane t further in.
TEST(SlantedRoundTransition, TheSmallestCornerRadiiTheDialogPassesBuild)
{
    const double t = 2.0;
    for (const auto& [radius, measure] : {std::pair{0.01, 0}, std::pair{0.001, 2}}) {
        SCOPED_TRACE(radius);
        RecordingPipeDocument document;
        ASSERT_TRUE(pipes::CreatePipeObject10(200, 150, radius, 100, 0, 0, 150, 45, 15, t, corners_only, measure));
        ASSERT_EQ(document.pipes().size(), 1u);
        BODY* body = document.pipes()[0]->get_Body();
        EXPECT_EQ(slanted_lump_count(body), 12);
        const pipes::SlantedRoundTop top = pipes::place_slanted_round_top(0, 0, 150, 45, 15);
        pipes::SlantedRoundLayout layout;
        pipes::SlantedRoundSizes sizes{200, 150, radius, 50};
        ASSERT_TRUE(pipes::lay_out_slanted_round(top, sizes, layout));
        if (measure != 0) {
            sizes = pipes::grow_slanted_round_sizes(top, sizes, layout, t, measure);
            ASSERT_TRUE(pipes::lay_out_slanted_round(top, sizes, layout));
        }
        expect_each_side_a_slab(body, layout, t);
    }
}

// The top circle's lowest point lies H − r·sin|s| above the base; the
// builder refuses a top at or below the base up front, leaving nothing, and
// builds just short of it: at H 10, d 40 the limit is asin(10/20) = 30°, at
// H 150, d 400 asin(150/200).
TEST(SlantedRoundTransition, ATopTiltedDownToTheBaseIsRefusedAndJustShortOfItBuilds)
{
    constexpr double degrees = 180.0 / std::numbers::pi;
    struct Case {
        double height;
        double diameter;
    };
    for (const Case c : {Case{10, 40}, Case{150, 400}}) {
        SCOPED_TRACE(c.height);
        const double r = c.diameter / 2.0;
        for (const double slope : {40.0, 15.0, -40.0}) {
            const pipes::SlantedRoundTop top = pipes::place_slanted_round_top(0, 0, c.height, 45, slope);
            EXPECT_NEAR(pipes::slanted_round_top_clearance(top, {200, 150, 5, r}, 2.0, 0),
                        c.height - r * std::sin(std::abs(slope) / degrees), 1e-9);
        }
        const double limit = std::asin(c.height / r) * degrees;
        for (const double off : {-0.0001, 0.0001}) {
            RecordingPipeDocument document;
            const int before = live_entity_count();
            const bool built =
                pipes::CreatePipeObject10(200, 150, 5, c.diameter, 0, 0, c.height, 45, limit + off, 2, corners_only, 0);
            EXPECT_EQ(built, off < 0.0) << off;
            if (!built) {
                EXPECT_EQ(live_entity_count(), before);
                EXPECT_TRUE(document.added.empty());
            }
        }
    }
}

}  // namespace
