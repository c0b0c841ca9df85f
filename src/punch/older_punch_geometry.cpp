/*
 * Works out the points, extents and areas of a punch outline from its kind, sizes, rotation and
 * insertion index. A stretched outline is laid out unturned, shifted by insertion_offset and only
 * then rotated about the insertion point by turned; corners and preview both keep this order.
 * preview_outline takes its rectangle from outline_points and builds circles and obrounds itself.
 * No state is kept between calls, and sizes and rotation are used as given, without passing
 * through the checked functions here.
 */
#include "punch/older_punch_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace older_punch {

namespace {

constexpr double degrees_to_radians = 0.017453292519943295;
// Twenty-three steps make a full turn, so k = 23 lands on the point of k = 0 and closes a circle.
constexpr double preview_step = 2.0 * std::numbers::pi / 23.0;

// Splits v into components along the frame axes, rotates the x and y parts from x towards y and
// keeps the z part. The axes must be perpendicular unit vectors, or the result is distorted. At 90
// degrees f.x becomes f.y.
SPAvector turned(const SPAvector& v, const OutlineFrame& f, double radians)
{
    const double a = v % f.x;
    const double b = v % f.y;
    const double n = v % f.z;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    return (a * c - b * s) * f.x + (a * s + b * c) * f.y + n * f.z;
}

}  // namespace

double checked_size(double value, double current)
{
    // std::max would hand a NaN first argument straight back, since every comparison with it is
    // false.
    if (std::isnan(value))
        return current;
    return std::max(value, minimum_size);
}

double checked_rotation(double value, double current)
{
    if (std::isnan(value))
        return current;
    // Values are held at the ends, not wrapped: 360 gives 359.9999999999 and -10 gives 0.
    return std::clamp(value, 0.0, maximum_rotation_degrees);
}

int checked_insertion(int value)
{
    const int r = value % 9;
    return r < 0 ? r + 9 : r;
}

bool is_stretched(PunchFeatureKind kind)
{
    return kind == PunchFeatureKind::rectangular || kind == PunchFeatureKind::obround;
}

SPAvector insertion_offset(const Shape& shape, const SPAvector& x, const SPAvector& y)
{
    const int i = checked_insertion(shape.insertion);
    const int row = i / 3;
    const int column = i % 3;
    // For 20 by 10, index 0 gives +10 along x and -5 along y, so the insertion point is the top
    // left corner; index 4 gives zero, the centre.
    return (1 - column) * shape.size_x / 2.0 * x + (row - 1) * shape.size_y / 2.0 * y;
}

int outline_points(const Shape& shape, const OutlineFrame& f, std::array<SPAposition, 4>& out)
{
    if (shape.kind == PunchFeatureKind::circular) {
        out[0] = f.insertion;
        out[1] = f.insertion + (shape.diameter / 2.0) * f.x;
        return 2;
    }
    if (!is_stretched(shape.kind))
        return 0;
    const SPAvector hx = (shape.size_x / 2.0) * f.x;
    const SPAvector hy = (shape.size_y / 2.0) * f.y;
    const SPAvector o = insertion_offset(shape, f.x, f.y);
    // Counterclockwise from the lower left. For an obround this is the rectangle between the arc
    // centres, without the round ends.
    const std::array<SPAvector, 4> corners = {-hx - hy, hx - hy, hx + hy, -hx + hy};
    const double radians = shape.rotation_degrees * degrees_to_radians;
    for (std::size_t k = 0; k < 4; ++k)
        out[k] = f.insertion + turned(corners[k] + o, f, radians);
    return 4;
}

void extent(const Shape& shape, double angle_degrees, double& along_x, double& along_y)
{
    if (shape.kind == PunchFeatureKind::circular) {
        along_x = shape.diameter;
        along_y = shape.diameter;
        return;
    }
    const double phi = (shape.rotation_degrees + angle_degrees) * degrees_to_radians;
    const double c = std::fabs(std::cos(phi));
    const double s = std::fabs(std::sin(phi));
    if (shape.kind == PunchFeatureKind::rectangular) {
        along_x = c * shape.size_x + s * shape.size_y;
        along_y = c * shape.size_y + s * shape.size_x;
        return;
    }
    if (shape.kind != PunchFeatureKind::obround) {
        along_x = shape.size_x;
        along_y = shape.size_y;
        return;
    }
    // size_x is the distance between the arc centres, so 20 by 10 is 30 long. The spans are those
    // of the enclosing rectangle: at 45 degrees about 28.3, more than the rounded outline's own
    // 24.1.
    const double length = shape.size_x + shape.size_y;
    along_x = c * length + s * shape.size_y;
    along_y = s * length + c * shape.size_y;
}

