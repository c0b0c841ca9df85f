// The face analysis of ruled spline faces: the record's bend lines lie on
// the sampled rulings, compared with the exact rulings of B-spline faces of
// known shape (a cylinder, a cone patch, a ruled patch whose rulings twist
// from one to the next).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "options/options_holder.h"
#include "platform/kernel/geometry/bs3_surface.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"
#include "spline_test_faces.h"
#include "unfold/geometry/ge_line.h"
#include "unfold_workflow/ge_unfold_face.h"

namespace {

using namespace unfold_workflow;

// The point at t of the rational quarter circle of radius r from angle 0 to
// pi / 2 (poles (r, 0), (r, r), (0, r), weights 1, sqrt(1/2), 1).
GePoint4 quarter_circle(double r, double t)
{
    const double w = std::sqrt(0.5);
    const double a = (1 - t) * (1 - t), b = 2 * t * (1 - t) * w, c = t * t;
    const double d = a + b + c;
    return GePoint4(r * (a + b) / d, r * (b + c) / d, 0.0);
}

// The point at u of the whole circle the tube's rim is: four such quarters.
GePoint4 tube_rim(double r, double u)
{
    const int quarter = std::min(3, static_cast<int>(u * 4.0));
    const GePoint4 q = quarter_circle(r, u * 4.0 - quarter);
    const double turn = quarter * std::numbers::pi / 2.0;
    return GePoint4(q.x * std::cos(turn) - q.y * std::sin(turn), q.x * std::sin(turn) + q.y * std::cos(turn), 0.0);
}

double polar_angle(const GePoint4& p) { return std::atan2(p.y, p.x); }

struct Record {
    GePointArray starts, ends;
    std::vector<double> angles;
    std::vector<unsigned char> flips, marks, real;
};

class SplineFaceAnalysis : public ::testing::Test {
protected:
    SplineFaceAnalysis()
    {
        COptionsHolder::Create();
        COptionsHolder::LoadAll(true);
    }
    ~SplineFaceAnalysis() override
    {
        for (FACE* f : faces_)
            delete f;
        COptionsHolder::Destroy();
    }
    // A face on the whole surface: without edges it covers its whole box.
    FACE* face_on(const spline& s)
    {
        faces_.push_back(new FACE(nullptr, nullptr, new SPLINE(s), FORWARD));
        return faces_.back();
    }
    static Record analyse(GeUnfoldFace& record, int count, double tolerance)
    {
        Record r;
        record.AnalyseUnfoldFace(count, tolerance);
        record.GetBendLines(r.starts, r.ends, r.angles, r.flips);
        record.GetBendLineMarks(r.marks);
        record.GetBendLineRealFlags(r.real);
        return r;
    }

