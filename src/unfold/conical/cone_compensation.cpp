/*
 * Finds a cone's K-factor from the bend radius of its inner skin, and from that factor how far the
 * neutral surface lies from the measured face. Thickness, measure side and sweep must be in the
 * state before the lookup, and cone_neutral_offset must come after it, since it reads the k_factor
 * stored there.
 */
#include "unfold/conical/cone_compensation.h"

#include <cmath>
#include <string>

#include "compensation/compensation_table.h"
#include "options/neighbour_services.h"
#include "platform/services/messages.h"
#include "unfold/conical/conical_messages.h"
#include "unfold/conical/conical_tolerance.h"

namespace {

std::string cone_material_name()
{
    const auto material = options::current_material();
    return material ? material->name : std::string();
}

double face_from_inner(const ConicalDevelopState& s)
{
    const double t = s.thickness;
    return s.measure_side == 1 ? t : s.measure_side == 2 ? 0.0 : t / 2.0;
}

// Across the generators a cone curves with radius (distance from the axis)
// / cos(half angle); the inner skin lies nearer the axis than the face by
// its distance from it times cos(half angle).
double cone_inner_bend_radius(double rim_radius, double half_angle, const ConicalDevelopState& s)
{
    const double cos_a = std::cos(half_angle);
    // With rim radius 10, half angle 60 degrees, thickness 2 and side 1, this is (10 - 2 * 0.5) /
    // 0.5 = 18.
    return (rim_radius - face_from_inner(s) * cos_a) / cos_a;
}

}  // namespace

double cone_neutral_offset(const ConicalDevelopState& s) { return s.k_factor * s.thickness / 2.0 - face_from_inner(s); }

bool apply_cone_compensation(double rim_radius, double half_angle, ConicalDevelopState& s)
{
    s.k_factor = 1.0;
    const double ri = cone_inner_bend_radius(rim_radius, half_angle, s);
    s.inner_radius = ri;
    // Written as a negation so that a NaN radius also keeps the factor 1.0.
    if (s.compensation == nullptr || !(ri >= conical_tolerance))
        return true;
    const double found = s.compensation->GetKFactor(s.thickness, ri, s.sweep, cone_material_name());
    // The upper limit 2.0 puts the neutral surface on the outer skin, as k t/2 is then the full
    // thickness.
    if (!std::isfinite(found) || found < conical_tolerance || found > 2.0) {
        services::message_box(conical_messages::bad_k_factor);
        s.error = conical_messages::bad_k_factor;
        return false;
    }
    s.k_factor = found;
    return true;
}

bool apply_cone_compensation(const ConeFrame& frame, ConicalDevelopState& s)
{
    return apply_cone_compensation(s.major_axis.Length(), frame.half_angle, s);
}
