/*
 * Places a bend zone along an edge from five plain dimensions and repairs values that would put
 * its points out of order. Measured from the edge's start, the points are the bend's ends a and c
 * and the relief points b = a + relief1 and d = c - relief2. A setter takes a and c from
 * mode_ends, moves the point its value drives and returns the dimension measured back.
 * set_dimension writes just that one dimension; the distances a mode derives are brought up to
 * date by with_mode_applied, which outline runs when apply_mode is set.
 */
#include "features/flange_bend_placement.h"

#include <algorithm>
#include <cmath>

namespace flange_placement {

namespace {

// Spans at or below this count as none. It is far smaller than min_gap, so points the repairs have
// set apart pass the checks.
constexpr double flange_edge_eps = 1e-8;

// The bend's start and end along the edge (from S) that the mode places.
void mode_ends(const Dimensions& dims, double length, double& a, double& c)
{
    // On an edge of 100 with width 20 and both distances 10, the modes in order give 10..30,
    // 40..60, 70..90 and 10..90. Nothing is clamped here.
    switch (dims.mode) {
    case distance_and_width:
        a = dims.distance1;
        c = a + dims.width;
        break;
    case width_only:
        a = length / 2.0 - dims.width / 2.0;
        c = length / 2.0 + dims.width / 2.0;
        break;
    case width_and_distance:
        c = length - dims.distance2;
        a = c - dims.width;
        break;
    default:
        a = dims.distance1;
        c = length - dims.distance2;
        break;
    }
}

double set_distance1(const Dimensions& dims, double value, double length)
{
    double a = 0.0, c = 0.0;
    mode_ends(dims, length, a, c);
    const double d = c - dims.relief2;
    a = value;
    if (dims.mode == two_distances) {
        // The start is driven towards the end: it stops short of the end and
        // of the far-side relief point.
        a = std::min(a, c - min_gap);
        // Edge 100, distance2 10, both reliefs 5: c is 90 and d is 85, so a value of 95 is cut to
        // 89.999 and then to 79.999.
        a = std::min(a, d - dims.relief1 - min_gap);
    }
    double stored = a;
    if (stored > 0.0 && stored >= length - flange_edge_eps)
        stored = length - min_gap;
    if (stored <= 0.0 && c <= 0.0)
        stored = std::abs(c) + min_gap + stored;
    // The inner max keeps the upper bound from dropping below 0 when the width exceeds the edge;
    // std::clamp needs its bounds in order.
    if (dims.mode == distance_and_width)
        stored = std::clamp(stored, 0.0, std::max(0.0, length - dims.width));
    return stored;
}

double set_distance2(const Dimensions& dims, double value, double length)
{
    double a = 0.0, c = 0.0;
    mode_ends(dims, length, a, c);
    const double b = a + dims.relief1;
    // The value counts from the far end, so a larger distance means a smaller c and the repairs
    // below are lower bounds.
    c = length - value;
    if (dims.mode == two_distances) {
        c = std::max(c, a + min_gap);
        c = std::max(c, b + dims.relief2 + min_gap);
    }
    double stored = length - c;
    if (stored > 0.0 && stored >= length - flange_edge_eps)
        stored = length - min_gap;
    if (stored <= 0.0 && a >= length)
        stored = std::abs(length - a) + min_gap + stored;
    if (dims.mode == width_and_distance)
        stored = std::clamp(stored, 0.0, std::max(0.0, length - dims.width));
    return stored;
}

double set_width(const Dimensions& dims, double value, double length)
{
    double a = 0.0, c = 0.0;
    mode_ends(dims, length, a, c);
    switch (dims.mode) {
    case distance_and_width:
        return std::clamp(value, min_gap, std::max(min_gap, length - a));
    case width_and_distance:
        return std::clamp(value, min_gap, std::max(min_gap, c));
    case width_only: {
        double w = value;
        const double b = length / 2.0 - w / 2.0 + dims.relief1;
        const double d = length / 2.0 + w / 2.0 - dims.relief2;
        // Widening by x moves b and d apart by x, so adding the overlap and min_gap leaves exactly
        // min_gap. Width 4 with reliefs of 5 overlaps by 6 and becomes 10.001.
        if (d < b)
            w += (b - d) + min_gap;
        return std::clamp(w, min_gap, std::max(min_gap, length));
    }
    default:
        return dims.width;
    }
}

double set_relief1(const Dimensions& dims, double value, double length)
{
    double a = 0.0, c = 0.0;
    mode_ends(dims, length, a, c);
    const double d = c - dims.relief2;
    // With a at 10, c at 30 and relief2 5, d is 25; a relief of 20 is cut to 14.999.
    const double b = std::min(a + value, d - min_gap);
    return b - a;
}

double set_relief2(const Dimensions& dims, double value, double length)
{
    double a = 0.0, c = 0.0;
    mode_ends(dims, length, a, c);
    const double b = a + dims.relief1;
    const double d = std::max(c - value, b + min_gap);
    return c - d;
}

}  // namespace

int checked_mode(int mode) { return mode >= distance_and_width && mode <= two_distances ? mode : two_distances; }

bool set_dimension(Dimensions& dims, int id, double value, double edge_length)
{
    // NaN compares false with everything, so it would pass through the min, max and clamp repairs
    // and be stored.
    if (std::isnan(value))
        return false;
    const double length = std::max(edge_length, 0.0);
    switch (id) {
    case distance1_id:
        dims.distance1 = set_distance1(dims, value, length);
        return true;
    case distance2_id:
        dims.distance2 = set_distance2(dims, value, length);
        return true;
    case width_id:
        dims.width = set_width(dims, value, length);
        return true;
    case relief1_id:
        dims.relief1 = set_relief1(dims, value, length);
        return true;
    case relief2_id:
        dims.relief2 = set_relief2(dims, value, length);
        return true;
    default:
        return false;
    }
}

EdgeFrame edge_frame(const SPAposition& start, const SPAposition& end)
{
    EdgeFrame frame;
    frame.start = start;
    frame.end = end;
    const SPAvector span = end - start;
    frame.length = span.len();
    frame.along = frame.length > 0.0 ? span / frame.length : SPAvector(1.0, 0.0, 0.0);
    // Cross product with z: an edge along +x gets -y as its across direction.
    frame.across = frame.along * SPAvector(0.0, 0.0, 1.0);
    const double across_length = frame.across.len();
    if (across_length > 0.0)
        frame.across = frame.across / across_length;
    return frame;
}

Dimensions with_mode_applied(Dimensions dims, double length)
{
    switch (dims.mode) {
    case distance_and_width:
        dims.distance2 = length - dims.width - dims.distance1;
        break;
    case width_only:
        dims.distance1 = dims.distance2 = (length - dims.width) / 2.0;
        break;
    case width_and_distance:
        dims.distance1 = length - dims.width - dims.distance2;
        break;
    default:
        break;
    }
    return dims;
}

namespace {

// How much of the edge the bend and the space between its reliefs keep.
double bend_span(const Dimensions& dims, double length) { return length - dims.distance1 - dims.distance2; }
double relief_span(const Dimensions& dims, double length)
{
    return bend_span(dims, length) - dims.relief1 - dims.relief2;
}

}  // namespace

bool fits_edge(const Dimensions& dims, double edge_length)
{
    const Dimensions placed = with_mode_applied(dims, edge_length);
    // The same threshold as in outline(), so a true answer here means that neither fallback there
    // is needed.
    return bend_span(placed, edge_length) > flange_edge_eps && relief_span(placed, edge_length) > flange_edge_eps;
}

std::array<SPAposition, 4> outline(const EdgeFrame& edge, double bend_allowance, Dimensions& dims, bool apply_mode)
{
    const double length = edge.length;
    if (apply_mode)
        dims = with_mode_applied(dims, length);
    std::array<SPAposition, 4> c;
    const auto place = [&] {
        c[0] = edge.start + dims.distance1 * edge.along;
        c[3] = edge.end - dims.distance2 * edge.along;
        c[1] = c[0] + bend_allowance * edge.across + dims.relief1 * edge.along;
        c[2] = c[3] + bend_allowance * edge.across - dims.relief2 * edge.along;
    };
    place();
    // The dot product gives a signed length, negative when the ends have crossed. The ends are
    // settled before the reliefs, because falling back to the whole edge changes the room between
    // the relief points.
    if ((c[3] - c[0]) % edge.along <= flange_edge_eps) {
        dims.distance1 = dims.distance2 = 0.0;
        dims.width = length;
        place();
    }
    if ((c[2] - c[1]) % edge.along <= flange_edge_eps) {
        dims.relief1 = dims.relief2 = 0.0;
        place();
    }
    return c;
}

double end_inset(double depth, double angle_between_edges)
{
    const double sine = std::sin(angle_between_edges);
    if (std::abs(sine) < 1e-8)
        return 0.0;
    // A depth of 2 gives 2 at a right angle and 4 at 30 degrees, where the sine is 0.5.
    return depth / sine;
}

}  // namespace flange_placement
