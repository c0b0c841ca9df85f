/*
 * Turns tool values into an outline with the dimension lines a dialog paints. tool_kind_drawing
 * computes the outline, measures it to space the dimension lines, and hands it to punch_dimensions
 * or die_dimensions, which pick corners by their index. Those indices follow the order in which
 * tool_outlines.cpp adds the points of each kind, arc centres last, so a change of order there has
 * to be matched here. heel_drawing builds its block itself but uses the same DrawingBuilder, and
 * outline_polygon flattens either outline into points.
 */
#include "press_brake_tools/tool_kind_drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace press_brake_tools {

namespace {

using DrawStyle = ToolDrawingDimension::Style;

struct DrawingBuilder {
    // Held by reference, so the point list must outlive the builder; both users keep the outline
    // alive and move only dims out.
    const std::vector<OutlinePoint>& p;
    double gap;  // spacing of dimension lines off the outline
    std::vector<ToolDrawingDimension> dims;

    const OutlinePoint& at(int i) const { return p[static_cast<std::size_t>(i)]; }
    void horizontal(std::string_view s, OutlinePoint a, OutlinePoint b, double y)
    {
        dims.push_back({s, DrawStyle::horizontal, a, b, {}, y});
    }
    void vertical(std::string_view s, OutlinePoint a, OutlinePoint b, double x)
    {
        dims.push_back({s, DrawStyle::vertical, a, b, {}, x});
    }
    void aligned(std::string_view s, OutlinePoint a, OutlinePoint b, double offset)
    {
        dims.push_back({s, DrawStyle::aligned, a, b, {}, offset});
    }
    void radius(std::string_view s, OutlinePoint centre, OutlinePoint on_arc)
    {
        dims.push_back({s, DrawStyle::radius, centre, on_arc, {}, 0.0});
    }
    void angle(std::string_view s, OutlinePoint apex, OutlinePoint leg1, OutlinePoint leg2)
    {
        dims.push_back({s, DrawStyle::angle, apex, leg1, leg2, 0.0});
    }
};

// Where the line through a and b crosses the axis x = 0: the sharp bottom of
// a V or the sharp tip of a punch.
OutlinePoint on_tool_axis(const OutlinePoint& a, const OutlinePoint& b)
{
    // A line parallel to the axis never crosses it, so the height of a stands in and the division
    // by zero is avoided. Otherwise the slope is followed back to x = 0: a = (4, 6) and b = (2, 3)
    // give 6 - 4 * 1.5 = 0.
    if (std::fabs(b.x - a.x) < 1e-12)
        return {0.0, a.y};
    return {0.0, a.y - a.x * (b.y - a.y) / (b.x - a.x)};
}

OutlinePoint drawing_point(double x, double y) { return {x, y}; }

// The V of the dies that have one: its angle at the sharp bottom between its
// flanks (first_flank: the corner where the right flank leaves its shoulder),
// its sharp width at the top and the left shoulder's radius.
void v_dimensions(DrawingBuilder& d, int first_flank, int left_centre, int left_end, double V, double H)
{
    // From first_flank on, the four corners are right flank top, right flank bottom, left flank
    // bottom, left flank top, so + 1 completes the right flank and + 3 is the far leg of the
    // angle. For die_single_v these are points 3, 4, 5 and 6.
    const OutlinePoint apex = on_tool_axis(d.at(first_flank), d.at(first_flank + 1));
    d.angle("A", apex, d.at(first_flank), d.at(first_flank + 3));
    // The sharp width has no corners of its own, as the shoulder rounding cuts them off, so its
    // ends are made from V and H.
    d.horizontal("V", drawing_point(-V / 2, H), drawing_point(V / 2, H), H + d.gap);
    d.radius("R", d.at(left_centre), d.at(left_end));
}

// Values are read by their position in the kind's symbol list in tool_kind_tables: H is v[3] for
// die_single_v but v[4] for die_foot. Reordering a table row without changing the case here would
// place the lines by the wrong value.
void die_dimensions(DrawingBuilder& d, const ToolValues& values)
{
    const std::vector<double>& v = values.values;
    const double g = d.gap;
    switch (values.kind) {
    case ToolKind::die_single_v: {
        const double V = v[1], H = v[3], W = v[4], C = v[5];
        v_dimensions(d, 3, 12, 7, V, H);
        d.vertical("H", d.at(9), d.at(8), C - W - g);
        d.horizontal("W", d.at(9), d.at(0), -g);
        // C runs from the V's axis at x = 0 to the right side. It shares its side of the outline
        // with W, hence the second row at twice the gap.
        d.horizontal("C", drawing_point(0, 0), d.at(0), -2 * g);
        break;
    }
    case ToolKind::die_foot: {
        const double H = v[4], Wf = v[5], V = v[7];
        v_dimensions(d, 6, 16, 10, V, H);
        // F is measured from the vertical, so the second leg is a made-up point straight below the
        // corner where the slope meets the body.
        d.angle("F", d.at(3), d.at(2), drawing_point(d.at(3).x, d.at(3).y - 1.0));
        d.vertical("Hf", d.at(1), d.at(2), Wf / 2 + g);
        d.vertical("H", d.at(0), drawing_point(-Wf / 2, H), -Wf / 2 - g);
        d.horizontal("Wf", d.at(0), d.at(1), -g);
        d.horizontal("Wb", d.at(11), d.at(4), H + 2 * g);
        break;
    }
    case ToolKind::die_u: {
        const double H = v[2], W = v[3];
        d.vertical("Ds", d.at(4), d.at(1), W / 2 + g);
        d.radius("R", d.at(11), d.at(7));
        d.vertical("H", d.at(9), d.at(8), -W / 2 - g);
        d.horizontal("W", d.at(9), d.at(0), -g);
        d.horizontal("S", drawing_point(d.at(5).x, H), drawing_point(d.at(4).x, H), H + g);
        break;
    }
    case ToolKind::die_tapered: {
        const double H = v[2], V = v[4], W = v[5];
        const OutlinePoint apex = on_tool_axis(d.at(3), d.at(4));
        d.angle("A", apex, d.at(3), d.at(6));
        d.angle("T", d.at(1), d.at(2), drawing_point(d.at(1).x, d.at(1).y + 1.0));
        d.vertical("H", d.at(9), drawing_point(-W / 2, H), -W / 2 - g);
        d.radius("R", d.at(12), d.at(7));
        d.horizontal("V", drawing_point(-V / 2, H), drawing_point(V / 2, H), H + g);
        d.horizontal("W", d.at(9), d.at(0), -g);
        break;
    }
    case ToolKind::die_chamfered: {
        const double H = v[3], V = v[4], W = v[5];
        v_dimensions(d, 4, 14, 8, V, H);
        d.vertical("K", d.at(1), drawing_point(W / 2, H), W / 2 + g);
        d.vertical("H", d.at(11), drawing_point(-W / 2, H), -W / 2 - g);
        d.horizontal("W", d.at(11), d.at(0), -g);
        break;
    }
    case ToolKind::die_variable: {
        const double Bh = v[0], Sh = v[1], H = v[2], Bw = v[3];
        d.vertical("Bh", d.at(0), d.at(1), Bw / 2 + g);
        d.vertical("Sh", d.at(2), d.at(3), Bw / 2 + g);
        d.vertical("H", d.at(15), drawing_point(-Bw / 2, H), -Bw / 2 - g);
        d.horizontal("Bw", d.at(15), d.at(0), -g);
        // The left half mirrors the right in reverse order, so point 15 - i is the mirror of point
        // i; 9 and 6 are the two upper edges of the slot. G and Jt can share one row because their
        // spans only touch at x = G / 2.
        d.horizontal("G", d.at(9), d.at(6), H + g);
        d.horizontal("Jf", d.at(7), d.at(2), -2 * g);
        d.horizontal("Jt", d.at(6), d.at(5), H + g);
        d.horizontal("Sw", d.at(4), d.at(3), Bh + Sh + g);
        break;
    }
    default:
        break;
    }
}

// The tip angle between the flanks, at the sharp tip.
void tip_angle(DrawingBuilder& d, int right_flank_end, int left_flank_end)
{
    // The flanks are extended past the rounding, so the apex lies below y = 0 when the tip has a
    // radius: A = 80 and R = 3 put it at about y = -1.67.
    d.angle("A", on_tool_axis(d.at(0), d.at(1)), d.at(right_flank_end), d.at(left_flank_end));
}

// Only the direction of an angle's leg counts, so one unit up or down is enough whatever the size
// of the tool.
OutlinePoint above(const OutlinePoint& p) { return {p.x, p.y + 1.0}; }
OutlinePoint below(const OutlinePoint& p) { return {p.x, p.y - 1.0}; }

void punch_dimensions(DrawingBuilder& d, const ToolValues& values)
{
    const std::vector<double>& v = values.values;
    const double g = d.gap;
    const OutlinePoint tip{0.0, 0.0};
    switch (values.kind) {
    case ToolKind::punch_swan_neck: {
        const double H = v[7], Dn = v[4], Xr = v[5], Wt = v[9];
        tip_angle(d, 1, 7);
        d.angle("u", d.at(1), d.at(2), above(d.at(1)));
        d.angle("v", d.at(3), d.at(4), above(d.at(3)));
        // The neck is cut in from the right, so adding the gap to its wall at x = -Dn puts this
        // line in the open recess and not across the body.
        d.vertical("F", d.at(2), d.at(3), -Dn + g);
        d.horizontal("Dn", d.at(2), drawing_point(0, d.at(2).y), d.at(2).y - g);
        d.horizontal("Xr", drawing_point(0, H), d.at(5), H + g);
        d.radius("R", d.at(9), d.at(0));
        d.vertical("H", tip, d.at(6), Xr - Wt - g);
        // The negative offset moves the line to the right of the direction from tip to corner,
        // which is outside the body.
        d.aligned("L", on_tool_axis(d.at(0), d.at(1)), d.at(1), -g);
        d.horizontal("Wt", d.at(6), d.at(5), H + 2 * g);
        break;
    }
    case ToolKind::punch_swan_neck_rounded: {
        const double Xr = v[0], H = v[7], Wt = v[9];
        d.horizontal("Xr", drawing_point(0, H), d.at(5), H + g);
        d.radius("R", d.at(9), d.at(0));
        d.radius("Rn", d.at(10), d.at(2));
        tip_angle(d, 1, 7);
        d.angle("u", d.at(1), d.at(2), above(d.at(1)));
        // The lower end of this slope is cut off by the neck rounding, so the angle is taken at
        // its upper end, point 4, against the downward vertical.
        d.angle("v", d.at(4), d.at(3), below(d.at(4)));
        d.vertical("Ht", d.at(4), d.at(5), Xr + g);
        d.vertical("H", tip, d.at(6), Xr - Wt - g);
        d.aligned("L", on_tool_axis(d.at(0), d.at(1)), d.at(1), -g);
        d.horizontal("Wt", d.at(6), d.at(5), H + 2 * g);
        break;
    }
    case ToolKind::punch_offset_tip: {
        const double Xr = v[1], H = v[3], B = v[4];
        tip_angle(d, 1, 4);
        d.horizontal("Xr", drawing_point(0, H), d.at(2), H + g);
        d.radius("R", d.at(6), d.at(0));
        d.vertical("H", tip, d.at(3), Xr - B - g);
        d.horizontal("B", d.at(3), d.at(2), H + 2 * g);
        break;
    }
    case ToolKind::punch_radius: {
        const double W = v[3];
        d.vertical("Hb", tip, d.at(1), W / 2 + g);
        d.vertical("Hbody", d.at(1), d.at(2), W / 2 + g);
        // The arc's circle rests on y = 0, so the tip itself is a point of the arc straight below
        // the centre.
        d.radius("Rb", d.at(6), tip);
        d.horizontal("W", d.at(3), d.at(2), d.at(2).y + g);
        break;
    }
    case ToolKind::punch_shoulder: {
        const double Hs = v[0], H = v[4], W = v[6];
        // The left side of the body is at -(Sw + W / 2), not at half the width, so it is taken
        // from the outline. Hs and H both stand on this side, one and two gaps out.
        const double left = d.at(5).x;
        d.vertical("Hs", tip, d.at(6), left - g);
        tip_angle(d, 1, 8);
        // Hr starts at the height of the left shoulder, where the right side has no corner, so
        // that end is made from W and Hs.
        d.vertical("Hr", drawing_point(W / 2, Hs), d.at(2), W / 2 + g);
        d.radius("R", d.at(10), d.at(0));
        d.vertical("H", tip, d.at(5), left - 2 * g);
        d.horizontal("Bw", d.at(5), d.at(4), H + g);
        d.horizontal("W", d.at(8), d.at(1), (d.at(1).y + Hs) / 2);
        d.horizontal("Sw", d.at(6), d.at(7), Hs - g);
        break;
    }
    case ToolKind::punch_head: {
        const double H = v[3], Wh = v[5];
        tip_angle(d, 1, 8);
        d.vertical("Hh", d.at(3), d.at(4), Wh / 2 + g);
        d.radius("R", d.at(10), d.at(0));
        d.vertical("H", tip, d.at(5), -Wh / 2 - g);
        d.horizontal("W", d.at(8), d.at(1), (d.at(1).y + d.at(2).y) / 2);
        d.horizontal("Wh", d.at(5), d.at(4), H + g);
        break;
    }
    default:
        break;
    }
}

// Sweep of the counter-clockwise arc about c from `from` to `to`.
double drawing_arc_sweep(const OutlinePoint& c, const OutlinePoint& from, const OutlinePoint& to, double& start)
{
    // Both angles come from atan2 and lie between -pi and pi, so their difference can be negative
    // for an arc that passes the angle pi. From 135 to -135 degrees gives -270, and one added turn
    // makes it 90. Coinciding ends give 0, not a full circle. The start angle goes back to the
    // caller, which samples from it.
    start = std::atan2(from.y - c.y, from.x - c.x);
    double sweep = std::atan2(to.y - c.y, to.x - c.x) - start;
    while (sweep < 0)
        sweep += 2 * std::numbers::pi;
    return sweep;
}

}  // namespace

