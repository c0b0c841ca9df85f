/*
 * Moves both sides of a ruling strip by the skin distance and tests the moved polylines for sharp
 * reversals in the plane of their side. Cases that cannot fold, or have no skin distance, leave
 * early. For the rest, the plane comes from the face frame when the side is straight and from the
 * side's own chords when it is curved. The first shift that cannot be made or that folds ends the
 * check with a message.
 */
#include "unfold/spline/offset_fold_check.h"

#include <cmath>
#include <vector>

#include "unfold/spline/ruling_strip.h"
#include "unfold/spline/spline_development_setup.h"
#include "unfold/spline/spline_tolerances.h"
#include "unfold/construction/vector_helpers.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_spline_surface.h"

namespace {

// Smallest corner allowed between neighbouring segments, where 180 degrees means straight on; a
// corner of 45 degrees or less counts as a fold.
constexpr double fold_angle = ge::pi / 4.0;
constexpr const char* offset_failed_message = "Error: Could not offset surface as requested.";

// The plane of a curved side polyline: through its first point, spanned by
// the chord to the first point that differs and the first later chord that
// is neither along it nor square to it. False when the points are collinear.
bool chord_plane_normal(const GePointArray& side, GeVector3& normal)
{
    // The side must not be empty; the caller passes over sides with fewer than two points.
    const GePoint4& p0 = side[0];
    int first = -1;
    for (int j = 1; j < side.GetSize() && first < 0; ++j)
        if (!p0.AsVector().IsEqual(side[j], spline_point_tolerance))
            first = j;
    // All points coincide with the first, so there is no chord to span a plane.
    if (first < 0)
        return false;
    const GeVector3 d1 = make_unit_vector(side[first].Subtract(p0));
    for (int j = first + 1; j < side.GetSize(); ++j) {
        if (side[first].AsVector().IsEqual(side[j], spline_point_tolerance))
            continue;
        const GeVector3 d2 = make_unit_vector(side[j].Subtract(p0));
        const double a = d1.GetAngle(d2, 1e-12);
        if (std::fabs(a) < ge::zero_length || std::fabs(a - ge::pi / 2.0) < ge::zero_length)
            continue;
        normal = make_unit_vector(d1.Cross(d2));
        return normal.Length() > 0.0;
    }
    return false;
}

}  // namespace

bool is_straight_within_ladder(const GePointArray& points)
{
    if (are_points_on_line(points, 1.0))
        return true;
    // Widening in steps accepts a slightly bowed side and stops at the first tolerance that holds.
    for (double tol = 1.0; tol <= 2.0; tol += 0.05)
        if (are_points_on_line(points, tol))
            return true;
    return false;
}

bool is_opposite_skin_fold_free(GeSplineSurface& face, const SplineRulingStrip& strip, const SplineMeasure& measure,
                                std::string& error)
{
    const double t = measure.skin_distance;
    if (std::fabs(t) < ge::zero_length || strip.planar || strip.outline)
        return true;
    const DevelopmentStrips& s = strip.strips;
    // An open strip with two straight sides has no bend to fold. A closed strip is checked
    // regardless, because it runs round.
    if (!strip.closed && is_straight_within_ladder(s.offset_first) && is_straight_within_ladder(s.offset_second))
        return true;
    // For sides 1 and 2 the whole distance lies to one side of the measured surface; otherwise it
    // is split about it. A distance of 2 gives one shift of 2 in the first case, and shifts of 1
    // and -1 in the second. The sign of t carries the direction.
    const std::vector<double> shifts =
        measure.side == 1 || measure.side == 2 ? std::vector<double>{t} : std::vector<double>{t / 2.0, -t / 2.0};
    // Straightness is judged on the offset sides, but the plane and the moved points come from the
    // surface sides, so the two arrays must keep the same order.
    const GePointArray* surface_sides[] = {&s.surface_first, &s.surface_second};
    const GePointArray* middle_sides[] = {&s.offset_first, &s.offset_second};
    for (int k = 0; k < 2; ++k) {
        const GePointArray& side = *surface_sides[k];
        if (side.GetSize() < 2)
            continue;
        GeVector3 normal;
        if (!strip.closed && is_straight_within_ladder(*middle_sides[k])) {
            // A straight side: its plane holds the face normal and the
            // direction across the rulings.
            double u = 0.0, v = 0.0;
            GeVector3 n, du, dv;
            if (!face.GetFrameAtPoint(side[0], u, v, n, du, dv, face_search_limit)) {
                error = face.GetErrorText();
                return false;
            }
            // The derivative across the rulings is dv when they run along u and du otherwise;
            // crossed with the face normal it gives the normal of the side's plane.
            normal = make_unit_vector(n.Cross(strip.along_u ? dv : du));
        } else if (!chord_plane_normal(side, normal)) {
            // A collinear side defines no plane and is passed over without an error.
            continue;
        }
        for (double shift : shifts) {
            GePointArray moved;
            if (!face.OffsetPoints(side, shift, moved, face_search_limit)) {
                error = unsupported_surface_message;
                return false;
            }
            // The plane goes through the unmoved first point, so both shifts of a side are judged
            // in the same plane.
            if (!is_projected_polyline_fold_free(moved, side[0], normal, fold_angle)) {
                error = offset_failed_message;
                return false;
            }
        }
    }
    return true;
}
