#include "export/contours_geo/punch_pattern_instances.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double radians_per_degree = std::numbers::pi / 180.0;

// The direction at `degrees` from x in the plane of x and y.
SPAvector in_plane(const SPAvector& x, const SPAvector& y, double degrees)
{
    const double a = degrees * radians_per_degree;
    return x * std::cos(a) + y * std::sin(a);
}

// v turned by `degrees` about the plane's normal (v lies in the plane).
SPAvector turned(const SPAvector& v, const SPAvector& x, const SPAvector& y, double degrees)
{
    const double along_x = v % x;
    const double along_y = v % y;
    const double a = degrees * radians_per_degree;
    const double c = std::cos(a);
    const double s = std::sin(a);
    return x * (c * along_x - s * along_y) + y * (s * along_x + c * along_y);
}

double turned_rotation(double rotation, double degrees, bool rotate)
{
    if (!rotate)
        return rotation;
    double r = rotation + degrees;
    if (r > 360.0)
        r -= 360.0;
    return r;
}

}  // namespace

int punch_ring_count(int ring, bool six_more)
{
    if (six_more)
        return 6 * (ring + 1);
    return ring % 2 == 0 ? 6 * ring + 4 : 6 * ring + 6;
}

std::vector<PunchInstance> rectangular_punch_instances(const RectangularPunchPattern& p, const SPAposition& centre,
                                                       const SPAvector& x_axis, const SPAvector& y_axis,
                                                       double rotation)
{
    double dx = p.distance_x;
    double dy = p.distance_y;
    if (p.span) {
        if (p.count_x > 1)
            dx /= p.count_x - 1;
        if (p.count_y > 1)
            dy /= p.count_y - 1;
    }
    const SPAvector u = in_plane(x_axis, y_axis, p.start_angle);
    const SPAvector v = in_plane(x_axis, y_axis, p.start_angle + p.fill_angle);
    std::vector<PunchInstance> out;
    for (int j = 0; j < p.count_y; ++j)
        for (int i = 0; i < p.count_x; ++i) {
            if (i == 0 && j == 0)
                continue;
            const bool shifted = p.staggered && i % 2 == 1;
            if (shifted && j == p.count_y - 1)
                continue;
            const double along_v = dy * j + (shifted ? dy / 2.0 : 0.0);
            out.push_back({centre + u * (dx * i) + v * along_v, rotation});
        }
    return out;
}

std::vector<PunchInstance> circular_punch_instances(const CircularPunchPattern& p, const SPAposition& centre,
                                                    const std::optional<SPAposition>& revolution_centre,
                                                    const SPAvector& x_axis, const SPAvector& y_axis,
                                                    double rotation)
{
    std::vector<PunchInstance> out;
    if (p.rings) {
        // The model steps its rings along the start direction whether or not
        // the copies turn; records placed otherwise would miss the holes.
        const SPAvector start = in_plane(x_axis, y_axis, p.start_angle);
        for (int k = 0; k < p.rows; ++k) {
            const int count = punch_ring_count(k, p.six_more);
            const double radius = (k + 1) * p.ring_distance;
            for (int i = 0; i < count; ++i) {
                const double angle = 360.0 * i / count;
                out.push_back({centre + turned(start, x_axis, y_axis, angle) * radius,
                               turned_rotation(rotation, angle, p.rotate)});
            }
        }
        return out;
    }
    if (!revolution_centre || p.per_row < 1)
        return out;
    const SPAposition& o = *revolution_centre;
    const SPAvector to_punch = centre - o;
    const double radius = std::sqrt(to_punch % to_punch);
    // A punch on the centre itself has no direction of its own: the rows
    // start along the plane's x axis.
    const SPAvector start = radius > 1e-12 ? to_punch * (1.0 / radius) : x_axis;
    double step = 0.0;
    if (p.full_circle)
        step = 360.0 / p.per_row;
    else if (p.per_row > 1)
        step = p.fill_angle / (p.per_row - 1);
    for (int k = 0; k < p.rows; ++k)
        for (int i = 0; i < p.per_row; ++i) {
            if (k == 0 && i == 0)
                continue;
            const double angle = step * i;
            const SPAvector direction = turned(start, x_axis, y_axis, angle);
            // The model moves a further row along the ring direction (the x
            // axis at the start angle) before turning it about the centre, not
            // outwards from the centre: the records follow the holes it cuts.
            const SPAvector row_step = in_plane(x_axis, y_axis, p.start_angle + angle);
            out.push_back({o + direction * radius + row_step * (k * p.ring_distance),
                           turned_rotation(rotation, angle, p.rotate)});
        }
    return out;
}
