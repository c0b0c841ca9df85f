/*
 * Lays out the four dimension lines of a system, three steps along the frame's axes and the direct
 * line from origin to measure point, and decides which of them are shown. Both functions use the
 * same order: x, y, z, distance.
 */
#include "dimensions/systems/system_dimension_lines.h"

#include "dimensions/systems/system_ids.h"
#include "platform/kernel/math/tolerances.h"

namespace dimensions {

namespace {

// A zero direction stays zero: a line of no length has no direction.
SPAvector unit_or_zero(const SPAvector& v)
{
    const double length = v.len();
    return length < SPAresabs ? SPAvector(0.0, 0.0, 0.0) : v / length;
}

}  // namespace

std::array<SystemDimensionLine, 4> system_dimension_lines(const SPAposition& origin, const SPAposition& measure_point,
                                                          const system_axes& axes, const SPAvector& local)
{
    const SPAvector x(axes.x), y(axes.y), z(axes.z);
    const SPAposition& o = origin;
    const SPAposition& p = measure_point;
    // With an unrotated frame at the model origin and local (3, 4, 5), c is (3, 0, 0), d is (3, 4,
    // 0) and p is (3, 4, 5).
    const SPAposition c = o + local.x() * x;
    const SPAposition d = c + local.y() * y;
    const SPAvector back = o - p;
    // The cross product is perpendicular to both the direct line and z; when those are parallel it
    // stays zero.
    const SPAvector u = unit_or_zero(back * z);
    return {{
        {o, c, -y, o, z, o, unit_or_zero(c - o)},
        {c, d, z, c, x, c, unit_or_zero(d - c)},
        {d, p, x, d, y, d, unit_or_zero(p - d)},
        {o, p, u, o, unit_or_zero(u * back), o, unit_or_zero(back)},
    }};
}

std::array<ShownDimensionLine, 4> shown_dimension_lines(bool stored, bool show_dimensions, int measured_parameter)
{
    std::array<ShownDimensionLine, 4> lines;
    constexpr std::array<int, 4> prefixes = {axis_text_x, axis_text_y, axis_text_z, axis_text_length};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The ids must run on from measured_x in the order of the lines. A stored system shows at
        // most the one axis line it measures, without a prefix.
        const int id = measured_x + static_cast<int>(i);
        if (stored)
            lines[i] = {id != measured_distance && id == measured_parameter, 0};
        else
            lines[i] = {show_dimensions, prefixes[i]};
    }
    return lines;
}

}  // namespace dimensions
