// Spline faces: evaluation through the kernel surface, finding points on
// the face within the caller's tolerance, rulings, and iso-lines traced on
// B-spline faces that are exactly a plane or a cylinder patch.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/kernel/geometry/spline.h"
#include "platform/services/settings_profile.h"
#include "unfold/geometry/ge_circle.h"
#include "unfold/geometry/ge_line.h"
#include "unfold/geometry/ge_spline_surface.h"

namespace {

// A degree-3 patch of n x n control points on the plane z = 0.3 x + 0.2 y,
// over [0, 10] x [0, 10].
spline plane_patch(int n = 5)
{
    bs3_surface_data d;
    d.degree_u = d.degree_v = 3;
    d.num_u = d.num_v = n;
    // The u index runs fastest, so control points are stored row by row in v. All of them satisfy
    // the plane equation, so the surface lies on the plane too, although x is not linear in u.
    // With n = 5 the layout is symmetric, which puts u = v = 0.5 at (5, 5, 2.5).
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const double x = 10.0 * i / (n - 1), y = 10.0 * j / (n - 1);
            d.ctrlpts.emplace_back(x, y, 0.3 * x + 0.2 * y);
        }
    // A cubic with count control points needs count + 4 knots: four zeros, count - 4 evenly spaced
    // inner ones and four ones. For count = 5 that is nine knots with 0.5 in the middle; for 20 it
    // is 24 with steps of 1/17. The repeated ends make the patch start and stop on its outer
    // control points. The count must be at least 4.
    const auto knots = [](int count) {
        std::vector<double> k(4, 0.0);
        for (int i = 1; i < count - 3; ++i)
            k.push_back(double(i) / (count - 3));
        k.insert(k.end(), 4, 1.0);
        return k;
    };
    d.knots_u = knots(n);
    d.knots_v = knots(n);
    return spline(bs3_surface_from_ctrlpts(d));
}

// A quarter of the cylinder x^2 + y^2 = 100 (exact, rational in u),
// straight in v from z = 0 to z = 20. With pole set, the v = 0 row of
// control points collapses onto one point.
spline cylinder_patch(bool pole = false)
{
    bs3_surface_data d;
    d.degree_u = 2;
    d.degree_v = 1;
    d.rational_u = d.rational_v = true;
    d.num_u = 3;
    d.num_v = 2;
    // The cosine of 45 degrees is the middle weight that makes a quadratic span an exact quarter
    // circle. At u = 0.5, x = (2.5 + 5w) / (0.5 + 0.5w) = 7.0711, which is 10 times the cosine of
    // 45 degrees.
    const double w = std::sqrt(0.5);
    for (double z : {0.0, 20.0}) {
        // Only the row at z = 0 collapses, with its three points landing on the origin. The
        // surface then has no extent in u along that edge, so its u tangent vanishes there.
        const bool collapsed = pole && z == 0.0;
        d.ctrlpts.emplace_back(collapsed ? 0.0 : 10.0, 0.0, z);
        d.ctrlpts.emplace_back(collapsed ? 0.0 : 10.0, collapsed ? 0.0 : 10.0, z);
        d.ctrlpts.emplace_back(0.0, collapsed ? 0.0 : 10.0, z);
        // Weights go in the same order as the points, three per row, so the two arrays stay in
        // step.
        d.weights.insert(d.weights.end(), {1.0, w, 1.0});
    }
    d.knots_u = {0, 0, 0, 1, 1, 1};
    // Degree 1 with these knots makes z = 20v, so v = 0.5 lies at z = 10.
    d.knots_v = {0, 0, 1, 1};
    return spline(bs3_surface_from_ctrlpts(d));
}

