/*
 * Provides adaptive integration, Newton projection onto curves and surfaces, and small parameter
 * and transform helpers. Integration makes a rough pass over fixed panels to set an absolute
 * tolerance, then bisects each panel until halves and whole agree. Both projections reduce the
 * distance from a start chosen by the caller and can settle on a local minimum, so callers try
 * several starts where that matters. Periodic parameters may leave their principal range during
 * the steps and are wrapped afterwards by the caller.
 */
#include "platform/kernel/geometry/geometry_numerics.h"

#include <algorithm>
#include <cmath>

#include "platform/kernel/geometry/curve.h"
#include "platform/kernel/geometry/surface.h"

namespace geometry_numerics {

namespace {

// 8-point Gauss-Legendre nodes and weights on [-1, 1].
constexpr double kNodes[4] = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267, 0.9602898564975363};
// The rule is symmetric, so only the positive nodes are stored and gauss samples both signs. These
// four weights sum to 1, the eight together to 2, the length of [-1, 1].
constexpr double kWeights[4] = {0.3626837833783620, 0.3137066458778873, 0.2223810344533745, 0.1012285362903763};

double gauss(const std::function<double(double)>& f, double a, double b)
{
    const double half = 0.5 * (b - a), mid = 0.5 * (a + b);
    double sum = 0.0;
    for (int i = 0; i < 4; ++i)
        sum += kWeights[i] * (f(mid - half * kNodes[i]) + f(mid + half * kNodes[i]));
    return sum * half;
}

// Accepts the two halves once their sum matches the estimate for the whole interval. Otherwise
// each half recurses with its own estimate as the new whole and half the tolerance, so the
// accepted errors still add up to abs_tol. The depth limit ends the recursion when the tolerance
// cannot be met.
double adapt(const std::function<double(double)>& f, double a, double b, double whole, double abs_tol, int depth)
{
    const double mid = 0.5 * (a + b);
    const double left = gauss(f, a, mid), right = gauss(f, mid, b);
    if (depth <= 0 || std::fabs(left + right - whole) <= abs_tol)
        return left + right;
    return adapt(f, a, mid, left, 0.5 * abs_tol, depth - 1) + adapt(f, mid, b, right, 0.5 * abs_tol, depth - 1);
}

}  // namespace

double integrate(const std::function<double(double)>& f, double a, double b, double rel_tol)
{
    if (a == b)
        return 0.0;
    // Start from 16 panels so that a short feature cannot hide between nodes.
    constexpr int kPanels = 16;
    double estimate = 0.0, rough = 0.0;
    double panels[kPanels];
    for (int i = 0; i < kPanels; ++i) {
        panels[i] = gauss(f, a + (b - a) * i / kPanels, a + (b - a) * (i + 1) / kPanels);
        rough += std::fabs(panels[i]);
    }
    // Summing absolute panel values keeps the tolerance meaningful when positive and negative
    // parts cancel; the tiny floor keeps it above zero for an integrand that is zero throughout.
    const double abs_tol = std::max(rel_tol * rough, 1e-300) / kPanels;
    for (int i = 0; i < kPanels; ++i)
        estimate += adapt(f, a + (b - a) * i / kPanels, a + (b - a) * (i + 1) / kPanels, panels[i], abs_tol, 24);
    return estimate;
}

namespace {

double clamp_to(double t, const SPAinterval& range)
{
    if (range.bounded_below() && t < range.start_pt())
        return range.start_pt();
    if (range.bounded_above() && t > range.end_pt())
        return range.end_pt();
    return t;
}

// True when t sits on a bound of range and the step would carry it outside.
bool leaves(double t, double step, const SPAinterval& range)
{
    return (range.bounded_below() && t <= range.start_pt() && step < 0.0) ||
           (range.bounded_above() && t >= range.end_pt() && step > 0.0);
}

}  // namespace

double refine_curve_param(const curve& c, const SPAposition& p, double t, const SPAinterval& range)
{
    for (int iteration = 0; iteration < 40; ++iteration) {
        SPAposition pos;
        SPAvector d1, d2;
        c.eval(t, pos, &d1, &d2);
        const SPAvector offset = pos - p;
        const double g = offset % d1;
        // g is the derivative of half the squared distance, and slope is the derivative of g.
        double slope = d1.len_sq() + offset % d2;
        if (!(slope > 0.0))
            slope = d1.len_sq();  // Gauss-Newton step where the curvature term hurts
        // Written as a negated test so that NaN also stops the loop, as does a point where the
        // first derivative vanishes.
        if (!(slope > 0.0))
            break;
        // A periodic curve may step across its seam. Otherwise the step is cut at the bound: at t
        // = 1 on a range ending at 1, a Newton target of 1.3 gives a step of 0 and the loop ends.
        const double next = c.periodic() ? t - g / slope : clamp_to(t - g / slope, range);
        const double step = next - t;
        t = next;
        if (std::fabs(step) <= 1e-15 * (1.0 + std::fabs(t)))
            break;
    }
    return t;
}

