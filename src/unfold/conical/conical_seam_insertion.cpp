/*
 * Finds the chords of a divided ellipse or spline that pass over the cut and adds a point there.
 * Both entry functions build a frame of the cut from the state, then run through the chords in
 * order; for each crossing one, a search steps finely along the true curve for the sample nearest
 * the cut, and that sample is moved onto it. The original points stay in place and in order, and a
 * chord whose search finds nothing stays whole. The two searches differ mainly in how they recover
 * the curve parameter of a chord's first point.
 */
#include "unfold/conical/conical_seam_insertion.h"

#include <cmath>
#include <functional>
#include <optional>

#include "unfold/conical/conical_tolerance.h"
#include "unfold/construction/angle_helpers.h"
#include "unfold/construction/vector_helpers.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_ellipse.h"
#include "unfold/geometry/ge_spline_curve.h"

namespace {

struct SeamFrame {
    GePoint4 centre;
    GePoint4 axis_end;  // centre + axis
    GeVector3 axis;
    GeVector3 direction;  // unit radial direction of the cut
    GePoint4 generator;   // a point of the cut generator on the face
};

// Goes from the foot on the axis to the point, so the height along the axis drops out. A point on
// the axis has no such direction.
GeVector3 radial_direction(const GePoint4& p, const SeamFrame& f)
{
    return make_unit_vector(p.Subtract(project_point_on_line(f.centre, f.axis_end, p)));
}

SeamFrame seam_frame(const ConicalDevelopState& s)
{
    SeamFrame f;
    f.centre = s.centre;
    f.axis = s.axis;
    f.axis_end = s.centre.AddVector(s.axis);
    const GePoint4 foot = project_point_on_line(f.centre, f.axis_end, s.reference_point);
    const GeVector3 radial = make_unit_vector(s.reference_point.Subtract(foot));
    // A reference point on the axis gives no radial direction, so the cut then falls back to the
    // major axis.
    const bool on_axis = s.reference_point.AsVector().IsEqual(foot, ge::point_tol);
    if (on_axis || radial.IsEqual(s.axis, ge::point_tol) || radial.Negated().IsEqual(s.axis, ge::point_tol))
        f.direction = make_unit_vector(s.major_axis);
    else
        f.direction = radial;
    f.generator = s.centre.AddVector(f.direction.Scaled(s.major_axis.Length()));
    return f;
}

// The angle of a radial direction about the axis from the cut, in (-pi, pi].
double signed_angle_from_cut(const GeVector3& radial, const SeamFrame& f)
{
    // Angles past pi are moved down a full turn, so the two sides of the cut differ in sign: 6.1
    // becomes about -0.183. A value within tolerance of pi stays positive.
    double a = get_angle_in_plane(f.direction, f.axis.Cross(f.direction), radial, conical_tolerance);
    if (a > ge::pi && std::fabs(a - ge::pi) >= conical_tolerance)
        a -= ge::two_pi;
    return a;
}

// Both ends on the cut's side of the axis and off the plane through the axis
// across the cut.
bool on_cut_side(const GePoint4& p, const SeamFrame& f)
{
    // The offset from the plane through the axis points either along the cut direction or against
    // it, which tells the two halves of the face apart.
    const GePoint4 projected = project_point_on_plane(f.centre, f.direction, p);
    if (projected.AsVector().IsEqual(p, ge::point_tol))
        return false;
    return make_unit_vector(p.Subtract(projected)).IsEqual(f.direction, ge::point_tol);
}

bool crosses_cut(const GePoint4& p1, const GePoint4& p2, const SeamFrame& f, bool up_to_quarter)
{
    // The signed angle also changes sign opposite the cut, for example from 3.0 to -3.0. Requiring
    // both ends on the cut's half keeps such chords out.
    if (!on_cut_side(p1, f) || !on_cut_side(p2, f))
        return false;
    const GeVector3 r1 = radial_direction(p1, f);
    const double a1 = signed_angle_from_cut(r1, f);
    const double a2 = signed_angle_from_cut(radial_direction(p2, f), f);
    // An end already on the cut needs no extra point. Otherwise the signs must differ, as for 0.1
    // and -0.1.
    if (std::fabs(a1) < conical_tolerance || std::fabs(a2) < conical_tolerance || (a1 > 0.0) == (a2 > 0.0))
        return false;
    // The chord must also start within pi / 4 of the cut. The flag decides whether exactly pi / 4
    // still counts: it does for ellipses, not for splines.
    const double off = get_angle_between_vectors(f.direction, r1, conical_tolerance);
    return up_to_quarter ? off <= ge::half_pi / 2.0 : off < ge::half_pi / 2.0;
}

// Unsigned, so it falls towards 0 as a curve nears the cut from either side and rises again beyond
// it. Both searches minimise it.
double angle_to_cut(const GePoint4& p, const SeamFrame& f)
{
    return get_angle_between_vectors(f.direction, radial_direction(p, f), conical_tolerance);
}

// The best sample is only near the cut, up to a fine step away. Projecting it onto the line
// through the generator point parallel to the axis keeps its height and makes its angle from the
// cut 0.
GePoint4 onto_cut_generator(const GePoint4& p, const SeamFrame& f)
{
    return project_point_on_line(f.generator, f.generator.AddVector(f.axis), p);
}

// Rebuilds the list with the point found for each crossing chord inserted
// after the chord's first point.
GePointArray with_crossings(const GePointArray& points, const SeamFrame& f, bool up_to_quarter,
                            const std::function<std::optional<GePoint4>(int)>& crossing)
{
    GePointArray result;
    for (int i = 0; i < points.GetSize(); ++i) {
        result.Add(points[i]);
        if (i + 1 >= points.GetSize() || !crosses_cut(points[i], points[i + 1], f, up_to_quarter))
            continue;
        // The index counts the original points, not the growing result, so the searches can derive
        // a parameter from it whatever was inserted before.
        if (const auto found = crossing(i))
            result.Add(onto_cut_generator(*found, f));
    }
    return result;
}

}  // namespace

