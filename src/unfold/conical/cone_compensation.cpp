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

// The bend radius of the inner skin where it is widest, at the base circle:
// across the generators a cone curves with radius (distance from the axis) /
// cos(half angle).
double cone_inner_bend_radius(const ConeFrame& frame, const ConicalDevelopState& s)
{
    const double t = s.thickness;
    const double face_from_inner = s.measure_side == 1 ? t : s.measure_side == 2 ? 0.0 : t / 2.0;
    const double cos_a = std::cos(frame.half_angle);
    return (s.major_axis.Length() - face_from_inner * cos_a) / cos_a;
}

}  // namespace

bool apply_cone_compensation(const ConeFrame& frame, ConicalDevelopState& s)
{
    s.k_factor = 1.0;
    const double ri = cone_inner_bend_radius(frame, s);
    s.inner_radius = ri;
    if (s.compensation == nullptr || !(ri >= conical_tolerance))
        return true;
    const double found = s.compensation->GetKFactor(s.thickness, ri, s.sweep, cone_material_name());
    if (!std::isfinite(found) || found < conical_tolerance || found > 2.0) {
        services::message_box(conical_messages::bad_k_factor);
        s.error = conical_messages::bad_k_factor;
        return false;
    }
    s.k_factor = found;
    return true;
}