ToolDrawing tool_kind_drawing(const ToolValues& values, bool inches)
{
    ToolDrawing drawing;
    std::optional<ToolOutline> outline = compute_tool_outline(values);
    ToolValues drawn = values;
    // The values are replaced together with the outline, because the dimension functions place
    // lines by both and would otherwise mix the user's numbers with the corners of the defaults.
    if (!outline) {
        drawn = default_tool_values(values.kind, inches);
        outline = compute_tool_outline(drawn);
    }
    if (!outline)
        return drawing;
    drawing.outline = *outline;
    double low_x = 0, high_x = 0, low_y = 0, high_y = 0;
    for (const OutlinePoint& point : outline->points) {
        low_x = std::min(low_x, point.x);
        high_x = std::max(high_x, point.x);
        low_y = std::min(low_y, point.y);
        high_y = std::max(high_y, point.y);
    }
    // The gap is 8 percent of the larger extent, so the spacing looks alike for any size and unit:
    // a die 50 wide and 75 high gets 6. The box starts from the origin, which therefore always
    // counts as part of it.
    DrawingBuilder builder{outline->points, 0.08 * std::max(high_x - low_x, high_y - low_y), {}};
    if (is_punch_kind(drawn.kind))
        punch_dimensions(builder, drawn);
    else
        die_dimensions(builder, drawn);
    drawing.dimensions = std::move(builder.dims);
    return drawing;
}

