// The ruling strip laid flat: worked strips, zero-length rulings, the side
// split and the fold check, and the strips the sweep finds on a plane-shaped
// face, a cylinder patch and a twisted strip, which keep their ruling
// lengths and widths.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/services/settings_profile.h"
#include "spline_test_faces.h"
#include "spline_test_support.h"
#include "unfold/spline/ruling_strip.h"
#include "unfold/spline/ruling_sweep.h"
#include "unfold/geometry/ge_spline_surface.h"

using namespace spline_test_faces;

namespace {

// Rulings come as a flat list of points, two per ruling, and these tests follow that list from the
// sweep through the flattening to the split into side lines. Hand-written pairs pin down the flat
// frame and the edge cases first; the face tests then take their pairs from the sweep. The
// flattening puts the first ruling on the x axis, starting at the origin, and lays the rest
// towards +y. The shared check compares distances in space with distances in the plane, since a
// strip laid flat may not stretch.
void expect_flat_point(const GePoint4& p, double x, double y, double tol = 1e-9)
{
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_EQ(p.z, 0.0);
    EXPECT_EQ(p.w, 0.0);
}

// Adds up the distances between neighbours, so an empty or single-point line has length 0 and
// repeated points add nothing.
double polyline_length(const GePointArray& line)
{
    double length = 0.0;
    for (int i = 1; i < line.GetSize(); ++i)
        length += line[i].DistanceTo(line[i - 1]);
    return length;
}

// Every ruling, side edge and cell diagonal keeps its 3D length: the cells
// are laid flat without distortion.
void expect_strip_isometric(const GePointArray& pairs, const GePointArray& flat, double tol)
{
    // The loop below indexes both lists with the same k, so unequal sizes must stop here. The
    // assertion leaves only this helper, not the calling test.
    ASSERT_EQ(flat.GetSize(), pairs.GetSize());
    for (int k = 0; k + 1 < pairs.GetSize(); k += 2) {
        EXPECT_NEAR(flat[k].DistanceTo(flat[k + 1]), pairs[k].DistanceTo(pairs[k + 1]), tol) << "ruling " << k / 2;
        // The last ruling has no cell after it: with 4 points, k = 2 gives 5 >= 4 and only the
        // ruling's own length is checked.
        if (k + 3 >= pairs.GetSize())
            continue;
        // Ends 0 and 1 belong to this ruling, 2 and 3 to the next. The four combinations are the
        // side edges 0-2 and 1-3 and the diagonals 0-3 and 1-2. Together with the rulings that
        // fixes all six distances of a cell, so it can pass only if its four points lie in one
        // plane.
        for (int i : {0, 1})
            for (int j : {2, 3})
                EXPECT_NEAR(flat[k + i].DistanceTo(flat[k + j]), pairs[k + i].DistanceTo(pairs[k + j]), tol)
                    << "cell " << k / 2;
    }
}

class RulingStripOfFaces : public ::testing::Test {
protected:
    services::ScopedTestProfile profile;
};

TEST(RulingStrip, ParallelRulingsLieSideBySide)
{
    bool zero_inside = false;
    // The first ruling runs 10 along z and becomes the x axis of the flat frame. The second lies 5
    // further in y, at right angles to the rulings, and so lands at y = 5.
    const GePointArray flat =
        develop_rulings_into_plane(points({{3, 0, 1}, {3, 0, 11}, {3, 5, 1}, {3, 5, 11}}), zero_inside);
    ASSERT_EQ(flat.GetSize(), 4);
    expect_flat_point(flat[0], 0, 0);
    expect_flat_point(flat[1], 10, 0);
    expect_flat_point(flat[2], 0, 5);
    expect_flat_point(flat[3], 10, 5);
    EXPECT_FALSE(zero_inside);
    // One point makes no ruling, so the result is empty.
    EXPECT_EQ(develop_rulings_into_plane(points({{1, 1, 1}}), zero_inside).GetSize(), 0);
}

TEST(RulingStrip, AConeFanKeepsItsApexAtTheOrigin)
{
    // Rulings from the apex (0, 0, 10) to a circle of radius 6 at z = 2.
    GePointArray pairs;
    // Seven rulings, 14 points. Each drops 8 and reaches out 6, so its length is sqrt(64 + 36) =
    // 10. Neighbouring circle points are about 1.496 apart, which opens the fan by about 0.15 rad
    // per cell and 0.9 rad in all; that is less than half a turn, so the last point must still
    // have a positive y.
    for (int i = 0; i <= 6; ++i) {
        const double a = 0.25 * i;
        pairs.Add({0, 0, 10});
        pairs.Add({6 * std::cos(a), 6 * std::sin(a), 2});
    }
    bool zero_inside = false;
    const GePointArray flat = develop_rulings_into_plane(pairs, zero_inside);
    EXPECT_FALSE(zero_inside);
    for (int k = 0; k < 7; ++k) {
        expect_flat_point(flat[2 * k], 0, 0);
        EXPECT_NEAR(flat[2 * k + 1].DistanceTo(flat[2 * k]), 10.0, 1e-9);
    }
    expect_strip_isometric(pairs, flat, 1e-9);
    EXPECT_GT(flat[13].y, 0.0);  // laid towards +y
}

TEST(RulingStrip, AZeroLengthRulingIsFlaggedOnlyInsideTheStrip)
{
    const GePoint4 apex(0, 0, 0);
    // The ruling between the other two has both ends at the apex. It has no direction of its own,
    // and being neither first nor last it must raise the flag.
    const GePointArray middle = points({{0, 0, 0}, {10, 0, 0}, apex, apex, {0, 10, 0}, {10, 10, 0}});
    struct Case {
        GePointArray pairs;
        bool flagged;
    };
    const Case cases[] = {
        {points({apex, apex, {10, 0, 0}, {10, 10, 0}, {20, 0, 0}, {20, 10, 0}}), false},  // first ruling
        {middle, true},
        {points({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}, {5, 20, 0}, {5, 20, 0}}), false},  // last ruling
    };
    for (const Case& c : cases) {
        bool zero_inside = false;
        const GePointArray flat = develop_rulings_into_plane(c.pairs, zero_inside);
        EXPECT_EQ(zero_inside, c.flagged);
        // A zero-length ruling is not dropped: the flat list keeps one point for each input point,
        // flagged or not, so indices still match the 3D pairs.
        EXPECT_EQ(flat.GetSize(), c.pairs.GetSize());
    }
    // A strip starting at an apex keeps its cells' shapes.
    bool zero_inside = false;
    // The first cell is a triangle, since both ends of its first ruling coincide. Its shape must
    // survive even though that ruling cannot supply the direction of the x axis.
    const GePointArray fan = points({apex, apex, {10, 0, 0}, {10, 10, 0}, {20, 0, 0}, {20, 10, 0}});
    expect_strip_isometric(fan, develop_rulings_into_plane(fan, zero_inside), 1e-9);
}

