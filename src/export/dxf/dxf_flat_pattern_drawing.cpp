/*
 * Writes the box, bend lines, radius lines and ordinate dimensions of a flat pattern as DXF text
 * through a shared writer. The box and bend line writers also list what they draw in elements, and
 * WriteOrdinateDimensions walks that list, so it must be called last. Bend and radius lines are
 * expected in drawing coordinates already, while the box corners are transformed here.
 * WriteBendLines overwrites the shared tokens for each line, so a caller that needs the common
 * values afterwards has to set them again.
 */
#include "export/dxf/dxf_flat_pattern_drawing.h"

#include "export/dxf/dxf_export_helpers.h"
#include "platform/services/c_locale.h"
#include "platform/services/number_text.h"

#include <cmath>
#include <numbers>
#include <set>

namespace export_dxf {

namespace {

constexpr double pi = std::numbers::pi;
// Two coordinates this close count as one and share a dimension.
constexpr double already_dimensioned = 1e-5;

std::string fixed_or_more(double value, int precision, int at_least)
{
    return token_number(value, precision < at_least ? at_least : precision);
}

// The values of one axis already dimensioned. A sorted set keeps each
// look-up logarithmic, so large drawings stay fast.
class DimensionedValues {
public:
    bool contains(double v) const
    {
        // Finds the smallest stored value not below v - 1e-5 and checks that it is not above v +
        // 1e-5. With 10 stored, 10.000005 is found, while 10.1 is not.
        const auto at = values_.lower_bound(v - already_dimensioned);
        return at != values_.end() && *at <= v + already_dimensioned;
    }
    void add(double v) { values_.insert(v); }

private:
    std::set<double> values_;
};

// The bend line's direction angle from +X, snapped to the quarter turns.
double snapped_direction(const SPAvector& d)
{
    constexpr double snap = 1e-5;
    double theta = std::atan2(d.y(), d.x());
    // atan2 gives -pi to pi; this shifts the range to 0 up to 2 * pi, which the quarter-turn tests
    // below expect.
    if (theta < 0)
        theta += 2 * pi;
    for (double q : {0.0, pi / 2, pi, 3 * pi / 2})
        if (std::fabs(theta - q) < snap)
            theta = q;
    // A line a hair below +X comes out just under 2 * pi. Without this it would pass for a
    // leftward line and have its text direction reversed.
    if (std::fabs(theta - 2 * pi) < snap)
        theta = 0;
    return theta;
}

}  // namespace

DxfFlatPatternDrawing::DxfFlatPatternDrawing(DxfR12Writer& writer_in, int length_precision_in)
    : writer(writer_in), length_precision(length_precision_in)
{}

std::string DxfFlatPatternDrawing::WriteBoundingBox()
{
    std::string out;
    if (!settings().m_blnIncludeBoundingBox)
        return out;
    std::array<SPAposition, 4> c;
    for (std::size_t i = 0; i < 4; ++i)
        c[i] = m_posBoundingBoxCorners[i] * m_trfDrawing;
    for (std::size_t i = 0; i < 4; ++i) {
        const SPAposition& a = c[i];
        // The remainder closes the box: after corner 3 comes corner 0.
        const SPAposition& b = c[(i + 1) % 4];
        out += writer.WriteDxfLine(a, b, settings().m_intBoundingBoxColor, settings().m_strBoundingBoxLineType,
                                   settings().m_strBoundingBoxLayer);
        elements.push_back({a, b, SPAposition(0, 0, 0), "LINE", false, {}, {}});
    }
    return out;
}

std::string DxfFlatPatternDrawing::WriteBendLines()
{
    const ExportDxfSettings& s = settings();
    const bool z_mode = UsesZAngleTexts(s);
    std::string out;
    for (const BendLineEntry& e : bend_lines.lines) {
        // The angle as the user wants it read: a 30 degree bend is shown as 150 with internal
        // angles. The Z lift below uses this value too.
        const double a = s.m_blnInternalAngle ? 180.0 - e.angle : e.angle;
        tokens.m_strTokenAngle = token_number(a, s.m_intBendAnglePrecision);
        tokens.angle_precision = s.m_intBendAnglePrecision;
        tokens.m_strTokenRadius = token_number(e.radius, length_precision);
        tokens.m_strTokenLength = token_number(e.length, length_precision);
        tokens.m_strTokenKFactor = fixed_or_more(e.k_factor, length_precision, 3);
        tokens.m_strTokenBendDeduction = fixed_or_more(e.deduction, length_precision, 3);
        tokens.m_strTokenCount = std::to_string(e.number);
        // A tool equal to the common one is left blank, so a bend's text names only a tool that
        // differs: with a common die "V8", a bend on "V12" shows its die and the others do not.
        tokens.m_strTokenDie = e.die == bend_lines.m_strCommonDie ? "" : e.die;
        tokens.m_strTokenPunch = e.punch == bend_lines.m_strCommonPunch ? "" : e.punch;
        tokens.m_strTokenH = e.tool3 == bend_lines.m_strCommonTool3 ? "" : e.tool3;

        const int colour = e.up ? s.m_intBendUpColor : s.m_intBendDownColor;
        const std::string& line_type = e.up ? s.m_strBendUpLineType : s.m_strBendDownLineType;
        const std::string& layer = e.up ? s.m_strBendUpLayer : s.m_strBendDownLayer;
        SPAvector d = e.end - e.start;
        const double length = std::sqrt(d.x() * d.x() + d.y() * d.y() + d.z() * d.z());
        // A line without length keeps a zero direction instead of dividing by zero.
        if (length > 0)
            d = d * (1.0 / length);

        if (z_mode) {
            SPAposition lifted = e.end;
            // The end point's height carries the angle: 90 degrees up raises it by 90 length
            // units, 90 down lowers it by 90. An angle of zero leaves the line flat.
            if (std::fabs(a) > 1e-8)
                lifted = e.end + SPAvector(0, 0, e.up ? a : -a);
            out += writer.WriteDxfLine(e.start, lifted, colour, line_type, layer);
        } else if (s.m_blnBendLinesAsMarkers) {
            // Two short strokes, each running inwards from an end: a line from 0 to 100 with
            // marker length 5 is drawn as 0 to 5 and 95 to 100.
            out += writer.WriteDxfLine(e.start, e.start + d * s.m_dblMarkerLength, colour, line_type, layer);
            out += writer.WriteDxfLine(e.end - d * s.m_dblMarkerLength, e.end, colour, line_type, layer);
        } else {
            out += writer.WriteDxfLine(e.start, e.end, colour, line_type, layer);
        }
        // The full, unlifted line is listed even if only markers or a lifted line were drawn, so
        // the dimensions refer to the real ends.
        elements.push_back({e.start, e.end, SPAposition(0, 0, 0), "LINE", false, {}, {}});

        if (!s.m_blnIncludeBendAngles || z_mode)
            continue;
        // Texts never read from right to left.
        bool reversed = false;
        double theta = snapped_direction(d);
        // A line pointing left or down is read from its other end: 180 degrees becomes 0, 225
        // becomes 45 and 270 becomes 90.
        if (theta >= pi) {
            theta -= pi;
            reversed = !reversed;
            if (std::fabs(theta) < 1e-5)
                theta = 0;
            d = SPAvector(std::cos(theta), std::sin(theta), 0);
        }
        // Directions between 90 and 180 degrees would still read leftwards, so 135 becomes 315. A
        // line that began at 315 passes through both steps and ends up unreversed, which is why
        // the flag is toggled rather than set.
        if (theta > pi / 2 && theta < pi) {
            theta += pi;
            reversed = !reversed;
            d = SPAvector(std::cos(theta), std::sin(theta), 0);
        }
        const SPAposition start = reversed ? e.end : e.start;
        SPAvector offset(-d.y(), d.x(), 0);
        // For a rising or vertical line the left side lies up and to the left, where an unrotated
        // text growing rightwards would run across the line; such a text goes to the right side
        // instead. The tolerance catches 270 - 180 degrees missing a quarter turn by rounding.
        const bool below = theta > 1e-8 && (theta < pi / 2 || std::fabs(theta - pi / 2) < 1e-8);
        if (!s.m_blnPlaceTextAlongBendLine && below)
            offset = SPAvector(d.y(), -d.x(), 0);
        const double distance = e.up ? s.m_dblBendUpTextOffset : s.m_dblBendDownTextOffset;
        // Half the length along the line, then sideways: from (0, 0) along +X with length 100 and
        // offset 2 the text sits at (50, 2).
        const SPAposition at = start + d * (e.length / 2.0) + offset * distance;
        const double rotation = s.m_blnPlaceTextAlongBendLine ? services::rad_to_deg(theta) : 0.0;
        const std::string& text_template = e.up ? s.m_strBendUpText : s.m_strBendDownText;
        const std::string text =
            text_template.empty() ? tokens.m_strTokenAngle : ExpandTextTemplate(text_template, tokens);
        // The writer's switch can only be turned off here, and it is restored so the next text
        // starts from the user's setting.
        const bool align = writer.settings.m_blnAlignTextWithLine;
        if (!s.m_blnAlignBendAngleText)
            writer.settings.m_blnAlignTextWithLine = false;
        out += writer.WriteDxfText(at.x(), at.y(), at.z(), s.m_dblTextSize, text, rotation, s.m_intBendAngleColor,
                                   s.m_strBendAngleLayer);
        writer.settings.m_blnAlignTextWithLine = align;
    }
    return out;
}

std::string DxfFlatPatternDrawing::WriteRadiusLines()
{
    std::string out;
    // Radius lines are not added to elements, so they get no dimensions.
    for (const RadiusLine& r : radius_lines)
        out += writer.WriteDxfLine(r.start, r.end, settings().m_intRadiusColor, settings().m_strRadiusLineType,
                                   settings().m_strRadiusLayer);
    return out;
}

std::string DxfFlatPatternDrawing::WriteOrdinateDimensions(const SPAposition& origin)
{
    const ExportDxfSettings& s = settings();
    std::string out;
    if (!s.m_blnIncludeDimensions)
        return out;
    const double o = s.m_dblDimensionOffset;
    struct Lines {
        double left, right, lower, upper;
    };
    auto lines_around = [o](const SPAposition& low, const SPAposition& high) {
        return Lines{low.x() - o, high.x() + o, low.y() - o, high.y() + o};
    };
    // Dimension texts stand on four lines, one offset outside the placed box.
    const Lines drawing = lines_around(m_posDrawingBoxLow, m_posDrawingBoxHigh);
    DimensionedValues xs, ys;
    int block = 0;
    // Each dimension gets its own block name, *D1, *D2 and so on. The count restarts with each
    // call, so a second call for the same file would repeat names.
    auto next_block = [&block] { return services::c_format("*D%d", ++block); };
    auto nearer_y = [](const Lines& l, double y) {
        return std::fabs(y - l.upper) < std::fabs(y - l.lower) ? l.upper : l.lower;
    };
    auto nearer_x = [](const Lines& l, double x) {
        return std::fabs(x - l.right) < std::fabs(x - l.left) ? l.right : l.left;
    };

    // The origin gets its own pair first, one for x and one for y. Its values are then recorded,
    // so elements level with it are not dimensioned again.
    out += writer.WriteDxfDimension(origin, origin, SPAposition(origin.x(), nearer_y(drawing, origin.y()), 0), false,
                                    next_block());
    out += writer.WriteDxfDimension(origin, origin, SPAposition(nearer_x(drawing, origin.x()), origin.y(), 0), true,
                                    next_block());
    xs.add(origin.x());
    ys.add(origin.y());
    dimensions_written = true;

    for (const DrawnElement& e : elements) {
        if (e.inner && s.m_blnDimensionsOuterContourOnly)
            continue;
        // Inner contours are dimensioned close to their own loop unless the settings send those
        // dimensions outside the pattern.
        const Lines l = e.inner && !s.m_blnDimensionsOutside ? lines_around(e.loop_low, e.loop_high) : drawing;
        const bool horizontal = std::fabs(e.start.y() - e.end.y()) < 1e-8;
        const bool vertical = std::fabs(e.start.x() - e.end.x()) < 1e-8;
        // An x value is dimensioned once, by the first element that has it. On a vertical edge
        // both ends share it, so the end nearer the dimension line is measured: from (50, 40) to
        // (50, 5) with the line at y = -10, that is (50, 5).
        if (!xs.contains(e.start.x())) {
            const double y = nearer_y(l, e.start.y());
            const SPAposition feature =
                vertical && std::fabs(e.end.y() - y) < std::fabs(e.start.y() - y) ? e.end : e.start;
            out += writer.WriteDxfDimension(origin, feature, SPAposition(e.start.x(), y, 0), false, next_block());
            xs.add(e.start.x());
        }
        if (!ys.contains(e.start.y())) {
            const double x = nearer_x(l, e.start.x());
            const SPAposition feature =
                horizontal && std::fabs(e.end.x() - x) < std::fabs(e.start.x() - x) ? e.end : e.start;
            out += writer.WriteDxfDimension(origin, feature, SPAposition(x, e.start.y(), 0), true, next_block());
            ys.add(e.start.y());
        }
        // The end of a vertical edge was covered by its start, so this adds a dimension only where
        // the end has an x of its own.
        if (!xs.contains(e.end.x())) {
            const double y = nearer_y(l, e.end.y());
            out += writer.WriteDxfDimension(origin, e.end, SPAposition(e.end.x(), y, 0), false, next_block());
            xs.add(e.end.x());
        }
        if (!ys.contains(e.end.y())) {
            const double x = nearer_x(l, e.end.x());
            out += writer.WriteDxfDimension(origin, e.end, SPAposition(x, e.end.y(), 0), true, next_block());
            ys.add(e.end.y());
        }
    }
    return out;
}

}  // namespace export_dxf
