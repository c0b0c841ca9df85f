/*
 * Turns one punch record into a closed chain of lines and arcs, or one circle, together with its
 * box, area and centroid. BuildPunchOutline first rejects values that have no outline, then leaves
 * out formed punches that are not wanted, and finally draws by kind with the small helpers above
 * it. Corner positions come from the corner functions, and the outer diameters of some formed
 * kinds from the installed calculator. CheckPunchOutlines runs the same builder over all records
 * into a scratch outline, so a check and a later drawing with the same switch and calculator
 * follow the same rules.
 */
#include "export/contours_geo/punch_outlines.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "export/contours_geo/punch_corners.h"
#include "export/contours_geo/punch_outer_diameters.h"
#include "platform/services/c_locale.h"

namespace {

constexpr double half_pi = 1.5707963267948966;

const SPAvector x_axis(1.0, 0.0, 0.0);
const SPAvector y_axis(0.0, 1.0, 0.0);

SPAposition halfway(const SPAposition& a, const SPAposition& b) { return a + (b - a) / 2.0; }

void add_line(ContourOutline& outline, const SPAposition& a, const SPAposition& b)
{
    // A line has no arc centre or through point, so its midpoint fills both places.
    const SPAposition middle = halfway(a, b);
    outline.elements.push_back({a, b, middle, middle, contour_line});
}

// The through point fixes which of the two possible arcs from a to b is meant. In the element it
// comes before the centre, the reverse of the parameter order here.
void add_arc(ContourOutline& outline, const SPAposition& a, const SPAposition& b, const SPAposition& centre,
             const SPAposition& through)
{
    outline.elements.push_back({a, b, through, centre, contour_arc});
}

// Box over points, at the height of the punch's centre.
void set_box(ContourOutline& outline, const SPAposition& centre, std::initializer_list<SPAposition> points)
{
    // The first point seeds the limits, so the list must not be empty.
    double low_x = points.begin()->x(), low_y = points.begin()->y();
    double high_x = low_x, high_y = low_y;
    for (const SPAposition& p : points) {
        low_x = std::min(low_x, p.x());
        low_y = std::min(low_y, p.y());
        high_x = std::max(high_x, p.x());
        high_y = std::max(high_y, p.y());
    }
    outline.boxLow = SPAposition(low_x, low_y, centre.z());
    outline.boxHigh = SPAposition(high_x, high_y, centre.z());
}

void draw_circle(ContourOutline& outline, const SPAposition& C, double r)
{
    // Start and end coincide at the rightmost point and the through point lies opposite. For
    // centre (10, 5) and r = 2 these are (12, 5) and (8, 5).
    outline.elements.push_back({C + x_axis * r, C + x_axis * r, C - x_axis * r, C, contour_circle});
    outline.boxLow = C - x_axis * r - y_axis * r;
    outline.boxHigh = C + x_axis * r + y_axis * r;
    outline.area = std::numbers::pi * r * r;
}

// The rounded-end outline of obrounds and embossed ovals: two straight
// sides joined by half circles about K1 and K2.
void draw_rounded_box(ContourOutline& outline, const GeLoopShape& record, const PunchCorners& c)
{
    // The direction u points from the centre of the punch towards the K1 end, so the middle of one
    // arc lies at K1 + u * half and that of the other at K2 - u * half.
    const SPAvector u = punch_axes(record).u;
    const double half = record.width / 2.0;
    add_line(outline, c.p[0], c.p[1]);
    add_arc(outline, c.p[1], c.p[2], c.k1, c.k1 + u * half);
    add_line(outline, c.p[2], c.p[3]);
    add_arc(outline, c.p[3], c.p[0], c.k2, c.k2 - u * half);
    // Each end is part of a circle of radius half, so its centre plus or minus half bounds it at
    // any rotation. With K1 at x = 25 and W = 10 the box reaches x = 30.
    const SPAposition low(std::min({c.p[0].x(), c.k1.x() - half, c.k2.x() - half}),
                          std::min({c.p[0].y(), c.k1.y() - half, c.k2.y() - half}), record.centre.z());
    const SPAposition high(std::max({c.p[2].x(), c.k1.x() + half, c.k2.x() + half}),
                           std::max({c.p[2].y(), c.k1.y() + half, c.k2.y() + half}), record.centre.z());
    outline.boxLow = low;
    outline.boxHigh = high;
}

void draw_polygon(ContourOutline& outline, const GeLoopShape& record)
{
    const std::vector<PolygonSide> sides = polygon_sides(record);
    if (sides.empty())
        return;
    const double step = 2 * std::numbers::pi / record.sideCount;
    // The apothem is the distance from the centre to the middle of a side. Each side then spans a
    // triangle of area side * apothem / 2: a hexagon with corner radius 10 has apothem 8.66 and
    // side 10, so six triangles of 43.3 give about 259.8.
    const double apothem = std::cos(step / 2.0) * polygon_corner_radius(record);
    double area = 0.0;
    // Starting from the centre does not widen the box, because the centre lies inside the polygon.
    SPAposition low = record.centre, high = record.centre;
    for (const PolygonSide& side : sides) {
        area += distance_to_point(side.start, side.end) * apothem * 0.5;
        for (const SPAposition& p : {side.start, side.end}) {
            low = SPAposition(std::min(low.x(), p.x()), std::min(low.y(), p.y()), low.z());
            high = SPAposition(std::max(high.x(), p.x()), std::max(high.y(), p.y()), high.z());
        }
    }
    for (const PolygonSide& side : sides)
        add_line(outline, side.start, side.end);
    outline.boxLow = low;
    outline.boxHigh = high;
    outline.area = area;
}

// Why the outline of the record cannot be drawn; empty when it can.
std::string undrawable_reason(const GeLoopShape& record, bool drawFormingOutlines)
{
    // This also keeps a side count of zero away from the division in draw_polygon.
    if (record.shape == ge_shape_polygon && record.sideCount < 3)
        return "a polygon needs at least 3 sides";
    // Written as a negated comparison so that a NaN angle is rejected too. The angle matters only
    // when the louver is drawn, so otherwise it is not tested.
    if (record.shape == ge_shape_louver_open && drawFormingOutlines && !(std::fabs(record.extra1) < 90.0))
        return "a louver angle must lie below 90 degrees";
    return {};
}

std::string not_available(const GeLoopShape& record)
{
    return describe_punch(record) + ": the outer diameter is not available";
}

// A formed punch drawn as the circle of its outer diameter, or of its own
// diameter when the calculation refuses the punch's values.
bool draw_formed_circle(ContourOutline& outline, const GeLoopShape& record, const OuterDiameterAnswer& answer,
                        std::string& message)
{
    if (answer.status == OuterDiameterAnswer::Status::not_available) {
        message = not_available(record);
        return false;
    }
    const double d = answer.status == OuterDiameterAnswer::Status::computed ? answer.diameter : record.diameter;
    draw_circle(outline, record.centre, d / 2.0);
    return true;
}

}  // namespace

