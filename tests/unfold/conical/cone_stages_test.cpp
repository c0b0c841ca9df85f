// The curve stages of a circular cone on their own: a coaxial arc gives the
// same flat arc whichever way round it is stored, a chord across the cut
// is one straight line meeting both edges at one distance from the apex,
// and a bend line must be one generator off the cut.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "cone_faces.h"
#include "unfold/conical/cone_stages.h"
#include "unfold/construction/angle_helpers.h"

namespace {

using cone_faces::Cone;

struct Stages {
    Cone cone;
    std::unique_ptr<GeConicalSurface> surface = cone.surface();
    ConicalDevelopState state;
    ConeFrame frame;

    // side: the measure side; reference_angle: the cut, about +z.
    Stages(int side, double reference_angle)
    {
        state.surface = surface.get();
        state.centre = surface->GetCentre();
        state.axis = surface->GetAxis();
        state.major_axis = surface->GetMajorAxis();
        state.sine = surface->GetAngleValues().x;
        state.cosine = surface->GetAngleValues().y;
        state.thickness = 2.0;
        state.measure_side = side;
        state.developed_loop = std::make_unique<GeBoundedCurve>();
        EXPECT_TRUE(make_cone_frame(state, frame));
        state.start_angle = get_point_angle_on_cone(cone.at(reference_angle, 0.0), state.centre, state.axis,
                                                    state.major_axis, frame.apex);
    }
    const GeCurve* curve(int i) const { return state.developed_loop->GetCurve(i); }
};

TEST(CircularConeStages, CoaxialArcGivesTheSameFlatArcEitherWayRound)
{
    for (const int side : {1, 2, 3}) {
        Stages forward(side, 1.5);
        Stages backward(side, 1.5);
        const double r = forward.cone.radius_at(2.0);
        develop_cone_coaxial_arc(GeArc(GePoint4(0, 0, 2), r, GeVector3(0, 0, 1), 0.5, 1.5), forward.frame,
                                 forward.state);
        develop_cone_coaxial_arc(
            GeArc(GePoint4(0, 0, 2), r, GeVector3(0, 0, -1), std::numbers::pi - 1.5, std::numbers::pi - 0.5),
            backward.frame, backward.state);
        ASSERT_EQ(forward.state.developed_loop->GetCurveCount(), 1);
        ASSERT_EQ(backward.state.developed_loop->GetCurveCount(), 1);
        const auto* a = dynamic_cast<const GeArc*>(forward.curve(0));
        const auto* b = dynamic_cast<const GeArc*>(backward.curve(0));
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        const double sin_a = std::sin(forward.cone.half_angle);
        EXPECT_NEAR(a->GetStartAngle(), 0.0, 1e-9);
        EXPECT_NEAR(a->GetEndAngle(), 1.0 * sin_a, 1e-9);
        EXPECT_NEAR(b->GetStartAngle(), a->GetStartAngle(), 1e-9);
        EXPECT_NEAR(b->GetEndAngle(), a->GetEndAngle(), 1e-9);
        EXPECT_NEAR(a->GetRadius(), b->GetRadius(), 1e-9);
        EXPECT_NEAR(forward.state.sector_angle, 2.0 * std::numbers::pi * sin_a, 1e-9);
    }
}

// A chord across the cut, given either way round: its two pieces meet the
// start and far edges at one distance from the apex, end at the exact flat
// images of the chord's ends, and are one straight line once the far piece
// is turned back by the sector angle. In the last two cases the far end
// lies farther from the apex but the chord meets the cut nearer to it, so
// the ends' distances alone cannot tell where the cut is met.
TEST(CircularConeStages, ChordAcrossTheCutIsOneStraightLine)
{
    struct Case {
        double angle1, z1, angle2, z2;
    };
    for (const Case c : {Case{0.2, 1.0, -0.3, 3.0}, Case{-0.3, 3.0, 0.2, 1.0}, Case{0.8, 2.0, -0.05, 1.9},
                         Case{-0.05, 1.9, 0.8, 2.0}}) {
        SCOPED_TRACE(::testing::Message() << c.angle1 << " " << c.z1 << " -> " << c.angle2 << " " << c.z2);
        Stages s(3, 0.0);
        const GePoint4 p1 = s.cone.at(c.angle1, c.z1);
        const GePoint4 p2 = s.cone.at(c.angle2, c.z2);
        develop_cone_segment(p1, p2, s.frame, s.state, true, 7);
        ASSERT_EQ(s.state.developed_loop->GetCurveCount(), 2);
        GePoint4 far_end;
        GePoint4 start_end;
        s.curve(0)->GetEndPoint(far_end);
        s.curve(1)->GetStartPoint(start_end);
        EXPECT_NEAR(start_end.y, 0.0, 1e-12);
        EXPECT_NEAR(get_polar_angle(far_end.x, far_end.y), s.state.sector_angle, 1e-9);
        EXPECT_NEAR(std::hypot(far_end.x, far_end.y), start_end.x, 1e-9);
        // The outer ends are the exact images: a point at angle a about +z
        // lies a behind the far edge (a > 0) or -a past the start edge, at
        // its slant distance from the apex (the middle surface is the face).
        const double sin_a = std::sin(s.cone.half_angle);
        const auto exact = [&](double angle, double z) {
            const double slant = s.cone.radius_at(z) / sin_a;
            const double psi = angle > 0.0 ? s.state.sector_angle - angle * sin_a : -angle * sin_a;
            return GePoint4(slant * std::cos(psi), slant * std::sin(psi), 0.0);
        };
        const bool first_high = c.angle1 > 0.0;
        const GePoint4 high_exact = first_high ? exact(c.angle1, c.z1) : exact(c.angle2, c.z2);
        const GePoint4 low_exact = first_high ? exact(c.angle2, c.z2) : exact(c.angle1, c.z1);
        GePoint4 high_end;
        GePoint4 low_end;
        s.curve(0)->GetStartPoint(high_end);
        s.curve(1)->GetEndPoint(low_end);
        EXPECT_LT(high_end.DistanceTo(high_exact), 1e-9);
        EXPECT_LT(low_end.DistanceTo(low_exact), 1e-9);
        // Turned back by the sector angle, the two pieces are one straight line.
        const GePoint4 high_back = rotate_point_about_z(high_end, s.state.sector_angle);
        const GeVector3 along = low_end.Subtract(start_end).Normalized();
        const GeVector3 back = start_end.Subtract(high_back).Normalized();
        EXPECT_LT(along.Subtract(back).Length(), 1e-9);
        EXPECT_EQ(s.curve(0)->GetTag(), 7);
        EXPECT_EQ(s.curve(1)->GetTag(), 7);
    }
}

TEST(CircularConeStages, BendLineMustBeOneGeneratorOffTheCut)
{
    Stages s(1, 0.0);
    GePoint4 q1(5, 5, 5, 1);
    GePoint4 q2 = q1;
    EXPECT_FALSE(develop_cone_bend_line(s.cone.at(0.0, 0.0), s.cone.at(0.0, 4.0), s.frame, s.state, q1, q2));
    EXPECT_FALSE(develop_cone_bend_line(s.cone.at(-1.0, 0.0), s.cone.at(-1.1, 4.0), s.frame, s.state, q1, q2));
    EXPECT_EQ(q1.x, 5.0);
    ASSERT_TRUE(develop_cone_bend_line(s.cone.at(-1.0, 0.0), s.cone.at(-1.0, 4.0), s.frame, s.state, q1, q2));
    // Seen from the base towards the apex the generator lies at +1.0.
    const double psi = 1.0 * std::sin(s.cone.half_angle);
    EXPECT_NEAR(get_polar_angle(q1.x, q1.y), psi, 1e-9);
    EXPECT_NEAR(get_polar_angle(q2.x, q2.y), psi, 1e-9);
    EXPECT_NEAR(std::hypot(q2.x, q2.y) - std::hypot(q1.x, q1.y), 4.0 / std::cos(s.cone.half_angle), 1e-9);
}

}  // namespace
