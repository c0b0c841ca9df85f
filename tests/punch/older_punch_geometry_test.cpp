/*
 * Checks the punch's plain geometry against numbers worked out by hand, without a model or a part.
 * A Shape holds the kind and sizes and an OutlineFrame the place and axes; from these come corner
 * points, extents, preview rows and areas. The limit functions are tested on bare numbers, as they
 * work on single values. A Shape starts out circular, so the circle cases set only a diameter,
 * while obrounds are made as rectangles whose kind is then changed.
 */
#include "punch/older_punch_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace older_punch;

namespace {

// Leaving z out means the point must lie at height 0. A failure is reported at the lines in here,
// so the numbers in the message have to tell which call it was.
void expect_at(const SPAposition& p, double x, double y, double z = 0.0)
{
    EXPECT_NEAR(p.x(), x, 1e-9);
    EXPECT_NEAR(p.y(), y, 1e-9);
    EXPECT_NEAR(p.z(), z, 1e-9);
}

// The rotation is in degrees, and the diameter keeps its default because this kind does not use
// it.
Shape rectangle(double sx, double sy, double rotation, int insertion)
{
    Shape s;
    s.kind = PunchFeatureKind::rectangular;
    s.size_x = sx;
    s.size_y = sy;
    s.rotation_degrees = rotation;
    s.insertion = insertion;
    return s;
}

}  // namespace

TEST(OlderPunchLimits, InsertionWrapsIntoTheGridForEveryInteger)
{
    struct Row {
        int value;
        int expected;
    };
    // The remainder of a negative number is negative in C++, so it needs nine added: -13 leaves
    // -4, which becomes 5. For -9 the remainder is 0 and has to stay 0.
    for (const Row row : {Row{13, 4}, Row{-1, 8}, Row{-8, 1}, Row{-9, 0}, Row{-13, 5}, Row{8, 8}, Row{0, 0}}) {
        EXPECT_EQ(checked_insertion(row.value), row.expected) << row.value;
    }
}

TEST(OlderPunchLimits, SizesAndRotationClampAndNaNKeepsTheValue)
{
    // The second argument is the value held so far. It is returned only for a NaN; any other
    // number is clamped on its own, whatever was held before.
    EXPECT_DOUBLE_EQ(checked_size(-3.0, 5.0), minimum_size);
    EXPECT_DOUBLE_EQ(checked_size(7.5, 5.0), 7.5);
    EXPECT_DOUBLE_EQ(checked_size(std::nan(""), 5.0), 5.0);
    EXPECT_DOUBLE_EQ(checked_rotation(-10.0, 30.0), 0.0);
    EXPECT_DOUBLE_EQ(checked_rotation(400.0, 30.0), maximum_rotation_degrees);
    EXPECT_DOUBLE_EQ(checked_rotation(std::nan(""), 30.0), 30.0);
    // A kind outside the known ones gives no outline points, and its extent is the plain sizes.
    // The 90 degrees are there to show that they are not turned, since a turned rectangle would
    // give 3 by 7.
    Shape unknown = rectangle(7.0, 3.0, 90.0, 4);
    unknown.kind = static_cast<PunchFeatureKind>(7);
    std::array<SPAposition, 4> corners{};
    EXPECT_EQ(outline_points(unknown, OutlineFrame{}, corners), 0);
    double ex = 0.0;
    double ey = 0.0;
    extent(unknown, 0.0, ex, ey);
    EXPECT_DOUBLE_EQ(ex, 7.0);
    EXPECT_DOUBLE_EQ(ey, 3.0);
}

TEST(OlderPunchOutline, CentreInsertionCentresTheRectangleAndCornerZeroPutsTheTopLeftThere)
{
    OutlineFrame f;
    f.insertion = SPAposition(50.0, 20.0, 0.0);
    std::array<SPAposition, 4> c{};
    ASSERT_EQ(outline_points(rectangle(20.0, 10.0, 0.0, 4), f, c), 4);
    // The corners run counter-clockwise from the bottom-left. Around (50, 20) the half sizes 10
    // and 5 give x 40 to 60 and y 15 to 25.
    expect_at(c[0], 40.0, 15.0);
    expect_at(c[1], 60.0, 15.0);
    expect_at(c[2], 60.0, 25.0);
    expect_at(c[3], 40.0, 25.0);

    ASSERT_EQ(outline_points(rectangle(20.0, 10.0, 0.0, 0), f, c), 4);
    expect_at(c[3], 50.0, 20.0);  // top-left at the insertion point
    // With the top-left corner at (50, 20) the rectangle extends right and down, so the
    // bottom-right one is at (50 + 20, 20 - 10).
    expect_at(c[1], 70.0, 10.0);
}

TEST(OlderPunchOutline, NinetyDegreesTurnsTheRectangleAboutItsTopLeftCorner)
{
    OutlineFrame f;
    f.insertion = SPAposition(10.0, 10.0, 0.0);
    std::array<SPAposition, 4> c{};
    outline_points(rectangle(20.0, 10.0, 90.0, 0), f, c);
    expect_at(c[3], 10.0, 10.0);
    // Unturned the bottom-right corner is (+20, −10) from C; turned by 90° it is (+10, +20).
    expect_at(c[1], 20.0, 30.0);
}

