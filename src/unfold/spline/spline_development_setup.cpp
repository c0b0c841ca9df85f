/*
 * Prepares a spline face for development by settling the layer offsets, the closed directions and
 * the ruling strip in three matching forms. The strip setup takes the middle offset from a
 * resolved measure, sweeps the face for rulings, shifts them to the middle layer and lays that
 * layer flat. Entry k of the surface, offset and flat lists thus belongs to the same ruling, which
 * lets a point found on the face be carried into the plane. The cylinder side test stands apart
 * and works from the axis alone.
 */
#include "unfold/spline/spline_development_setup.h"

#include <cmath>

#include "unfold/spline/enclosing_strip.h"
#include "unfold/spline/ruling_strip.h"
#include "unfold/spline/ruling_sweep.h"
#include "unfold/spline/spline_probes.h"
#include "unfold/spline/spline_tolerances.h"
#include "unfold/construction/vector_helpers.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_spline_surface.h"

namespace {

// Serves both as the largest gap between coinciding corners and as the limit below which a skin
// distance counts as zero.
constexpr double closing_gap = 1e-8;
constexpr double planar_angle = 0.1;

std::string doubly_curved_message(const GeSplineSurface& face)
{
    return std::string(unsupported_surface_message) + " The spline face " + std::to_string(face.m_id) +
           " is doubly curved and cannot be developed.";
}

}  // namespace

// The sign of the offsets follows the side, and the tolerances follow the size of the skin
// distance. Thickness 2 on side 2 gives a skin distance of -2, a middle offset of -1 and
// tolerances of 1 and 20. Side 3 leaves the middle offset at its default.
SplineMeasure resolve_spline_measure(int measure_side, double thickness, const LocationTolerances& saved)
{
    SplineMeasure m;
    m.location_tolerance = saved.tolerance;
    m.largest_location_tolerance = saved.largest;
    double d = thickness;
    int side = measure_side;
    if (side == -1) {
        // No side given: the face is its own middle layer, and the tolerances
        // are those of a unit sheet.
        d = 1.0;
        side = 3;
    }
    m.side = side;
    switch (side) {
    case 1:
        m.skin_distance = d;
        m.middle_offset = d / 2.0;
        break;
    case 2:
        m.skin_distance = -d;
        m.middle_offset = -d / 2.0;
        break;
    case 3:
        m.skin_distance = d;
        break;
    default:
        break;
    }
    // A skin distance of almost zero would shrink both tolerances to nothing, so the saved ones
    // stay.
    if (std::fabs(m.skin_distance) >= closing_gap) {
        m.location_tolerance = std::fabs(0.5 * m.skin_distance);
        m.largest_location_tolerance = std::fabs(10.0 * m.skin_distance);
    }
    return m;
}

// Steps one radius from the corner along the normal, or against it for side 2, and checks whether
// that lands on the axis. With radius 5 and a normal towards the axis, side 1 lands on it and
// gives 1, while side 2 ends 10 away and gives 2. Sides other than 1 and 2 pass through unchanged.
bool cylinder_measure_side(int measure_side, const GePoint4& corner, const GeVector3& normal, double radius,
                           const GePoint4& axis_point, const GeVector3& axis, double centre_tolerance, int& cone_side,
                           std::string& error)
{
    if (measure_side == -1) {
        error = "Error: The measured side of the cylinder-shaped spline face is not known.";
        return false;
    }
    cone_side = measure_side;
    if (measure_side != 1 && measure_side != 2)
        return true;
    const GeVector3 n = make_unit_vector(normal);
    const GePoint4 across = corner.AddVector(n.Scaled(measure_side == 1 ? radius : -radius));
    // Reaching the axis from the face along the side's direction means the
    // middle layer lies towards the axis.
    const GeVector3 off_axis = across.Subtract(axis_point);
    // Must precede the angle test, as an offset of almost no length has no usable direction.
    if (off_axis.Length() < centre_tolerance) {
        cone_side = 1;
        return true;
    }
    // axis_point may lie at another height than the corner. The offset then runs along the axis,
    // at angle 0 or pi, and the point reached is still on it.
    const double angle = axis.GetAngle(make_unit_vector(off_axis), 1e-12);
    cone_side = (std::fabs(angle) < 1e-8 || std::fabs(angle - ge::pi) < 1e-8) ? 1 : 2;
    return true;
}

