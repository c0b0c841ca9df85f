/*
 * Checks the placement of linear, radius and diameter dimensions from a pointer or text location.
 * Each calculation works in a plane given by an origin and two axes, and what lies off that plane
 * is dropped. The linear function returns the offset and writes the other two results, while the
 * radius and diameter functions update angle and distance in place, so their starting values
 * matter. The drag tests cover how the control and shift keys freeze or collapse those values.
 */
#include "dimensions/geometry/dimension_placement.h"

#include "dimension_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace dimensions {
namespace {

using test::degrees;
using test::polar;
using test::tol;

using test::origin;
using test::x_axis;
using test::y_axis;

struct LinearCase {
    const char* name;
    SPAposition A, B, L;
    // 0 measures horizontally, 1 vertically and 2 along the line from A to B.
    int mode;
    // Expected results. The first is the place of L along the measuring direction counted from A,
    // so it turns negative when L lies behind A.
    double along, length, offset;
};

// Offsets count negative on the side the perpendicular points to, measured
// from the lower of the two points' levels.
const LinearCase linear_cases[] = {
    // Points at different heights (A lifted out of the plane): the length is
    // the horizontal distance, the text above the lower point's level.
    {"horizontal above", {0, 0, 7}, {10, 5, 0}, {3, 8, 0}, 0, 3.0, 10.0, -8.0},
    {"horizontal below", {0, 0, 0}, {10, 5, 0}, {3, -2, 0}, 0, 3.0, 10.0, 2.0},
    {"horizontal text behind A", {0, 0, 0}, {10, 0, 0}, {-4, 1, 0}, 0, -4.0, 10.0, -1.0},
    {"vertical", {0, 0, 0}, {4, 10, 0}, {-3, 2, 0}, 1, 2.0, 10.0, 3.0},
    // m = (0.6, 0.8), p = (-0.8, 0.6): L = (0, 5) lies 4 along and 3 towards p
    // of the middle (1.5, 2).
    {"aligned", {0, 0, 0}, {3, 4, 0}, {0, 5, 0}, 2, 4.0, 5.0, -3.0},
    {"aligned equal points use X", {2, 2, 0}, {2, 2, 0}, {5, 7, 0}, 2, 3.0, 0.0, -5.0},
};

TEST(LinearDimension, AlongLengthAndOffsetPerMode)
{
    for (const LinearCase& c : linear_cases) {
        SCOPED_TRACE(c.name);
        double along = -99, length = -99;
        const double offset = compute_linear_dimension(c.A, c.B, c.L, c.mode, origin, x_axis, y_axis, along, length);
        EXPECT_NEAR(along, c.along, tol);
        EXPECT_NEAR(length, c.length, tol);
        EXPECT_NEAR(offset, c.offset, tol);
    }
}

// Mode 3 is the first value past the known ones. The offset returned is 0 and the two outputs keep
// their -99.
TEST(LinearDimension, UnknownModeWritesNothing)
{
    double along = -99, length = -99;
    EXPECT_EQ(compute_linear_dimension({0, 0, 0}, {3, 0, 0}, {1, 1, 0}, 3, origin, x_axis, y_axis, along, length), 0.0);
    EXPECT_EQ(along, -99);
    EXPECT_EQ(length, -99);
}

// In plane coordinates the points are A = (1, -4), B = (7, -2) and L = (2, 5). That gives the
// length 7 - 1 = 6, the along value 2 - 1 = 1 and the offset -(5 - (-4)) = -9.
TEST(LinearDimension, MeasuresInATiltedPlane)
{
    // Plane through (0, 0, 5) spanned by Y and Z: X of the points is dropped.
    double along = 0, length = 0;
    const double offset = compute_linear_dimension({9, 1, 1}, {-4, 7, 3}, {0, 2, 10}, 0, {0, 0, 5},
                                                   SPAunit_vector(0, 1, 0), SPAunit_vector(0, 0, 1), along, length);
    EXPECT_NEAR(length, 6.0, tol);
    EXPECT_NEAR(along, 1.0, tol);
    EXPECT_NEAR(offset, -9.0, tol);  // base line at the lower level z = 1
}

TEST(RadiusDimension, NotInteractiveTakesPointerAngleAndDistance)
{
    SPAposition P{3, 4, 9};
    double angle = 1.0, distance = 0.0;
    place_radius_dimension(origin, x_axis, y_axis, 0.0, degrees(90), P, angle, distance, false);
    test::expect_position(P, 3, 4, 0);
    EXPECT_NEAR(angle, std::atan2(4.0, 3.0), tol);
    EXPECT_NEAR(distance, 5.0, tol);
}

struct RadiusDragCase {
    const char* name;
    double start_degrees, end_degrees;  // the arc
    double pointer_degrees;
    // The first flag is control and the second is shift, as the row names below show.
    DimensionDragKeys keys;
    double angle_degrees, distance;  // expected; angle starts at 10 degrees, distance at 7
};

// Pointer 350 lies 10 degrees before the start 0 and 100 before the end 90 counted backwards round
// the circle, so it snaps to 0. With control on a full circle the text stays at 10 degrees:
// pointer 200 is 170 degrees away from it and collapses the distance to 0, pointer 60 is only 50
// away and gives the pointer's distance 4.
const RadiusDragCase radius_drags[] = {
    {"inside the arc follows", 0, 90, 30, {}, 30, 4},
    {"past the end snaps to the end", 0, 90, 100, {}, 90, 4},
    {"before the start snaps to the start", 0, 90, 350, {}, 0, 4},
    {"arc across zero, inside", 300, 60, 20, {}, 20, 4},
    {"full circle follows", 0, 360, 200, {}, 200, 4},
    {"control outside the arc collapses and freezes", 0, 90, 100, {true, false}, 10, 0},
    {"control on a circle behind the text collapses", 0, 360, 200, {true, false}, 10, 0},
    {"control on a circle near the text keeps", 0, 360, 60, {true, false}, 10, 4},
    {"shift freezes the distance", 0, 90, 45, {false, true}, 45, 7},
};

TEST(RadiusDimension, DragFollowsArcAndKeys)
{
    for (const RadiusDragCase& c : radius_drags) {
        SCOPED_TRACE(c.name);
        // The pointer is 4 from the centre within the plane and 2 below it. The expected distance
        // 4 shows that the height is left out.
        SPAposition P = polar(c.pointer_degrees, 4.0, -2.0);
        double angle = degrees(10), distance = 7.0;
        place_radius_dimension(origin, x_axis, y_axis, degrees(c.start_degrees), degrees(c.end_degrees), P, angle,
                               distance, true, c.keys);
        EXPECT_NEAR(angle, degrees(c.angle_degrees), 1e-9);
        EXPECT_NEAR(distance, c.distance, tol);
    }
}

// The pointer falls on the centre once it is moved into the plane, so it has no direction to take
// an angle from. The old angle stays, while the distance becomes 0.
TEST(RadiusDimension, PointerOnTheCentreKeepsTheAngle)
{
    SPAposition P{0, 0, 3};
    double angle = 0.5, distance = 7.0;
    place_radius_dimension(origin, x_axis, y_axis, 0.0, degrees(90), P, angle, distance, true);
    EXPECT_EQ(angle, 0.5);
    EXPECT_EQ(distance, 0.0);
}

TEST(DiameterDimension, ShiftSnapsToFortyFiveDegreeStepsAndFreezesDistance)
{
    const double pointers[] = {44.9, 45.1, 100.0, 200.0};
    const double snapped[] = {0.0, 45.0, 90.0, 180.0};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(pointers[i]);
        SPAposition P = polar(pointers[i], 6.0);
        double angle = 1.0, distance = 7.0;
        place_diameter_dimension(origin, x_axis, y_axis, P, angle, distance, true, {false, true});
        EXPECT_NEAR(angle, degrees(snapped[i]), 1e-9);
        EXPECT_EQ(distance, 7.0);
    }
}

