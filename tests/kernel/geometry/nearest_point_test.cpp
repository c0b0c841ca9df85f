/*
 * Compares point_perp on curves and surfaces with a brute-force search over evenly spaced
 * parameters. Scattered points are inverted, and the distance to each foot may not exceed the best
 * sampled distance by more than a small tolerance. The returned parameter is then evaluated to
 * show that it belongs to the returned foot. The shapes are flattened, wavy or ring-like, so that
 * several perpendicular feet can exist for one point.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/kernel/geometry/cone.h"
#include "platform/kernel/geometry/ellipse.h"
#include "platform/kernel/geometry/intcurve.h"
#include "platform/kernel/geometry/spline.h"
#include "platform/kernel/geometry/torus.h"

// Point inversion must find the nearest point, not just any foot of a
// perpendicular: each answer is checked against a dense sampling.
namespace {

// Deterministic points spread through a box around the shape.
SPAposition scatter(int i, double half_size)
{
    // Each fractional part lies in [0, 1), so the coordinates lie in [-half_size, half_size). With
    // half_size 10, i = 0 gives the corner (-10, -10, -10) and i = 1 gives about (5.10, 1.40,
    // -2.36).
    auto frac = [](double x) { return x - std::floor(x); };
    return SPAposition((2 * frac(i * 0.7548776662) - 1) * half_size, (2 * frac(i * 0.5698402910) - 1) * half_size,
                       (2 * frac(i * 0.3819660113) - 1) * half_size);
}

double sampled_distance(const curve& c, const SPAposition& p)
{
    // The range must be finite for interpolate to spread the 20001 samples, both ends included.
    const SPAinterval range = c.param_range();
    double best = INFINITY;
    for (int i = 0; i <= 20000; ++i)
        best = std::min(best, distance_to_point(c.eval_position(range.interpolate(i / 20000.0)), p));
    return best;
}

// The ranges are passed in because a surface's own range may be unbounded, as a cone's u is. The
// grid has 301 x 301 points.
double sampled_distance(const surface& s, const SPAposition& p, const SPAinterval& ru, const SPAinterval& rv)
{
    double best = INFINITY;
    for (int i = 0; i <= 300; ++i)
        for (int j = 0; j <= 300; ++j)
            best = std::min(best,
                            distance_to_point(
                                s.eval_position(SPApar_pos(ru.interpolate(i / 300.0), rv.interpolate(j / 300.0))), p));
    return best;
}

TEST(NearestPoint, CurvesFindTheGlobalMinimum)
{
    const SPAposition ctrl[] = {{-8, 0, 0}, {-4, 9, 2}, {0, -9, 0}, {4, 9, -2}, {8, 0, 0}};
    // Five points of degree 3 take 5 + 3 - 1 = 7 knots, and the single 0.5 joins two cubic spans,
    // so the nearest point may be in either.
    const double knots[] = {0, 0, 0, 0.5, 1, 1, 1};
    const std::unique_ptr<curve> shapes[] = {
        std::make_unique<ellipse>(SPAposition(), SPAunit_vector(0, 0, 1), SPAvector(8, 0, 0), 0.2),
        std::make_unique<ellipse>(SPAposition(1, 0, 0), SPAunit_vector(1, 1, 1), SPAvector(0, 5, -5), 0.6),
        std::make_unique<intcurve>(
            bs3_curve_from_ctrlpts(3, false, false, false, 5, ctrl, nullptr, 1e-8, 7, knots, 1e-8)),
    };
    for (const auto& shape : shapes)
        for (int i = 0; i < 40; ++i) {
            const SPAposition p = scatter(i, 10.0);
            SPAposition foot;
            double t = 0.0;
            shape->point_perp(p, foot, t);
            // A sample can't be closer than the true minimum, so the right answer passes however
            // coarse the sampling is. Stopping at a farther local minimum fails once some sample
            // comes closer.
            EXPECT_LE(distance_to_point(foot, p), sampled_distance(*shape, p) + 1e-9) << shape->type_name() << " " << i;
            EXPECT_TRUE(is_equal(foot, shape->eval_position(t), 1e-12));
        }
}

TEST(NearestPoint, SurfacesFindTheGlobalMinimum)
{
    bs3_surface_data d;
    d.degree_u = d.degree_v = 3;
    d.num_u = d.num_v = 6;
    // The u index runs fastest in ctrlpts, so the u loop has to be the inner one.
    for (int j = 0; j < d.num_v; ++j)
        for (int i = 0; i < d.num_u; ++i)
            d.ctrlpts.emplace_back(i * 4.0 - 10, j * 4.0 - 10, 6.0 * std::sin(i * 1.3) * std::cos(j * 1.1));
    d.knots_u = d.knots_v = {0, 0, 0, 0.4, 0.7, 1, 1, 1};
    const spline wave(bs3_surface_from_ctrlpts(d));
    // The last two arguments are the sine and cosine of the half angle: 0.09 + 0.91 = 1.
    const cone oval_cone(ellipse(SPAposition(), SPAunit_vector(0, 0, 1), SPAvector(6, 0, 0), 0.3), 0.3,
                         std::sqrt(0.91));
    const torus ring(SPAposition(), SPAunit_vector(0, 1, 0), 6.0, 2.0);
    const struct {
        // These pointers don't own anything; they refer to the locals above, which outlive the
        // table.
        const surface* s;
        SPAinterval ru, rv;
    } cases[] = {
        {&wave, wave.param_range_u(), wave.param_range_v()},
        {&oval_cone, SPAinterval(-1.0, 3.0), oval_cone.param_range_v()},
        {&ring, ring.param_range_u(), ring.param_range_v()},
    };
    for (const auto& c : cases)
        for (int i = 0; i < 25; ++i) {
            const SPAposition p = scatter(i, 10.0);
            SPAposition foot;
            SPApar_pos uv;
            c.s->point_perp(p, foot, uv);
            // The cone runs on beyond the sampled u range, so it may only do better.
            EXPECT_LE(distance_to_point(foot, p), sampled_distance(*c.s, p, c.ru, c.rv) + 1e-6)
                << c.s->type_name() << " " << i;
            EXPECT_TRUE(is_equal(foot, c.s->eval_position(uv), 1e-12));
        }
}

}  // namespace