ToolDrawing heel_drawing(const HeelValues& values)
{
    HeelValues drawn = values;
    // The radius must fit both sides or the rounded corner would overrun them, and the angle must
    // stay below 90 because its tangent sets the lean. A NaN fails these comparisons too and so
    // leads to the sample heel.
    const bool block = drawn.width > 0 && drawn.height > 0 && drawn.radius >= 0 && drawn.radius <= drawn.width &&
                       drawn.radius <= drawn.height && drawn.angle >= 0 && drawn.angle < 90;
    if (!block)
        drawn = HeelValues{30.0, 40.0, 20.0, 3.0};
    const double W = drawn.width, H = drawn.height, R = drawn.radius;
    const double lean = H * std::tan(drawn.angle * std::numbers::pi / 180.0);
    ToolDrawing drawing;
    // Corners run counter-clockwise from the lower left, with the arc's centre last as in the tool
    // outlines. The top left corner moves out by the lean, so a height of 40 at 20 degrees puts it
    // at x = -14.56.
    drawing.outline.points = {{0, 0}, {W - R, 0}, {W, R}, {W, H}, {-lean, H}, {W - R, R}};
    drawing.outline.edges = {
        {false, 0, 1, -1}, {true, 1, 2, 5}, {false, 2, 3, -1}, {false, 3, 4, -1}, {false, 4, 0, -1}};
    const auto& p = drawing.outline.points;
    const double gap = 0.08 * std::max(W + lean, H);
    // The rounding spans -90 to 0 degrees, and -45 is its middle. Width 30 and radius 3 put the
    // radius line's end at about (29.12, 0.88).
    const double corner = -std::numbers::pi / 4;
    DrawingBuilder builder{p, gap, {}};
    builder.angle("Angle", p[0], p[4], OutlinePoint{0.0, 1.0});
    // Height and width are measured to the sharp lower right corner (W, 0), which the rounding
    // removes from the outline.
    builder.vertical("Height", OutlinePoint{W, 0.0}, p[3], W + gap);
    builder.horizontal("Width", p[0], OutlinePoint{W, 0.0}, -gap);
    builder.radius("Radius", p[5], OutlinePoint{W - R + R * std::cos(corner), R + R * std::sin(corner)});
    drawing.dimensions = std::move(builder.dims);
    return drawing;
}

