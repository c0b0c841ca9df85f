/*
 * Works out on which skin of the sheet a cone, cylinder or spline face lies by comparing it with
 * the face its partner entry names. partner_at reads the entry, and the measure function for the
 * surface kind turns it into a MeasureSide. A negative entry states the side itself; any other is
 * looked up as a surface id.
 */
#include "unfold/engine/measure_side.h"

#include <cstdlib>

#include "unfold/construction/vector_helpers.h"
#include "unfold/engine/surface_lookup.h"
#include "unfold/geometry/ge_constants.h"

std::optional<int> partner_at(const std::vector<int>& partners, std::size_t position)
{
    if (position >= partners.size())
        return std::nullopt;
    return partners[position];
}

MeasureSide conical_measure_side(const GeConicalSurface& s, std::optional<int> partner, const GeDatabase& input)
{
    MeasureSide result;
    if (!partner) {
        result.partner_missing = true;
        return result;
    }
    const int p = *partner;
    result.side = std::abs(p);
    // Entry -2 gives side 2 and ends here, with partner left null.
    result.explicit_side = p < 0;
    if (result.explicit_side)
        return result;
    const auto* q = dynamic_cast<const GeConicalSurface*>(surface_by_id(input, p));
    if (q == nullptr) {
        result.partner_missing = true;
        return result;
    }
    result.partner = q;
    // The face nearer the apex, or of the smaller radius, is the inner skin.
    GePoint4 apex_s, apex_q;
    if (s.GetApex(apex_s) && q->GetApex(apex_q)) {
        const GePoint4 c = s.GetCentre();
        result.side = apex_s.DistanceTo(c) <= apex_q.DistanceTo(c) ? 2 : 1;
    } else {
        // Without both apexes the lengths decide: 10 for s against 12 for q makes s the inner
        // skin, 2; a tie also gives 2.
        result.side = q->GetMajorAxis().Length() >= s.GetMajorAxis().Length() ? 2 : 1;
    }
    return result;
}

MeasureSide spline_measure_side(const GeSplineSurface& s, std::optional<int> partner, const GeDatabase& input)
{
    MeasureSide result;
    if (!partner)
        return result;
    const int p = *partner;
    if (p < 0) {
        result.side = -p;
        result.explicit_side = true;
        return result;
    }
    const auto* q = dynamic_cast<const GeSplineSurface*>(surface_by_id(input, p));
    GePoint4 middle, first, second;
    GeVector3 normal;
    // Any failure here leaves side at -1, and partner_missing stays false, unlike in the conical
    // case.
    if (q == nullptr || !s.GetMidPoint(middle, normal) || !q->FindNearestIsoLine(middle, first, second))
        return result;
    // The way across the sheet to the partner, against the face's normal.
    const GePoint4 foot = project_point_on_line(first, second, middle);
    const GeVector3 across = make_unit_vector(foot.Subtract(middle));
    // A partner along the normal gives an angle near 0, so side 1; one against it gives nearly pi,
    // so side 2.
    result.side = get_angle_between_vectors(across, make_unit_vector(normal), 1e-8) > ge::pi / 2.0 ? 2 : 1;
    return result;
}