int preview_outline(const Shape& shape, const OutlineFrame& f, double thickness, bool against_normal,
                    PreviewRow& on_plane, PreviewRow& offset)
{
    int count = 0;
    if (shape.kind == PunchFeatureKind::circular) {
        const double r = shape.diameter / 2.0;
        for (int k = 0; k < 24; ++k) {
            const double a = k * preview_step;
            on_plane[static_cast<std::size_t>(k)] = f.insertion + (r * std::cos(a)) * f.x + (r * std::sin(a)) * f.y;
        }
        count = 24;
    } else if (shape.kind == PunchFeatureKind::rectangular) {
        std::array<SPAposition, 4> corners{};
        outline_points(shape, f, corners);
        for (std::size_t k = 0; k < 4; ++k)
            on_plane[k] = corners[k];
        on_plane[4] = corners[0];
        count = 5;
    } else if (shape.kind == PunchFeatureKind::obround) {
        // Built unturned about C, then turned as a whole.
        const double radians = shape.rotation_degrees * degrees_to_radians;
        const SPAvector o = insertion_offset(shape, f.x, f.y);
        const double r = shape.size_y / 2.0;
        const SPAvector right_centre = o + (shape.size_x / 2.0) * f.x;
        const SPAvector left_centre = o - (shape.size_x / 2.0) * f.x;
        std::array<SPAvector, 25> v{};
        std::size_t n = 0;
        v[n++] = left_centre - r * f.y;
        for (int k = 0; k <= 11; ++k) {
            const double a = k * preview_step - std::numbers::pi / 2.0;
            v[n++] = right_centre + (r * std::cos(a)) * f.x + (r * std::sin(a)) * f.y;
        }
        // k = 11 stands at about 82 degrees, so the arc's end at 90 is added by itself. The parts
        // give 1 + 12 + 1 + 11 = 25 points, which fills v and the preview rows exactly.
        v[n++] = right_centre + r * f.y;
        for (int k = 12; k <= 22; ++k) {
            const double a = k * preview_step - std::numbers::pi / 2.0;
            v[n++] = left_centre + (r * std::cos(a)) * f.x + (r * std::sin(a)) * f.y;
        }
        for (std::size_t k = 0; k < n; ++k)
            on_plane[k] = f.insertion + turned(v[k], f, radians);
        count = static_cast<int>(n);
    }
    const SPAvector lift = (against_normal ? -thickness : thickness) * f.z;
    for (std::size_t k = 0; k < static_cast<std::size_t>(count); ++k)
        offset[k] = on_plane[k] + lift;
    return count;
}

double enclosed_area(const Shape& shape)
{
    switch (shape.kind) {
    case PunchFeatureKind::circular:
        return std::numbers::pi * shape.diameter * shape.diameter / 4.0;
    case PunchFeatureKind::rectangular:
        return shape.size_x * shape.size_y;
    case PunchFeatureKind::obround:
        return shape.size_x * shape.size_y + std::numbers::pi * shape.size_y * shape.size_y / 4.0;
    }
    return 0.0;
}

void marker_rings(const OutlineFrame& f, double arrow_size, PreviewRow& outer, PreviewRow& inner)
{
    const double r = arrow_size * 0.5;
    // An arrow size of 3.5 gives radii 1.75 and 0.4375 and a lift of 0.0875.
    const SPAvector lift = (0.05 * r) * f.z;
    for (std::size_t k = 0; k < outer.size(); ++k) {
        const double a = static_cast<double>(k) * std::numbers::pi / 12.0;
        const SPAvector along = std::cos(a) * f.x + std::sin(a) * f.y;
        outer[k] = f.insertion + r * along + lift;
        inner[k] = f.insertion + (0.25 * r) * along + lift;
    }
}

}  // namespace older_punch
