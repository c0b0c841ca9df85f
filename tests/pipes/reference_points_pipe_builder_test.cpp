#include "pipe_test_document.h"
#include "pipes/reference_points_pipe_builder.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <numbers>

namespace {

using pipes::ReferencePointRows;
using pipes_test::RecordingPipeDocument;

struct Point {
    int reference;
    double x, y, z;
};

ReferencePointRows rows_of(std::initializer_list<Point> points)
{
    ReferencePointRows rows;
    for (const Point& p : points) {
        const auto i = static_cast<std::size_t>(rows.count++);
        rows.references[i] = p.reference;
        rows.coordinates[0][i] = p.x;
        rows.coordinates[1][i] = p.y;
        rows.coordinates[2][i] = p.z;
    }
    return rows;
}

double volume_of(const pipes::pipe* p)
{
    double volume = 0.0;
    const outcome measured = api_body_volume(p->get_Body(), volume);
    EXPECT_TRUE(measured.ok()) << measured.message();
    return volume;
}

double ring_area(double outer, double t) { return std::numbers::pi * (outer * outer - (outer - t) * (outer - t)); }

// A straight tube holds the ring area times the leg whatever the measure;
// the measure only moves the outer radius the sheet is swept at.
TEST(ReferencePointsPipe, AStraightTubeHoldsTheRingAreaTimesItsLength)
{
    struct Case {
        int measure;
        double outer;
    };
    for (const Case c : {Case{0, 50.0}, Case{1, 51.0}, Case{2, 52.0}}) {
        SCOPED_TRACE(c.measure);
        EXPECT_EQ(pipes::reference_pipe_outer_radius(100, 2, c.measure), c.outer);
        RecordingPipeDocument document;
        ASSERT_TRUE(pipes::CreatePipeObject13(rows_of({{0, 0, 0, 0}, {0, 300, 0, 0}}), 100, 2, c.measure));
        ASSERT_EQ(document.pipes().size(), 1u);
        const pipes::pipe* p = document.pipes()[0];
        EXPECT_EQ(p->get_Thickness(), 2.0);
        const double expected = ring_area(c.outer, 2.0) * 300.0;
        EXPECT_NEAR(volume_of(p), expected, expected * 1e-6);
        // The metal lies inside the swept radius: the body reaches exactly
        // to it across the axis.
        const SPAbox box = get_body_box(p->get_Body());
        EXPECT_NEAR(box.high().y() - box.low().y(), 2.0 * c.outer, 1e-6 * c.outer);
        EXPECT_NEAR(box.high().x() - box.low().x(), 300.0, 1e-6 * 300.0);
        EXPECT_EQ(document.refreshes, 1);
    }
}

// The legs meet in mitres on the bisecting planes, which pass through the
// corner on the axis: each leg then holds the ring area times its axis
// length, however sharp the bend.
TEST(ReferencePointsPipe, ABentTubeHoldsTheRingAreaTimesItsPolylineLength)
{
    // The default polyline: (0,0,0), (200,200,0) from point 0, (200,500,0)
    // from point 1, that is (400,700,0).
    RecordingPipeDocument document;
    ASSERT_TRUE(pipes::CreatePipeObject13(rows_of({{0, 0, 0, 0}, {0, 200, 200, 0}, {1, 200, 500, 0}}), 100, 2, 0));
    ASSERT_EQ(document.pipes().size(), 1u);
    const double length = std::hypot(200.0, 200.0) + std::hypot(200.0, 500.0);
    const double expected = ring_area(50.0, 2.0) * length;
    EXPECT_NEAR(volume_of(document.pipes()[0]), expected, expected * 1e-6);
    // Two legs in the plane z = 0: the tube spans its diameter in z.
    const SPAbox box = get_body_box(document.pipes()[0]->get_Body());
    EXPECT_NEAR(box.low().z(), -50.0, 1e-6);
    EXPECT_NEAR(box.high().z(), 50.0, 1e-6);
    int lumps = 0;
    for (LUMP* l = document.pipes()[0]->get_Body()->lump(); l != nullptr; l = l->next())
        ++lumps;
    EXPECT_EQ(lumps, 2);
    EXPECT_EQ(document.pipes()[0]->get_Thickness(), 2.0);
}

// Out of the ground plane, with an inner leg between two joints: the
// polyline (0,0,0), (300,0,0), (300,250,200), (300,250,600).
TEST(ReferencePointsPipe, ALegBetweenTwoJointsHoldsTheRingAreaTimesItsLength)
{
    RecordingPipeDocument document;
    ASSERT_TRUE(pipes::CreatePipeObject13(
        rows_of({{0, 0, 0, 0}, {0, 300, 0, 0}, {1, 0, 250, 200}, {2, 0, 0, 400}}), 60, 2, 1));
    ASSERT_EQ(document.pipes().size(), 1u);
    const double length = 300.0 + std::hypot(250.0, 200.0) + 400.0;
    const double expected = ring_area(31.0, 2.0) * length;
    EXPECT_NEAR(volume_of(document.pipes()[0]), expected, expected * 1e-6);
}

// A first leg straight up takes the x axis for the profile, which then lies
// in the plane z = 0: the tube starts there, square to the leg.
TEST(ReferencePointsPipe, AVerticalFirstLegStartsInTheGroundPlane)
{
    RecordingPipeDocument document;
    ASSERT_TRUE(pipes::CreatePipeObject13(rows_of({{0, 0, 0, 0}, {0, 0, 0, 100}}), 100, 2, 0));
    ASSERT_EQ(document.pipes().size(), 1u);
    const SPAbox box = get_body_box(document.pipes()[0]->get_Body());
    EXPECT_NEAR(box.low().z(), 0.0, 1e-6);
    EXPECT_NEAR(box.high().z(), 100.0, 1e-6);
    EXPECT_NEAR(box.low().x(), -50.0, 1e-6);
    EXPECT_NEAR(box.high().y(), 50.0, 1e-6);
    const double expected = ring_area(50.0, 2.0) * 100.0;
    EXPECT_NEAR(volume_of(document.pipes()[0]), expected, expected * 1e-6);
}

// A point is its offset from an earlier point; itself or a later one means
// the origin.
TEST(ReferencePointsPipe, PointsAreOffsetsFromEarlierPointsOrFromTheOrigin)
{
    const auto points =
        pipes::absolute_reference_points(rows_of({{0, 0, 0, 0}, {0, 10, 0, 0}, {1, 0, 20, 0}, {3, 5, 5, 5}, {2, 0, 0, 7}}));
    ASSERT_EQ(points.size(), 5u);
    const double expected[5][3] = {{0, 0, 0}, {10, 0, 0}, {10, 20, 0}, {5, 5, 5}, {10, 20, 7}};
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(points[i].x(), expected[i][0]);
        EXPECT_EQ(points[i].y(), expected[i][1]);
        EXPECT_EQ(points[i].z(), expected[i][2]);
    }
}

