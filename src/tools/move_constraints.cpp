/*
 * Turns raw drag deltas into stepped, ortho or angle-snapped offsets without keeping any state.
 * The rectangular and polar paths both cut lengths through truncate_to_step, while the polar path
 * first goes through to_polar and snap_to_15_degrees. resolution_step makes a usable step out of
 * typed text.
 */
#include "tools/move_constraints.h"

#include <cmath>

#include "platform/services/number_text.h"

namespace move_constraints {

namespace {

constexpr double snap_degrees = 15.0;

}  // namespace

double snap_to_15_degrees(double degrees)
{
    // 52 rounds to 45 and lies between 37.5 and 52.5, so it gives 45; 52.5 rounds to 60, fails the
    // strict lower bound and comes back unchanged.
    const double nearest = std::round(degrees / snap_degrees) * snap_degrees;
    // Strictly within half a step: an angle exactly halfway matches none.
    if (!(nearest - snap_degrees / 2 < degrees && degrees < nearest + snap_degrees / 2))
        return degrees;
    return nearest == 360.0 ? 0.0 : nearest;
}

double resolution_step(const std::string& text)
{
    double step = 0.0;
    std::string number = text;
    if (!services::is_number_text(number) || !services::parse_double(number, step) || !(step > 0.0))
        return 1.0;
    return step;
}

double truncate_to_step(double value, double step)
{
    // The negated test sends NaN to 1 as well as zero and negatives, so the division below never
    // meets them.
    if (!(step > 0.0))
        step = 1.0;
    return std::trunc(value / step) * step;
}

PlaneOffset rectangular_offset(double dx, double dy, double step, bool ortho)
{
    PlaneOffset offset{truncate_to_step(dx, step), truncate_to_step(dy, step)};
    if (ortho) {
        // The parts are compared after the cut: 1.9 and 1.2 at step 1 both become 1, count as
        // equal and leave only dy.
        if (std::fabs(offset.dy) >= std::fabs(offset.dx))
            offset.dx = 0.0;
        else
            offset.dy = 0.0;
    }
    return offset;
}

PolarOffset polar_offset(double dx, double dy, double step)
{
    const PolarOffset raw = to_polar({dx, dy});
    // atan2 gives negative angles below the x axis; -10 becomes 350 here and then snaps to 345.
    double angle = raw.angle_degrees < 0.0 ? raw.angle_degrees + 360.0 : raw.angle_degrees;
    angle = snap_to_15_degrees(angle);
    return {truncate_to_step(raw.length, step), angle};
}

PolarOffset to_polar(PlaneOffset offset)
{
    const double length = std::hypot(offset.dx, offset.dy);
    if (length == 0.0)
        return {0.0, 0.0};
    return {length, std::atan2(offset.dy, offset.dx) * 180.0 / M_PI};
}

PlaneOffset to_rectangular(PolarOffset offset)
{
    const double radians = offset.angle_degrees * M_PI / 180.0;
    return {offset.length * std::cos(radians), offset.length * std::sin(radians)};
}

}  // namespace move_constraints