SPApar_pos refine_surface_param(const surface& s, const SPAposition& p, SPApar_pos uv)
{
    const surface_evaluator eval = [&s](const SPApar_pos& at, SPAposition& pos, SPAvector* d1, SPAvector* d2) {
        s.eval(at, pos, d1, d2);
    };
    return refine_surface_param(eval, s.param_range_u(), s.periodic_u(), s.param_range_v(), s.periodic_v(), p, uv);
}

SPApar_pos refine_surface_param(const surface_evaluator& eval, const SPAinterval& range_u, bool periodic_u,
                                const SPAinterval& range_v, bool periodic_v, const SPAposition& p, SPApar_pos uv)
{
    for (int iteration = 0; iteration < 40; ++iteration) {
        SPAposition pos;
        SPAvector d1[2], d2[3];
        eval(uv, pos, d1, d2);
        const SPAvector offset = pos - p;
        // Gradient and Hessian of half the squared distance.
        const double gu = offset % d1[0], gv = offset % d1[1];
        double huu = d1[0] % d1[0] + offset % d2[0];
        double huv = d1[0] % d1[1] + offset % d2[1];
        double hvv = d1[1] % d1[1] + offset % d2[2];
        double det = huu * hvv - huv * huv;
        // The Hessian must be positive definite for the step to head for a minimum; the negated
        // comparison catches NaN too.
        if (!(det > 0.0) || huu <= 0.0) {
            // Not a minimum's neighbourhood: fall back to Gauss-Newton.
            huu = d1[0] % d1[0], huv = d1[0] % d1[1], hvv = d1[1] % d1[1];
            det = huu * hvv - huv * huv;
        }
        // The system stays singular where a first derivative vanishes, as the v derivative does at
        // a cone's apex, so the current uv is kept.
        if (!(std::fabs(det) > 1e-300))
            break;
        double du = -(hvv * gu - huv * gv) / det;
        double dv = -(huu * gv - huv * gu) / det;
        // At an edge with the step leading out, hold that parameter on the
        // edge and minimise along it with the other alone.
        const bool u_held = !periodic_u && leaves(uv.u, du, range_u);
        const bool v_held = !periodic_v && leaves(uv.v, dv, range_v);
        // With both parameters held neither branch runs; the clamps below then cancel both steps
        // and the loop ends.
        if (u_held && !v_held) {
            du = 0.0;
            dv = hvv > 0.0 ? -gv / hvv : dv;
        } else if (v_held && !u_held) {
            dv = 0.0;
            du = huu > 0.0 ? -gu / huu : du;
        }
        SPApar_pos next(uv.u + du, uv.v + dv);
        if (!periodic_u)
            next.u = clamp_to(next.u, range_u);
        if (!periodic_v)
            next.v = clamp_to(next.v, range_v);
        const double step = std::fabs(next.u - uv.u) + std::fabs(next.v - uv.v);
        uv = next;
        if (step <= 1e-15 * (1.0 + std::fabs(uv.u) + std::fabs(uv.v)))
            break;
    }
    return uv;
}

double wrap_periodic(double t, const SPAinterval& range, double period)
{
    if (!(period > 0.0) || !range.bounded_below())
        return t;
    const double start = range.start_pt();
    // With start -pi and period 2 pi, t = 3.5 lies one period up and becomes about -2.78.
    double wrapped = t - period * std::floor((t - start) / period);
    // For t a hair below start, rounding can land exactly on start + period, which the half-open
    // range excludes.
    if (wrapped >= start + period)
        wrapped -= period;
    return wrapped;
}

bool similarity_parts(const SPAtransf& t, double& scale, bool& reflect)
{
    const SPAmatrix linear = t.linear();
    const double det = linear.determinant();
    if (!std::isfinite(det) || det == 0.0)
        return false;
    // The determinant carries the cube of a uniform scale: 8 gives 2, and -8 gives 2 with a
    // mirror. Both outputs are already written if the orthonormal test below then fails.
    scale = std::cbrt(std::fabs(det));
    reflect = det < 0.0;
    return (linear * (1.0 / scale)).is_orthonormal(1e-9);
}

}  // namespace geometry_numerics
