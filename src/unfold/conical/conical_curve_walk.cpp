/*
 * Walks a face's boundary loops once per pass and feeds each curve to the face's case, which
 * appends flat lines to the shared state. Lines go over as they are. Arcs and ellipses are first
 * offered whole and are cut into chords when the case declines, circles are divided only where the
 * case asks for it, and splines are always divided. The state's axis, centre and reference point
 * must be set and the case prepared beforehand, since the stages and the seam insertion read them.
 * A query can end the walk early, and the loop completion is then skipped.
 */
#include "unfold/conical/conical_curve_walk.h"

#include <cmath>

#include "options/options_holder.h"
#include "options/options_unfolder.h"
#include "unfold/conical/conical_seam_insertion.h"
#include "unfold/conical/spline_chord_division.h"
#include "unfold/construction/vector_helpers.h"
#include "unfold/geometry/ge_circle.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_ellipse.h"
#include "unfold/geometry/ge_line.h"
#include "unfold/geometry/ge_spline_curve.h"
#include "unfold/geometry/ge_surface.h"

namespace {

// The angle swept from angle a0 to angle a1, below pi unless the two are
// opposite; 0 when they coincide.
double sweep_between(double a0, double a1)
{
    // Comparing unit vectors instead of raw angles makes 0 and 2 pi coincide. The result is the
    // shorter way round: from 0.1 to 6.2 it is about 0.183, not 6.1.
    const GeVector3 c0(std::cos(a0), std::sin(a0), 0.0);
    const GeVector3 c1(std::cos(a1), std::sin(a1), 0.0);
    if (c0.IsEqual(c1, ge::point_tol))
        return 0.0;
    // Opposite directions have a zero cross product, so there would be no normal to measure the
    // angle about.
    if (c0.Negated().IsEqual(c1, ge::point_tol))
        return ge::pi;
    return get_angle_about_normal(c0, c0.Cross(c1), c1, ge::zero_length);
}

void develop_chords(const GePointArray& points, ConicalCase& face_case, ConicalDevelopState& state, int curve_number)
{
    for (int i = 0; i + 1 < points.GetSize(); ++i)
        face_case.DevelopSegment(points[i], points[i + 1], state, true, curve_number);
}

// The chords of a closed polygon, the last one back to the first point.
void develop_closed_chords(const GePointArray& points, ConicalCase& face_case, ConicalDevelopState& state,
                           int curve_number)
{
    develop_chords(points, face_case, state, curve_number);
    const int n = points.GetSize();
    // Covers divisions that repeat the first point at the end and those that don't. With only two
    // points the closing chord would just retrace the single chord backwards.
    if (n > 2 && !points[n - 1].AsVector().IsEqual(points[0], ge::point_tol))
        face_case.DevelopSegment(points[n - 1], points[0], state, true, curve_number);
}

void develop_arc(const GeArc& arc, ConicalCase& face_case, ConicalDevelopState& state, int arc_points, int curve_number)
{
    GePoint4 foot;
    const GeLine axis_line(state.centre, state.centre.AddVector(state.axis));
    double centre_distance = axis_line.ProjectPoint(arc.GetCentre(), foot);
    // Rounding noise is flattened to an exact 0, so an arc centred on the axis reaches the case as
    // such.
    if (centre_distance < ge::zero_length)
        centre_distance = 0.0;
    if (face_case.DevelopArc(arc, centre_distance, state))
        return;
    double sweep = sweep_between(arc.GetStartAngle(), arc.GetEndAngle());
    // Coinciding ends would give no step at all: divide the arc's own span.
    if (sweep < ge::zero_length)
        sweep = arc.GetSweepEnd() - arc.GetStartAngle();
    // For an arc longer than half a turn the sweep is the shorter way round, so the step gets
    // finer: a 270 degree arc with 24 points is stepped by 90 / 24 = 3.75 degrees.
    develop_chords(arc.Tessellate(sweep / arc_points), face_case, state, curve_number);
}

void develop_ellipse(const GeEllipse& ellipse, ConicalCase& face_case, ConicalDevelopState& state, int ellipse_points,
                     int curve_number)
{
    const GePoint4 start = ellipse.ComputeStartPoint();
    const GePoint4 end = ellipse.ComputeEndPoint();
    const bool closed = start.AsVector().IsEqual(end, ge::point_tol);
    double step = ge::two_pi / ellipse_points;
    // A closed ellipse has coinciding ends and would show no sweep, so it keeps the step of a full
    // turn.
    if (!closed) {
        double sweep = sweep_between(ellipse.GetStartParameter(), ellipse.GetEndParameter());
        double span = 0.0;
        // The shorter way round is kept only when it is exactly 0 or pi. Otherwise the ellipse's
        // own span replaces it, so parameters 0 to 3 pi / 2 are stepped over 3 pi / 2 and not over
        // pi / 2.
        if (sweep != 0.0 && sweep != ge::pi)
            sweep = ellipse.GetSweepAngle(span) ? std::fabs(span)
                                                : std::fabs(ellipse.GetEndParameter() - ellipse.GetStartParameter());
        step = sweep / ellipse_points;
    }
    GePointArray points = ellipse.Tessellate(step);
    // The seam search finds a point's parameter as start plus index times step, so it must get the
    // same step as the division above and the points before anything is inserted.
    if (face_case.IsCircular())
        points = insert_seam_points(ellipse, points, step, state);
    develop_chords(points, face_case, state, curve_number);
    // On a closed ellipse the end is also the start, so this chord shuts the ring if the division
    // stopped short of it.
    if (closed && points.GetSize() > 0 && !points[points.GetSize() - 1].AsVector().IsEqual(end, ge::point_tol))
        face_case.DevelopSegment(points[points.GetSize() - 1], end, state, true, curve_number);
}

void develop_spline(const GeSplineCurve& spline, ConicalCase& face_case, ConicalDevelopState& state, int spline_points,
                    int curve_number)
{
    GePointArray points = divide_spline_within_sag(spline, spline_points, developed_chord_sag);
    const bool closed =
        points.GetSize() > 1 && points[0].AsVector().IsEqual(points[points.GetSize() - 1], ge::point_tol);
    // An open spline gets no extra point on the cut; its chords go to the case as they are.
    if (closed && face_case.IsCircular())
        points = insert_seam_points(spline, points, spline_points, state);
    develop_chords(points, face_case, state, curve_number);
}

}  // namespace