TEST(OlderPunchOutline, CircleGivesCentreAndRimPointAlongThePlaneX)
{
    OutlineFrame f;
    f.insertion = SPAposition(1.0, 2.0, 3.0);
    f.x = SPAvector(0.0, 1.0, 0.0);
    f.y = SPAvector(-1.0, 0.0, 0.0);
    Shape s;
    s.diameter = 10.0;
    std::array<SPAposition, 4> c{};
    // Only the first two points are filled for a circle. The frame's x axis is (0, 1, 0), so the
    // rim point lies 5 further along y: 2 + 5 = 7.
    ASSERT_EQ(outline_points(s, f, c), 2);
    expect_at(c[0], 1.0, 2.0, 3.0);
    expect_at(c[1], 1.0, 7.0, 3.0);
}

TEST(OlderPunchExtent, NeverNegativeAtAnyRotation)
{
    struct Row {
        double rotation;
        double x;
        double y;
    };
    // At 135 degrees both extents are (20 + 10) times the root of one half, about 21.2. Adding the
    // signed parts would give -7.07 along x, so the extents need absolute values.
    const double r45 = std::sqrt(0.5) * 30.0;
    for (const Row row : {Row{0.0, 20.0, 10.0}, Row{180.0, 20.0, 10.0}, Row{90.0, 10.0, 20.0},
                          Row{270.0, 10.0, 20.0}, Row{135.0, r45, r45}}) {
        double ex = 0.0;
        double ey = 0.0;
        extent(rectangle(20.0, 10.0, row.rotation, 4), 0.0, ex, ey);
        EXPECT_NEAR(ex, row.x, 1e-9) << row.rotation;
        EXPECT_NEAR(ey, row.y, 1e-9) << row.rotation;
    }
    // An obround's overall length is its straight part plus one width, 20 + 10 = 30, and the extra
    // angle is added to its own before measuring.
    Shape obround = rectangle(20.0, 10.0, 150.0, 4);
    obround.kind = PunchFeatureKind::obround;
    double ex = 0.0;
    double ey = 0.0;
    extent(obround, 30.0, ex, ey);  // 180° in all: overall length 30 along x
    EXPECT_NEAR(ex, 30.0, 1e-9);
    EXPECT_NEAR(ey, 10.0, 1e-9);
}

TEST(OlderPunchPreview, RowsCloseAndLieOnTheOutline)
{
    OutlineFrame f;
    f.insertion = SPAposition(5.0, 5.0, 0.0);
    PreviewRow a{};
    PreviewRow b{};
    Shape circle;
    circle.diameter = 8.0;
    ASSERT_EQ(preview_outline(circle, f, 2.0, false, a, b), 24);
    for (int k = 0; k < 24; ++k) {
        EXPECT_NEAR((a[static_cast<std::size_t>(k)] - f.insertion).len(), 4.0, 1e-9);
        EXPECT_NEAR(b[static_cast<std::size_t>(k)].z(), 2.0, 1e-12);
    }
    expect_at(a[23], a[0].x(), a[0].y());  // 23 steps of 2π/23 close the ring

    // The four corners and the first one again make five points. With the flag set the second row
    // lies below the plane instead of above it.
    ASSERT_EQ(preview_outline(rectangle(4.0, 2.0, 0.0, 4), f, 1.0, true, a, b), 5);
    expect_at(a[4], a[0].x(), a[0].y());
    EXPECT_NEAR(b[0].z(), -1.0, 1e-12);

    // An obround with SX = 0 is a circle of diameter SY.
    Shape round_obround = rectangle(0.0, 6.0, 0.0, 4);
    round_obround.kind = PunchFeatureKind::obround;
    // With no straight part left, all 25 points must lie 3 from the insertion point, which is then
    // the centre of both half circles.
    ASSERT_EQ(preview_outline(round_obround, f, 1.0, false, a, b), 25);
    for (std::size_t k = 0; k < 25; ++k)
        EXPECT_NEAR((a[k] - f.insertion).len(), 3.0, 1e-9) << k;
}

TEST(OlderPunchArea, ClosedForms)
{
    Shape circle;
    circle.diameter = 10.0;
    EXPECT_NEAR(enclosed_area(circle), 25.0 * std::numbers::pi, 1e-12);
    EXPECT_NEAR(enclosed_area(rectangle(20.0, 10.0, 0.0, 4)), 200.0, 1e-12);
    Shape obround = rectangle(20.0, 10.0, 0.0, 4);
    // The ends add up to one circle of diameter 10 on top of the 20 x 10 between them.
    obround.kind = PunchFeatureKind::obround;
    EXPECT_NEAR(enclosed_area(obround), 200.0 + 25.0 * std::numbers::pi, 1e-12);
}