// A reference outside the points is named by its point, not followed out
// of the arrays; counts the arrays cannot hold are refused.
TEST(ReferencePointsPipe, RowsTheArraysCannotHoldAreRefused)
{
    ReferencePointRows far = rows_of({{0, 0, 0, 0}, {0, 100, 0, 0}, {1, 0, 100, 0}});
    far.references[2] = 3;
    ReferencePointRows negative = rows_of({{0, 0, 0, 0}, {-1, 100, 0, 0}});
    EXPECT_EQ(pipes::first_point_with_missing_reference(far), 2);
    EXPECT_EQ(pipes::first_point_with_missing_reference(negative), 1);
    EXPECT_FALSE(pipes::first_point_with_missing_reference(rows_of({{0, 0, 0, 0}, {0, 1, 0, 0}})));

    ReferencePointRows too_many;
    too_many.count = pipes::most_reference_points + 1;
    ReferencePointRows one = rows_of({{0, 0, 0, 0}});
    ReferencePointRows coincident = rows_of({{0, 0, 0, 0}, {0, 100, 0, 0}, {1, 0, 0, 0}});
    ReferencePointRows not_finite = rows_of({{0, 0, 0, 0}, {0, std::numeric_limits<double>::quiet_NaN(), 0, 0}});
    struct Case {
        const char* what;
        const ReferencePointRows& rows;
        double d;
        double t;
        int display;
    };
    const ReferencePointRows straight = rows_of({{0, 0, 0, 0}, {0, 300, 0, 0}});
    const Case cases[] = {
        {"reference beyond the points", far, 100, 2, 3},
        {"negative reference", negative, 100, 2, 3},
        {"51 points", too_many, 100, 2, 3},
        {"one point", one, 100, 2, 3},
        {"coincident points", coincident, 100, 2, 3},
        {"coordinate not a number", not_finite, 100, 2, 3},
        {"diameter below the smallest", straight, 0.00009, 0, 3},
        {"negative thickness", straight, 100, -0.001, 3},
        {"wall filling the tube", straight, 100, 50, 3},
        {"flat pattern view", straight, 100, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingPipeDocument document;
        document.display_type = c.display;
        EXPECT_FALSE(pipes::CreatePipeObject13(c.rows, c.d, c.t, 0));
        EXPECT_TRUE(document.added.empty());
        EXPECT_EQ(document.refreshes, 0);
    }
}

// A thickness of 0 passes: the pipe keeps the swept sheet and records 0.
TEST(ReferencePointsPipe, NoThicknessLeavesTheSweptSheet)
{
    RecordingPipeDocument document;
    ASSERT_TRUE(pipes::CreatePipeObject13(rows_of({{0, 0, 0, 0}, {0, 300, 0, 0}}), 100, 0, 0));
    ASSERT_EQ(document.pipes().size(), 1u);
    EXPECT_EQ(document.pipes()[0]->get_Thickness(), 0.0);
    double area = 0.0;
    double accuracy = 0.0;
    ASSERT_TRUE(api_ent_area(document.pipes()[0]->get_Body(), 1e-9, area, accuracy).ok());
    EXPECT_NEAR(area, 2.0 * std::numbers::pi * 50.0 * 300.0, 1e-6 * area);
}

}  // namespace
