/*
 * Limits the values a punch shape is made from and computes its corners, centre, vertices and
 * turned size. The stretched shapes first get an offset from their insertion point in the unturned
 * frame, and place_turned then turns and places the result. Polygons go through the same function
 * with points on a circle. The functions keep no state, so they can be called in any order.
 */
#include "punch/punch_shape_geometry.h"

#include "platform/kernel/math/tolerances.h"

#include <cmath>
#include <numbers>

namespace punch {

namespace {

constexpr double punch_radians_per_degree = std::numbers::pi / 180.0;

}  // namespace

double clamp_punch_length(double value) { return value < smallest_punch_length ? smallest_punch_length : value; }

double clamp_punch_rotation_degrees(double value)
{
    double applied = value;
    if (applied < 0.0)
        applied = 0.0;
    if (applied > 360.0)
        applied = 360.0;
    // Comes after the clamp, so 400 is first held to 360 and then becomes 0, the same direction.
    if (std::fabs(applied - 360.0) <= SPAresabs)
        applied = 0.0;
    return applied;
}

int clamp_polygon_edges(double value)
{
    // The negated test catches NaN. Both limits are checked before the conversion, because
    // converting a double outside the range of int is undefined; 7.8 gives 7.
    if (!(value > fewest_polygon_edges))
        return fewest_polygon_edges;
    if (value >= most_polygon_edges)
        return most_polygon_edges;
    return static_cast<int>(std::trunc(value));
}

// The remainder of a negative number is negative or zero in C++, hence the added 9: -1 gives -1,
// then 8.
int wrap_insertion_point(int value) { return ((value % 9) + 9) % 9; }

int restored_insertion_point(int value) { return value >= 0 && value <= 8 ? value : centre_insertion_point; }

PlaneOffset insertion_offset(int code, double size_x, double size_y)
{
    const int wrapped = wrap_insertion_point(code);
    const int row = wrapped / 3;
    const int column = wrapped % 3;
    // With X = 10 and Y = 4, code 0 is row 0, column 0 and gives (5, -2), while code 4 gives (0,
    // 0).
    return {(1 - column) * size_x / 2.0, (row - 1) * size_y / 2.0};
}

SPAposition place_turned(const SPAposition& centre, const SPAvector& x, const SPAvector& y, double degrees, double u,
                         double v)
{
    const double a = degrees * punch_radians_per_degree;
    const double c = std::cos(a);
    const double s = std::sin(a);
    // The usual plane rotation: at 90 degrees the point u = 1, v = 0 lands at centre + y.
    return centre + (u * c - v * s) * x + (u * s + v * c) * y;
}

std::array<SPAposition, 4> stretched_corners(const SPAposition& position, const SPAvector& x, const SPAvector& y,
                                             double size_x, double size_y, double degrees, int insertion_point)
{
    const PlaneOffset o = insertion_offset(insertion_point, size_x, size_y);
    const double hx = size_x / 2.0;
    const double hy = size_y / 2.0;
    // The offset is added before the turn, so the shape turns about its insertion point. For code
    // 0, X = 10 and Y = 4 the last corner is (-5 + 5, 2 - 2) = (0, 0) and stays on the position at
    // every angle.
    return {place_turned(position, x, y, degrees, -hx + o.u, -hy + o.v),
            place_turned(position, x, y, degrees, hx + o.u, -hy + o.v),
            place_turned(position, x, y, degrees, hx + o.u, hy + o.v),
            place_turned(position, x, y, degrees, -hx + o.u, hy + o.v)};
}

SPAposition stretched_centre(const SPAposition& position, const SPAvector& x, const SPAvector& y, double size_x,
                             double size_y, double degrees, int insertion_point)
{
    const PlaneOffset o = insertion_offset(insertion_point, size_x, size_y);
    return place_turned(position, x, y, degrees, o.u, o.v);
}

PlaneSize size_at_angle(double length, double width, double degrees)
{
    const double a = degrees * punch_radians_per_degree;
    const double c = std::fabs(std::cos(a));
    const double s = std::fabs(std::sin(a));
    // A 10 by 4 shape turned by 90 degrees measures 4 along x and 10 along y.
    return {c * length + s * width, s * length + c * width};
}

double polygon_vertex_radius(double diameter, int edges, bool inside_diameter)
{
    const double half = diameter / 2.0;
    if (inside_diameter)
        return half;
    // The clamp keeps the divisor at cos 60° = 0.5 or more. A hexagon around a circle of diameter
    // 10 gets 5 / cos 30°, about 5.77.
    return half / std::cos(std::numbers::pi / clamp_polygon_edges(edges));
}

std::vector<SPAposition> polygon_vertices(const SPAposition& centre, const SPAvector& x, const SPAvector& y,
                                          double diameter, int edges, bool inside_diameter, double degrees)
{
    // Clamped once here so that the radius, the number of vertices and the angle step agree.
    const int n = clamp_polygon_edges(edges);
    const double r = polygon_vertex_radius(diameter, n, inside_diameter);
    std::vector<SPAposition> vertices;
    vertices.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        vertices.push_back(place_turned(centre, x, y, degrees + i * 360.0 / n, r, 0.0));
    return vertices;
}

}  // namespace punch
