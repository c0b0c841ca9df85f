/*
 * Turns the punch records of an export into DXF text: outlines, centre marks, numbers and the
 * table. WritePunches first puts the records into one order, runs draw over them, and then hands
 * the same order to a DxfPunchTable, so a punch's number and its table row agree. While drawing,
 * draw also collects whether a turned punch exists; the table needs that answer before its header,
 * because it decides the column layout. All text goes through the shared DxfR12Writer, whose
 * settings and alignment flags affect what is written next.
 */
#include "export/dxf/dxf_punch_drawing.h"

#include "export/contours_geo/punch_outer_diameters.h"
#include "export/contours_geo/punch_record_order.h"

#include <cmath>
#include <numbers>

namespace export_dxf {

namespace {

constexpr double radians_per_degree = std::numbers::pi / 180.0;

// atan2 answers in -180 to 180, so a negative result is moved up by a full turn: the direction (0,
// -1) gives -90 and becomes 270.
double degrees_of(const SPAvector& v)
{
    double a = std::atan2(v.y(), v.x()) / radians_per_degree;
    if (a < 0.0)
        a += 360.0;
    return a;
}

bool is_half_or_no_turn(double angle)
{
    return std::fabs(angle) < 1e-6 || std::fabs(angle - 180.0) < 1e-6;
}

// Lines and arcs of one punch in its style.
class OutlinePen {
public:
    OutlinePen(DxfR12Writer& writer, int colour, std::string line_type, std::string layer)
        : writer_(writer), colour_(colour), line_type_(std::move(line_type)), layer_(std::move(layer))
    {}
    void line(const SPAposition& a, const SPAposition& b) { out += writer_.WriteDxfLine(a, b, colour_, line_type_, layer_); }
    void circle(const SPAposition& c, double radius)
    {
        out += writer_.WriteDxfCircle(c, radius, SPAunit_vector(0, 0, 1), colour_, line_type_, layer_);
    }
    // Counter-clockwise about +Z from the start point's angle to the end's.
    void arc(const SPAposition& centre, double radius, const SPAposition& from, const SPAposition& to)
    {
        // The two points give directions only; the radius is not checked against their distance.
        // From (0, -5) to (0, 5) about the centre the angles are 270 and 90, the right-hand half.
        out += writer_.WriteDxfArc(centre, radius, degrees_of(from - centre), degrees_of(to - centre),
                                   SPAunit_vector(0, 0, 1), colour_, line_type_, layer_);
    }
    std::string out;

private:
    DxfR12Writer& writer_;
    int colour_;
    std::string line_type_;
    std::string layer_;
};

SPAposition middle(const SPAposition& a, const SPAposition& b)
{
    return SPAposition((a.x() + b.x()) / 2, (a.y() + b.y()) / 2, (a.z() + b.z()) / 2);
}

// A slot-like outline: straight sides p0-p1 and p2-p3, half circles at the ends.
void draw_slot(OutlinePen& pen, const SPAposition& p0, const SPAposition& p1, const SPAposition& p2,
               const SPAposition& p3, double width)
{
    // The corners must run counter-clockwise, or the arcs would bulge into the shape. With p0
    // (-10, -5), p1 (10, -5), p2 (10, 5) and width 10 the first arc has its centre at (10, 0),
    // radius 5, and reaches x = 15.
    pen.line(p0, p1);
    pen.arc(middle(p1, p2), width / 2.0, p1, p2);
    pen.line(p2, p3);
    pen.arc(middle(p3, p0), width / 2.0, p3, p0);
}

double formed_diameter(const OuterDiameterAnswer& answer, double fallback)
{
    return answer.status == OuterDiameterAnswer::Status::computed ? answer.diameter : fallback;
}

}  // namespace

DxfPunchDrawing::DxfPunchDrawing(DxfR12Writer& writer, int length_precision, int angle_precision,
                                 PunchDrawingSwitches switches)
    : writer_(writer), length_precision_(length_precision), angle_precision_(angle_precision), switches_(switches)
{}

std::string DxfPunchDrawing::draw(const GeLoopShape& r, bool& turned)
{
    const ExportDxfSettings& s = writer_.settings;
    std::string out;
    const SPAposition& c = r.centre;
    // A range test on the enumeration's values: a kind inserted between the two ends counts as
    // formed.
    const bool formed = r.shape >= ge_shape_emboss_round && r.shape <= ge_shape_countersink;
    if (formed && switches_.marker) {
        const double half = s.m_dblPunchTextFactor * s.m_dblTextSize / 2.0;
        OutlinePen mark(writer_, s.m_intDimensionLineColor, "CENTER", s.m_strInnerContourLayer);
        mark.line(c - SPAvector(half, 0, 0), c + SPAvector(half, 0, 0));
        mark.line(c - SPAvector(0, half, 0), c + SPAvector(0, half, 0));
        out += mark.out;
    }
    // Leaving before the angle test keeps a formed punch without an outline from adding the angle
    // column to the table.
    if (formed && !switches_.contour)
        return out;
    // X and Y are the punch's own axes, turned by its angle, so corners built from them need no
    // rotation afterwards.
    const double a = r.angle * radians_per_degree;
    const SPAvector X(std::cos(a), std::sin(a), 0);
    const SPAvector Y(-std::sin(a), std::cos(a), 0);
    const bool stretched_or_polygon = r.shape == ge_shape_rectangle || r.shape == ge_shape_slot ||
                                      r.shape == ge_shape_polygon || r.shape == ge_shape_emboss_oval ||
                                      r.shape == ge_shape_louver_closed || r.shape == ge_shape_louver_open;
    if (stretched_or_polygon && !is_half_or_no_turn(r.angle))
        turned = true;
    OutlinePen pen(writer_, s.m_intInnerContourColor, s.m_strInnerContourLineType, s.m_strInnerContourLayer);
    switch (r.shape) {
    case ge_shape_round:
    case ge_shape_weld_boss:
        pen.circle(c, r.diameter / 2.0);
        break;
    case ge_shape_rectangle:
    case ge_shape_slot: {
        // The corners go counter-clockwise from the lower left in the punch's own axes. For a
        // slot, length is the straight side alone: 20 by 10 becomes 30 long over the half circles.
        const SPAposition p0 = c - X * (r.length / 2) - Y * (r.width / 2);
        const SPAposition p1 = p0 + X * r.length;
        const SPAposition p2 = p1 + Y * r.width;
        const SPAposition p3 = p2 - X * r.length;
        if (r.shape == ge_shape_slot) {
            draw_slot(pen, p0, p1, p2, p3, r.width);
        } else {
            pen.line(p0, p1);
            pen.line(p1, p2);
            pen.line(p2, p3);
            pen.line(p3, p0);
        }
        break;
    }
    case ge_shape_polygon: {
        const int n = r.sideCount;
        // Keeps the division for the step from being reached with a side count of zero.
        if (n < 1)
            break;
        const double step = 2 * std::numbers::pi / n;
        // The corners lie on the circumscribed circle, so a size across flats is enlarged first: a
        // hexagon of 10 across flats has step / 2 = 30 degrees and 10 / cos 30 = 11.547 across
        // corners.
        const double diameter = r.acrossCorners ? r.diameter : r.diameter / std::cos(step / 2);
        const double radius = diameter / 2;
        for (int i = 0; i < n; ++i) {
            const double t = a + i * step;
            pen.line(c + SPAvector(radius * std::cos(t), radius * std::sin(t), 0),
                     c + SPAvector(radius * std::cos(t + step), radius * std::sin(t + step), 0));
        }
        break;
    }
    case ge_shape_emboss_round:
        pen.circle(c, formed_diameter(punch_outer_diameters().dimple_circular(r.diameter, 180.0 - 2.0 * r.extra1,
                                                                              r.extra2, r.extra3),
                                      r.diameter) /
                          2.0);
        break;
    case ge_shape_emboss_oval: {
        // Here length is the overall size, unlike the slot's: 20 by 10 gives e = 5, straight sides
        // of 10 and arcs that end 10 from the centre.
        const double e = (r.length - r.width) / 2;
        const SPAposition p0 = c - X * e - Y * (r.width / 2);
        const SPAposition p1 = p0 + X * (2 * e);
        const SPAposition p2 = p1 + Y * r.width;
        const SPAposition p3 = p2 - X * (2 * e);
        draw_slot(pen, p0, p1, p2, p3, r.width);
        break;
    }
    case ge_shape_louver_closed: {
        const double L = r.length;
        const double w = r.width;
        // One long side and two quarter circles of radius w. For 40 by 10 the base runs from (-20,
        // -5) to (20, -5), the right arc turns about (10, -5) up to q1 (10, 5), and the top ends
        // at q0 (-10, 5). At a length of 2 * w the top shrinks to nothing and the writer drops it.
        const SPAposition p0 = c - X * (L / 2) - Y * (w / 2);
        const SPAposition p1 = p0 + X * L;
        const SPAposition q1 = p1 - X * w + Y * w;
        const SPAposition q0 = p0 + X * w + Y * w;
        pen.line(p0, p1);
        pen.arc(p1 - X * w, w, p1, q1);
        pen.line(q1, q0);
        pen.arc(p0 + X * w, w, q0, p0);
        break;
    }
    case ge_shape_louver_open: {
        // t is how far each slanted end leans in over the width. Length 40, width 10 and extra1 45
        // give t = 10: a base of 20 and an opposite side of the full 40.
        const double t = r.width * std::tan(r.extra1 * radians_per_degree);
        const SPAposition p0 = c - X * (r.length / 2 - t) - Y * (r.width / 2);
        const SPAposition p1 = p0 + X * (r.length - 2 * t);
        const SPAposition p2 = p1 + X * t + Y * r.width;
        const SPAposition p3 = p2 - X * r.length;
        pen.line(p0, p1);
        pen.line(p1, p2);
        pen.line(p2, p3);
        pen.line(p3, p0);
        break;
    }
    case ge_shape_extrusion:
        pen.circle(c, formed_diameter(punch_outer_diameters().anchorage(r.diameter, r.extra3), r.diameter) / 2.0);
        break;
    case ge_shape_countersink: {
        // Without the calculation the larger of the two diameters stands in.
        const double larger = std::max(r.diameter, r.innerDiameter);
        pen.circle(c, formed_diameter(punch_outer_diameters().countersink(r.diameter, r.innerDiameter, r.extra1,
                                                                           r.extra3),
                                      larger) /
                          2.0);
        break;
    }
    // An unknown kind draws no outline, yet it keeps its number and table row.
    default:
        break;
    }
    return out + pen.out;
}

std::string DxfPunchDrawing::WritePunches(const GeoPunchRecordSets& records, const SPAposition& origin,
                                          const SPAposition& table_corner, double drawing_box_height)
{
    const ExportDxfSettings& s = writer_.settings;
    // Both results are reset before the early returns, so an export without punches does not show
    // the last call's.
    order.clear();
    table = PunchTableState{};
    if (s.m_blnIncludeBoundingBox && s.m_blnBoundingBoxOnly)
        return {};
    const int rows = s.m_intPunchTableSort == punch_rows_bottom_first ? punch_rows_bottom_first : punch_rows_top_first;
    for (int number = geo_first_written_array; number <= geo_last_written_array; ++number)
        SortPunchRecordsKeepingAll(records.Array(number), order, origin, rows);
    if (order.empty())
        return {};

    // Room for every punch's outline, number and table row at once: the
    // text of thousands of punches would otherwise be moved again at each
    // growth.
    constexpr std::size_t bytes_per_punch = 4096;
    std::string out;
    out.reserve(order.size() * bytes_per_punch);
    bool angle_column = false;
    int n = 0;
    for (const GeLoopShape* record : order) {
        ++n;
        out += draw(*record, angle_column);
        if (switches_.number && s.m_blnIncludePunchTable) {
            // The number is centred on the punch; the flag is cleared at once because it would
            // hold for the writer's later texts too.
            writer_.m_blnTextMiddle = true;
            out += writer_.WriteDxfText(record->centre.x(), record->centre.y(), record->centre.z(), s.m_dblTextSize,
                                        std::to_string(n), 0.0, s.m_intDimensionTextColor, s.m_strDimensionLayer);
            writer_.m_blnTextMiddle = false;
        }
    }
    if (!s.m_blnIncludePunchTable)
        return out;
    DxfPunchTable writer(writer_, length_precision_, angle_precision_, static_cast<int>(order.size()),
                         drawing_box_height);
    SPAposition cursor = table_corner;
    // The header goes first: it sets the block's top corner and moves the cursor that the rows
    // then share.
    out += writer.WritePunchTableRow(nullptr, origin, cursor, 0, angle_column);
    n = 0;
    for (const GeLoopShape* record : order)
        out += writer.WritePunchTableRow(record, origin, cursor, ++n, angle_column);
    table = writer.state;
    return out;
}

}  // namespace export_dxf