// The whole cylinder x^2 + y^2 = 100 from z = 0 to 20, closed in u, its
// seam at x = 10.
spline tube()
{
    bs3_surface_data d;
    d.degree_u = 2;
    d.degree_v = 1;
    d.rational_u = d.rational_v = true;
    d.form_u = bs3_closed;
    d.num_u = 9;
    d.num_v = 2;
    const double w = std::sqrt(0.5);
    // Even entries lie on the circle and odd ones are the corners of the surrounding square, where
    // the tangents of neighbouring entries meet. The last entry repeats the first, which closes
    // the ring at the seam.
    const double xy[9][2] = {{10, 0}, {10, 10}, {0, 10}, {-10, 10}, {-10, 0}, {-10, -10}, {0, -10}, {10, -10}, {10, 0}};
    for (double z : {0.0, 20.0})
        for (int i = 0; i < 9; ++i) {
            d.ctrlpts.emplace_back(xy[i][0], xy[i][1], z);
            // Corner points take the quarter-arc weight and points on the circle take 1. Swapping
            // them would bend the surface off the cylinder.
            d.weights.push_back(i % 2 == 1 ? w : 1.0);
        }
    // Nine points of degree 2 need twelve knots. The doubled inner knots split the ring into four
    // quarter arcs, which meet at u = 0.25, 0.5 and 0.75.
    d.knots_u = {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1};
    d.knots_v = {0, 0, 1, 1};
    return spline(bs3_surface_from_ctrlpts(d));
}

// The divisor is the length of the unnormalised normal (-0.3, -0.2, 1), whose square is 0.09 +
// 0.04 + 1 = 1.13. Without it the result would be the height difference in z, not the true
// distance.
double plane_distance(const GePoint4& p) { return std::fabs(0.3 * p.x + 0.2 * p.y - p.z) / std::sqrt(1.13); }
// Measures against the endless cylinder, so z has to be checked separately where the ends matter.
double cylinder_distance(const GePoint4& p) { return std::fabs(std::hypot(p.x, p.y) - 10.0); }

// A point off the plane patch's point (5, 5) along its normal.
GePoint4 off_plane(double distance)
{
    const GeVector3 n = GeVector3(-0.3, -0.2, 1.0).Normalized();
    return GePoint4(5, 5, 2.5).AddVector(n.Scaled(distance));
}

class SplineFaces : public ::testing::Test {
protected:
    // Googletest builds a new fixture object for each test, so the profile is in place before the
    // test body starts and is released after it ends.
    services::ScopedTestProfile profile;
};

TEST_F(SplineFaces, EvaluationModes)
{
    const spline s = cylinder_patch();
    GeSplineSurface face;
    face.SetSpline(&s, false);
    GeSplineSurface::ParameterBox box;
    ASSERT_TRUE(face.GetParameterRange(box));
    EXPECT_DOUBLE_EQ(box.u_length, 1.0);
    EXPECT_EQ(face.GetControlPointCountU(), 3);
    EXPECT_EQ(face.GetControlPointCountV(), 2);
    GePointArray d;
    GeVector3 n;
    const int counts[3] = {0, 2, 3};
    for (int mode = 0; mode < 3; ++mode) {
        const GePoint4 p = face.EvaluateAt(0.5, 0.5, mode, d, n);
        // The array is reused without being emptied here, so these sizes also show that a call
        // replaces the old contents: appending would give 5 in the last pass instead of 3.
        EXPECT_EQ(d.GetSize(), counts[mode]);
        EXPECT_NEAR(cylinder_distance(p), 0.0, 1e-9);
        EXPECT_NEAR(p.z, 10.0, 1e-9);
        EXPECT_NEAR(n.Length(), 1.0, 1e-9);
        // The absolute value accepts a normal pointing inwards or outwards.
        EXPECT_NEAR(std::fabs(n.Dot(GeVector3(p.x, p.y, 0).Normalized())), 1.0, 1e-9);  // radial
    }
    GeSplineSurface empty;
    // The array goes in with entries, so a size of zero afterwards shows that the call empties it
    // even when the face has no spline.
    d.Add({});
    EXPECT_NEAR(empty.EvaluateAt(0.5, 0.5, 1, d, n).x, 0.0, 0.0);
    EXPECT_EQ(d.GetSize(), 0);
}

