// Tracing iso-parameter lines of a spline face from a point for as long as
// the line keeps its starting direction or the face its starting normal
// (within an angle). A tracer walks a coarse grid towards one end of the
// range (finer for its first steps) and, where the line stops, refines the
// last interval with a fine collector.

#include <algorithm>
#include <cmath>
#include <vector>

#include "unfold/geometry/ge_spline_surface.h"

namespace {

// True when exactly one parameter is held. With both held there is nothing to walk, and with
// neither there is no single line.
bool one_held(bool u_held, bool v_held) { return u_held != v_held; }

}  // namespace

// One passing test is enough: a straight line is accepted on a bending face, and a bending line on
// a flat one. Here a is the reference normal and b the reference direction. The comparison is
// strict, so an angle_tol of 0 accepts nothing.
bool GeSplineSurface::AcceptSample(const GeVector3& a, const GeVector3& b, bool u_held, double held, double t,
                                   double parameter_tol, double angle_tol, GePoint4& position) const
{
    const double u = u_held ? held : t, v = u_held ? t : held;
    GePointArray d;
    GeVector3 normal;
    const GePoint4 p = EvaluateAt(u, v, 1, d, normal);
    // EvaluateAt hands back no derivatives when there is no spline, so the count doubles as the
    // test for a missing surface.
    if (d.GetSize() < 2)
        return false;
    const GeVector3 n = normal.Normalized();
    // With u held the line runs along v, so its direction is the v derivative. It points towards
    // growing parameter whichever way the walk goes, and the same b therefore serves both
    // directions.
    const GeVector3 w = (u_held ? d[1] : d[0]).AsVector().Normalized();
    const double a1 = w.GetAngle(b, parameter_tol), a2 = n.GetAngle(a, parameter_tol);
    if (std::fabs(a1) < angle_tol || std::fabs(a2) < angle_tol) {
        position = p;
        return true;
    }
    return false;
}

// Both walking directions share one walk: backwards is forwards in the
// mirrored parameter x = -t (range [-end, -start], grid anchored at -end).
void GeSplineSurface::CollectIsoPoints(int dir, const GeVector3& a, const GeVector3& b, bool u_held, double held,
                                       double x0, double x1, double step, double parameter_tol, double angle_tol,
                                       GePointArray& out) const
{
    out.RemoveAll();
    if (step <= 0.0)
        return;
    // The tolerance in the condition lets in a last sample that rounding has pushed just past x1,
    // and the snap below then evaluates it at x1 exactly. From 0 to 1 with step 0.25 this gives
    // five samples.
    for (double x = x0; x < x1 || std::fabs(x - x1) < parameter_tol; x += step) {
        if (std::fabs(x - x1) < parameter_tol)
            x = x1;
        GePoint4 p;
        // The first refused sample ends the walk; the points gathered before it stay in out.
        if (!AcceptSample(a, b, u_held, held, dir * x, parameter_tol, angle_tol, p))
            return;
        out.Add(p);
    }
}

void GeSplineSurface::CollectIsoPointsForward(const GeVector3& a, const GeVector3& b, bool u_held, bool v_held,
                                              double held, double t0, double t1, double step, double parameter_tol,
                                              double angle_tol, GePointArray& out) const
{
    out.RemoveAll();
    if (one_held(u_held, v_held))
        CollectIsoPoints(1, a, b, u_held, held, t0, t1, step, parameter_tol, angle_tol, out);
}

// The range is mirrored, so sampling begins at t1 and goes down to t0. For t0 = 0 and t1 = 1, x
// runs from -1 to 0 and the point at parameter 1 is added first.
void GeSplineSurface::CollectIsoPointsBackward(const GeVector3& a, const GeVector3& b, bool u_held, bool v_held,
                                               double held, double t0, double t1, double step, double parameter_tol,
                                               double angle_tol, GePointArray& out) const
{
    out.RemoveAll();
    if (one_held(u_held, v_held))
        CollectIsoPoints(-1, a, b, u_held, held, -t1, -t0, step, parameter_tol, angle_tol, out);
}