    std::vector<FACE*> faces_;
};

// The exact cylinder r 10, z 0 to 20 (closed in u, its rulings along v):
// one bend line per division of u, on the generator through the rim point
// at that parameter; the angle at a ruling is the turn between the two
// chords of the ring meeting there, half the angle the neighbours span.
TEST_F(SplineFaceAnalysis, AClosedCylinderGetsOneBendLinePerRulingRoundIt)
{
    const double r = 10.0, h = 20.0;
    const int count = 24;
    GeUnfoldFace record;
    record.SetFace(face_on(spline_test_faces::tube()), false);
    const Record got = analyse(record, count, 0.01);
    EXPECT_EQ(record.GetKind(), "SPLINE");
    ASSERT_EQ(got.starts.GetSize(), count);
    ASSERT_EQ(got.angles.size(), static_cast<std::size_t>(count));
    double total = 0.0;
    for (int i = 0; i < count; ++i) {
        const GePoint4 rim = tube_rim(r, static_cast<double>(i) / count);
        const GePoint4 low = got.starts[i].z < got.ends[i].z ? got.starts[i] : got.ends[i];
        const GePoint4 high = got.starts[i].z < got.ends[i].z ? got.ends[i] : got.starts[i];
        EXPECT_NEAR(low.DistanceTo(rim), 0.0, 1e-9) << i;
        EXPECT_NEAR(high.DistanceTo(GePoint4(rim.x, rim.y, h)), 0.0, 1e-9) << i;
        const double before = polar_angle(tube_rim(r, static_cast<double>((i + count - 1) % count) / count));
        const double after = polar_angle(tube_rim(r, static_cast<double>(i + 1) / count));
        double span = after - before;
        span += span < 0.0 ? 2.0 * std::numbers::pi : 0.0;
        EXPECT_NEAR(got.angles[static_cast<std::size_t>(i)], span / 2.0, 1e-9) << i;
        EXPECT_EQ(got.marks[static_cast<std::size_t>(i)], 1);
        EXPECT_EQ(got.real[static_cast<std::size_t>(i)], 1);
        total += got.angles[static_cast<std::size_t>(i)];
    }
    EXPECT_NEAR(total, 2.0 * std::numbers::pi, 1e-9);

    // On Face snap points are the bend lines' ends.
    record.SetSnapTypes(snap_on_face, true);
    std::vector<int> kinds;
    const GePointArray points = record.GetSnapPoints(kinds);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), static_cast<int>(snap_on_face)), 2 * count);
    EXPECT_EQ(points.GetSize(), 2 * count);
}

// A quarter of a cone (apex at the origin, rim r 10 at z 20), open: count
// divisions give count + 1 bend lines, each on the generator from the apex
// to the rim point at its parameter; the first has no facet before it and
// the last none after it, so neither bends.
TEST_F(SplineFaceAnalysis, AConePatchGetsItsGeneratorsAsBendLines)
{
    const double r = 10.0, h = 20.0;
    const int count = 8;
    GeUnfoldFace record;
    record.SetFace(face_on(spline_test_faces::cylinder_patch(r, true)), false);
    const Record got = analyse(record, count, 0.01);
    EXPECT_EQ(record.GetKind(), "SPLINE");
    ASSERT_EQ(got.starts.GetSize(), count + 1);
    const GePoint4 apex(0, 0, 0);
    for (int i = 0; i <= count; ++i) {
        const GePoint4 rim = quarter_circle(r, static_cast<double>(i) / count);
        const GePoint4 top(rim.x, rim.y, h);
        const bool apex_first = got.starts[i].DistanceTo(apex) < got.ends[i].DistanceTo(apex);
        EXPECT_NEAR((apex_first ? got.starts[i] : got.ends[i]).DistanceTo(apex), 0.0, 1e-9) << i;
        EXPECT_NEAR((apex_first ? got.ends[i] : got.starts[i]).DistanceTo(top), 0.0, 1e-9) << i;
        EXPECT_EQ(got.marks[static_cast<std::size_t>(i)], 1);
        const bool inner = i > 0 && i < count;
        EXPECT_EQ(got.real[static_cast<std::size_t>(i)], inner ? 1 : 0) << i;
        if (!inner) {
            EXPECT_EQ(got.angles[static_cast<std::size_t>(i)], 0.0);
        }
    }
    // The facets of a cone are planar (no diagonals); the bend at an inner
    // generator is the angle between the planes through the apex and the
    // rim points on either side of it.
    const auto facet_normal = [&](int j) {
        const GePoint4 a = quarter_circle(r, static_cast<double>(j) / count);
        const GePoint4 b = quarter_circle(r, static_cast<double>(j + 1) / count);
        return GeVector3(a.x, a.y, h).Cross(GeVector3(b.x, b.y, h)).Normalized();
    };
    for (int i = 1; i < count; ++i)
        EXPECT_NEAR(got.angles[static_cast<std::size_t>(i)], facet_normal(i - 1).GetAngle(facet_normal(i), 1e-12), 1e-9)
            << i;
}

