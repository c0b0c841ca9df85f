// Developing circular cylinder faces: widths on the neutral fibre from each
// skin, faces across the cut, tubes, mapped points, the query mode, the
// bend data and the K-factor of the bend compensation.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "cylinder_faces.h"
#include "compensation/compensation_table.h"
#include "options/options_compensation.h"
#include "flat_outline.h"
#include "platform/services/messages.h"
#include "unfold/geometry/ge_ellipse.h"
#include "unfold/geometry/ge_plane_surface.h"

namespace {

using cylinder_faces::on_cylinder;
using cylinder_faces::patch;
using cylinder_faces::tube;

const GePoint4 marker(9.99e-30, 9.99e-30, 9.99e-30);

struct Request {
    double thickness = 2.0;
    int side = 1;
    GePoint4 reference;
    GePointArray points;
    GePointArray pair;
    const compensation::CompensationTable* compensation = nullptr;
    bool query = false;
};

Development develop(const GeConicalSurface& face, const Request& r)
{
    Development d;
    d.flat = face.Unfold(r.points, d.mapped, r.pair, d.pair, d.direction, r.compensation, r.thickness, r.side,
                         r.reference, r.query, d.full_turn, d.sweep, &d.error);
    return d;
}

struct Box {
    GePoint4 low;
    GePoint4 high;
    double width() const { return high.x - low.x; }
    double height() const { return high.y - low.y; }
};

Box box_of(const GePlaneSurface& flat)
{
    Box b;
    flat.GetLoop(0)->GetBoundingBox(b.low, b.high);
    return b;
}

void expect_point(const GePoint4& actual, double x, double y, const std::string& what)
{
    EXPECT_NEAR(actual.x, x, 1e-9) << what;
    EXPECT_NEAR(actual.y, y, 1e-9) << what;
    EXPECT_EQ(actual.z, 0.0) << what;
}

// A compensation of one method: the constant method at the percentage
// unless another is given.
compensation::CompensationTable table_of(int percent, int method = compensation_constant)
{
    compensation::CompensationTable table;
    table.SetMethod(method);
    table.SetConstantKFactor(percent);
    return table;
}

// The same quarter bend (outer radius 10, inner radius 8, t 2) given by
// each of its three surfaces: all develop to the neutral fibre of radius 9.
TEST(CylinderUnfold, QuarterBendDevelopsToItsNeutralWidthFromEverySkin)
{
    struct Case {
        int side;
        double radius;
        double x_low;
    };
    for (const Case c :
         {Case{1, 10.0, 0.0}, Case{2, 8.0, -4.5 * std::numbers::pi}, Case{3, 9.0, 0.0}, Case{-1, 9.0, 0.0}}) {
        services::ScopedMessageRecorder messages;
        const auto face = patch(c.radius, 0.0, std::numbers::pi / 2, 0.0, 30.0);
        Request r;
        r.side = c.side;
        r.reference = on_cylinder(c.radius, 0.0, 0.0);
        const Development d = develop(*face, r);
        ASSERT_NE(d.flat, nullptr) << "side " << c.side << ": " << d.error;
        const Box b = box_of(*d.flat);
        EXPECT_NEAR(b.width(), 4.5 * std::numbers::pi, 1e-9) << "side " << c.side;
        EXPECT_NEAR(b.low.x, c.x_low, 1e-9) << "side " << c.side;
        EXPECT_NEAR(b.low.y, 0.0, 1e-9);
        EXPECT_NEAR(b.height(), 30.0, 1e-9);
        EXPECT_TRUE(flat_outline::is_closed(*d.flat));
        EXPECT_NEAR(d.sweep, std::numbers::pi / 2, 1e-12);
        EXPECT_FALSE(d.full_turn);
        EXPECT_EQ(d.flat->m_state, 32);
        int side = 0;
        EXPECT_TRUE(d.flat->GetMeasureSide(side));
        EXPECT_EQ(side, c.side == -1 ? 3 : c.side);
        EXPECT_EQ(messages->message_box_count(), 0u);
    }
}

TEST(CylinderUnfold, BendDataOfAQuarterBend)
{
    const auto face = patch(10.0, 0.0, std::numbers::pi / 2, 0.0, 30.0);
    Request r;
    r.reference = on_cylinder(10.0, 0.0, 0.0);
    const Development d = develop(*face, r);
    ASSERT_NE(d.flat, nullptr);
    ASSERT_TRUE(d.flat->HasBendingInformation());
    const GeBendingInformation& bend = *d.flat->GetBendingInformation();
    EXPECT_NEAR(bend.GetBendAngle(), std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(bend.GetRadius(), 8.0, 1e-12);
    EXPECT_NEAR(bend.GetThickness(), 2.0, 1e-12);
    EXPECT_DOUBLE_EQ(bend.GetKFactor(), 1.0);
    GePoint4 axis_point;
    GeVector3 axis;
    ASSERT_TRUE(bend.GetAxis(axis_point, axis));
    EXPECT_TRUE(axis.IsEqual(GeVector3(0, 0, 1), 1e-12));
    // The bend line runs across the middle of the pattern, edge to edge.
    ASSERT_TRUE(bend.HasBendLine());
    expect_point(bend.GetBendLine().GetStart(), 2.25 * std::numbers::pi, 0.0, "bend line start");
    expect_point(bend.GetBendLine().GetEnd(), 2.25 * std::numbers::pi, 30.0, "bend line end");
    expect_point(bend.reference_point, 2.25 * std::numbers::pi, 15.0, "bend middle");
}

TEST(CylinderUnfold, HalfCylinderSweepsExactlyPi)
{
    const auto face = patch(10.0, 0.0, std::numbers::pi, 0.0, 20.0);
    Request r;
    r.reference = on_cylinder(10.0, 0.0, 5.0);
    const Development d = develop(*face, r);
    ASSERT_NE(d.flat, nullptr);
    EXPECT_EQ(d.sweep, std::numbers::pi);
    EXPECT_NEAR(box_of(*d.flat).width(), 9.0 * std::numbers::pi, 1e-9);
    EXPECT_TRUE(flat_outline::is_closed(*d.flat));
    ASSERT_TRUE(d.flat->HasBendingInformation());
    EXPECT_EQ(d.flat->GetBendingInformation()->GetBendAngle(), std::numbers::pi);
}

// The cut at the reference point runs through the middle of the face: the
// part beyond it comes back to the start side and the lines split by the
// cut are joined again.
TEST(CylinderUnfold, FaceAcrossTheCutComesOutInOnePiece)
{
    const auto face = patch(10.0, -std::numbers::pi / 4, std::numbers::pi / 4, 0.0, 30.0);
    Request r;
    r.reference = on_cylinder(10.0, 0.0, 0.0);
    const Development d = develop(*face, r);
    ASSERT_NE(d.flat, nullptr) << d.error;
    const Box b = box_of(*d.flat);
    EXPECT_NEAR(b.low.x, -2.25 * std::numbers::pi, 1e-9);
    EXPECT_NEAR(b.high.x, 2.25 * std::numbers::pi, 1e-9);
    EXPECT_NEAR(d.sweep, std::numbers::pi / 2, 1e-12);
    EXPECT_TRUE(flat_outline::is_closed(*d.flat));
    EXPECT_EQ(d.flat->GetLoop(0)->GetCurveCount(), 4);
}

TEST(CylinderUnfold, TubeGetsStraightSeamEdges)
{
    const auto face = tube(10.0, 0.0, 30.0);
    Request r;
    r.reference = on_cylinder(10.0, 0.0, 0.0);
    const Development d = develop(*face, r);
    ASSERT_NE(d.flat, nullptr) << d.error;
    EXPECT_TRUE(d.full_turn);
    EXPECT_DOUBLE_EQ(d.sweep, 2 * std::numbers::pi);
    const Box b = box_of(*d.flat);
    EXPECT_NEAR(b.low.x, 0.0, 1e-12);
    EXPECT_NEAR(b.high.x, 18.0 * std::numbers::pi, 1e-9);
    EXPECT_NEAR(b.height(), 30.0, 1e-12);
    EXPECT_EQ(d.flat->GetLoop(0)->GetCurveCount(), 4);
    EXPECT_TRUE(flat_outline::is_closed(*d.flat));
    // A full turn is no bend.
    EXPECT_FALSE(d.flat->HasBendingInformation());
}

// A chord from the seam into the tube leaves three seam points on the start
// edge: their seam lines cannot be paired, so the development stops.
TEST(CylinderUnfold, OddSeamCountStopsTheDevelopment)
{
    services::ScopedMessageRecorder messages;
    auto face = tube(10.0, 0.0, 30.0);
    auto extra = std::make_unique<GeBoundedCurve>();
    extra->AddCurve(
        std::make_unique<GeLine>(on_cylinder(10.0, 0.0, 10.0), on_cylinder(10.0, std::numbers::pi / 2, 10.0)));
    face->AddLoop(std::move(extra));
    Request r;
    r.reference = on_cylinder(10.0, 0.0, 0.0);
    const Development d = develop(*face, r);
    EXPECT_EQ(d.flat, nullptr);
    EXPECT_EQ(d.error, "ERROR in GeConicalSurface::Unfold().");
    ASSERT_EQ(messages->message_box_count(), 1u);
    EXPECT_EQ(messages->message_boxes()[0].text, "ERROR in GeConicalSurface::Unfold().");
}

TEST(CylinderUnfold, MappedPointsComeBackAtTheirDevelopedPositions)
{
    const auto face = patch(10.0, 0.0, std::numbers::pi / 2, 0.0, 30.0);
    Request r;
    r.reference = on_cylinder(10.0, 0.0, 0.0);
    r.points.Add(on_cylinder(10.0, std::numbers::pi / 2, 30.0));
    r.points.Add(on_cylinder(10.0, 0.0, 0.0));
    r.points.Add(GePoint4(5, 5, 5));  // no curve ends there
    r.points.Add(on_cylinder(10.0, std::numbers::pi / 2, 0.0));
    r.pair.Add(on_cylinder(10.0, std::numbers::pi / 4, 0.0));
    r.pair.Add(on_cylinder(10.0, std::numbers::pi / 4, 30.0));
    const Development d = develop(*face, r);
    ASSERT_NE(d.flat, nullptr);
    ASSERT_EQ(d.mapped.GetSize(), 4);
    expect_point(d.mapped[0], 4.5 * std::numbers::pi, 30.0, "upper end");
    expect_point(d.mapped[1], 0.0, 0.0, "reference corner");
    EXPECT_TRUE(d.mapped[2].AsVector().IsEqual(marker, 1e-40));
    expect_point(d.mapped[3], 4.5 * std::numbers::pi, 0.0, "lower end");
    ASSERT_EQ(d.pair.GetSize(), 2);
    expect_point(d.pair[0], 2.25 * std::numbers::pi, 0.0, "pair start");
    expect_point(d.pair[1], 2.25 * std::numbers::pi, 30.0, "pair end");
    EXPECT_TRUE(d.direction.IsEqual(GeVector3(1, 0, 0), 1e-12));
}

TEST(CylinderUnfold, InnerSkinMirrorsPointsAndPair)
{
    const auto face = patch(8.0, 0.0, std::numbers::pi / 2, 0.0, 30.0);
    Request r;
    r.side = 2;
    r.reference = on_cylinder(8.0, 0.0, 0.0);
    r.points.Add(on_cylinder(8.0, std::numbers::pi / 2, 30.0));
    r.pair.Add(on_cylinder(8.0, std::numbers::pi / 2, 0.0));
    r.pair.Add(on_cylinder(8.0, std::numbers::pi / 2, 30.0));
    const Development d = develop(*face, r);
    ASSERT_NE(d.flat, nullptr);
    expect_point(d.mapped[0], -4.5 * std::numbers::pi, 30.0, "mirrored point");
    expect_point(d.pair[0], -4.5 * std::numbers::pi, 0.0, "mirrored pair");
    EXPECT_TRUE(d.direction.IsEqual(GeVector3(-1, 0, 0), 1e-12));
}

TEST(CylinderUnfold, PairOfOtherThanTwoPointsIsLeftAlone)
{
    const auto face = patch(10.0, 0.0, std::numbers::pi / 2, 0.0, 30.0);
    Request r;
    r.reference = on_cylinder(10.0, 0.0, 0.0);
    r.pair.Add(on_cylinder(10.0, 0.0, 0.0));
    const Development d = develop(*face, r);
    ASSERT_NE(d.flat, nullptr);
    EXPECT_EQ(d.pair.GetSize(), 0);
    EXPECT_TRUE(d.direction.IsEqual(GeVector3(), 1e-12));
}

TEST(CylinderUnfold, QueryAnswersSweepAndClosure)
{
    struct Case {
        std::unique_ptr<GeConicalSurface> face;
        bool full_turn;
        double sweep;
    };
    Case cases[] = {
        {patch(10.0, 0.0, std::numbers::pi / 2, 0.0, 30.0), false, std::numbers::pi / 2},
        {patch(10.0, 0.0, std::numbers::pi, 0.0, 30.0), false, std::numbers::pi},
        {patch(10.0, -std::numbers::pi / 3, std::numbers::pi / 3, 0.0, 30.0), false, 2 * std::numbers::pi / 3},
        {tube(10.0, 0.0, 30.0), true, 2 * std::numbers::pi},
    };
    for (const Case& c : cases) {
        Request r;
        r.query = true;
        r.reference = on_cylinder(10.0, 0.0, 0.0);
        r.points.Add(on_cylinder(10.0, 0.0, 0.0));
        const Development d = develop(*c.face, r);
        EXPECT_EQ(d.flat, nullptr);
        EXPECT_TRUE(d.error.empty()) << d.error;
        EXPECT_EQ(d.full_turn, c.full_turn);
        EXPECT_NEAR(d.sweep, c.sweep, 1e-9);
        EXPECT_EQ(d.mapped.GetSize(), 0);
    }
}

TEST(CylinderUnfold, CompensationKFactorMovesTheNeutralFibre)
{
    const compensation::CompensationTable half = table_of(50);
    const auto face = patch(10.0, 0.0, std::numbers::pi / 2, 0.0, 30.0);
    Request r;
    r.reference = on_cylinder(10.0, 0.0, 0.0);
    r.compensation = &half;
    r.points.Add(on_cylinder(10.0, std::numbers::pi / 2, 30.0));
    const Development d = develop(*face, r);
    ASSERT_NE(d.flat, nullptr);
    // Neutral radius 8 + 0.5 * 2 / 2 = 8.5.
    EXPECT_NEAR(box_of(*d.flat).width(), 8.5 * std::numbers::pi / 2, 1e-9);
    expect_point(d.mapped[0], 8.5 * std::numbers::pi / 2, 30.0, "compensated end");
    EXPECT_DOUBLE_EQ(d.flat->GetBendingInformation()->GetKFactor(), 0.5);

    // "Projected outside" depends on r / t and the angle: asked with the
    // sheet 2, the inner radius 8 and the sweep pi / 2 it gives
    // 4 (r / t)(q - 1/2) + 4 q with q = 2 / pi.
    const compensation::CompensationTable projected = table_of(0, compensation_projected_outside);
    r.compensation = &projected;
    const double k = 16.0 * (2.0 / std::numbers::pi - 0.5) + 8.0 / std::numbers::pi;
    const Development asked = develop(*face, r);
    ASSERT_NE(asked.flat, nullptr);
    EXPECT_NEAR(k, 4.732395, 1e-6);
    EXPECT_NEAR(asked.flat->GetBendingInformation()->GetKFactor(), k, 1e-12);
    EXPECT_NEAR(box_of(*asked.flat).width(), (8.0 + k) * std::numbers::pi / 2, 1e-9);
}

TEST(CylinderUnfold, KFactorOfZeroOrLessIsRefused)
{
    // A not-a-number K-factor cannot come from a table, which answers 1.0
    // instead (KFactorMethods.WhatCannotBeComputedGivesTheNeutralFactor).
    for (int percent : {0, -30}) {
        const double k = percent * 0.01;
        services::ScopedMessageRecorder messages;
        const compensation::CompensationTable table = table_of(percent);
        const auto face = patch(10.0, 0.0, std::numbers::pi / 2, 0.0, 30.0);
        Request r;
        r.reference = on_cylinder(10.0, 0.0, 0.0);
        r.compensation = &table;
        const Development d = develop(*face, r);
        EXPECT_EQ(d.flat, nullptr) << k;
        ASSERT_EQ(messages->message_box_count(), 1u) << k;
        EXPECT_EQ(d.error, messages->message_boxes()[0].text);
    }
}

// A compensation that has no table leaves the K-factor at 1.0.
TEST(CylinderUnfold, CompensationWithoutTableKeepsKFactorOne)
{
    const compensation::CompensationTable none = table_of(0, compensation_k_factor_file);
    const auto face = patch(10.0, 0.0, std::numbers::pi / 2, 0.0, 30.0);
    Request r;
    r.reference = on_cylinder(10.0, 0.0, 0.0);
    r.compensation = &none;
    const Development d = develop(*face, r);
    ASSERT_NE(d.flat, nullptr);
    EXPECT_NEAR(box_of(*d.flat).width(), 4.5 * std::numbers::pi, 1e-9);
}

}  // namespace

namespace {

// A window in the part beyond the cut moves back with that part.
TEST(CylinderUnfold, HoleMovesWithThePartOfTheFaceItLiesIn)
{
    for (const double hole_from : {-std::numbers::pi / 8, std::numbers::pi / 16}) {
        auto face = patch(10.0, -std::numbers::pi / 4, std::numbers::pi / 4, 0.0, 30.0);
        face->AddLoop(cylinder_faces::patch_loop(10.0, hole_from, hole_from + std::numbers::pi / 16, 10.0, 20.0));
        Request r;
        r.reference = on_cylinder(10.0, 0.0, 0.0);
        r.points.Add(on_cylinder(10.0, hole_from, 10.0));
        const Development d = develop(*face, r);
        ASSERT_NE(d.flat, nullptr) << d.error;
        EXPECT_NEAR(box_of(*d.flat).width(), 4.5 * std::numbers::pi, 1e-9);
        EXPECT_TRUE(flat_outline::is_closed(*d.flat));
        // Neutral radius 9: the hole's corner lies 9 hole_from from the cut.
        expect_point(d.mapped[0], 9.0 * hole_from, 10.0, "hole corner");
        EXPECT_NEAR(d.sweep, std::numbers::pi / 2, 1e-12);
    }
}

// The lower edge of this face is half an ellipse (the cylinder cut by a
// sloping plane) running over the cut: it is divided into chords with one
// extra point exactly on the cut, so no chord jumps across it.
TEST(CylinderUnfold, EllipseOverTheCutGetsAPointOnTheCut)
{
    const double slope = 0.5;  // the plane z = slope * x
    auto face = cylinder_faces::cylinder(10.0);
    auto loop = std::make_unique<GeBoundedCurve>();
    const GeVector3 major(10.0, 0.0, 10.0 * slope);
    const GeVector3 normal = GeVector3(-slope, 0.0, 1.0).Normalized();
    const double ratio = 10.0 / major.Length();
    // Parameter t runs from near -pi/2 (y = -10) to near pi/2 (y = 10); no
    // point of its division lands on the cut by itself.
    loop->AddCurve(std::make_unique<GeEllipse>(GePoint4(), major, normal, -std::numbers::pi / 2 + 0.1,
                                               std::numbers::pi / 2 - 0.3, ratio));
    auto ellipse_point = [&](double t) {
        return GePoint4(10.0 * std::cos(t), 10.0 * std::sin(t), 10.0 * slope * std::cos(t));
    };
    const GePoint4 a = ellipse_point(std::numbers::pi / 2 - 0.3);
    const GePoint4 b = ellipse_point(-std::numbers::pi / 2 + 0.1);
    loop->AddCurve(std::make_unique<GeLine>(a, GePoint4(a.x, a.y, 20.0)));
    loop->AddCurve(std::make_unique<GeLine>(GePoint4(a.x, a.y, 20.0), GePoint4(b.x, b.y, 20.0)));
    loop->AddCurve(std::make_unique<GeLine>(GePoint4(b.x, b.y, 20.0), b));
    face->AddLoop(std::move(loop));
    Request r;
    r.side = 3;
    r.reference = on_cylinder(10.0, 0.0, 0.0);
    const Development d = develop(*face, r);
    ASSERT_NE(d.flat, nullptr) << d.error;
    const GeBoundedCurve* flat = d.flat->GetLoop(0);
    // The ellipse's highest point (on the cut, z = 5) is found among ten
    // samples of the crossing chord and lies on the lower edge as a vertex at
    // x = 0; a chord simply split by the cut would meet it 0.014 lower.
    bool vertex_on_cut = false;
    for (int i = 0; i < flat->GetCurveCount(); ++i) {
        GePoint4 p;
        flat->GetCurve(i)->GetStartPoint(p);
        if (std::fabs(p.x) < 1e-9 && std::fabs(p.y - 5.0) < 1e-4)
            vertex_on_cut = true;
    }
    EXPECT_TRUE(vertex_on_cut);
    EXPECT_TRUE(flat_outline::is_closed(*d.flat));
    EXPECT_NEAR(box_of(*d.flat).width(), 10.0 * (std::numbers::pi - 0.4), 1e-9);
}

}  // namespace

namespace {

// The face ends at the reference point instead of starting there: it lies
// at the end of the development, and its edge on the cut at x = L.
TEST(CylinderUnfold, FaceEndingAtTheCutLiesAtTheEndEdge)
{
    const auto face = patch(10.0, -std::numbers::pi / 2, 0.0, 0.0, 30.0);
    Request r;
    r.reference = on_cylinder(10.0, 0.0, 0.0);
    r.points.Add(on_cylinder(10.0, 0.0, 30.0));
    const Development d = develop(*face, r);
    ASSERT_NE(d.flat, nullptr) << d.error;
    const Box b = box_of(*d.flat);
    EXPECT_NEAR(b.low.x, 13.5 * std::numbers::pi, 1e-9);
    EXPECT_EQ(b.high.x, 18.0 * std::numbers::pi);
    EXPECT_NEAR(d.sweep, std::numbers::pi / 2, 1e-12);
    EXPECT_TRUE(flat_outline::is_closed(*d.flat));
    expect_point(d.mapped[0], 18.0 * std::numbers::pi, 30.0, "corner on the cut");
}

}  // namespace

namespace {

TEST(CylinderUnfold, InnerSkinAcrossTheCutIsMirroredInOnePiece)
{
    const auto face = patch(8.0, -std::numbers::pi / 4, std::numbers::pi / 4, 0.0, 30.0);
    Request r;
    r.side = 2;
    r.reference = on_cylinder(8.0, 0.0, 0.0);
    r.points.Add(on_cylinder(8.0, std::numbers::pi / 4, 30.0));
    r.points.Add(on_cylinder(8.0, -std::numbers::pi / 4, 30.0));
    const Development d = develop(*face, r);
    ASSERT_NE(d.flat, nullptr) << d.error;
    const Box b = box_of(*d.flat);
    EXPECT_NEAR(b.low.x, -2.25 * std::numbers::pi, 1e-9);
    EXPECT_NEAR(b.high.x, 2.25 * std::numbers::pi, 1e-9);
    EXPECT_EQ(d.flat->GetLoop(0)->GetCurveCount(), 4);
    expect_point(d.mapped[0], -2.25 * std::numbers::pi, 30.0, "start side, mirrored");
    expect_point(d.mapped[1], 2.25 * std::numbers::pi, 30.0, "end side, moved back and mirrored");
}

// Bending information is made up to a sweep of 2 pi less 0.1 degree.
TEST(CylinderUnfold, NearlyClosedFaceIsABendOnlyUpToTheLimit)
{
    const double degree = std::numbers::pi / 180;
    struct Case {
        double sweep;
        bool bend;
    };
    for (const Case c :
         {Case{2 * std::numbers::pi - 0.2 * degree, true}, Case{2 * std::numbers::pi - 0.05 * degree, false}}) {
        const auto face = patch(10.0, 0.0, c.sweep, 0.0, 30.0);
        Request r;
        r.reference = on_cylinder(10.0, 0.0, 0.0);
        const Development d = develop(*face, r);
        ASSERT_NE(d.flat, nullptr) << d.error;
        EXPECT_FALSE(d.full_turn);
        EXPECT_NEAR(d.sweep, c.sweep, 1e-9);
        EXPECT_EQ(d.flat->HasBendingInformation(), c.bend) << c.sweep;
    }
}

}  // namespace