// Returns true when the walk got to the end of the range and false when a sample was refused on
// the way. If the very first sample is refused, out stays empty.
bool GeSplineSurface::TraceIsoLine(int dir, const GeVector3& a, const GeVector3& b, bool u_held, const Walk& u_walk,
                                   const Walk& v_walk, const TraceTolerances& tol, GePointArray& out) const
{
    out.RemoveAll();
    const Walk& w = u_held ? v_walk : u_walk;
    const double held = u_held ? u_walk.t : v_walk.t;
    const double eps = tol.parameter, step = w.step;
    // For dir = -1 the range [2, 5] becomes [-5, -2] and a start value of 3 becomes x = -3, so the
    // code below can count upwards in both cases.
    const double start = dir > 0 ? w.start : -w.end, end = dir > 0 ? w.end : -w.start;
    if (step <= 0.0)
        return false;
    double x = std::min(dir * w.t, end);

    // The first step reaches the next grid point (grid anchored at start).
    double h = step, g = start + step;
    if (std::fabs(x - end) < eps || std::fabs(x - start) < eps) {
        g = std::fabs(x - start) < eps ? start + step : end + step;
    } else {
        // Finds the grid cell holding x. For start 0, step 2 and x = 3 the cell begins at k = 2,
        // so the next grid point is g = 4 and the way to it h = 1. When x lies on a grid point, h
        // is a whole step.
        for (double k = start; k < end || std::fabs(k - end) < eps; k += step) {
            g = k + step;
            if ((std::fabs(x - k) < eps || k < x) && x < k + step) {
                h = std::fabs(x - k) < eps ? step : k + step - x;
                break;
            }
        }
    }
    if (std::fabs(h - step) < eps)
        h = step;

    const int fine_steps = static_cast<int>(tol.fine_steps);
    int count = 0;
    bool accepted = true, at_end = false;
    double last_step = 0.0;
    std::vector<GePoint4> walked;
    while ((x < end || std::fabs(x - end) < eps) && accepted) {
        // Pulls x onto the grid after the fine steps, whose sum carries rounding errors. g is not
        // moved on, so this happens at that first grid point alone.
        if (std::fabs(x - g) < eps)
            x = g;
        // at_end keeps the clamp below from setting x back to end after the last sample, which
        // would repeat that sample without end.
        if (std::fabs(x - end) < eps) {
            x = end;
            at_end = true;
        }
        GePoint4 p;
        if (AcceptSample(a, b, u_held, held, dir * x, eps, tol.angle, p)) {
            walked.push_back(p);
            // The first fine_steps moves share the distance h, and whole grid steps follow. With
            // start 0, end 10, step 2, x = 3 and 5 fine steps the samples are 3, 3.2, 3.4, 3.6,
            // 3.8, 4, 6, 8 and 10.
            last_step = count < fine_steps ? h / tol.fine_steps : step;
            const double previous = x;
            x += last_step;
            // A step beyond the range is cut to stop at end. last_step is shortened with it,
            // because the refinement uses it to find its way back to the last accepted sample.
            if (x > end && !at_end) {
                last_step = std::fabs(end - previous);
                x = end;
            }
            ++count;
        } else {
            accepted = false;
            // With no accepted sample there is no interval to refine.
            if (count > 0) {
                // Refine the interval in which the line stopped.
                GePointArray fine;
                CollectIsoPoints(dir, a, b, u_held, held, x - last_step, x, last_step / tol.refinement, eps, tol.angle,
                                 fine);
                // Sample 0 is the last accepted point, which walked already holds.
                for (int i = 1; i < fine.GetSize(); ++i)
                    walked.push_back(fine[i]);
            }
        }
    }
    // In increasing parameter order either way.
    if (dir < 0)
        std::reverse(walked.begin(), walked.end());
    for (const GePoint4& p : walked)
        out.Add(p);
    // Still true only if no sample was refused, which means the end of the range was reached.
    return accepted;
}

