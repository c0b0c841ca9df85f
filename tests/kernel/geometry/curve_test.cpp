/*
 * Checks straight, ellipse and intcurve through the calls they share: evaluation, signed length,
 * point inversion, transforms and negation. The straight and ellipse tests compare results with
 * values worked out by hand, while the Curves tests hold mixed shapes behind curve pointers and
 * compare a changed copy with its untouched source. Inversion is tested as a round trip, from a
 * parameter to a point, off the curve and back to the same parameter. Points and vectors go
 * through expect_near, which compares them coordinate by coordinate.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "geometry_test_support.h"
#include "platform/kernel/geometry/ellipse.h"
#include "platform/kernel/geometry/intcurve.h"
#include "platform/kernel/geometry/straight.h"

namespace {

TEST(Straight, EvaluatesWithItsParameterScale)
{
    // The third argument scales the parameter, so the speed is 2 although the direction is a unit
    // vector: t = 1.5 lies 3 along z, at z = 3 + 3 = 6.
    const straight line(SPAposition(1, 2, 3), SPAunit_vector(0, 0, 1), 2.0);
    SPAposition pos;
    SPAvector d1, d2;
    line.eval(1.5, pos, &d1, &d2);
    expect_near(pos, SPAposition(1, 2, 6), 0.0);
    expect_near(d1, SPAvector(0, 0, 2), 0.0);
    expect_near(d2, SPAvector(), 0.0);
    EXPECT_DOUBLE_EQ(line.length(0.0, 1.5), 3.0);
    // Length carries a sign: swapping the two parameters negates it rather than giving the same
    // distance.
    EXPECT_DOUBLE_EQ(line.length(1.5, 0.0), -3.0);
    EXPECT_TRUE(line.param_range().infinite());
    EXPECT_FALSE(line.closed());
    EXPECT_FALSE(line.periodic());
    EXPECT_EQ(line.param_period(), 0.0);

    // The point is off the line, so only its projection counts: (7 - 3) / 2 = 2, whatever x and y
    // are.
    EXPECT_DOUBLE_EQ(line.param(SPAposition(5, -4, 7)), 2.0);
    double t = 0.0;
    // The two offsets, 0.9e-6 and 1.1e-6, sit just either side of the tolerance, so a small change
    // to it in either direction fails one of the checks.
    EXPECT_TRUE(line.test_point_tol(SPAposition(1 + 0.9e-6, 2, 7), SPAresabs, &t));
    EXPECT_DOUBLE_EQ(t, 2.0);
    EXPECT_FALSE(line.test_point_tol(SPAposition(1 + 1.1e-6, 2, 7)));
}

TEST(Ellipse, CircleQuarterPointsDerivativesAndCircumference)
{
    // The major axis vector carries both the radius, 5, and the place where t = 0, which gives (1
    // + 5, 1, 0).
    const ellipse circle(SPAposition(1, 1, 0), SPAunit_vector(0, 0, 1), SPAvector(5, 0, 0));
    const struct {
        double t;
        SPAposition pos;
    } quarters[] = {{0, {6, 1, 0}},
                    {std::numbers::pi / 2, {1, 6, 0}},
                    {std::numbers::pi, {-4, 1, 0}},
                    {-std::numbers::pi / 2, {1, -4, 0}}};
    for (const auto& q : quarters) {
        SPAposition pos;
        SPAvector d1, d2;
        circle.eval(q.t, pos, &d1, &d2);
        expect_near(pos, q.pos, 1e-12, "t = " + std::to_string(q.t));
        EXPECT_NEAR(d1.len(), 5.0, 1e-12);
        // On a circle the tangent is perpendicular to the radius, and the second derivative is the
        // radius vector reversed.
        EXPECT_NEAR(d1 % (pos - circle.centre), 0.0, 1e-12);
        expect_near(d2, -(pos - circle.centre), 1e-12, "centripetal");
    }
    EXPECT_NEAR(circle.length(-std::numbers::pi, std::numbers::pi), 10 * std::numbers::pi, 1e-9);
    EXPECT_NEAR(circle.length(0, std::numbers::pi / 3), 5 * std::numbers::pi / 3, 1e-12);
    EXPECT_TRUE(circle.closed());
    EXPECT_TRUE(circle.periodic());
    EXPECT_NEAR(circle.param_period(), 2 * std::numbers::pi, 1e-15);
    EXPECT_NEAR(circle.param_range().start_pt(), -std::numbers::pi, 1e-15);
}

TEST(Ellipse, EllipseQuarterPointsAndPerimeter)
{
    // a = 2, b = 1 in a tilted plane; the perimeter is 8 E(3/4).
    const SPAunit_vector normal(0, -1, 1);
    const ellipse e(SPAposition(0, 0, 0), normal, SPAvector(2, 0, 0), 0.5);
    // The minor axis is the ratio times normal cross major axis, so it already has its full
    // length: 0.5 * 2 = 1. The order of the product decides which way t turns.
    const SPAvector minor = 0.5 * (normal * SPAvector(2, 0, 0));
    expect_near(e.eval_position(0), SPAposition(2, 0, 0), 1e-15);
    expect_near(e.eval_position(std::numbers::pi / 2), SPAposition() + minor, 1e-15);
    EXPECT_NEAR(minor.len(), 1.0, 1e-15);
    EXPECT_NEAR(e.length(-std::numbers::pi, std::numbers::pi), 9.68844822054767619842850319639, 1e-9);
    // By symmetry one quadrant holds a quarter of the perimeter, so a partial range must agree
    // with the full one.
    EXPECT_NEAR(e.length(0, std::numbers::pi / 2), 9.68844822054767619842850319639 / 4, 1e-9);
}

TEST(Ellipse, PointInversionRoundTrips)
{
    // The second ellipse has semi-axes of about 2.449 and 0.735, so its tightest radius of
    // curvature is about 0.22. The offsets of 0.05 stay well inside that, which keeps the starting
    // point the nearest one.
    const ellipse shapes[] = {
        ellipse(SPAposition(1, 2, 3), SPAunit_vector(0, 0, 1), SPAvector(4, 0, 0), 1.0),
        ellipse(SPAposition(1, 2, 3), SPAunit_vector(1, 1, 1), SPAvector(2, -1, -1), 0.3),
    };
    for (const ellipse& e : shapes)
        for (double t : {-3.0, -1.2, 0.0, 0.4, 1.5707963, 2.9}) {
            SPAposition pos;
            SPAvector d1;
            e.eval(t, pos, &d1);
            // Tangent cross normal points away from the centre: at t = 0 on the first circle, y
            // cross z gives x.
            const SPAvector outward = normalise(d1 * e.normal);
            for (double offset : {0.0, 0.05, -0.05}) {
                // The lift along the normal takes p out of the plane without moving its foot, so
                // inversion has to ignore that component.
                const SPAposition p = pos + offset * outward + 0.3 * e.normal;
                SPAposition foot;
                double found = 0.0;
                e.point_perp(p, foot, found);
                EXPECT_NEAR(found, t, 1e-9) << "ratio " << e.radius_ratio << " offset " << offset;
                expect_near(foot, pos, 1e-9);
            }
        }
    // Parameters come back in the principal range.
    const ellipse& circle = shapes[0];
    // The range is closed at -pi and open at pi, so pi itself comes back as -pi, and 7.0 comes
    // back as about 0.717.
    EXPECT_NEAR(circle.param(circle.eval_position(std::numbers::pi)), -std::numbers::pi, 1e-12);
    EXPECT_NEAR(circle.param(circle.eval_position(7.0)), 7.0 - 2 * std::numbers::pi, 1e-12);
    EXPECT_TRUE(circle.test_point_tol(SPAposition(5 + 0.9e-6, 2, 3)));
    EXPECT_FALSE(circle.test_point_tol(SPAposition(5 + 1.1e-6, 2, 3)));
}

TEST(Curves, TransformKeepsEveryParameter)
{
    // These all scale equally in every direction, and the reflection and the negative scale also
    // turn handedness over. A shear would not do here, as it has a test of its own.
    const SPAtransf transforms[] = {
        rotate_transf(0.7, SPAvector(1, 2, 3)) * translate_transf(SPAvector(4, -5, 6)),
        scale_transf(2.5),
        reflect_transf(SPAvector(1, 0, 1)) * translate_transf(SPAvector(0, 1, 0)),
        scale_transf(-0.5),
    };
    const SPAposition ctrl[] = {{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 0}};
    // The knots are in short form, with each end repeated degree times: 4 points + degree 3 - 1 =
    // 6 knots.
    const double knots[] = {0, 0, 0, 1, 1, 1};
    const std::unique_ptr<curve> shapes[] = {
        std::make_unique<straight>(SPAposition(1, 0, 0), SPAunit_vector(1, 1, 0), 1.5),
        std::make_unique<ellipse>(SPAposition(1, 2, 3), SPAunit_vector(0, 0, 1), SPAvector(3, 0, 0), 1.0),
        std::make_unique<ellipse>(SPAposition(1, 2, 3), SPAunit_vector(1, 1, 0), SPAvector(0, 0, 3), 0.4),
        std::make_unique<intcurve>(
            bs3_curve_from_ctrlpts(3, false, false, false, 4, ctrl, nullptr, 1e-8, 6, knots, 1e-8)),
    };
    for (const auto& shape : shapes)
        for (const SPAtransf& t : transforms) {
            std::unique_ptr<curve> moved(shape->make_copy());
            *moved *= t;
            for (double u : {0.0, 0.3, 0.9}) {
                SPAposition before, after;
                SPAvector d_before, d_after;
                shape->eval(u, before, &d_before);
                moved->eval(u, after, &d_after);
                expect_near(after, before * t, 1e-12, shape->type_name());
                // Derivatives must take on the scale as well. Under a scale of 2.5 the curve
                // travels 2.5 times as fast at the same parameter.
                expect_near(d_after, d_before * t, 1e-12, shape->type_name());
            }
        }
}

TEST(Ellipse, ShearKeepsTheShapeAsAnEllipse)
{
    // Shearing leaves the images of the old axes no longer perpendicular, so new principal axes
    // have to be found. The parameter of a point may change with them, which is why the loop asks
    // whether points lie on the result instead of comparing equal t.
    const ellipse circle(SPAposition(0, 0, 0), SPAunit_vector(0, 0, 1), SPAvector(2, 0, 0));
    ellipse sheared = circle;
    const SPAtransf shear = shear_transf(1.0, 0, 0);
    sheared *= shear;
    EXPECT_LT(sheared.radius_ratio, 1.0);
    EXPECT_NEAR(sheared.minor_axis() % sheared.major_axis, 0.0, 1e-12) << "principal axes";
    for (double t : {-2.0, 0.0, 0.5, 2.5})
        EXPECT_TRUE(sheared.test_point_tol(circle.eval_position(t) * shear, 1e-9)) << t;
}

TEST(Curves, NegateReversesTheDirectionOfTravel)
{
    const SPAposition ctrl[] = {{0, 0, 0}, {10, 5, 0}, {20, 5, 0}, {30, 0, 0}};
    const double knots[] = {0, 0, 0, 1, 1, 1};
    const std::unique_ptr<curve> shapes[] = {
        std::make_unique<straight>(SPAposition(1, 0, 0), SPAunit_vector(1, 1, 0)),
        std::make_unique<ellipse>(SPAposition(1, 2, 3), SPAunit_vector(1, 0, 0), SPAvector(0, 3, 0), 0.5),
        std::make_unique<intcurve>(
            bs3_curve_from_ctrlpts(3, false, false, false, 4, ctrl, nullptr, 1e-8, 6, knots, 1e-8)),
    };
    for (const auto& shape : shapes) {
        std::unique_ptr<curve> reversed(shape->make_copy());
        reversed->negate();
        // Reversal maps t to -t, so the reversed spline is evaluated here on [-1, 0].
        for (double t : {0.0, 0.25, 0.75})
            expect_near(reversed->eval_position(-t), shape->eval_position(t), 1e-12, shape->type_name());
        EXPECT_FALSE(*reversed == *shape);
        reversed->negate();
        // Equality has to notice the direction, yet two reversals must restore a curve that
        // compares equal to the source.
        EXPECT_TRUE(*reversed == *shape) << shape->type_name();
    }
}

}  // namespace
