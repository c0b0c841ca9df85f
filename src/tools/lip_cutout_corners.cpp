#include "tools/lip_cutout_corners.h"

#include <cmath>
#include <numbers>

namespace lip_cutout {

namespace {

bool within_tolerance(double v) { return std::fabs(v) <= corner_tolerance; }

// The turn about z from u to v, in [0, 2 pi).
double turn_about_z(const SPAvector& u, const SPAvector& v)
{
    const double turn = std::atan2(u.x() * v.y() - u.y() * v.x(), u.x() * v.x() + u.y() * v.y());
    return turn < 0.0 ? turn + 2.0 * std::numbers::pi : turn;
}

// The largest turn a corner beside a flush cutout may make.
constexpr double corner_turn_limit = std::numbers::pi + 0.02;

bool turns_too_far(const SPAvector& u, const SPAvector& v)
{
    return u.len() >= zero_length && v.len() >= zero_length && turn_about_z(u, v) > corner_turn_limit;
}

}  // namespace

Corners corners_for(const SPAposition& start, const SPAposition& end, const Values& values)
{
    Corners c;
    c.values = values;
    Values& v = c.values;
    const SPAvector side = end - start;
    const double a = side.len();
    if (a < zero_length)
        return c;
    const SPAvector along = side / a;
    const SPAvector outward(along.y(), -along.x(), 0.0);  // the side turned by -pi/2 about z
    switch (v.mode) {
    case distance_and_width:
        v.distance2 = a - v.width - v.distance1;
        break;
    case width_and_distance:
        v.distance1 = a - v.width - v.distance2;
        break;
    default:
        v.width = a - v.distance2 - v.distance1;
        break;
    }
    // The judgement and the build both take an end within the tolerance of
    // the side's end as flush with it; the width follows.
    if (within_tolerance(v.distance1) || within_tolerance(v.distance2)) {
        if (within_tolerance(v.distance1))
            v.distance1 = 0.0;
        if (within_tolerance(v.distance2))
            v.distance2 = 0.0;
        v.width = a - v.distance2 - v.distance1;
    }
    // A distance below zero puts the lip past that end of the side: the
    // side allows it, the outline it leaves is judged with the profile.
    c.valid = v.numbers && std::isfinite(v.length) && std::isfinite(v.width) && std::isfinite(v.distance1) &&
              std::isfinite(v.distance2) && a - v.distance1 > corner_tolerance && a - v.distance2 > corner_tolerance &&
              v.width > corner_tolerance && std::fabs(v.length) > corner_tolerance;
    c.lip_start = start + v.distance1 * along;
    c.lip_end = end - v.distance2 * along;
    c.outer_start = c.lip_start + v.length * outward;
    c.outer_end = c.lip_end + v.length * outward;
    return c;
}

Corners corners_for(const SPAposition& start, const SPAposition& end, const Values& values,
                    const Neighbours& neighbours)
{
    Corners c = corners_for(start, end, values);
    if (!c.valid || c.values.length >= 0.0)
        return c;
    if (c.values.distance1 == 0.0 && turns_too_far(-neighbours.arriving, start - c.outer_start))
        c.valid = false;
    if (c.values.distance2 == 0.0 && turns_too_far(c.outer_end - end, -neighbours.leaving))
        c.valid = false;
    return c;
}

}  // namespace lip_cutout