bool find_closed_directions(const GeSplineSurface& face, bool& closed_u, bool& closed_v)
{
    closed_u = closed_v = false;
    GeSplineSurface::ParameterBox box;
    if (!face.GetParameterRange(box))
        return false;
    const GePoint4 corner = face.EvaluatePosition(box.u_start, box.v_start);
    // The face's own flag is not enough: the corners at both ends of the range must coincide as
    // well.
    closed_u = face.IsClosedU() && corner.DistanceTo(face.EvaluatePosition(box.u_end, box.v_start)) < closing_gap;
    closed_v = face.IsClosedV() && corner.DistanceTo(face.EvaluatePosition(box.u_start, box.v_end)) < closing_gap;
    return true;
}

bool set_up_ruling_strip(GeSplineSurface& face, const SplineMeasure& measure, const GePoint4& reference,
                         SplineRulingStrip& out, std::string& error)
{
    out = SplineRulingStrip{};
    GeSplineSurface::ParameterBox box;
    if (!face.GetParameterRange(box)) {
        error = unsupported_surface_message;
        return false;
    }
    bool closed_u = false, closed_v = false;
    // The result can be ignored, since the parameter range was read successfully just above.
    find_closed_directions(face, closed_u, closed_v);
    // A straight ruling cannot return to its own start, so one direction has to be open.
    if (closed_u && closed_v) {
        error = unsupported_surface_message;
        return false;
    }
    out.closed = closed_u || closed_v;
    if (out.closed && has_collapsed_boundary(face)) {
        error = unsupported_surface_message;
        return false;
    }

    GePointArray rulings, middle;
    int count = 0;
    bool found = false;
    // A closed tube is laid flat as one polygon of pieces all round: each
    // piece's chord falls short of its arc, and on a tube they add up to
    // the whole developed width.
    RulingSweepSettings closed_settings;
    closed_settings.angle_tolerance = closed_tube_piece_angle;
    // Rulings run across the closed direction, so a closed face has one family to try. An open
    // face tries u and then v; each sweep empties the list first, so a failed one leaves nothing
    // behind.
    if (closed_v) {
        found = out.along_u = find_rulings_along_u_from_point(face, rulings, count, reference, closed_settings);
    } else if (closed_u) {
        found = out.along_v = find_rulings_along_v_from_point(face, rulings, count, reference, closed_settings);
    } else if (find_rulings_along_u(face, rulings, count)) {
        found = out.along_u = true;
    } else if (find_rulings_along_v(face, rulings, count)) {
        found = out.along_v = true;
    }
    if (found && !out.closed)
        out.planar = is_planar(face, planar_angle);
    if (!found && !out.closed && is_planar(face, planar_angle)) {
        // A flat face whose boundaries are all curved has no rulings; an
        // enclosing strip stands in.
        found = get_boundary_outline_and_offset(face, rulings, middle, measure.middle_offset);
        // Failure leaves all three flags false and falls through to the doubly curved error. On
        // success middle is already filled, which is why the offsetting below is skipped for an
        // outline.
        out.outline = out.planar = out.along_v = found;
    }
    if (!found) {
        error = doubly_curved_message(face);
        return false;
    }
    if (!out.outline && !face.OffsetPoints(rulings, measure.middle_offset, middle, face_search_limit)) {
        error = unsupported_surface_message;
        return false;
    }
    bool zero_inside = false;
    // The middle layer is laid flat, not the face, so flat lengths are those of the middle layer:
    // a tube of radius 10 offset outwards by 1 develops to about 69.1 wide instead of 62.8.
    const GePointArray developed = develop_rulings_into_plane(middle, zero_inside);
    DevelopmentStrips& s = out.strips;
    s.closed = out.closed;
    if (zero_inside || !split_ruling_pairs(rulings, s.surface_first, s.surface_second) ||
        !split_ruling_pairs(middle, s.offset_first, s.offset_second) ||
        !split_ruling_pairs(developed, s.flat_first, s.flat_second)) {
        error = unsupported_surface_message;
        return false;
    }
    return true;
}
