/*
 * Samples a spline face over its parameter box to find a boundary that shrinks to a point or
 * normals that disagree. Both probes step by the parameter length divided by the control-point
 * count, so more control points mean finer sampling. Where no positive step can be formed they
 * answer false without sampling.
 */
#include "unfold/spline/spline_probes.h"

#include <cmath>

#include "unfold/spline/spline_tolerances.h"
#include "unfold/construction/vector_helpers.h"
#include "unfold/geometry/ge_spline_surface.h"

namespace {

struct Steps {
    GeSplineSurface::ParameterBox box;
    double u = 0.0, v = 0.0;
};

// The parameter box and the grid steps; false when the walks could not
// advance.
bool grid_steps(const GeSplineSurface& surface, Steps& steps)
{
    const int nu = surface.GetControlPointCountU(), nv = surface.GetControlPointCountV();
    if (nu <= 0 || nv <= 0 || !surface.GetParameterRange(steps.box))
        return false;
    steps.u = steps.box.u_length / nu;
    steps.v = steps.box.v_length / nv;
    // A step of zero would keep the walks on one spot for ever. A length of 2 with 4 control
    // points gives 0.5, thus samples at 0, 0.5, 1, 1.5 and 2.
    return steps.u > 0.0 && steps.v > 0.0;
}

// One boundary walk: the held parameter fixed, t from start to end.
bool walk_collapses(const GeSplineSurface& surface, bool along_u, double held, double start, double end, double step)
{
    GePoint4 anchor;
    for (double t = start; t < end + spline_snap_tolerance; t += step) {
        // Summed steps may land a hair beside the end; setting t to it exactly lets the t < end
        // test below exempt the last sample.
        if (std::fabs(t - end) < spline_snap_tolerance)
            t = end;
        const GePoint4 p = along_u ? surface.EvaluatePosition(t, held) : surface.EvaluatePosition(held, t);
        // The first sample only sets the anchor, otherwise it would match itself.
        if (std::fabs(t - start) < spline_snap_tolerance)
            anchor = p;
        else if (p.DistanceTo(anchor) < spline_snap_tolerance && t < end)
            return true;
    }
    return false;
}

}  // namespace

bool has_collapsed_boundary(const GeSplineSurface& surface)
{
    Steps s;
    if (!grid_steps(surface, s))
        return false;
    const auto& b = s.box;
    return walk_collapses(surface, true, b.v_start, b.u_start, b.u_end, s.u) ||
           walk_collapses(surface, true, b.v_end, b.u_start, b.u_end, s.u) ||
           walk_collapses(surface, false, b.u_start, b.v_start, b.v_end, s.v) ||
           walk_collapses(surface, false, b.u_end, b.v_start, b.v_end, s.v);
}

bool is_planar(const GeSplineSurface& surface, double angle_tolerance)
{
    Steps s;
    if (!grid_steps(surface, s))
        return false;
    const auto& b = s.box;
    GePointArray derivatives;
    GeVector3 reference;
    surface.EvaluateAt(b.u_start, b.v_start, 1, derivatives, reference);
    // The second half of each bound keeps the end row or column when the summed steps overshoot it
    // slightly.
    for (double u = b.u_start; u < b.u_end || std::fabs(u - b.u_end) < spline_snap_tolerance; u += s.u)
        for (double v = b.v_start; v < b.v_end || std::fabs(v - b.v_end) < spline_snap_tolerance; v += s.v) {
            if (std::fabs(u - b.u_start) < spline_snap_tolerance && std::fabs(v - b.v_start) < spline_snap_tolerance)
                continue;
            GeVector3 normal;
            surface.EvaluateAt(u, v, 1, derivatives, normal);
            if (std::fabs(get_angle_between_vectors(reference, normal, spline_snap_tolerance)) >= angle_tolerance)
                return false;
        }
    return true;
}