bool GeSplineSurface::TraceIsoLineForward(const GeVector3& a, const GeVector3& b, bool u_held, bool v_held,
                                          const Walk& u_walk, const Walk& v_walk, const TraceTolerances& tol,
                                          GePointArray& out) const
{
    // When both or neither are held this returns before TraceIsoLine clears out, so the old
    // contents of out remain. The two Collect wrappers clear it first.
    return one_held(u_held, v_held) && TraceIsoLine(1, a, b, u_held, u_walk, v_walk, tol, out);
}

bool GeSplineSurface::TraceIsoLineBackward(const GeVector3& a, const GeVector3& b, bool u_held, bool v_held,
                                           const Walk& u_walk, const Walk& v_walk, const TraceTolerances& tol,
                                           GePointArray& out) const
{
    return one_held(u_held, v_held) && TraceIsoLine(-1, a, b, u_held, u_walk, v_walk, tol, out);
}

// Follows the line from p towards growing parameter only. The line starts at the point's own
// parameters, and the normal and derivative found there become the references for the angle tests.
bool GeSplineSurface::GetIsoLineThroughPoint(const GePoint4& p, bool along_u, bool along_v, double angle_tol,
                                             GePointArray& out, double max_tolerance)
{
    if (!one_held(along_u, along_v))
        return false;
    double u = 0.0, v = 0.0;
    GeVector3 n, du, dv;
    ParameterBox box;
    if (!GetFrameAtPoint(p, u, v, n, du, dv, max_tolerance) || !GetParameterRange(box))
        return false;
    const int nu = GetControlPointCountU(), nv = GetControlPointCountV();
    if (nu <= 0 || nv <= 0)
        return false;
    // The grid step is the range divided by the number of control points, so a length of 10 with 5
    // control points is walked in steps of 2.
    const Walk u_walk{u, box.u_start, box.u_end, box.u_length / nu};
    const Walk v_walk{v, box.v_start, box.v_end, box.v_length / nv};
    const TraceTolerances tol{1e-8, angle_tol, 5.0, 5.0};
    // Along u the v parameter is held.
    TraceIsoLineForward(n, along_u ? du : dv, along_v, along_u, u_walk, v_walk, tol, out);
    // The result says that the trace could be started. A line that stopped early, or an empty out,
    // still returns true.
    return true;
}

bool GeSplineSurface::GetIsoLinesThroughPoint(const GePoint4& p, double u_density, double v_density,
                                              const TraceTolerances& tol, GePointArray& u_line, GePointArray& v_line,
                                              bool reached[4], double max_tolerance)
{
    double u = 0.0, v = 0.0;
    GeVector3 n, du, dv;
    ParameterBox box;
    if (!GetFrameAtPoint(p, u, v, n, du, dv, max_tolerance) || !GetParameterRange(box))
        return false;
    // The densities scale the control point counts: a length of 10 with 5 control points and
    // density 2 gives steps of 1. Without a spline the counts are 0 and the method stops here.
    const double nu = GetControlPointCountU() * u_density, nv = GetControlPointCountV() * v_density;
    if (nu <= 0.0 || nv <= 0.0)
        return false;
    const Walk u_walk{u, box.u_start, box.u_end, box.u_length / nu};
    const Walk v_walk{v, box.v_start, box.v_end, box.v_length / nv};
    // Both traces start at p and deliver increasing parameter order, so the backward part ends
    // with the sample at p and the forward part begins with it. The join skips that first sample
    // to avoid doubling it.
    const auto both_ways = [&](bool u_held, const GeVector3& b, GePointArray& line, bool& forward, bool& backward) {
        GePointArray ahead, behind;
        forward = TraceIsoLineForward(n, b, u_held, !u_held, u_walk, v_walk, tol, ahead);
        backward = TraceIsoLineBackward(n, b, u_held, !u_held, u_walk, v_walk, tol, behind);
        line = behind;
        for (int i = 1; i < ahead.GetSize(); ++i)
            line.Add(ahead[i]);
    };
    // Holding u produces the line along v, hence dv as its reference direction and the first two
    // entries of reached.
    both_ways(true, dv, v_line, reached[0], reached[1]);
    both_ways(false, du, u_line, reached[2], reached[3]);
    return true;
}