TEST_F(SplineFaces, MidPointIsTheMiddleOfTheParameterBoxWithItsNormal)
{
    struct Case {
        const char* name;
        spline surface;
        GePoint4 middle;
        GeVector3 normal;  // up to its sign
    };
    // Both coordinates of the point at 45 degrees on radius 10, about 7.0711, which the symmetric
    // quarter arc reaches at u = 0.5.
    const double h = 10.0 * std::sqrt(0.5);
    const Case cases[] = {
        {"plane", plane_patch(), {5, 5, 2.5}, GeVector3(-0.3, -0.2, 1.0).Normalized()},
        {"quarter cylinder", cylinder_patch(), {h, h, 10}, GeVector3(1, 1, 0).Normalized()},
    };
    for (const Case& c : cases) {
        GeSplineSurface face;
        face.SetSpline(&c.surface, false);
        GePoint4 middle;
        GeVector3 normal;
        ASSERT_TRUE(face.GetMidPoint(middle, normal)) << c.name;
        EXPECT_LT(middle.DistanceTo(c.middle), 1e-9) << c.name;
        EXPECT_NEAR(std::fabs(normal.Dot(c.normal)), 1.0, 1e-9) << c.name;
    }
    GeSplineSurface none;
    // Recognisable values, so the check after the failed call can tell that the output was left
    // alone.
    GePoint4 middle(1, 2, 3);
    GeVector3 normal;
    EXPECT_FALSE(none.GetMidPoint(middle, normal));
    EXPECT_DOUBLE_EQ(middle.x, 1.0);
    // The point at a parameter pair: always answered, the origin without a spline.
    EXPECT_TRUE(none.GetPointAtParameter(0.5, 0.5, middle));
    EXPECT_DOUBLE_EQ(middle.x, 0.0);
    const spline s = plane_patch();
    none.SetSpline(&s, false);
    ASSERT_TRUE(none.GetPointAtParameter(0.5, 0.5, middle));
    EXPECT_LT(middle.DistanceTo({5, 5, 2.5}), 1e-9);
}

TEST_F(SplineFaces, PointsAreFoundOnlyWithinTheCallersMaximum)
{
    struct Case {
        double off;
        double maximum;
        bool found;
    };
    // Offsets are measured along the normal from (5, 5, 2.5), so the foot of each point is the
    // same. The point 0.8 away is refused with a maximum of 0.5 and found with 1.0. The last row
    // fails although its point lies on the patch, because the maximum is too small.
    const Case cases[] = {
        {0.0, 1e-3, true}, {0.3, 0.5, true}, {0.55, 0.5, false},  // beyond the maximum, however near the next rung
        {0.8, 0.5, false}, {0.8, 1.0, true}, {0.0, 1e-9, false},  // no tolerance is tried
    };
    const spline s = plane_patch();
    for (const Case& c : cases) {
        GeSplineSurface face;
        face.SetSpline(&s, false);
        // Both start outside the parameter range 0 to 1, so an untouched value cannot be mistaken
        // for a result.
        double u = -1.0, v = -1.0;
        GeVector3 n, du, dv;
        EXPECT_EQ(face.GetFrameAtPoint(off_plane(c.off), u, v, n, du, dv, c.maximum), c.found)
            << c.off << " within " << c.maximum;
        GeVector3 normal;
        // The normal query has to reach the same verdict as the frame query for the same point and
        // maximum.
        EXPECT_EQ(face.GetNormalAtPoint(off_plane(c.off), normal, c.maximum), c.found)
            << c.off << " within " << c.maximum;
        if (c.found) {
            EXPECT_NEAR(u, 0.5, 1e-6);
            EXPECT_NEAR(v, 0.5, 1e-6);
            EXPECT_NEAR(std::fabs(normal.Dot(GeVector3(-0.3, -0.2, 1.0).Normalized())), 1.0, 1e-9);
        } else {
            EXPECT_DOUBLE_EQ(u, -1.0);
            EXPECT_EQ(face.GetErrorText(), "Error: No Point on the surface.");
        }
    }
}

TEST_F(SplineFaces, NoSplineOrADegenerateRowFailsNamingTheFace)
{
    GeSplineSurface none;
    double u = 0, v = 0;
    GeVector3 n, du, dv;
    EXPECT_FALSE(none.GetFrameAtPoint({0, 0, 0}, u, v, n, du, dv, 1.0));
    EXPECT_FALSE(none.GetErrorText().empty());

    const spline s = cylinder_patch(true);
    GeSplineSurface pole;
    pole.m_id = 9;
    pole.SetSpline(&s, false);
    // The origin is the whole collapsed row, so the point itself is on the surface but no frame
    // can be built from a vanishing u tangent. The message has to carry the id set above.
    EXPECT_FALSE(pole.GetFrameAtPoint({0, 0, 0}, u, v, n, du, dv, 1e-3));
    EXPECT_NE(pole.GetErrorText().find("face 9"), std::string::npos) << pole.GetErrorText();
}