TEST(RulingStrip, SplitGivesTheTwoSideLines)
{
    GePointArray firsts, seconds;
    ASSERT_TRUE(split_ruling_pairs(points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 2, 0}, {1, 2, 0}}), firsts,
                                   seconds));
    ASSERT_EQ(firsts.GetSize(), 3);
    ASSERT_EQ(seconds.GetSize(), 3);
    // Even positions go to the first line and odd ones to the second: point 4 is (0, 2, 0) and
    // becomes firsts[2], point 3 is (1, 1, 0) and becomes seconds[1].
    EXPECT_EQ(firsts[2].y, 2.0);
    EXPECT_EQ(seconds[1].x, 1.0);
    // Three points leave a ruling without its second end. Both lists still hold the points of the
    // call above, so this also shows that a refusal empties them.
    EXPECT_FALSE(split_ruling_pairs(points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), firsts, seconds));
    EXPECT_TRUE(firsts.IsEmpty());
    EXPECT_TRUE(seconds.IsEmpty());
}

TEST(RulingStrip, APolylineThatRunsBackIsNotFoldFree)
{
    // The line is judged as seen along the direction up, here z, so the heights in the cases drop
    // out. In the first case x goes 0, 10, 5 and the last piece lies on top of the first. In the
    // fourth, the way back from (10, 0) to (2, 1) is only atan(1/8), about 0.12 rad, off the way
    // it came. In the third, two points differ by 5e-8 in height alone and coincide once
    // projected.
    const GePoint4 origin(0, 0, 0);
    const GeVector3 up(0, 0, 1);
    const double quarter = 0.7853981633974483;
    struct Case {
        GePointArray line;
        double tolerance;
        bool fold_free;
    };
    const Case cases[] = {
        {points({{0, 0, 3}, {10, 0, -2}, {5, 0, 7}}), 1e-6, false},                   // C back on the segment BA
        {points({{0, 0, 0}, {10, 0, 5}, {20, 1, 0}, {30, 0, 2}}), quarter, true},     // gently bent, heights ignored
        {points({{0, 0, 0}, {10, 0, 0}, {10, 0, 5e-8}, {20, 0, 0}}), quarter, true},  // repeat skipped
        {points({{0, 0, 0}, {10, 0, 0}, {2, 1, 0}}), quarter, false},                 // sharp turn back
        {points({{0, 0, 0}, {10, 0, 0}}), quarter, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_projected_polyline_fold_free(c.line, origin, up, c.tolerance), c.fold_free);
}

TEST_F(RulingStripOfFaces, APlaneShapedFaceDevelopsExactly)
{
    const spline s = plane_patch();
    GeSplineSurface face;
    face.SetSpline(&s, false);
    GePointArray pairs;
    int count = 0;
    ASSERT_TRUE(find_rulings_along_u(face, pairs, count));
    ASSERT_EQ(count, 2);
    bool zero_inside = false;
    const GePointArray flat = develop_rulings_into_plane(pairs, zero_inside);
    EXPECT_FALSE(zero_inside);
    expect_strip_isometric(pairs, flat, 1e-7);
    expect_flat_point(flat[0], 0, 0, 1e-7);
    expect_flat_point(flat[1], std::sqrt(109.0), 0, 1e-7);
    // The far ruling of the parallelogram: width = area / base.
    const double base = std::sqrt(109.0), side = std::sqrt(104.0);
    // The cross product is (-30, -20, 100), of length sqrt(11300), about 106.3. Divided by the
    // base of 10.44 it gives a width of 10.18, slightly less than the side of 10.198 because the
    // parallelogram leans.
    const double cross = GeVector3(10, 0, 3).Cross(GeVector3(0, 10, 2)).Length();
    EXPECT_NEAR(flat[2].y, cross / base, 1e-7);
    EXPECT_NEAR(flat[2].DistanceTo(flat[0]), side, 1e-7);
}

TEST_F(RulingStripOfFaces, ACylinderPatchDevelopsToTheAnalyticWidth)
{
    // The strip lays each piece (normals within 0.1 rad) flat along its
    // chord, which loses at most arc x 0.1^2 / 24: within 0.01 mm for the
    // quarter bends of radius 10 and less.
    for (double r : {5.0, 10.0, 25.0}) {
        const spline s = cylinder_patch(r);
        GeSplineSurface face;
        face.SetSpline(&s, false);
        GePointArray pairs;
        int count = 0;
        ASSERT_TRUE(find_rulings_along_v(face, pairs, count));
        bool zero_inside = false;
        const GePointArray flat = develop_rulings_into_plane(pairs, zero_inside);
        EXPECT_FALSE(zero_inside);
        expect_strip_isometric(pairs, flat, 1e-7);
        GePointArray firsts, seconds;
        ASSERT_TRUE(split_ruling_pairs(flat, firsts, seconds));
        // A flat rectangle: the quarter arc as wide as the analytic development.
        const double width = r * 3.141592653589793 / 2.0;
        // The last entries of the two side lines are the ends of the last ruling, so their y is
        // the developed width.
        const GePoint4 last_first = firsts[firsts.GetSize() - 1], last_second = seconds[seconds.GetSize() - 1];
        // Chords are never longer than their arc, so the flat width may only fall short. The bound
        // below allows the relative loss 0.1^2 / 24, about 0.04 percent.
        EXPECT_LE(last_first.y, width + 1e-9) << r;
        EXPECT_GT(last_first.y, width * (1.0 - 0.01 / 24.0)) << r;
        // For radius 10 the width is 15.71 and the loss at most 0.0065, inside 0.01. For radius 25
        // the width is 39.27 and the loss may reach 0.016, so only the relative bound applies
        // there.
        if (r <= 10.0) {
            EXPECT_NEAR(last_first.y, width, 0.01) << r;
        }
        // The rulings stand square to the arc, so the strip is a rectangle: both ends keep the x
        // they had on the first ruling, 0 and 20.
        EXPECT_NEAR(last_first.x, 0.0, 1e-7);
        EXPECT_NEAR(last_second.x, 20.0, 1e-7);
        EXPECT_NEAR(last_second.y, last_first.y, 1e-7);
        EXPECT_NEAR(polyline_length(firsts), polyline_length(seconds), 1e-7);
    }
}

TEST_F(RulingStripOfFaces, ATwistedStripKeepsItsRulingsAndSideLengths)
{
    const spline s = twisted_strip(40);
    GeSplineSurface face;
    face.SetSpline(&s, false);
    GePointArray pairs;
    int count = 0;
    ASSERT_TRUE(find_rulings_along_u(face, pairs, count));
    bool zero_inside = false;
    const GePointArray flat = develop_rulings_into_plane(pairs, zero_inside);
    EXPECT_FALSE(zero_inside);
    // A twisted cell is not plane and could not pass as it stands. The sweep's pairs include the
    // diagonals of such cells, which cut them into triangles, and a triangle can be laid flat
    // exactly.
    expect_strip_isometric(pairs, flat, 1e-7);
    GePointArray firsts3d, seconds3d, firsts, seconds;
    ASSERT_TRUE(split_ruling_pairs(pairs, firsts3d, seconds3d));
    ASSERT_TRUE(split_ruling_pairs(flat, firsts, seconds));
    // Where a diagonal shares an end with its neighbour, the side line repeats that point; the
    // repeat adds zero length, so the sums still compare.
    EXPECT_NEAR(polyline_length(firsts), polyline_length(firsts3d), 1e-7);
    EXPECT_NEAR(polyline_length(seconds), polyline_length(seconds3d), 1e-7);
    // Both side lines of the strip are straight in 3D: length sqrt(100^2 + 10^2).
    EXPECT_NEAR(polyline_length(firsts3d), std::sqrt(10100.0), 1e-6);
}

TEST_F(RulingStripOfFaces, AClosedTubeIsWalkedOnceRoundFromTheSeed)
{
    const spline s = tube();
    GeSplineSurface face;
    face.SetSpline(&s, false);
    // The seed lies on the tube of radius 10 at the angle 2.0 rad, well away from the jump of
    // atan2 at pi.
    const GePoint4 seed(10 * std::cos(2.0), 10 * std::sin(2.0), 5);
    GePointArray pairs;
    int count = 0;
    ASSERT_TRUE(find_rulings_along_v_from_point(face, pairs, count, seed));
    // Starts and ends on the seed's ruling, having gone once round.
    EXPECT_NEAR(std::atan2(pairs[0].y, pairs[0].x), 2.0, 1e-6);
    // The last ruling's first end has index 2 * count - 2. In space it meets the start again,
    // whereas in the flat strip the same point lies a whole circumference, about 62.83, further
    // along y.
    EXPECT_NEAR(pairs[0].DistanceTo(pairs[2 * count - 2]), 0.0, 1e-6);
    bool zero_inside = false;
    const GePointArray flat = develop_rulings_into_plane(pairs, zero_inside);
    EXPECT_FALSE(zero_inside);
    expect_strip_isometric(pairs, flat, 1e-7);
    const double circumference = 2.0 * 3.141592653589793 * 10.0;
    EXPECT_LE(flat[2 * count - 2].y, circumference + 1e-9);
    // With chords for arcs the width may lose up to 0.01 / 24 of the circumference, about 0.026.
    EXPECT_GT(flat[2 * count - 2].y, circumference * (1.0 - 0.01 / 24.0));
}

}  // namespace