TEST(DiameterDimension, FollowsPointerAndControlCollapsesBehindText)
{
    SPAposition P = polar(130, 6.0, 1.0);
    double angle = 0.0, distance = 0.0;
    place_diameter_dimension(origin, x_axis, y_axis, P, angle, distance, true);
    EXPECT_NEAR(angle, degrees(130), 1e-9);
    EXPECT_NEAR(distance, 6.0, tol);
    test::expect_position(P, 6.0 * std::cos(degrees(130)), 6.0 * std::sin(degrees(130)), 0.0);

    // Text at 0 degrees, pointer at 130: behind it, so the radius collapses.
    angle = 0.0;
    P = polar(130, 6.0);
    // Distance still holds the 6 from the first call, so the 0 expected below can only come from
    // this one.
    place_diameter_dimension(origin, x_axis, y_axis, P, angle, distance, true, {true, false});
    EXPECT_EQ(angle, 0.0);
    EXPECT_EQ(distance, 0.0);
}

// From the centre the pointer is (0, 7, 2) away. The 7 along Y is normal to the plane and dropped,
// which moves P to y = 2, and the remaining 2 along v gives 90 degrees and the distance 2.
TEST(DiameterDimension, MeasuresInTheCirclesOwnPlane)
{
    // A circle in the XZ plane about (1, 2, 3): u = X, v = Z, normal -Y.
    SPAposition P{1, 9, 5};
    double angle = 0.0, distance = 0.0;
    place_diameter_dimension({1, 2, 3}, x_axis, SPAunit_vector(0, 0, 1), P, angle, distance, false);
    test::expect_position(P, 1, 2, 5);
    EXPECT_NEAR(angle, std::numbers::pi / 2.0, tol);
    EXPECT_NEAR(distance, 2.0, tol);
}

}  // namespace
}  // namespace dimensions
