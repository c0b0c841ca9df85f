/*
 * Fills and then adjusts a list of flat images that runs parallel to a list of requested 3-D
 * points. replace_mapped_points writes an entry only while it still holds the marker, whereas
 * place_seam_points moves entries without looking at the marker. The images therefore have to be
 * written first: a marker moved to the seam would no longer be recognised as unassigned.
 */
#include "unfold/construction/mapped_points.h"

#include <cmath>

#include "unfold/construction/angle_helpers.h"
#include "unfold/construction/seam_helpers.h"
#include "unfold/geometry/ge_constants.h"

namespace {

bool valid_index(const GePointArray& list, int index) { return index >= 0 && index < list.GetSize(); }

// The value mode 1 writes for an image: corrected when it lies in its test
// list, unchanged otherwise.
GePoint4 corrected_image(const GePoint4& image, const GePointArray& test_list, bool turn, double angle, double value)
{
    if (!contains_point(test_list, image))
        return image;
    return turn ? rotate_point_about_z(image, angle) : shift_point_x(image, value);
}

void write_if_unassigned(GePointArray& mappedPoints, int index, const GePoint4& marker, const GePoint4& value)
{
    // The range test must come first, because index may be the negative point_not_found.
    if (valid_index(mappedPoints, index) && mappedPoints[index].AsVector().IsEqual(marker, ge::point_tol))
        mappedPoints.SetAt(value, index);
}

// Polar angle target at the same distance from the origin.
GePoint4 at_polar_angle(const GePoint4& p, double angle)
{
    // The point (3, 4) with angle 0 becomes (5, 0); z and w are kept.
    const double r = std::sqrt(p.x * p.x + p.y * p.y);
    return GePoint4(r * std::cos(angle), r * std::sin(angle), p.z, p.w);
}

}  // namespace

void replace_mapped_points(int flag, const GePoint4& R, const GePointArray& pointsToMap, GePointArray& mappedPoints,
                           const GePoint4& Pa, const GePoint4& Pb, const GePoint4& Qa, const GePoint4& Qb, int mode,
                           const GePointArray& S1, const GePointArray& S2, double angle, double value, int k1, int k2)
{
    if (flag == 0)
        return;
    GePoint4 a = Qa;
    GePoint4 b = Qb;
    if (mode == 1) {
        if (k1 == 1 && k2 == 1) {
            a = corrected_image(Qa, S1, true, angle, value);
            b = corrected_image(Qb, S1, true, angle, value);
        } else if (k1 == 1 && k2 == 0) {
            // Pair (1, 0) is the one case where the two images are tested against different lists.
            a = corrected_image(Qa, S2, true, angle, value);
            b = corrected_image(Qb, S1, true, angle, value);
        } else if (k1 == 0 && k2 == 1) {
            a = corrected_image(Qa, S1, false, angle, value);
            b = corrected_image(Qb, S1, false, angle, value);
        } else {
            return;
        }
    } else if (mode != 0) {
        return;
    }
    // If Pa and Pb share an index, a is written first and b is then refused, unless a itself lies
    // within 1e-7 of R.
    write_if_unassigned(mappedPoints, find_point_index(pointsToMap, Pa), R, a);
    write_if_unassigned(mappedPoints, find_point_index(pointsToMap, Pb), R, b);
}

void place_seam_points(int flag, const GePointArray& pointsToMap, GePointArray& mappedPoints, const GePoint4& Pa,
                       const GePoint4& Pb, const GePoint4& Qa, const GePoint4& Qb, double developedAngle,
                       double developedLength, int coneFlag, const GePointArray& S1, const GePointArray& S2)
{
    if (flag == 0)
        return;
    const int ia = find_point_index(pointsToMap, Pa);
    const int ib = find_point_index(pointsToMap, Pb);
    // Both ends must be found, so a ruling is moved whole or left alone.
    if (!valid_index(mappedPoints, ia) || !valid_index(mappedPoints, ib))
        return;
    GePoint4 xa = mappedPoints[ia];
    GePoint4 xb = mappedPoints[ib];
    const double side = find_seam_side(S1, S2, Qa, Qb, coneFlag);
    const bool on_start = std::fabs(side) < ge::zero_length;
    const bool on_end = std::fabs(side - ge::two_pi) < ge::zero_length;
    // find_seam_side answers 10 when neither list spans the segment; such a ruling keeps its
    // recorded images.
    if (!on_start && !on_end)
        return;
    if (coneFlag == 1) {
        const double angle = on_start ? 0.0 : developedAngle;
        xa = at_polar_angle(xa, angle);
        xb = at_polar_angle(xb, angle);
    } else {
        // The cylinder seam is a line x = constant, so y stays as recorded.
        xa.x = on_start ? 0.0 : developedLength;
        xb.x = on_start ? 0.0 : developedLength;
    }
    mappedPoints.SetAt(xa, ia);
    mappedPoints.SetAt(xb, ib);
}