TEST_F(SplineFaces, RulingsOfASingleCurvedFace)
{
    const spline cyl = cylinder_patch(), flat = plane_patch();
    GeSplineSurface face, plane;
    face.SetSpline(&cyl, false);
    plane.SetSpline(&flat, false);
    EXPECT_FALSE(face.IsStraightInU(0.2));
    EXPECT_TRUE(face.IsStraightInV(0.2));
    GePoint4 a, b;
    ASSERT_TRUE(face.GetRuling(false, a, b));  // at u end, from v start to v end
    EXPECT_NEAR(a.DistanceTo({0, 10, 0}), 0.0, 1e-9);
    EXPECT_NEAR(b.DistanceTo({0, 10, 20}), 0.0, 1e-9);
    // The point is at z = 7, yet the ruling runs the full height from 0 to 20: the point selects
    // the line, not where it starts.
    ASSERT_TRUE(face.GetRulingThroughPoint({std::sqrt(50.0), std::sqrt(50.0), 7}, a, b));
    EXPECT_NEAR(a.DistanceTo({std::sqrt(50.0), std::sqrt(50.0), 0}), 0.0, 1e-7);
    EXPECT_NEAR(b.DistanceTo({std::sqrt(50.0), std::sqrt(50.0), 20}), 0.0, 1e-7);
    // A ruling needs one straight direction and one curved one; with two straight ones there is no
    // single choice, so the call fails.
    EXPECT_FALSE(plane.GetRuling(true, a, b));  // straight both ways
    EXPECT_TRUE(face.IsParallel(plane));
    EXPECT_TRUE(face.IsParallel(face));
    auto copy = face.Clone();
    // The clone refers to the same spline object, so the spline has to outlive the face and its
    // copies.
    EXPECT_EQ(static_cast<GeSplineSurface&>(*copy).GetSpline(), &cyl);
}

TEST_F(SplineFaces, IsoLinesOnAPlanePatchRunAcrossAndLieOnIt)
{
    const spline s = plane_patch(20);
    GeSplineSurface face;
    face.SetSpline(&s, false);
    GePointArray u_line, v_line;
    bool reached[4] = {false, false, false, false};
    const GeSplineSurface::TraceTolerances tol{1e-8, 0.01, 5.0, 5.0};
    // The start point is at z = 0.9 + 0.8 = 1.7, on the plane. A flat patch never turns, so both
    // lines have to reach both of their ends.
    ASSERT_TRUE(face.GetIsoLinesThroughPoint({3, 4, 0.3 * 3 + 0.2 * 4}, 1.0, 1.0, tol, u_line, v_line, reached, 1e-3));
    for (bool r : reached)
        EXPECT_TRUE(r);
    for (const GePointArray* line : {&u_line, &v_line}) {
        ASSERT_GT(line->GetSize(), 10);
        for (const GePoint4& p : line->Points())
            EXPECT_LT(plane_distance(p), 1e-7);
    }
    // Points are stored in order of rising parameter, not outwards from the start point. The u
    // line crosses in x and the v line in y.
    EXPECT_NEAR(u_line[0].x, 0.0, 1e-7);  // from range start to range end
    EXPECT_NEAR(u_line[u_line.GetSize() - 1].x, 10.0, 1e-7);
    EXPECT_NEAR(v_line[0].y, 0.0, 1e-7);
    EXPECT_NEAR(v_line[v_line.GetSize() - 1].y, 10.0, 1e-7);
}