// Rulings from (0, 10 v, 0) to (30, 10 v, 4 v^2): straight along u, but
// neighbouring rulings are skew. A facet whose corner leaves the plane of the
// others by more than the tolerance is split along its diagonal (an entry of
// mark 0 from one ruling's start to the next one's end).
TEST_F(SplineFaceAnalysis, TwistedFacetsAreSplitAlongTheirDiagonals)
{
    const double length = 30.0, rise = 4.0;
    bs3_surface_data d;
    d.degree_u = 1;
    d.degree_v = 2;
    d.num_u = 2;
    d.num_v = 3;
    for (int j = 0; j < 3; ++j) {
        d.ctrlpts.emplace_back(0.0, 5.0 * j, 0.0);
        d.ctrlpts.emplace_back(length, 5.0 * j, j == 2 ? rise : 0.0);
    }
    d.knots_u = spline_test_faces::clamped_knots(2, 1);
    d.knots_v = spline_test_faces::clamped_knots(3, 2);
    const spline patch(bs3_surface_from_ctrlpts(d));
    const int count = 6;
    for (const double tolerance : {0.001, 100.0}) {
        GeUnfoldFace record;
        record.SetFace(face_on(patch), false);
        const Record got = analyse(record, count, tolerance);
        EXPECT_EQ(record.GetKind(), "SPLINE");
        int rulings = 0, diagonals = 0;
        for (int k = 0; k < got.starts.GetSize(); ++k) {
            const double v = got.starts[k].y / 10.0;
            if (got.marks[static_cast<std::size_t>(k)] == 1) {
                EXPECT_NEAR(v, static_cast<double>(rulings) / count, 1e-9);
                EXPECT_NEAR(got.starts[k].DistanceTo(GePoint4(0, 10 * v, 0)), 0.0, 1e-9);
                EXPECT_NEAR(got.ends[k].DistanceTo(GePoint4(length, 10 * v, rise * v * v)), 0.0, 1e-9);
                ++rulings;
            } else {
                // From this ruling's start to the next one's end.
                const double next = v + 1.0 / count;
                EXPECT_NEAR(got.ends[k].DistanceTo(GePoint4(length, 10 * next, rise * next * next)), 0.0, 1e-9);
                EXPECT_GT(got.angles[static_cast<std::size_t>(k)], 0.0);
                ++diagonals;
            }
        }
        EXPECT_EQ(rulings, count + 1);
        EXPECT_EQ(diagonals, tolerance < 1.0 ? count : 0) << tolerance;
    }
}

// Entered on its last ruling (the generator to the rim at pi / 2), the cone
// patch is walked from that end, yet its record runs by increasing sample
// index: the same rulings in the same order, the same bends inside.
TEST_F(SplineFaceAnalysis, APatchEnteredOnItsLastRulingKeepsItsOrder)
{
    const double r = 10.0, h = 20.0;
    const int count = 8;
    const spline patch = spline_test_faces::cylinder_patch(r, true);
    GeUnfoldFace forward;
    forward.SetFace(face_on(patch), false);
    const Record ahead = analyse(forward, count, 0.01);
    GeUnfoldFace entered;
    entered.SetFace(face_on(patch), false);
    entered.SetConnectionPoint(GePoint4(0.0, r / 2.0, h / 2.0));
    const Record back = analyse(entered, count, 0.01);
    EXPECT_FALSE(forward.IsReversed());
    EXPECT_TRUE(entered.IsReversed());
    ASSERT_EQ(back.starts.GetSize(), count + 1);
    ASSERT_EQ(ahead.starts.GetSize(), count + 1);
    for (int i = 0; i <= count; ++i) {
        EXPECT_NEAR(back.starts[i].DistanceTo(ahead.starts[i]), 0.0, 1e-12) << i;
        EXPECT_NEAR(back.ends[i].DistanceTo(ahead.ends[i]), 0.0, 1e-12) << i;
        if (i > 0 && i < count) {
            EXPECT_NEAR(back.angles[static_cast<std::size_t>(i)], ahead.angles[static_cast<std::size_t>(i)], 1e-9) << i;
        }
    }
}

}  // namespace