std::vector<OutlinePoint> outline_polygon(const ToolOutline& outline)
{
    std::vector<OutlinePoint> polygon;
    if (outline.edges.empty())
        return polygon;
    int at = outline.edges.front().from;
    for (const OutlineEdge& edge : outline.edges) {
        // Arcs are stored counter-clockwise even where the chain passes them the other way, as at
        // the bottom of a V. Such an edge ends, rather than starts, at the point reached so far;
        // its samples are then reversed to keep the polygon in chain order.
        const bool backwards = edge.from != at && edge.to == at;
        const OutlinePoint& a = outline.points[static_cast<std::size_t>(edge.from)];
        const OutlinePoint& b = outline.points[static_cast<std::size_t>(edge.to)];
        std::vector<OutlinePoint> part{a};
        if (edge.arc) {
            const OutlinePoint& c = outline.points[static_cast<std::size_t>(edge.centre)];
            const double r = std::hypot(a.x - c.x, a.y - c.y);
            double start = 0.0;
            const double sweep = r < 1e-12 ? 0.0 : drawing_arc_sweep(c, a, b, start);
            // Sixteen steps give 15 points between the ends; the ends themselves are copied from
            // the outline, so neighbouring edges meet exactly.
            constexpr int arc_steps = 16;
            for (int i = 1; i < arc_steps; ++i) {
                const double t = start + sweep * i / arc_steps;
                part.push_back({c.x + r * std::cos(t), c.y + r * std::sin(t)});
            }
        }
        part.push_back(b);
        if (backwards)
            std::reverse(part.begin(), part.end());
        // The last point of each part is dropped because the next edge starts with it. The final
        // edge returns to the first point, so the polygon is closed without repeating that point.
        polygon.insert(polygon.end(), part.begin(), part.end() - 1);
        at = backwards ? edge.from : edge.to;
    }
    return polygon;
}

}  // namespace press_brake_tools