CurvePointCounts read_curve_point_counts(bool query_only)
{
    CurvePointCounts counts;
    // A query returns here without reading the options. Without general options the counts keep
    // their defaults of 24.
    if (query_only)
        return {4, 4, 4, 4};
    if (COptionsHolder::HasGeneral()) {
        const COptionsUnfolder& u = COptionsHolder::GetUnfolder();
        counts = {u.m_intNbPointsOnSpline, u.m_intNbPointsOnEllipse, u.m_intNbPointsOnArc, u.m_intNbPointsOnCircle};
    }
    // A count below 4 cannot come from the options page; never divide by it.
    for (int* n : {&counts.spline, &counts.ellipse, &counts.arc, &counts.circle})
        if (*n < 4)
            *n = 4;
    return counts;
}

bool develop_face_curves(const GeSurface& surface, ConicalCase& face_case, ConicalDevelopState& state,
                         const CurvePointCounts& counts, int& curve_counter)
{
    for (int l = 0; l < surface.GetLoopCount(); ++l) {
        const GeBoundedCurve* loop = surface.GetLoop(l);
        for (int c = 0; c < loop->GetCurveCount(); ++c) {
            // Counted before use and never reset here. The driver starts the counter at 1, so the
            // first curve gets 2, and pass 2 continues the numbering of pass 1. All chords of one
            // curve share its number.
            ++curve_counter;
            const GeCurve* curve = loop->GetCurve(c);
            if (const auto* line = dynamic_cast<const GeLine*>(curve)) {
                face_case.DevelopSegment(line->GetStart(), line->GetEnd(), state, false, curve_counter);
            } else if (const auto* arc = dynamic_cast<const GeArc*>(curve)) {
                develop_arc(*arc, face_case, state, counts.arc, curve_counter);
            } else if (const auto* circle = dynamic_cast<const GeCircle*>(curve)) {
                // Asked before the query shortcut below, so a case that divides circles sees their
                // chords in a query too.
                if (face_case.DividesCircles()) {
                    develop_closed_chords(circle->Tessellate(ge::two_pi / counts.circle), face_case, state,
                                          curve_counter);
                    continue;
                }
                // A full circle already answers the query: the face goes all the way round.
                // Returning false makes the driver stop before the loop completion, so both
                // outputs must be set here.
                if (state.query_only && state.pass == 1 && face_case.IsCircular()) {
                    state.full_turn_out = true;
                    state.sweep = ge::two_pi;
                    return false;
                }
                face_case.DevelopCircle(*circle, state);
            } else if (const auto* ellipse = dynamic_cast<const GeEllipse*>(curve)) {
                if (face_case.DevelopEllipse(*ellipse, state)) {
                    if (state.query_only && state.pass == 1 && state.full_turn_out)
                        return false;  // a section all round: the face is a tube
                    continue;
                }
                develop_ellipse(*ellipse, face_case, state, counts.ellipse, curve_counter);
            } else if (const auto* spline = dynamic_cast<const GeSplineCurve*>(curve)) {
                develop_spline(*spline, face_case, state, counts.spline, curve_counter);
            }
        }
    }
    return true;
}

void read_surface_bend_lines(const GeSurface& surface, SurfaceBendLines& lines)
{
    // Cleared first, so that a failed read leaves empty lists and present false instead of an
    // earlier call's lines.
    lines = SurfaceBendLines();
    if (!surface.GetBendLines(lines.starts, lines.ends, lines.values, lines.first_flags))
        return;
    surface.GetBendLineFlags(lines.second_flags);
    surface.GetBendLineMarks(lines.marks);
    for (unsigned char mark : lines.marks)
        if (mark != 0)
            lines.present = true;
}