GePointArray insert_seam_points(const GeEllipse& ellipse, const GePointArray& points, double step,
                                const ConicalDevelopState& s)
{
    const SeamFrame f = seam_frame(s);
    // A curve that begins or ends on the cut is divided there already.
    if (radial_direction(ellipse.ComputeStartPoint(), f).IsEqual(f.direction, ge::point_tol) ||
        radial_direction(ellipse.ComputeEndPoint(), f).IsEqual(f.direction, ge::point_tol))
        return points;
    return with_crossings(points, f, true, [&](int i) -> std::optional<GePoint4> {
        const double u0 = i * step + ellipse.GetStartParameter();
        // Checks that the point really lies at the computed parameter; if it doesn't, the search
        // would run along the wrong stretch of the curve.
        if (!ellipse.PointAt(u0).AsVector().IsEqual(points[i], ge::point_tol))
            return std::nullopt;
        double best = angle_to_cut(points[i], f);
        std::optional<GePoint4> found;
        // With 24 points on a full ellipse the step is about 0.262, and 10 refinements sample
        // every 0.026. The last sample is the chord's far end.
        for (int k = 1; k <= s.refine_steps; ++k) {
            const GePoint4 p = ellipse.PointAt(u0 + k * step / s.refine_steps);
            const double a = angle_to_cut(p, f);
            if (a < best) {
                best = a;
                found = p;
            }
        }
        return found;
    });
}

GePointArray insert_seam_points(const GeSplineCurve& spline, const GePointArray& points, int count,
                                const ConicalDevelopState& s)
{
    const SeamFrame f = seam_frame(s);
    const double t0 = spline.GetParameterStart();
    // Count points bound count - 1 intervals, so count must be at least 2; the walk passes 4 or
    // more.
    const double h = (spline.GetParameterEnd() - t0) / (count - 1);
    return with_crossings(points, f, false, [&](int i) -> std::optional<GePoint4> {
        std::optional<double> start;
        // The parameter is looked up by position among the even divisions. The last division is
        // left out because no chord starts there, so the shared end point of a closed spline
        // resolves to its start.
        for (int k = 0; k <= count - 2 && !start; ++k) {
            GePoint4 p;
            if (spline.EvaluateAt(t0 + k * h, p) && p.AsVector().IsEqual(points[i], ge::point_tol))
                start = t0 + k * h;
        }
        if (!start)
            return std::nullopt;
        double best = angle_to_cut(points[i], f);
        std::optional<GePoint4> found;
        const double small_step = h / s.refine_steps;
        // The tolerance on the upper limit keeps the last sample from being lost to rounding in
        // the summed steps.
        for (double t = *start + small_step; t <= *start + h + conical_tolerance; t += small_step) {
            GePoint4 p;
            if (!spline.EvaluateAt(t, p))
                break;
            const double a = angle_to_cut(p, f);
            // A growing angle means the curve is moving away from the cut, so the best sample so
            // far stands. The tolerance lets rounding noise pass.
            if (a >= best + conical_tolerance)
                break;
            if (a < best) {
                best = a;
                found = p;
            }
        }
        return found;
    });
}
