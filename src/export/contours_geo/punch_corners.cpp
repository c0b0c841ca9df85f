/*
 * Computes punch outline points from a record's centre, angle and sizes. Four-cornered outlines
 * start at P0 and step along the punch's turned axes, so the angle enters only through those axes;
 * polygons instead place their corners by angle on a circle. Nothing is kept between calls, so an
 * unchanged record gives the same points again.
 */
#include "export/contours_geo/punch_corners.h"

#include <cmath>
#include <numbers>

#include "platform/kernel/math/spa_transf.h"

namespace {

constexpr double degrees_to_radians = 0.017453292519943295;

}  // namespace

SPAvector turned_about_z(const SPAvector& axis, double degrees)
{
    return axis * rotate_transf(degrees * degrees_to_radians, SPAvector(0.0, 0.0, 1.0));
}

PunchAxes punch_axes(const GeLoopShape& record)
{
    return {turned_about_z(SPAvector(1.0, 0.0, 0.0), record.angle),
            turned_about_z(SPAvector(0.0, 1.0, 0.0), record.angle)};
}

namespace {

// The corners of a box centred on the punch whose straight sides along u
// are `run` long and whose ends along v are W long.
PunchCorners centred_box(const GeLoopShape& record, double run)
{
    const auto [u, v] = punch_axes(record);
    const double W = record.width;
    PunchCorners c;
    c.p[0] = record.centre - u * (run / 2.0) - v * (W / 2.0);
    c.p[1] = c.p[0] + u * run;
    c.p[2] = c.p[1] + v * W;
    c.p[3] = c.p[2] - u * run;
    return c;
}

}  // namespace

PunchCorners box_corners(const GeLoopShape& record)
{
    PunchCorners c = centred_box(record, record.length);
    c.k1 = c.p[1] + (c.p[2] - c.p[1]) / 2.0;
    c.k2 = c.p[3] + (c.p[0] - c.p[3]) / 2.0;
    return c;
}

PunchCorners oval_corners(const GeLoopShape& record)
{
    // The round ends have radius W / 2, which leaves L - W straight: L = 30 and W = 10 give a run
    // of 20, with K1 and K2 10 either side of the centre.
    PunchCorners c = centred_box(record, record.length - record.width);
    const SPAvector v = punch_axes(record).v;
    c.k1 = c.p[1] + v * (record.width / 2.0);
    c.k2 = c.p[3] - v * (record.width / 2.0);
    return c;
}

PunchCorners closed_louver_corners(const GeLoopShape& record)
{
    const auto [u, v] = punch_axes(record);
    const double L = record.length;
    const double W = record.width;
    PunchCorners c;
    c.p[0] = record.centre - u * (L / 2.0) - v * (W / 2.0);
    c.p[1] = c.p[0] + u * L;
    // With L = 30 and W = 10, the base spans -15 to 15 along u, K1 is at 5 and K2 at -5, and the
    // top is the 10 between them; it shrinks to nothing at L = 2W.
    c.k1 = c.p[1] - u * W;
    c.p[2] = c.k1 + v * W;
    c.p[3] = c.p[2] - u * (L - 2.0 * W);
    c.k2 = c.p[0] + u * W;
    return c;
}

double open_louver_inset(const GeLoopShape& record)
{
    return std::tan(record.extra1 * degrees_to_radians) * record.width;
}

PunchCorners open_louver_corners(const GeLoopShape& record)
{
    const auto [u, v] = punch_axes(record);
    const double L = record.length;
    const double W = record.width;
    const double e = open_louver_inset(record);
    PunchCorners c;
    // The top keeps the full L: with L = 30, W = 10 and extra1 = 45, e is 10 and the base spans
    // only -5 to 5.
    c.p[0] = record.centre - u * (L / 2.0 - e) - v * (W / 2.0);
    c.p[1] = c.p[0] + u * (L - 2.0 * e);
    c.p[2] = c.p[1] + u * e + v * W;
    c.p[3] = c.p[2] - u * L;
    c.k1 = c.p[1];
    c.k2 = c.p[0];
    return c;
}

double polygon_corner_radius(const GeLoopShape& record)
{
    if (record.sideCount < 1)
        return 0.0;
    const double step = 2 * std::numbers::pi / record.sideCount;
    // A hexagon 10 across flats has a half step of 30 degrees and so measures 10 / cos 30, about
    // 11.55, across corners.
    const double D = record.acrossCorners ? record.diameter : record.diameter / std::cos(step / 2.0);
    return D / 2.0;
}

std::vector<PolygonSide> polygon_sides(const GeLoopShape& record)
{
    std::vector<PolygonSide> sides;
    const int n = record.sideCount;
    if (n < 1)
        return sides;
    const double step = 2 * std::numbers::pi / n;
    const double R = polygon_corner_radius(record);
    const SPAposition& C = record.centre;
    double a = record.angle * degrees_to_radians;
    sides.reserve(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        const SPAposition start = C + SPAvector(R * std::cos(a), R * std::sin(a), 0.0);
        const SPAposition end = C + SPAvector(R * std::cos(a + step), R * std::sin(a + step), 0.0);
        sides.push_back({start, end});
        // The next start uses the same sum as this end, so neighbouring sides share their corner;
        // the last end meets the first corner only within rounding.
        a += step;
    }
    return sides;
}
