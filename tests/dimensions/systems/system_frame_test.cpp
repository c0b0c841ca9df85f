/*
 * Checks how a frame is built from a major and a minor direction, combined with an origin into a
 * transform, and used to read a model point in local coordinates. Directions that are not
 * perpendicular must still give a right-handed orthonormal frame. Input that fixes no frame has a
 * fallback at each stage: the axes stay as they last were, and a transform that cannot be inverted
 * leaves the point in model coordinates and sets a flag.
 */
#include "dimensions/systems/system_frame.h"

#include <gtest/gtest.h>

#include <cmath>

namespace dimensions {
namespace {

// Cross product, then dot product: +1 for a right-handed orthonormal frame, -1 for a left-handed
// one.
double triple(const system_axes& a) { return (a.x * a.y) % a.z; }

// Axes are numbered 0 for x, 1 for y and 2 for z. minor_side may equal major_axis, as in {0, 0,
// 2}, where the minor direction goes to z.
struct axis_row {
    int major_axis;
    int minor_side;
    int minor_axis;  // the axis the minor direction's perpendicular part points along
};

class SystemAxesTable : public ::testing::TestWithParam<axis_row> {};

const SPAunit_vector& axis_of(const system_axes& a, int i) { return i == 0 ? a.x : (i == 1 ? a.y : a.z); }

TEST_P(SystemAxesTable, GivesARightHandedFrameWithTheMajorAndMinorWhereTheRowSays)
{
    const axis_row row = GetParam();
    // Neither perpendicular nor along an axis, so every row does real work.
    const SPAunit_vector major(2.0, 1.0, 0.5);
    const SPAunit_vector minor(0.3, -1.0, 2.0);
    const system_axes axes = build_system_axes(row.major_axis, row.minor_side, major, minor, system_axes{});

    EXPECT_NEAR(triple(axes), 1.0, 1e-12);
    EXPECT_NEAR(axes.x % axes.y, 0.0, 1e-12);
    EXPECT_NEAR(axes.y % axes.z, 0.0, 1e-12);
    EXPECT_NEAR(axes.z % axes.x, 0.0, 1e-12);
    const SPAunit_vector& along_major = axis_of(axes, row.major_axis);
    EXPECT_NEAR(along_major % major, 1.0, 1e-12);
    // Removes the part of minor that lies along major. A unit axis gives the full length of the
    // remainder in a dot product only if it points the same way, so a flipped axis would give
    // -across and fail.
    const SPAvector minor_across = minor - (minor % major) * major;
    const double across = std::sqrt(minor_across % minor_across);
    EXPECT_NEAR(axis_of(axes, row.minor_axis) % minor_across, across, 1e-12);
    // The three indices add up to 3, so the row {0, 2, 2} leaves 3 - 0 - 2 = 1, the y axis.
    const int third = 3 - row.major_axis - row.minor_axis;
    EXPECT_NEAR(axis_of(axes, third) % minor, 0.0, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(EveryRow, SystemAxesTable,
                         ::testing::Values(axis_row{0, 1, 1}, axis_row{0, 0, 2}, axis_row{0, 2, 2}, axis_row{1, 0, 0},
                                           axis_row{1, 1, 2}, axis_row{2, 0, 0}, axis_row{2, 1, 1}));

TEST(SystemAxes, ParallelDirectionsOrAnUnknownMajorAxisKeepTheLastFrame)
{
    // A frame turned 90° about z, which cannot be mistaken for one built from the directions
    // below.
    system_axes last;
    last.x = SPAunit_vector(0.0, 1.0, 0.0);
    last.y = SPAunit_vector(-1.0, 0.0, 0.0);
    const SPAunit_vector major(1.0, 1.0, 0.0);
    // One minor equals major once normalised and the other is its opposite. Neither has a part
    // across major, so no second axis can be found.
    for (const SPAunit_vector& minor : {SPAunit_vector(2.0, 2.0, 0.0), SPAunit_vector(-1.0, -1.0, 0.0)}) {
        const system_axes kept = build_system_axes(0, 1, major, minor, last);
        EXPECT_NEAR(kept.x.y(), 1.0, 1e-15);
        EXPECT_NEAR(kept.y.x(), -1.0, 1e-15);
    }
    // These directions are perpendicular and usable, so only the index 3 causes the fallback.
    const system_axes unknown = build_system_axes(3, 1, major, SPAunit_vector(0.0, 0.0, 1.0), last);
    EXPECT_NEAR(unknown.x.y(), 1.0, 1e-15);
}

TEST(MeasureInFrame, APointReadsItsCoordinatesInAFrameSnappedToAVertex)
{
    // Origin on another part's vertex at (30, 40, 0), x turned 90° to model y.
    system_axes axes = build_system_axes(0, 1, SPAunit_vector(0.0, 1.0, 0.0), SPAunit_vector(-1.0, 0.0, 0.0), {});
    const SPAtransf frame = system_frame_transform(SPAposition(30.0, 40.0, 0.0), axes);

    // The offset from the origin is (-5, 12, 7). Local x runs along model y and reads 12, local y
    // runs along model -x and reads 5.
    const local_coordinates at = measure_in_frame(frame, SPAposition(25.0, 52.0, 7.0));
    EXPECT_FALSE(at.singular_frame);
    EXPECT_NEAR(at.value.x(), 12.0, 1e-12);
    EXPECT_NEAR(at.value.y(), 5.0, 1e-12);
    EXPECT_NEAR(at.value.z(), 7.0, 1e-12);

    // A point carried by the part follows the frame: local (10, 0, 0) lands at (30, 50, 0).
    const SPAposition placed = SPAposition(10.0, 0.0, 0.0) * frame;
    EXPECT_NEAR(placed.x(), 30.0, 1e-12);
    EXPECT_NEAR(placed.y(), 50.0, 1e-12);
}

TEST(MeasureInFrame, APointOnTheMajorAxisLineMeasuresExactZeroAcross)
{
    const system_axes axes =
        build_system_axes(0, 1, SPAunit_vector(1.0, 1.0, 0.0), SPAunit_vector(-1.0, 1.0, 0.0), {});
    const SPAtransf frame = system_frame_transform(SPAposition(1.0, 2.0, 3.0), axes);
    // The offset (3, 3, 0) lies wholly along the major axis, so its length 3√2 is all in x.
    const local_coordinates at = measure_in_frame(frame, SPAposition(4.0, 5.0, 3.0));
    EXPECT_NEAR(at.value.x(), 3.0 * std::sqrt(2.0), 1e-12);
    EXPECT_EQ(at.value.y(), 0.0);
    EXPECT_EQ(at.value.z(), 0.0);
    // EXPECT_EQ takes -0.0 as equal to 0.0, so the sign needs its own check.
    EXPECT_FALSE(std::signbit(at.value.y()));
}

TEST(MeasureInFrame, ASingularFrameMeasuresInModelCoordinatesAndSaysSo)
{
    // Scaling by zero has no inverse, so there is no way back to local coordinates.
    const SPAtransf collapsed = scale_transf(0.0);
    const local_coordinates at = measure_in_frame(collapsed, SPAposition(4.0, -5.0, 6.0));
    EXPECT_TRUE(at.singular_frame);
    EXPECT_EQ(at.value.x(), 4.0);
    EXPECT_EQ(at.value.y(), -5.0);
    EXPECT_EQ(at.value.z(), 6.0);
}

}  // namespace
}  // namespace dimensions