TEST_F(SplineFaces, IsoLinesOnACylinderPatchStopWhereTheyTurn)
{
    const spline s = cylinder_patch();
    GeSplineSurface face;
    face.SetSpline(&s, false);
    const GePoint4 start(std::sqrt(50.0), std::sqrt(50.0), 5);
    GePointArray u_line, v_line;
    bool reached[4] = {false, false, false, false};
    // The second value, 0.1, is the angle in radians that the line may turn from the start. The
    // start is at 45 degrees, about 0.785 from either edge of the patch, so the round line has to
    // stop early both ways.
    const GeSplineSurface::TraceTolerances tol{1e-8, 0.1, 5.0, 5.0};
    ASSERT_TRUE(face.GetIsoLinesThroughPoint(start, 4.0, 4.0, tol, u_line, v_line, reached, 1e-3));
    EXPECT_TRUE(reached[0]);  // the straight line runs to both ends
    EXPECT_TRUE(reached[1]);
    EXPECT_FALSE(reached[2]);  // the round one turns too far
    EXPECT_FALSE(reached[3]);
    for (const GePointArray* line : {&u_line, &v_line})
        for (const GePoint4& p : line->Points())
            EXPECT_LT(cylinder_distance(p), 1e-7);
    EXPECT_NEAR(v_line[0].z, 0.0, 1e-7);
    EXPECT_NEAR(v_line[v_line.GetSize() - 1].z, 20.0, 1e-7);
    // Every point of the round line stays within the angle of the start.
    const GeVector3 radial = GeVector3(1, 1, 0).Normalized();
    for (const GePoint4& p : u_line.Points())
        EXPECT_LT(GeVector3(p.x, p.y, 0).Normalized().GetAngle(radial, 1e-12), 0.1 + 1e-9);

    GePointArray one;
    // The first flag picks the v line and the second its direction towards the range end, so this
    // half starts at the point's own z = 5 and not at 0.
    EXPECT_TRUE(face.GetIsoLineThroughPoint(start, false, true, 0.1, one, 1e-3));
    EXPECT_NEAR(one[0].z, 5.0, 1e-7);
    EXPECT_NEAR(one[one.GetSize() - 1].z, 20.0, 1e-7);
    GePointArray untouched;
    untouched.Add({1, 2, 3});
    // The u line turns beyond 0.1 before reaching the edge. Here that fails the call, and the
    // caller's array keeps its single entry.
    EXPECT_FALSE(face.GetIsoLineThroughPoint(start, true, true, 0.1, untouched, 1e-3));
    EXPECT_EQ(untouched.GetSize(), 1);
}

TEST_F(SplineFaces, OffsetPointsMoveAlongTheNormalAndKeepSeparators)
{
    const spline s = plane_patch();
    GeSplineSurface face;
    face.SetSpline(&s, false);
    const double sep = GeSplineSurface::kSeparator;
    GePointArray in, out;
    in.Add(off_plane(0.0));
    in.Add(off_plane(0.0));
    // An entry made of separator values is no position: it is passed through without a search on
    // the face, so input and output indices still match.
    in.Add({sep, sep, sep});
    in.Add({2, 8, 0.3 * 2 + 0.2 * 8});
    ASSERT_TRUE(face.OffsetPoints(in, 1.5, out, 1e-3));
    ASSERT_EQ(out.GetSize(), 4);
    EXPECT_NEAR(plane_distance(out[0]), 1.5, 1e-9);
    EXPECT_NEAR(out[0].DistanceTo(out[1]), 0.0, 1e-12);
    EXPECT_EQ(out[2].x, sep);
    EXPECT_NEAR(plane_distance(out[3]), 1.5, 1e-9);
    // The distance to the plane and the distance moved are both 1.5, which is only possible if the
    // point moved straight along the normal.
    EXPECT_NEAR(out[3].DistanceTo(in[3]), 1.5, 1e-9);

    ASSERT_TRUE(face.OffsetPoints(in, 0.0, out, 1e-3));
    EXPECT_NEAR(out[3].DistanceTo(in[3]), 0.0, 1e-12);

    // This point is 2.0 away with a maximum of 1e-3. The valid point added after it would show up
    // in the output if the work went on past the failure; the size of 4 shows that it does not.
    in.Add(off_plane(2.0));  // not on the face
    in.Add(off_plane(0.0));
    EXPECT_FALSE(face.OffsetPoints(in, 1.0, out, 1e-3));
    EXPECT_EQ(out.GetSize(), 4);
    EXPECT_EQ(face.GetErrorText(), "Error: No Point on the surface.");
}

