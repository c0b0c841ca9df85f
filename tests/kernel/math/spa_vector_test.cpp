/*
 * Checks the arithmetic of points, vectors, unit vectors and parameter-plane positions against
 * values worked out by hand. Where the doubles come out exact, is_equal is given a tolerance of
 * 0.0; the table-driven tests step just inside and just outside the default tolerances. Degenerate
 * input has a fixed answer: a zero vector normalises to zero and has no direction, and an index
 * outside 0..2 reads as zero. The last test covers stored_unit_vector, which must not disturb
 * digits that are already unit.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/stored_unit_vector.h"

namespace {

TEST(SpaVector, ArithmeticFollowsPointVectorRules)
{
    // The points differ by (3, 4, 0), so the length is the whole number 5 and halving or doubling
    // d loses no bits; that is why a tolerance of 0.0 can be used below.
    const SPAposition a(1, 2, 3), b(4, 6, 3);
    const SPAvector d = b - a;
    EXPECT_DOUBLE_EQ(d.len(), 5.0);
    EXPECT_DOUBLE_EQ(d.len_sq(), 25.0);
    EXPECT_TRUE(is_equal(a + d, b, 0.0));
    EXPECT_TRUE(is_equal(b - d, a, 0.0));
    EXPECT_DOUBLE_EQ(distance_to_point(a, b), 5.0);
    EXPECT_TRUE(is_equal(interpolate(0.5, a, b), SPAposition(2.5, 4, 3), 0.0));

    const SPAvector x(1, 0, 0), y(0, 1, 0);
    EXPECT_TRUE(is_equal(x * y, SPAvector(0, 0, 1), 0.0)) << "cross product is right-handed";
    // % is the dot product: 1*4 - 2*5 + 3*6 = 12.
    EXPECT_DOUBLE_EQ(SPAvector(1, 2, 3) % SPAvector(4, -5, 6), 12.0);
    EXPECT_TRUE(is_equal(2.0 * d / 4.0 - (-d) * 0.5, d, 0.0));
}

TEST(SpaVector, CoordinateAccessIsSafeForAnyIndex)
{
    SPAposition p(7, 8, 9);
    EXPECT_EQ(p.coordinate(0), 7);
    EXPECT_EQ(p[2], 9);
    EXPECT_EQ(p.coordinate(3), 0.0);
    EXPECT_EQ(p.coordinate(-1), 0.0);
    // A write outside 0..2 is dropped, so none of the three coordinates may change.
    p.set_coordinate(5, 1.0);
    EXPECT_TRUE(is_equal(p, SPAposition(7, 8, 9), 0.0));
    SPAvector v;
    v.set_coordinate(1, 4.0);
    EXPECT_EQ(v.y(), 4.0);
    EXPECT_EQ(v[7], 0.0);
}

TEST(SpaVector, NormaliseGivesUnitLengthOrTheZeroVector)
{
    const SPAunit_vector u = normalise(SPAvector(3, 0, 4));
    EXPECT_NEAR(u.len(), 1.0, 1e-15);
    EXPECT_DOUBLE_EQ(u.x(), 0.6);
    EXPECT_DOUBLE_EQ(u.z(), 0.8);
    // Squaring 1e-200 underflows to zero in a double, so a plain root of the sum of squares would
    // take this for the zero vector.
    EXPECT_NEAR(SPAunit_vector(1e-200, 0, 1e-200).len(), 1.0, 1e-15) << "tiny but non-zero still normalises";

    // A zero vector has no direction: the result is zero, never NaN.
    const SPAunit_vector zero = normalise(SPAvector());
    EXPECT_EQ(zero.x(), 0.0);
    EXPECT_EQ(zero.y(), 0.0);
    EXPECT_EQ(zero.z(), 0.0);
    EXPECT_TRUE(is_zero(zero));
    EXPECT_TRUE(is_zero(SPAunit_vector()));
}

struct ToleranceCase {
    const char* name;
    SPAvector offset;
    bool equal;
};

TEST(SpaVector, IsEqualAndIsZeroAtTheToleranceBoundary)
{
    // The offset is judged by its length, not per coordinate: 0.5e-6 on each axis gives about
    // 0.87e-6, inside 1e-6, while 0.6e-6 gives about 1.04e-6, outside, though each coordinate
    // alone would pass.
    const ToleranceCase cases[] = {
        {"exact", SPAvector(0, 0, 0), true},
        {"just inside", SPAvector(0.9e-6, 0, 0), true},
        {"just outside", SPAvector(1.1e-6, 0, 0), false},
        {"diagonal inside", SPAvector(0.5e-6, 0.5e-6, 0.5e-6), true},
        {"diagonal outside", SPAvector(0.6e-6, 0.6e-6, 0.6e-6), false},
    };
    const SPAposition base(100, -50, 3);
    for (const auto& c : cases) {
        EXPECT_EQ(is_equal(base, base + c.offset), c.equal) << c.name;
        EXPECT_EQ(is_zero(c.offset), c.equal) << c.name;
        EXPECT_EQ(is_equal(SPAvector(1, 2, 3), SPAvector(1, 2, 3) + c.offset), c.equal) << c.name;
    }
    EXPECT_TRUE(is_equal(base, base + SPAvector(0.009, 0, 0), 0.01)) << "caller tolerance";
}

struct DirectionCase {
    const char* name;
    SPAvector a;
    SPAvector b;
    bool parallel;
    bool antiparallel;
};

TEST(SpaVector, DirectionTestsAtTheToleranceBoundary)
{
    // For small angles the sideways component over the length is the angle in radians, so 0.5e-10
    // and 2e-10 lie either side of SPAresnor, 1e-10. The zero vector must fail both tests, and so
    // biparallel too.
    const DirectionCase cases[] = {
        {"same", SPAvector(1, 0, 0), SPAvector(5, 0, 0), true, false},
        {"opposite", SPAvector(1, 0, 0), SPAvector(-2, 0, 0), false, true},
        {"angle below resnor", SPAvector(1, 0, 0), SPAvector(1, 0.5e-10, 0), true, false},
        {"angle above resnor", SPAvector(1, 0, 0), SPAvector(1, 2e-10, 0), false, false},
        {"opposite, angle below resnor", SPAvector(0, 0, 1), SPAvector(0.5e-10, 0, -1), false, true},
        {"perpendicular", SPAvector(1, 0, 0), SPAvector(0, 1, 0), false, false},
        {"zero has no direction", SPAvector(), SPAvector(1, 0, 0), false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parallel(c.a, c.b), c.parallel) << c.name;
        EXPECT_EQ(antiparallel(c.a, c.b), c.antiparallel) << c.name;
        EXPECT_EQ(biparallel(c.a, c.b), c.parallel || c.antiparallel) << c.name;
    }
    EXPECT_TRUE(parallel(SPAvector(1, 0, 0), SPAvector(1, 1e-3, 0), 1e-2)) << "caller tolerance";
    EXPECT_TRUE(perpendicular(SPAvector(1, 0, 0), SPAvector(0, 3, 3)));
    EXPECT_FALSE(perpendicular(SPAvector(1, 0, 0), SPAvector(1e-3, 1, 0)));
}

TEST(SpaVector, PerpendicularDirectionIsUnitAndPerpendicular)
{
    // The three coordinate axes are tried because a method that crosses v with one fixed axis
    // breaks down when v lies along it.
    const SPAvector inputs[] = {SPAvector(1, 0, 0), SPAvector(0, 1, 0), SPAvector(0, 0, 1), SPAvector(1, 1, 1),
                                SPAvector(-3, 1e-9, 2)};
    for (const auto& v : inputs) {
        const SPAunit_vector p = perpendicular_direction(v);
        EXPECT_NEAR(p.len(), 1.0, 1e-15);
        EXPECT_NEAR(p % v, 0.0, 1e-15);
    }
    EXPECT_TRUE(is_zero(perpendicular_direction(SPAvector())));
}

TEST(SpaParPos, DifferencesAndOffsets)
{
    const SPApar_pos a(1, 2), b(4, 6);
    const SPApar_vec d = b - a;
    EXPECT_EQ(d.du, 3);
    EXPECT_EQ(d.dv, 4);
    EXPECT_TRUE(a + d == b);
    EXPECT_TRUE(b - d * 1.0 == a);
}

}  // namespace

namespace {

// A direction read back from a file keeps its digits when it is unit to
// within rounding; a direction that is not unit is normalised as before.
TEST(SpaVector, AStoredUnitVectorKeepsItsDigitsAndOthersAreNormalised)
{
    // Counts directions whose digits change when an already normalised vector is normalised again.
    // Without at least one, the loop would also pass for a stored_unit_vector that simply
    // normalised its input.
    int moved_by_normalising = 0;
    for (int k = 1; k < 200; ++k) {
        const SPAunit_vector once(1.0, k / 7.0, k / 13.0);
        const SPAunit_vector twice(once.x(), once.y(), once.z());
        moved_by_normalising += once.x() != twice.x() || once.y() != twice.y() || once.z() != twice.z();
        const SPAunit_vector kept = stored_unit_vector(once);
        EXPECT_EQ(kept.x(), once.x()) << k;
        EXPECT_EQ(kept.y(), once.y()) << k;
        EXPECT_EQ(kept.z(), once.z()) << k;
    }
    EXPECT_GT(moved_by_normalising, 0) << "the case this guards against never came up";

    const SPAunit_vector long_one = stored_unit_vector(SPAvector(3.0, 0.0, 4.0));
    EXPECT_DOUBLE_EQ(long_one.x(), 0.6);
    EXPECT_DOUBLE_EQ(long_one.z(), 0.8);
    // Four digits, as another program may write them: normalised.
    const SPAunit_vector short_digits = stored_unit_vector(SPAvector(0.7071, 0.7071, 0.0));
    // The length of (0.7071, 0.7071, 0) is about 0.99999, much further from 1 than rounding
    // explains, so the digits are not kept.
    EXPECT_DOUBLE_EQ(short_digits.len(), 1.0);
    EXPECT_TRUE(is_zero(stored_unit_vector(SPAvector(0.0, 0.0, 0.0))));
}

}  // namespace
