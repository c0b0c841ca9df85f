/*
 * Checks matrices and the transforms built on them: how they move points, vectors and boxes, how
 * they combine and invert, and which rotate, reflect, shear and identity flags they carry. Points
 * and vectors are multiplied from the left, so a product applies its left factor first. A table of
 * sample transforms from constructor_cases feeds the mapping, composition, inverse and restore
 * tests, so a row added there is run through all four. Scale is held apart from the affine matrix,
 * which several expectations depend on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/kernel/math/spa_transf.h"

namespace {

// The tolerance is absolute and leaves room for rounding in sines and cosines; what names the
// table row in a failure message.
void expect_near(const SPAposition& actual, const SPAposition& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-12) << what;
    EXPECT_NEAR(actual.y(), expected.y(), 1e-12) << what;
    EXPECT_NEAR(actual.z(), expected.z(), 1e-12) << what;
}

TEST(SpaMatrix, DeterminantInverseAndTranspose)
{
    const SPAmatrix m(SPAvector(2, 0, 1), SPAvector(1, 3, 0), SPAvector(0, 1, 4));
    // Expansion along the first row: 2 * (3 * 4 - 0 * 1) - 0 + 1 * (1 * 1 - 3 * 0) = 25.
    EXPECT_DOUBLE_EQ(m.determinant(), 2 * 12 - 0 + 1 * 1);
    EXPECT_TRUE(is_equal(m * m.inverse(), SPAmatrix::identity(), 1e-15));
    EXPECT_TRUE(is_equal(m.inverse() * m, SPAmatrix::identity(), 1e-15));
    EXPECT_TRUE(is_equal(m.transpose().row(0), m.column(0), 0.0));
    // The first index is the row: row 1 starts with 1, while element (0, 1) is 0, so swapped
    // indices would show.
    EXPECT_EQ(m.element(1, 0), 1.0);
    EXPECT_EQ(m.element(3, 0), 0.0) << "out-of-range index reads as zero";

    // Row vector convention: the image of the x axis is the first row.
    EXPECT_TRUE(is_equal(SPAvector(1, 0, 0) * m, m.row(0), 0.0));

    // The second row is twice the first, so the determinant is 0 and no inverse exists. The
    // identity comes back in its place, so a caller who needs to know must ask is_singular.
    const SPAmatrix singular(SPAvector(1, 2, 3), SPAvector(2, 4, 6), SPAvector(0, 0, 1));
    EXPECT_TRUE(singular.is_singular());
    EXPECT_TRUE(singular.inverse().is_identity()) << "no infinities from a singular matrix";
    EXPECT_TRUE(SPAmatrix().is_identity());
    EXPECT_TRUE(SPAmatrix().is_orthonormal());
}

// A sample transform with a point, the image that point must have, and the flags the transform
// must report.
struct TransfCase {
    const char* name;
    SPAtransf transf;
    SPAposition point;
    SPAposition image;
    bool rotate;
    bool reflect;
    bool shear;
};

std::vector<TransfCase> constructor_cases()
{
    const SPAposition p(1, 2, 3);
    // The image coordinates are worked out by hand from p = (1, 2, 3). The shear adds 0.5 of y to
    // x and 0.25 of z to y, giving 1 + 1 = 2 and 2 + 0.75 = 2.75. The local frame starts at (10,
    // 0, 0), goes 1 along (0, 1, 0), 2 along (-1, 0, 0) and 3 along z, ending at (8, 1, 3).
    // Scaling by -1 counts as both a turn and a mirror, since negating three axes equals a mirror
    // followed by a half turn.
    return {
        {"identity", SPAtransf(), p, p, false, false, false},
        {"translate", translate_transf(SPAvector(1, 2, 3)), p, SPAposition(2, 4, 6), false, false, false},
        {"rotate 90 about z", rotate_transf(std::numbers::pi / 2, SPAvector(0, 0, 1)), p, SPAposition(-2, 1, 3), true,
         false, false},
        {"rotate 120 about diagonal", rotate_transf(2 * std::numbers::pi / 3, SPAvector(1, 1, 1)), p,
         SPAposition(3, 1, 2), true, false, false},
        {"rotate about unnormalised axis", rotate_transf(std::numbers::pi, SPAvector(0, 5, 0)), p,
         SPAposition(-1, 2, -3), true, false, false},
        {"scale 2", scale_transf(2), p, SPAposition(2, 4, 6), false, false, false},
        {"scale -1 is a point reflection", scale_transf(-1), p, SPAposition(-1, -2, -3), true, true, false},
        {"mirror in xy", reflect_transf(SPAvector(0, 0, 2)), p, SPAposition(1, 2, -3), false, true, false},
        {"mirror in the diagonal plane", reflect_transf(SPAvector(1, 1, 0)), p, SPAposition(-2, -1, 3), false, true,
         false},
        {"shear", shear_transf(0.5, 0, 0.25), p, SPAposition(2, 2.75, 3), false, false, true},
        {"local frame", coordinate_transf(SPAposition(10, 0, 0), SPAunit_vector(0, 1, 0), SPAunit_vector(-1, 0, 0)), p,
         SPAposition(8, 1, 3), true, false, false},
    };
}

TEST(SpaTransf, ConstructorsMapPointsAndSetFlags)
{
    for (const auto& c : constructor_cases()) {
        expect_near(c.point * c.transf, c.image, c.name);
        EXPECT_EQ(c.transf.rotate(), c.rotate) << c.name;
        EXPECT_EQ(c.transf.reflect(), c.reflect) << c.name;
        EXPECT_EQ(c.transf.shear(), c.shear) << c.name;
        // The expected value hangs on the row's name, so the identity row must keep that name and
        // any other row must be a real change.
        EXPECT_EQ(c.transf.identity(), std::string(c.name) == "identity") << c.name;
        // A mirror reverses handedness, which shows as a negative determinant; the flag and the
        // matrix must agree on it.
        EXPECT_EQ(c.transf.affine().determinant() < 0, c.reflect) << c.name;
    }
}

TEST(SpaTransf, VectorsIgnoreTranslationAndUnitVectorsStayUnit)
{
    const SPAtransf t = scale_transf(3) * rotate_transf(std::numbers::pi / 2, SPAvector(0, 0, 1)) *
                        translate_transf(SPAvector(5, 5, 5));
    // The vector is scaled to (3, 0, 0) and turned to (0, 3, 0); the shift by 5 has no effect on a
    // direction. The unit vector below drops the scale as well.
    EXPECT_TRUE(is_equal(SPAvector(1, 0, 0) * t, SPAvector(0, 3, 0), 1e-12));
    const SPAunit_vector u = SPAunit_vector(1, 0, 0) * t;
    EXPECT_NEAR(u.len(), 1.0, 1e-15);
    EXPECT_NEAR(u.y(), 1.0, 1e-15);
    EXPECT_EQ(t.scaling(), 3.0);
    EXPECT_TRUE(t.affine().is_orthonormal()) << "scale is kept out of the affine part";
}

TEST(SpaTransf, CompositionAppliesTheLeftOperandFirst)
{
    const SPAtransf turn = rotate_transf(std::numbers::pi / 2, SPAvector(0, 0, 1));
    const SPAtransf shift = translate_transf(SPAvector(1, 0, 0));
    const SPAposition p(1, 0, 0);
    // Turning (1, 0, 0) gives (0, 1, 0) and shifting gives (1, 1, 0). In the other order the shift
    // gives (2, 0, 0), which turns to (0, 2, 0).
    expect_near(p * (turn * shift), SPAposition(1, 1, 0), "turn then shift");
    expect_near(p * (shift * turn), SPAposition(0, 2, 0), "shift then turn");

    // Composition agrees with applying one after the other, for every pair.
    const auto cases = constructor_cases();
    // Unequal coordinates, one of them negative, so that exchanged axes or a lost sign change the
    // result.
    const SPAposition q(-0.3, 4.5, 2.25);
    for (const auto& a : cases)
        for (const auto& b : cases)
            expect_near(q * (a.transf * b.transf), (q * a.transf) * b.transf, std::string(a.name) + " then " + b.name);
}

struct CompositionFlagCase {
    const char* name;
    SPAtransf transf;
    bool rotate;
    bool reflect;
    bool shear;
    bool identity;
};

// Flags of a product have to come from the resulting transform, as merging those of the operands
// would be wrong: two equal mirrors cancel to the identity, and mirrors in z and x together negate
// both axes, which is a half turn about y.
TEST(SpaTransf, CompositionSetsFlagsFromTheResult)
{
    const SPAtransf mirror_z = reflect_transf(SPAvector(0, 0, 1));
    const SPAtransf mirror_x = reflect_transf(SPAvector(1, 0, 0));
    const SPAtransf turn = rotate_transf(std::numbers::pi / 3, SPAvector(0, 0, 1));
    const SPAtransf shear = shear_transf(1, 0, 0);
    // The rows that undo themselves also need rounding to be absorbed: turning by a third of pi
    // and back must report the identity. In the row with a shift the three flags stay those of the
    // mirror, yet identity is false.
    const CompositionFlagCase cases[] = {
        {"mirror twice", mirror_z * mirror_z, false, false, false, true},
        {"two mirrors make a turn", mirror_z * mirror_x, true, false, false, false},
        {"turn and back", turn * rotate_transf(-std::numbers::pi / 3, SPAvector(0, 0, 1)), false, false, false, true},
        {"turn then mirror", turn * mirror_z, true, true, false, false},
        {"mirror then shift", mirror_x * translate_transf(SPAvector(1, 2, 3)), false, true, false, false},
        {"shear then turn", shear * turn, true, false, true, false},
        {"shear undone", shear * shear.inverse(), false, false, false, true},
        {"scale undone", scale_transf(2) * scale_transf(0.5), false, false, false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.transf.rotate(), c.rotate) << c.name;
        EXPECT_EQ(c.transf.reflect(), c.reflect) << c.name;
        EXPECT_EQ(c.transf.shear(), c.shear) << c.name;
        EXPECT_EQ(c.transf.identity(), c.identity) << c.name;
    }
}

TEST(SpaTransf, InverseRoundTrips)
{
    // Mixes turn, scale, shift, shear and mirror, so the inverse has to undo all of them in
    // reverse order.
    const SPAtransf combined = rotate_transf(0.7, SPAvector(1, -2, 0.5)) * scale_transf(2.5) *
                               translate_transf(SPAvector(-3, 4, 8)) * shear_transf(0.2, -0.1, 0.3) *
                               reflect_transf(SPAvector(0, 1, 1));
    auto cases = constructor_cases();
    // This test maps q instead of the row's own point, so point and image are left at their
    // defaults.
    cases.push_back(
        {"combined", combined, SPAposition(), SPAposition(), combined.rotate(), combined.reflect(), combined.shear()});
    const SPAposition q(7, -1, 0.5);
    for (const auto& c : cases) {
        const SPAtransf inv = c.transf.inverse();
        // Multiplied on both sides, because the shift has to be carried through the inverted
        // matrix correctly in either order.
        EXPECT_TRUE((c.transf * inv).identity()) << c.name;
        EXPECT_TRUE((inv * c.transf).identity()) << c.name;
        expect_near(q * c.transf * inv, q, c.name);
        // The inverse of a turn, a mirror or a shear is of the same kind, so the flags carry over
        // unchanged.
        EXPECT_EQ(inv.rotate(), c.transf.rotate()) << c.name;
        EXPECT_EQ(inv.reflect(), c.transf.reflect()) << c.name;
        EXPECT_EQ(inv.shear(), c.transf.shear()) << c.name;
    }
}

TEST(SpaTransf, SingularTransformHasNoInverse)
{
    // A scale of 0 sends every point to one place and has no reciprocal. As with a singular
    // matrix, inverse gives the identity, so invertible is the call that tells the cases apart.
    const SPAtransf flat = scale_transf(0);
    EXPECT_FALSE(flat.invertible());
    EXPECT_TRUE(flat.inverse().identity());
    EXPECT_TRUE(scale_transf(2).invertible());
}

TEST(SpaTransf, RestoreReproducesEveryFieldBitForBit)
{
    auto cases = constructor_cases();
    // Thirds, sevenths and ninths have no exact binary form, so normalising or recomputing a field
    // on restore would be likely to alter its last bits.
    const SPAtransf awkward = rotate_transf(0.1, SPAvector(0.3, 0.4, 0.5)) * scale_transf(1.0 / 3.0) *
                              translate_transf(SPAvector(1.0 / 7.0, 2.0 / 9.0, -1e-9));
    // The expected flags in this row are not read here; the comparison is with the transform
    // itself.
    cases.push_back({"awkward", awkward, {}, {}, false, false, false});
    for (const auto& c : cases) {
        const SPAtransf& t = c.transf;
        const SPAtransf r =
            restore_transf(t.affine(), t.translation(), t.scaling(), t.rotate(), t.reflect(), t.shear());
        EXPECT_TRUE(r.affine() == t.affine()) << c.name;
        EXPECT_EQ(r.translation().x(), t.translation().x()) << c.name;
        EXPECT_EQ(r.translation().y(), t.translation().y()) << c.name;
        EXPECT_EQ(r.translation().z(), t.translation().z()) << c.name;
        EXPECT_EQ(r.scaling(), t.scaling()) << c.name;
        EXPECT_EQ(r.rotate(), t.rotate()) << c.name;
        EXPECT_EQ(r.reflect(), t.reflect()) << c.name;
        EXPECT_EQ(r.shear(), t.shear()) << c.name;
        // identity is not among the values handed to restore_transf, so it has to follow from the
        // others.
        EXPECT_EQ(r.identity(), t.identity()) << c.name;
        // Equality of transforms forgives small differences, so it cannot replace the field by
        // field checks above.
        EXPECT_TRUE(r == t) << c.name;
    }
}

TEST(SpaTransf, CoordinateTransfMapsLocalAxes)
{
    const SPAposition origin(1, 2, 3);
    const SPAunit_vector x(1, 1, 0), y(-1, 1, 0);
    const SPAtransf t = coordinate_transf(origin, x, y);
    expect_near(SPAposition(0, 0, 0) * t, origin, "origin");
    EXPECT_TRUE(is_equal(SPAvector(1, 0, 0) * t, x, 1e-15));
    EXPECT_TRUE(is_equal(SPAvector(0, 1, 0) * t, y, 1e-15));
    // No z axis is passed in; it follows from x and y as the one that makes the frame
    // right-handed.
    EXPECT_TRUE(is_equal(SPAvector(0, 0, 1) * t, SPAvector(0, 0, 1), 1e-15));

    // A y axis not perpendicular to x keeps only its perpendicular part.
    const SPAtransf skew = coordinate_transf(origin, SPAunit_vector(1, 0, 0), SPAunit_vector(1, 1, 0));
    EXPECT_TRUE(is_equal(SPAvector(0, 1, 0) * skew, SPAvector(0, 1, 0), 1e-15));
    EXPECT_FALSE(skew.shear());

    // A y axis parallel to x cannot define a frame; some perpendicular is used.
    const SPAtransf degenerate = coordinate_transf(origin, SPAunit_vector(0, 0, 1), SPAunit_vector(0, 0, 1));
    EXPECT_TRUE(degenerate.affine().is_orthonormal());
    // A determinant of 1 shows that the substitute frame is right-handed and not a mirror image.
    EXPECT_NEAR(degenerate.affine().determinant(), 1.0, 1e-15);
}

TEST(SpaTransf, EqualityWithinTolerance)
{
    const SPAtransf id;
    // A shift is forgiven up to about 1e-6 but an angle only up to about 1e-10, since the effect
    // of a turn grows with distance: 1e-10 radians moves a point 10000 away by 1e-6.
    EXPECT_TRUE(id == translate_transf(SPAvector(0.9e-6, 0, 0)));
    EXPECT_FALSE(id == translate_transf(SPAvector(1.1e-6, 0, 0)));
    EXPECT_TRUE(id == rotate_transf(0.5e-10, SPAvector(0, 0, 1)));
    EXPECT_FALSE(id == rotate_transf(2e-10, SPAvector(0, 0, 1)));
    // In floating point the sine of a full turn is not exactly 0; the small remainder must still
    // count as no turn.
    EXPECT_TRUE(rotate_transf(2 * std::numbers::pi, SPAvector(1, 2, 3)).identity());
}

TEST(SpaTransf, BoxTransformHoldsTheMovedCorners)
{
    const SPAbox box(SPAposition(0, 0, 0), SPAposition(2, 1, 1));
    // The turn takes (x, y) to (-y, x). Moving only the low and high corners would give (0, 0, 0)
    // and (-1, 2, 1), which are not the new extremes, so low and high have to be found again on
    // each axis.
    const SPAbox turned = box * rotate_transf(std::numbers::pi / 2, SPAvector(0, 0, 1));
    expect_near(turned.low(), SPAposition(-1, 0, 0), "low");
    expect_near(turned.high(), SPAposition(0, 2, 1), "high");
    // An empty box has no corners to move and must not turn into a real one.
    EXPECT_TRUE((SPAbox() * scale_transf(2)).empty());
}

}  // namespace