TEST_F(SplineFaces, NearestIsoLineRunsAlongTheStraightDirection)
{
    const spline s = cylinder_patch();
    GeSplineSurface face;
    face.SetSpline(&s, false);
    struct Case {
        double angle;  // of the point on the quarter cylinder
    };
    for (const Case c : {Case{0.3}, Case{0.785}, Case{1.2}}) {
        const GePoint4 on(10 * std::cos(c.angle), 10 * std::sin(c.angle), 7);
        GePoint4 a, b;
        ASSERT_TRUE(face.FindNearestIsoLine(on, a, b));
        EXPECT_NEAR(a.z, 0.0, 1e-9);
        EXPECT_NEAR(b.z, 20.0, 1e-9);
        // The line has to pass through the point's own place on the arc, for example (9.553,
        // 2.955) at angle 0.3. The allowance here is 1e-3, wider than for the ends in z.
        EXPECT_NEAR(std::hypot(a.x - on.x, a.y - on.y), 0.0, 1e-3) << c.angle;
    }
    GeSplineSurface none;
    GePoint4 a, b;
    EXPECT_FALSE(none.FindNearestIsoLine({0, 0, 0}, a, b));
}

TEST_F(SplineFaces, ResolveSeamCutsAClosedFaceOpen)
{
    const spline s = tube();
    GeSplineSurface face;
    face.SetSpline(&s, false);
    ASSERT_TRUE(face.IsClosedU());
    // The boundary goes round the bottom circle, up the seam, round the top circle and back down
    // the same seam, so the seam line is there twice in opposite directions.
    auto loop = std::make_unique<GeBoundedCurve>();
    loop->AddCurve(std::make_unique<GeCircle>(GePoint4(0, 0, 0), 10.0, GeVector3(0, 0, 1)));
    loop->AddCurve(std::make_unique<GeLine>(GePoint4(10, 0, 0), GePoint4(10, 0, 20)));
    loop->AddCurve(std::make_unique<GeCircle>(GePoint4(0, 0, 20), 10.0, GeVector3(0, 0, 1)));
    loop->AddCurve(std::make_unique<GeLine>(GePoint4(10, 0, 20), GePoint4(10, 0, 0)));
    face.AddLoop(std::move(loop));
    ASSERT_TRUE(face.ResolveSeam());
    ASSERT_EQ(face.GetLoopCount(), 1);
    // The four curves shrink to two. With a circle at index 1, where the upward seam line used to
    // be, the seam is no longer part of the loop.
    ASSERT_EQ(face.GetLoop(0)->GetCurveCount(), 2);
    EXPECT_STREQ(face.GetLoop(0)->GetCurve(1)->GetClassName(), "GeCircle");

    // An open face keeps its very loops.
    const spline open = cylinder_patch();
    GeSplineSurface patch;
    patch.SetSpline(&open, false);
    patch.AddLoop(std::make_unique<GeBoundedCurve>());
    const GeBoundedCurve* before = patch.GetLoop(0);
    ASSERT_TRUE(patch.ResolveSeam());
    // Comparing addresses shows that the loop object itself was kept, not replaced by an equal
    // one.
    EXPECT_EQ(patch.GetLoop(0), before);
}

TEST_F(SplineFaces, PointDirectionRecordsAreKeptAndCloned)
{
    GeSplineSurface face;
    GeSplineSurface::PointDirection record;
    EXPECT_FALSE(face.GetPointDirection1(record));
    EXPECT_FALSE(face.GetPointDirection2(record));
    face.SetPointDirection1(GePoint4(1, 2, 3), GeVector3(0, 0, 1));
    const auto clone = face.Clone();
    // A cast to a reference throws if the clone is of another class, so this also checks the type
    // that Clone returns.
    const auto& copy = dynamic_cast<const GeSplineSurface&>(*clone);
    ASSERT_TRUE(copy.GetPointDirection1(record));
    EXPECT_EQ(record.point.y, 2.0);
    EXPECT_EQ(record.direction.z, 1.0);
    // The two records are independent: setting the first leaves the second unset, and the clone
    // keeps that state too.
    EXPECT_FALSE(copy.GetPointDirection2(record));
}

}  // namespace