const char* punch_kind_text(int shape)
{
    // Indexed by shape code, so the order must follow the enumeration; the range test below guards
    // the lookup.
    static const char* const texts[] = {"Circular",     "Rectangular", "Obround",           "Polygon",
                                        "Emboss Round", "Emboss Oval", "Louver Closed End", "Louver Open End",
                                        "Weld Boss",    "Extrusion",   "Countersink"};
    return shape >= 0 && shape <= ge_shape_countersink ? texts[shape] : "Punch";
}

std::string describe_punch(const GeLoopShape& record)
{
    const std::string name = record.name.empty() ? punch_kind_text(record.shape) : record.name;
    return services::c_format("Punch \"%s\" at (%g, %g)", name.c_str(), record.centre.x(), record.centre.y());
}

bool BuildPunchOutline(const GeLoopShape& record, bool drawFormingOutlines, ContourOutline& outline,
                       std::string& message)
{
    // Only the elements are reset here. Where the function returns without drawing, the box, area
    // and centroid keep what the caller passed in, so they describe this record only when elements
    // were added.
    outline.elements.clear();
    const std::string reason = undrawable_reason(record, drawFormingOutlines);
    if (!reason.empty()) {
        message = describe_punch(record) + " cannot be drawn: " + reason + ".";
        return false;
    }
    const bool forming = record.shape >= ge_shape_emboss_round && record.shape <= ge_shape_countersink;
    if (forming && !drawFormingOutlines)
        return true;

    const SPAposition& C = record.centre;
    const double L = record.length;
    const double W = record.width;
    switch (record.shape) {
    case ge_shape_round:
    case ge_shape_weld_boss:
        draw_circle(outline, C, record.diameter / 2.0);
        break;
    case ge_shape_rectangle: {
        const PunchCorners c = box_corners(record);
        // The modulo closes the loop: k = 3 joins corner 3 back to corner 0.
        for (int k = 0; k < 4; ++k)
            add_line(outline, c.p[k], c.p[(k + 1) % 4]);
        set_box(outline, C, {c.p[0], c.p[1], c.p[2], c.p[3]});
        outline.area = L * W;
        break;
    }
    case ge_shape_slot:
        draw_rounded_box(outline, record, box_corners(record));
        // The two half circles make one full circle of diameter W, added to the straight part. L =
        // 30 and W = 10 give 78.54 + 300 = 378.54.
        outline.area = std::numbers::pi * (W / 2.0) * (W / 2.0) + W * L;
        break;
    case ge_shape_polygon:
        draw_polygon(outline, record);
        break;
    case ge_shape_emboss_oval: {
        const PunchCorners c = oval_corners(record);
        draw_rounded_box(outline, record, c);
        // The straight part is measured between the corners instead of being taken from
        // record.length.
        outline.area = distance_to_point(c.p[0], c.p[1]) * distance_to_point(c.p[1], c.p[2]) +
                       std::numbers::pi * (W / 2.0) * (W / 2.0);
        break;
    }
    case ge_shape_louver_closed: {
        const PunchCorners c = closed_louver_corners(record);
        const SPAvector u = punch_axes(record).u;
        add_line(outline, c.p[0], c.p[1]);
        // The ends are quarter arcs of radius W, so the middle of each lies 45 degrees away from
        // the u axis.
        add_arc(outline, c.p[1], c.p[2], c.k1, c.k1 + turned_about_z(u, 45.0) * W);
        add_line(outline, c.p[2], c.p[3]);
        add_arc(outline, c.p[3], c.p[0], c.k2, c.k2 - turned_about_z(u, -45.0) * W);
        set_box(outline, C, {C, c.p[0], c.p[1], c.p[2], c.p[3]});
        // Two quarter circles of radius W add up to W * W * pi / 2, beside a rectangle as long as
        // the side from corner 2 to corner 3. For W = 10 the arcs contribute 157.08.
        outline.area = distance_to_point(c.p[2], c.p[3]) * W + W * W * half_pi;
        break;
    }
    case ge_shape_louver_open: {
        const PunchCorners c = open_louver_corners(record);
        for (int k = 0; k < 4; ++k)
            add_line(outline, c.p[k], c.p[(k + 1) % 4]);
        set_box(outline, C, {C, c.p[0], c.p[1], c.p[2], c.p[3]});
        // With L = 50, W = 10 and an inset of 5 this gives 450, the area of a trapezoid with
        // parallel sides 50 and 40.
        outline.area = (L - open_louver_inset(record)) * W;
        break;
    }
    case ge_shape_emboss_round:
        if (!draw_formed_circle(outline, record,
                                punch_outer_diameters().dimple_circular(record.diameter, 180.0 - 2.0 * record.extra1,
                                                                        record.extra2, record.extra3),
                                message))
            return false;
        break;
    case ge_shape_extrusion:
        if (!draw_formed_circle(outline, record, punch_outer_diameters().anchorage(record.diameter, record.extra3),
                                message))
            return false;
        break;
    case ge_shape_countersink: {
        const OuterDiameterAnswer answer =
            punch_outer_diameters().countersink(record.diameter, record.innerDiameter, record.extra1, record.extra3);
        // Unlike the other calculated kinds, a refusal here does not fall back to the record's own
        // diameter; it fails like a missing calculator.
        if (answer.status != OuterDiameterAnswer::Status::computed) {
            message = not_available(record);
            return false;
        }
        draw_circle(outline, C, answer.diameter / 2.0);
        break;
    }
    default:
        // An unknown code counts as success with no elements, so it does not stop
        // CheckPunchOutlines.
        return true;
    }
    outline.centroid = C;
    return true;
}

// Stops at the first failure and skips null entries. The message is left untouched when all
// records pass.
bool CheckPunchOutlines(const GeLoopShapeArray& records, bool drawFormingOutlines, std::string& message)
{
    ContourOutline scratch;
    for (const GeLoopShape* record : records)
        if (record != nullptr && !BuildPunchOutline(*record, drawFormingOutlines, scratch, message))
            return false;
    return true;
}
