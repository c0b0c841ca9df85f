/*
 * Tests plane, cone, sphere, torus and spline, first for the behaviour they share and then for the
 * facts of each kind. surface_cases() lists factories with sample parameters, and the Surfaces
 * tests build a fresh surface from each entry, so one test's changes can't reach another. Those
 * tests check eval against finite differences, and inversion, negation and transforms against the
 * untouched original. The later tests compare single surfaces with hand-worked points, ranges and
 * normals. Raw bs3_surface handles that aren't passed to a spline are deleted by the test that
 * made them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "geometry_test_support.h"
#include "platform/kernel/geometry/cone.h"
#include "platform/kernel/geometry/plane.h"
#include "platform/kernel/geometry/sphere.h"
#include "platform/kernel/geometry/spline.h"
#include "platform/kernel/geometry/torus.h"
#include "wave_surface_data.h"

namespace {

// The rational quarter cylinder r = 10, height 10, as SAT files store it:
// u runs round the arc, v up the axis.
bs3_surface quarter_cylinder()
{
    // The middle weight is the cosine of half the 90 degree arc, which makes the quadratic an
    // exact circle. At u = 0.5, x = (2.5 + 5w) / (0.5 + 0.5w) = 7.071, which is 10 cos 45.
    const double w = std::sqrt(0.5);
    bs3_surface_data d;
    d.degree_u = 2;
    d.degree_v = 1;
    d.rational_u = d.rational_v = true;
    d.num_u = 3;
    d.num_v = 2;
    // The u index runs fastest: the first three points are the arc at z = 0 and the next three the
    // arc at z = 10. The weights follow the same order.
    d.ctrlpts = {{10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {10, 0, 10}, {10, 10, 10}, {0, 10, 10}};
    d.weights = {1, w, 1, 1, w, 1};
    // Short-form knots number points + degree - 1: 3 + 2 - 1 = 4 in u and 2 + 1 - 1 = 2 in v.
    d.knots_u = {0, 0, 1, 1};
    d.knots_v = {0, 1};
    return bs3_surface_from_ctrlpts(d);
}

// A bicubic 8 x 8 patch with a wave in z and uneven knots.
bs3_surface bicubic_wave() { return bs3_surface_from_ctrlpts(bicubic_wave_data()); }

struct SurfaceCase {
    std::string name;
    // Returns a new surface that the caller owns; the tests wrap it in a unique_ptr at once.
    std::function<surface*()> make;
    std::vector<SPApar_pos> samples;  // away from poles, apex and edges
};

std::vector<SurfaceCase> surface_cases()
{
    const ellipse circle3(SPAposition(1, 2, 3), SPAunit_vector(1, 0, 0), SPAvector(0, 3, 0));
    const ellipse oval(SPAposition(0, 0, 0), SPAunit_vector(0, 0, 1), SPAvector(4, 0, 0), 0.5);
    // The v values keep clear of the seam at pi and -pi, where a tiny error could bring a
    // parameter back a whole period away.
    const std::vector<SPApar_pos> round = {{0.5, -2.5}, {1.0, 0.0}, {-0.7, 1.2}, {2.0, 3.0}};
    // The lambdas are called after this function has returned, so those that use circle3 or oval
    // capture them by value. Capturing by reference would leave them dangling.
    return {
        {"plane",
         [] { return new plane(SPAposition(1, 2, 3), SPAunit_vector(0, 1, 1), SPAvector(2, 0, 0)); },
         {{0, 0}, {1.5, -2}, {-3, 0.25}}},
        {"plane reverse_v",
         [] { return new plane(SPAposition(1, 2, 3), SPAunit_vector(0, 0, 1), SPAvector(0, 1, 0), true); },
         {{0, 0}, {1.5, -2}}},
        {"cylinder", [=] { return new cone(circle3, 0.0, 1.0); }, round},
        {"hole", [=] { return new cone(circle3, 0.0, -1.0); }, round},
        {"cylinder reversed", [=] { return new cone(circle3, 0.0, 1.0, 3.0, true); }, round},
        {"cone growing",
         [] {
             return new cone(ellipse(SPAposition(), SPAunit_vector(0, 0, 1), SPAvector(4, 0, 0)), 0.5, std::sqrt(0.75));
         },
         round},
        {"cone shrinking",
         [=] { return new cone(circle3, -0.3, std::sqrt(0.91)); },
         {{0.5, -2.5}, {1.0, 0.0}, {-0.7, 1.2}}},
        {"elliptical cylinder", [=] { return new cone(oval, 0.0, 1.0); }, round},
        {"elliptical cone", [=] { return new cone(oval, 0.2, std::sqrt(0.96)); }, round},
        {"sphere", [] { return new sphere(SPAposition(1, 2, 3), 10.0); }, {{0.3, -2.5}, {1.2, 0.0}, {-0.7, 3.0}}},
        {"hollow sphere",
         [] { return new sphere(SPAposition(1, 2, 3), -2.0, SPAunit_vector(0, 1, 0), SPAunit_vector(1, 0, 0), true); },
         {{0.3, -2.5}, {1.2, 0.0}}},
        {"torus", [] { return new torus(SPAposition(1, 2, 3), SPAunit_vector(1, 1, 0), 5.0, 1.0); }, round},
        {"torus reverse_v",
         [] { return new torus(SPAposition(), SPAunit_vector(0, 0, 1), 5.0, -1.5, SPAunit_vector(0, 1, 0), true); },
         round},
        {"spline", [] { return new spline(quarter_cylinder()); }, {{0.1, 0.2}, {0.5, 0.5}, {0.9, 0.7}}},
        {"bicubic spline",
         [] { return new spline(bicubic_wave()); },
         {{0.05, 0.1}, {0.33, 0.5}, {0.45, 0.95}, {0.7, 0.3}, {0.93, 0.61}}},
    };
}

TEST(Surfaces, DerivativesMatchFiniteDifferences)
{
    // A central difference has an error of order h squared, about 1e-10, plus rounding divided by
    // h. A much smaller step would let the rounding dominate.
    const double h = 1e-5;
    for (const auto& c : surface_cases()) {
        const std::unique_ptr<surface> s(c.make());
        // Gives one first derivative, 0 for Su and 1 for Sv, so that the second derivatives can be
        // checked by differencing the first ones rather than differencing positions twice.
        auto first = [&s](double u, double v, int which) {
            SPAposition pos;
            SPAvector d1[2];
            s->eval(SPApar_pos(u, v), pos, d1);
            return d1[which];
        };
        auto position = [&s](double u, double v) { return s->eval_position(SPApar_pos(u, v)); };
        for (const SPApar_pos& uv : c.samples) {
            const double u = uv.u, v = uv.v;
            SPAposition pos;
            SPAvector d1[2], d2[3];
            s->eval(uv, pos, d1, d2);
            // eval and eval_position must agree, since the differences below rely on eval_position
            // while the derivatives come from eval.
            expect_near(pos, position(u, v), 1e-13, c.name + " position");
            // Central differences are good to about 1e-8 of the derivative's size.
            auto tol = [](const SPAvector& d) { return 1e-7 * (1.0 + d.len()); };
            expect_near(d1[0], (position(u + h, v) - position(u - h, v)) / (2 * h), tol(d1[0]), c.name + " Su");
            expect_near(d1[1], (position(u, v + h) - position(u, v - h)) / (2 * h), tol(d1[1]), c.name + " Sv");
            expect_near(d2[0], (first(u + h, v, 0) - first(u - h, v, 0)) / (2 * h), tol(d2[0]), c.name + " Suu");
            // The mixed derivative is the change of Su along v; d2 holds Suu, Suv and Svv in that
            // order.
            expect_near(d2[1], (first(u, v + h, 0) - first(u, v - h, 0)) / (2 * h), tol(d2[1]), c.name + " Suv");
            expect_near(d2[2], (first(u, v + h, 1) - first(u, v - h, 1)) / (2 * h), tol(d2[2]), c.name + " Svv");
        }
    }
}

TEST(Surfaces, NormalIsPerpendicularAndUnit)
{
    for (const auto& c : surface_cases()) {
        const std::unique_ptr<surface> s(c.make());
        for (const SPApar_pos& uv : c.samples) {
            SPAposition pos;
            SPAvector d1[2];
            s->eval(uv, pos, d1);
            const SPAunit_vector n = s->eval_normal(uv);
            EXPECT_NEAR(n.len(), 1.0, 1e-14) << c.name;
            // The derivatives are normalised first, so the tolerance bounds an angle and doesn't
            // depend on how fast the surface is parameterised.
            EXPECT_NEAR(n % normalise(d1[0]), 0.0, 1e-12) << c.name;
            EXPECT_NEAR(n % normalise(d1[1]), 0.0, 1e-12) << c.name;
        }
    }
}

TEST(Surfaces, PointInversionRoundTrips)
{
    for (const auto& c : surface_cases()) {
        const std::unique_ptr<surface> s(c.make());
        for (const SPApar_pos& uv : c.samples) {
            const SPAposition on = s->eval_position(uv);
            const SPAunit_vector n = s->eval_normal(uv);
            // Both sides of the surface are tried, with an offset small enough beside the radii of
            // these shapes for the starting point to stay the nearest one.
            for (double offset : {0.0, 0.1, -0.1}) {
                SPAposition foot;
                SPApar_pos found;
                s->point_perp(on + offset * n, foot, found);
                expect_near(foot, on, 1e-9, c.name + " foot, offset " + std::to_string(offset));
                // Comparing the parameters as well as the foot catches an answer that names the
                // right point but is a whole period off.
                EXPECT_NEAR(found.u, uv.u, 1e-9) << c.name;
                EXPECT_NEAR(found.v, uv.v, 1e-9) << c.name;
            }
            SPApar_pos actual;
            // Moving along the unit normal makes the offset the true distance, so 0.9e-6 and
            // 1.1e-6 fall just either side of the default tolerance.
            EXPECT_TRUE(s->test_point_tol(on + 0.9e-6 * n, SPAresabs, &actual)) << c.name;
            EXPECT_NEAR(actual.u, uv.u, 1e-6) << c.name;
            EXPECT_FALSE(s->test_point_tol(on + 1.1e-6 * n)) << c.name;
        }
    }
}

TEST(Surfaces, NegateTurnsTheNormalAndKeepsThePoints)
{
    for (const auto& c : surface_cases()) {
        const std::unique_ptr<surface> s(c.make());
        const std::unique_ptr<surface> turned(s->make_copy());
        turned->negate();
        // Equality must take the side into account, because the points alone are the same before
        // and after.
        EXPECT_FALSE(*turned == *s) << c.name;
        for (const SPApar_pos& uv : c.samples) {
            // Unlike a curve, which reverses its parameter, a negated surface keeps each point at
            // the same (u, v) and turns only the normal.
            expect_near(turned->eval_position(uv), s->eval_position(uv), 1e-14, c.name);
            expect_near(turned->eval_normal(uv), -s->eval_normal(uv), 1e-14, c.name);
        }
        turned->negate();
        EXPECT_TRUE(*turned == *s) << c.name;
    }
}

TEST(Surfaces, SimilarityTransformsKeepParametersAndCarryNormals)
{
    // All of these scale equally in every direction. The third, fourth and fifth also reverse
    // handedness, so a normal taken only from the cross product of the moved derivatives would
    // come out on the wrong side.
    const SPAtransf transforms[] = {
        rotate_transf(0.7, SPAvector(1, 2, 3)) * translate_transf(SPAvector(4, -5, 6)),
        scale_transf(2.5),
        reflect_transf(SPAvector(1, 0, 1)) * translate_transf(SPAvector(0, 1, 0)),
        rotate_transf(-1.1, SPAvector(0, 1, 0)) * reflect_transf(SPAvector(0, 0, 1)) * scale_transf(0.4),
        scale_transf(-2),
    };
    for (const auto& c : surface_cases())
        for (size_t k = 0; k < std::size(transforms); ++k) {
            const SPAtransf& t = transforms[k];
            const std::unique_ptr<surface> s(c.make());
            const std::unique_ptr<surface> moved(s->make_copy());
            ASSERT_TRUE(moved->transform(t)) << c.name;
            const std::string what = c.name + " transform " + std::to_string(k);
            for (const SPApar_pos& uv : c.samples) {
                expect_near(moved->eval_position(uv), s->eval_position(uv) * t, 1e-12, what);
                // Under such a transform the image of a normal is still perpendicular to the
                // surface, but it takes on the scale, 2.5 for the second one, and so has to be
                // normalised again.
                expect_near(moved->eval_normal(uv), normalise(static_cast<SPAvector>(s->eval_normal(uv)) * t), 1e-12,
                            what + " normal");
            }
        }
}

TEST(Surfaces, ShearIsRefusedWhereTheKindCannotHoldIt)
{
    const SPAtransf shear = shear_transf(0.5, 0, 0);
    for (const auto& c : surface_cases()) {
        const std::unique_ptr<surface> s(c.make());
        const std::unique_ptr<surface> moved(s->make_copy());
        // A sheared plane is still a plane, and a spline can shear its control points. A sheared
        // sphere, torus or circular cylinder generally leaves its own kind.
        const bool affine_kind = s->type() == plane_type || s->type() == spline_type;
        EXPECT_EQ(moved->transform(shear), affine_kind) << c.name;
        if (!affine_kind) {
            // A refusal must come before any change is made, or the caller would be left with a
            // half-transformed surface.
            EXPECT_TRUE(*moved == *s) << c.name << " is left unchanged";
            continue;
        }
        for (const SPApar_pos& uv : c.samples) {
            // A spline keeps every parameter; a plane keeps the shape (its
            // v direction stays perpendicular to u, so parameters move).
            if (s->type() == spline_type)
                expect_near(moved->eval_position(uv), s->eval_position(uv) * shear, 1e-12, c.name);
            else
                EXPECT_TRUE(moved->test_point_tol(s->eval_position(uv) * shear, 1e-12)) << c.name;
            // The side is kept, though the image of the old normal is no longer normal.
            EXPECT_GT(moved->eval_normal(uv) % (static_cast<SPAvector>(s->eval_normal(uv)) * shear), 0.0) << c.name;
        }
    }
}

TEST(Plane, ParametersFollowUAndV)
{
    const plane p(SPAposition(0, 0, 10), SPAunit_vector(0, 0, 1), SPAvector(1, 0, 0));
    expect_near(p.eval_position(SPApar_pos(2, 3)), SPAposition(2, 3, 10), 0.0, "forward_v");
    const plane r(SPAposition(0, 0, 10), SPAunit_vector(0, 0, 1), SPAvector(1, 0, 0), true);
    // Without the flag v runs along normal cross u, here +y. The flag turns it round, so v = 3
    // lands on y = -3 while the normal argument stays the same.
    expect_near(r.eval_position(SPApar_pos(2, 3)), SPAposition(2, -3, 10), 0.0, "reverse_v");
    EXPECT_TRUE(p.param_range_u().infinite());
    EXPECT_FALSE(p.closed_u() || p.closed_v() || p.periodic_u() || p.periodic_v());
    // With no u direction given the constructor picks one. The test asks only that it lie in the
    // plane, not which one it is.
    const plane chosen(SPAposition(), SPAunit_vector(1, 1, 1));
    EXPECT_NEAR(chosen.u_deriv % chosen.normal, 0.0, 1e-15) << "a u direction in the plane is chosen";
}

TEST(Cone, CylinderAlongX)
{
    // Radius 3 along +x: P(u, v) = (3u, 3 cos v, 3 sin v).
    const cone cyl(ellipse(SPAposition(), SPAunit_vector(1, 0, 0), SPAvector(0, 3, 0)), 0.0, 1.0, 3.0);
    // The u scale is 3, so u = 2 lies at x = 6. A quarter turn in v goes from +y to x cross y,
    // which is +z.
    expect_near(cyl.eval_position(SPApar_pos(2, std::numbers::pi / 2)), SPAposition(6, 0, 3), 1e-15, "point");
    expect_near(cyl.eval_normal(SPApar_pos(0, 0)), SPAvector(0, 1, 0), 1e-15, "outward normal");
    EXPECT_TRUE(cyl.cylinder());
    EXPECT_TRUE(cyl.param_range_u().infinite());
    EXPECT_TRUE(cyl.periodic_v());
    EXPECT_TRUE(cyl.closed_v());
    EXPECT_FALSE(cyl.closed_u());
    EXPECT_NEAR(cyl.param_period_v(), 2 * std::numbers::pi, 1e-15);
    EXPECT_NEAR(cyl.param(SPAposition(1, 0, -3)).v, -std::numbers::pi / 2, 1e-15);
    // A z of 1e-17 or -1e-17 falls on either side of the seam, where the plain angle would be pi
    // or -pi. Both have to give -pi, so that one place on the surface has one parameter.
    EXPECT_NEAR(cyl.param(SPAposition(1, -3, 1e-17)).v, -std::numbers::pi, 1e-15) << "v = pi answers as -pi";
    EXPECT_NEAR(cyl.param(SPAposition(1, -3, -1e-17)).v, -std::numbers::pi, 1e-15);
    // The point is 5 from the axis instead of 3, but only its x matters for u: 1 / 3.
    EXPECT_NEAR(cyl.param(SPAposition(1, -5, 0)).u, 1.0 / 3.0, 1e-15);

    // The negative cosine is what makes a hole: the same base circle and points, with the normal
    // turned towards the axis.
    const cone hole(cyl.base, 0.0, -1.0, 3.0);
    expect_near(hole.eval_normal(SPApar_pos(0, 0)), SPAvector(0, -1, 0), 1e-15, "a hole's normal faces the axis");
}

TEST(Cone, ThirtyDegreeCone)
{
    // The cosine that goes with the sine 0.5, since 0.25 + 0.75 = 1.
    const double c30 = std::sqrt(0.75);
    const cone c(ellipse(SPAposition(), SPAunit_vector(0, 0, 1), SPAvector(4, 0, 0)), 0.5, c30, 4.0);
    // One unit of u is 4 along the generator: radius 4 -> 6, height 4 cos 30.
    expect_near(c.eval_position(SPApar_pos(1, 0)), SPAposition(6, 0, 4 * c30), 1e-14, "u = 1");
    // A generator is a straight line, so the distance between two points on it equals the length
    // travelled, at v = 1 as at any other v.
    EXPECT_NEAR(distance_to_point(c.eval_position(SPApar_pos(0, 1)), c.eval_position(SPApar_pos(1, 1))), 4.0, 1e-14);
    // The radius is 4 + 2u, which reaches zero at u = -2; the height there is -2 * 4 * c30, about
    // -6.93.
    expect_near(c.apex(), SPAposition(0, 0, -8 * c30), 1e-14, "apex");
    expect_near(c.eval_position(SPApar_pos(-2, 0.3)), c.apex(), 1e-14, "u = -2 is the apex");
    EXPECT_TRUE(c.param_range_u().bounded_below());
    EXPECT_FALSE(c.param_range_u().bounded_above());
    // The range starts at the apex, so the surface is one half of the double cone and doesn't
    // continue through the point.
    EXPECT_NEAR(c.param_range_u().start_pt(), -2.0, 1e-15);
    // The generator runs along (0.5, 0, c30), and its product with this normal is 0.5 * c30 - 0.5
    // * c30 = 0.
    expect_near(c.eval_normal(SPApar_pos(0, 0)), SPAvector(c30, 0, -0.5), 1e-15, "normal leans off the apex");
    // A point below the apex inverts onto the apex.
    EXPECT_NEAR(c.param(SPAposition(0, 0, -20)).u, -2.0, 1e-12);
}

TEST(Sphere, NormalsPolesAndRanges)
{
    const sphere s(SPAposition(0, 0, 0), 10.0);
    // u is the latitude, from -pi/2 to pi/2, and v the longitude. At a pole every v gives the same
    // point, so the 1.0 has no effect.
    expect_near(s.eval_position(SPApar_pos(std::numbers::pi / 2, 1.0)), SPAposition(0, 0, 10), 1e-14, "pole");
    expect_near(s.eval_position(SPApar_pos(0, std::numbers::pi / 2)), SPAposition(0, 10, 0), 1e-14, "equator");
    expect_near(s.eval_normal(SPApar_pos(0.3, 0.4)), (s.eval_position(SPApar_pos(0.3, 0.4)) - SPAposition()) / 10.0,
                1e-15, "radial");
    // The point is inside the sphere, on the axis below the centre, and only its direction
    // matters: the foot is the south pole.
    EXPECT_NEAR(s.param(SPAposition(0, 0, -3)).u, -std::numbers::pi / 2, 1e-15);
    EXPECT_EQ(s.param(SPAposition(0, 0, -3)).v, 0.0) << "any longitude fits at a pole; 0 is chosen";
    EXPECT_FALSE(s.periodic_u());
    EXPECT_TRUE(s.periodic_v());
    EXPECT_NEAR(s.param_range_u().length(), std::numbers::pi, 1e-15);
    // A 6-8-10 triangle puts the point exactly at the radius.
    EXPECT_TRUE(s.test_point_tol(SPAposition(6, 8, 0)));
}

TEST(Torus, PointsNormalsAndLemonRange)
{
    const torus t(SPAposition(), SPAunit_vector(0, 0, 1), 5.0, 1.0, SPAunit_vector(1, 0, 0));
    // u goes round the tube and v round the axis. The distance from the axis is 5 + cos u: 6 at u
    // = 0, 5 at the top and 4 at u = pi.
    expect_near(t.eval_position(SPApar_pos(0, 0)), SPAposition(6, 0, 0), 1e-15, "outer equator");
    expect_near(t.eval_position(SPApar_pos(std::numbers::pi / 2, 0)), SPAposition(5, 0, 1), 1e-15, "top");
    expect_near(t.eval_position(SPApar_pos(std::numbers::pi, std::numbers::pi / 2)), SPAposition(0, 4, 0), 1e-14,
                "inner equator");
    expect_near(t.eval_normal(SPApar_pos(std::numbers::pi, 0)), SPAvector(-1, 0, 0), 1e-15,
                "inner normal faces the axis");
    EXPECT_TRUE(t.periodic_u() && t.periodic_v());

    // With a major radius of -0.5 and a minor radius of 1, the distance from the axis is -0.5 +
    // cos u. It reaches zero at cos u = 0.5, so u stops at pi/3, about 1.047, and can't wrap
    // round.
    const torus lemon(SPAposition(), SPAunit_vector(0, 0, 1), -0.5, 1.0);
    EXPECT_FALSE(lemon.periodic_u());
    EXPECT_NEAR(lemon.param_range_u().end_pt(), std::acos(0.5), 1e-15);
}

TEST(Spline, QuarterCylinderFromRationalData)
{
    const spline s(quarter_cylinder());
    ASSERT_NE(s.sur(), nullptr);
    EXPECT_EQ(bs3_surface_ncu(s.sur()), 3);
    EXPECT_EQ(bs3_surface_ncv(s.sur()), 2);
    // Reading back gives the full form: the short {0, 0, 1, 1} gains one more copy at each end,
    // making 3 + 2 + 1 = 6 knots.
    EXPECT_EQ(bs3_surface_knots_u(s.sur()), (std::vector<double>{0, 0, 0, 1, 1, 1}));
    std::vector<double> values;
    std::vector<int> mults;
    bs3_surface_knot_multiplicities_v(s.sur(), values, mults);
    EXPECT_EQ(values, (std::vector<double>{0, 1}));
    EXPECT_EQ(mults, (std::vector<int>{2, 2})) << "short-form v knots gain their outer copies";
    for (int i = 0; i <= 10; ++i)
        for (int j = 0; j <= 2; ++j) {
            const SPAposition p = s.eval_position(SPApar_pos(i / 10.0, j / 2.0));
            // The radius has to hold between the control points too, which tests the weights:
            // without them the curve would be a parabola and leave the circle.
            EXPECT_NEAR(std::hypot(p.x(), p.y()), 10.0, 1e-13);
            EXPECT_NEAR(p.z(), 5.0 * j, 1e-13);
        }
    EXPECT_FALSE(s.closed_u());
    EXPECT_FALSE(s.periodic_v());
    // Beyond an edge the nearest point is on the edge.
    const SPApar_pos beyond = s.param(SPAposition(12, 1, 15));
    // The point lies above the top edge at z = 10, so v stops at 1 instead of running on to 1.5.
    // The foot keeps the point's angle round the axis and is about (9.965, 0.830, 10).
    EXPECT_NEAR(beyond.v, 1.0, 1e-12);
    expect_near(s.eval_position(beyond),
                SPAposition(10 * std::cos(std::atan2(1, 12)), 10 * std::sin(std::atan2(1, 12)), 10), 1e-7, "edge foot");
}

// spoil breaks one aspect of data that is otherwise valid, so a rejection can be put down to that
// aspect alone.
struct InvalidSurfaceCase {
    const char* name;
    std::function<void(bs3_surface_data&)> spoil;
};

TEST(Spline, RejectsInvalidData)
{
    // The counts follow from the net: 3 x 2 points and weights, with 4 and 2 short-form knots. A v
    // degree of 2 would need at least three rows, and the net has two.
    const InvalidSurfaceCase cases[] = {
        {"net count", [](bs3_surface_data& d) { d.ctrlpts.pop_back(); }},
        {"weight count", [](bs3_surface_data& d) { d.weights.pop_back(); }},
        {"zero weight", [](bs3_surface_data& d) { d.weights[2] = 0.0; }},
        {"u knot count", [](bs3_surface_data& d) { d.knots_u.push_back(1); }},
        {"v knots decreasing",
         [](bs3_surface_data& d) {
             // The count is still right here, so only the order of the knots can cause the
             // rejection.
             d.knots_v = {1, 0};
         }},
        {"degree too high for the net", [](bs3_surface_data& d) { d.degree_v = 2; }},
        {"weights on a polynomial net", [](bs3_surface_data& d) { d.rational_u = d.rational_v = false; }},
    };
    bs3_surface good = quarter_cylinder();
    ASSERT_NE(good, nullptr);
    for (const auto& c : cases) {
        // Each case starts from a new copy of the good data, so the damage doesn't build up from
        // one case to the next.
        bs3_surface_data d = bs3_surface_get_data(good);
        c.spoil(d);
        bs3_surface bad = bs3_surface_from_ctrlpts(d);
        EXPECT_EQ(bad, nullptr) << c.name;
        bs3_surface_delete(bad);
    }
    // The data read back builds the same surface.
    bs3_surface again = bs3_surface_from_ctrlpts(bs3_surface_get_data(good));
    // Reading the data back must lose nothing, including the weights and knots.
    EXPECT_TRUE(bs3_surface_same(good, again));
    bs3_surface_delete(again);
    bs3_surface_delete(good);
}

TEST(Spline, ClosedAndPeriodicFollowTheData)
{
    // A bilinear band whose u = 0 and u = 1 edges meet: closed in u by shape.
    bs3_surface_data d;
    // Five points go round a unit square, the last repeating the first, and the knots {0, 1, 2, 3,
    // 4} make u run from 0 to 4 with one side of the square to each span.
    d.degree_u = d.degree_v = 1;
    d.num_u = 5;
    d.num_v = 2;
    for (int j = 0; j < 2; ++j)
        for (SPAposition p : {SPAposition(0, 0, 0), SPAposition(1, 0, 0), SPAposition(1, 1, 0), SPAposition(0, 1, 0),
                              SPAposition(0, 0, 0)})
            d.ctrlpts.emplace_back(p.x(), p.y(), j);
    d.knots_u = {0, 1, 2, 3, 4};
    d.knots_v = {0, 1};
    spline band(bs3_surface_from_ctrlpts(d));
    ASSERT_NE(band.sur(), nullptr);
    // Meeting edges are enough to make the surface closed, but it becomes periodic only when the
    // form says so, as the second half shows with the same points.
    EXPECT_TRUE(band.closed_u());
    EXPECT_FALSE(band.periodic_u());
    EXPECT_FALSE(band.closed_v());

    d.form_u = bs3_periodic;
    spline periodic(bs3_surface_from_ctrlpts(d));
    EXPECT_TRUE(periodic.periodic_u());
    EXPECT_DOUBLE_EQ(periodic.param_period_u(), 4.0);
    // The period is the knot range, 4 - 0, so u = 5.5 wraps to 1.5, halfway along the second side
    // of the square.
    expect_near(periodic.eval_position(SPApar_pos(5.5, 0.5)), periodic.eval_position(SPApar_pos(1.5, 0.5)), 1e-15,
                "wraps");
}

}  // namespace
