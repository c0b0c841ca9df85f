/*
 * Writes an ASCII DXF drawing in the R12 format as pieces of text, made of group code and value
 * lines, which the caller joins: header, tables, blocks, entities, end. An entity takes the number
 * in m_intDxfHandle and closes with the group code 0 of whatever follows, so the pieces fit
 * together only in that order. Dimensions split in two: the entity is returned, while its block
 * collects in m_strDxfBlocks. CompleteDxfText runs last over the joined text and fills in the
 * extents, the handle seed and those blocks. Unsupported normals and characters are reported in
 * warnings.
 */
#include "export/dxf/dxf_r12_writer.h"

#include "export/dxf/cp1252.h"
#include "options/option_values.h"
#include "platform/services/c_locale.h"
#include "platform/services/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace export_dxf {

namespace {

constexpr double degenerate_length = 1e-8;
constexpr int by_layer = 256;
constexpr int fewest_segments = 3;

// The text is assembled with the file's own line ends.
void line(std::string& out, std::string_view text)
{
    // CompleteDxfText searches for texts with these line ends, so both must change together.
    out += text;
    out += "\r\n";
}

void lines(std::string& out, std::initializer_list<std::string_view> texts)
{
    // The views may refer to temporary strings such as real(...), which live until the calling
    // statement ends; nothing here may keep them longer.
    for (std::string_view t : texts)
        line(out, t);
}

// "%.16f" exactly (both round the binary value correctly), without the
// formatted-print machinery, which dominated drawings of thousands of
// punches.
std::string real(double v)
{
    // The largest double has 309 digits before the point; with a sign, the point and 16 decimals
    // that makes 327 characters, so 400 suffice.
    char buffer[400];
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 16);
    if (r.ec != std::errc() || !std::isfinite(v))
        return services::c_format("%.16f", v);
    return std::string(buffer, r.ptr);
}
std::string colour_text(int colour) { return services::c_format("     %d", colour); }
std::string handle_text(int handle) { return services::c_format("%X", static_cast<unsigned>(handle)); }

void point(std::string& out, const char* x, const char* y, const char* z, const SPAposition& p)
{
    lines(out, {x, real(p.x()), y, real(p.y()), z, real(p.z())});
}

bool is_plus_z(const SPAunit_vector& n) { return is_equal(n, SPAvector(0, 0, 1), 1e-10); }

std::string normal_text(const SPAunit_vector& n) { return services::c_format("(%g, %g, %g)", n.x(), n.y(), n.z()); }

// count points about centre in the z plane of centre, from the angle first
// (radians) on in steps of step.
std::vector<SPAposition> points_on_circle(const SPAposition& centre, double radius, double first, double step,
                                          int count)
{
    std::vector<SPAposition> points;
    for (int k = 0; k < count; ++k) {
        // The angle is computed from the first one, not added up, so rounding errors do not grow
        // along the circle.
        const double theta = first + k * step;
        points.emplace_back(centre.x() + radius * std::cos(theta), centre.y() + radius * std::sin(theta), centre.z());
    }
    return points;
}

// A full turn is split into this many lines; too few from a settings file
// must neither loop nor divide by nothing.
int segment_count(int setting) { return setting < fewest_segments ? fewest_segments : setting; }

}  // namespace

DxfR12Writer::DxfR12Writer(const ExportDxfSettings& settings_in, int units_in, int length_precision_in)
    : settings(settings_in), units(units_in), length_precision(length_precision_in)
{}

std::string DxfR12Writer::encoded(std::string_view text)
{
    std::vector<std::string> unmapped;
    std::string bytes = utf8_to_cp1252(text, &unmapped);
    for (const std::string& c : unmapped)
        warnings.push_back("The character \"" + c + "\" is not in the DXF code page and was written as \"?\".");
    return bytes;
}

// Type, handle, layer ("0" when empty), line type when given, colour unless
// 0 or by layer: the head of a LINE, CIRCLE or ARC.
std::string DxfR12Writer::curve_head(std::string_view type, int colour, std::string_view line_type,
                                     std::string_view layer)
{
    std::string out;
    // The current handle is used but not advanced; the calling method does that once the entity is
    // complete.
    lines(out, {type, "  5", handle_text(m_intDxfHandle), "  8", layer.empty() ? "0" : encoded(layer)});
    if (!line_type.empty())
        lines(out, {"6", encoded(line_type)});
    if (colour != 0 && colour != by_layer)
        lines(out, {" 62", colour_text(colour)});
    return out;
}

std::string DxfR12Writer::WriteDxfHeader() const
{
    std::string out;
    // AC1009 marks the R12 format. CompleteDxfText finds the seed FFFF by its exact lines and
    // replaces it when the handles pass it. $DIMALTF converts to the other unit system, about 25.4
    // from inches to millimetres and 0.0393701 the other way.
    lines(out, {"0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1009", "  9", "$HANDSEED", "  5", "FFFF",
                "  9", "$DIMALTF", " 40", units == options::units_inches ? "25.399999" : "0.0393701"});
    // CompleteDxfText places the extents in front of this entry, so a header without it gets none.
    if (!m_blnViewsExport && settings.m_dblTextSize > 1e-8)
        lines(out, {"  9", "$DIMTXT", " 40", real(settings.m_dblTextSize)});
    lines(out, {"0", "ENDSEC"});
    return out;
}

std::string DxfR12Writer::WriteDxfTables()
{
    std::string out;
    lines(out, {"0", "SECTION", "  2", "TABLES", "  0", "TABLE", "  2", "LTYPE", " 70", "     3"});
    lines(out, {"  0", "LTYPE", "  2", "CONTINUOUS", " 70", "    64", "  3", "Solid line", " 72", "    65", " 73",
                "     0", " 40", "0.0"});
    // Code 73 counts the pattern elements and code 40 is their total length: a dash of 3.175 and a
    // gap of 1.5875, written as negative, make 4.7625. These must change together.
    lines(out,
          {"0", "LTYPE", "  2", "HIDDEN", " 70", "    64", "  3", "__ __ __ __ __ __ __ __ __ __ __ __ __ __ __ __",
           " 72", "    65", " 73", "     2", " 40", "4.7625", " 49", "3.175", " 49", "-1.5875"});
    // The punch drawing's centre marks use CENTER. Its four elements add up to 7.9375 + 3 * 1.5875
    // = 12.7.
    if (!m_blnViewsExport)
        lines(out, {"  0", "LTYPE",   "  2", "CENTER",
                    " 70", "    64",  "  3", "____ _ ____ _ ____ _ ____ _ ____ _ ____ _ ____",
                    " 72", "    65",  " 73", "     4",
                    " 40", "12.7",    " 49", "7.9375",
                    " 49", "-1.5875", " 49", "1.5875",
                    " 49", "-1.5875"});
    lines(out, {"  0", "ENDTAB"});
    if (!m_blnViewsExport) {
        const ExportDxfSettings& s = settings;
        struct Layer {
            const std::string& name;
            int colour;
            std::string_view line_type;
            bool wanted;
        };
        const bool bend_lines = s.m_blnIncludeBendLines;
        const Layer layers[] = {
            {s.m_strContourLayer, s.m_intContourColor, s.m_strContourLineType, true},
            {s.m_strBendUpLayer, s.m_intBendUpColor, s.m_strBendUpLineType, bend_lines},
            {s.m_strBendDownLayer, s.m_intBendDownColor, s.m_strBendDownLineType, bend_lines},
            {s.m_strBendAngleLayer, s.m_intBendAngleColor, "CONTINUOUS", bend_lines && s.m_blnIncludeBendAngles},
            {s.m_strRadiusLayer, s.m_intRadiusColor, s.m_strRadiusLineType, s.m_blnIncludeRadiusLines},
            {s.m_strDimensionLayer, s.m_intDimensionLineColor, "CONTINUOUS", s.m_blnIncludeDimensions},
            {s.m_strBoundingBoxLayer, s.m_intBoundingBoxColor, s.m_strBoundingBoxLineType, s.m_blnIncludeBoundingBox},
            {s.m_strInnerContourLayer, s.m_intInnerContourColor, s.m_strInnerContourLineType, true},
        };
        // The count stays 7 whatever the number of entries, as readers expect it.
        lines(out, {"  0", "TABLE", "  2", "LAYER", " 70", "     7"});
        std::vector<std::string_view> written;
        for (const Layer& layer : layers) {
            // The first wanted entry with a name wins: if the contour and inner contour layers are
            // called the same, the contour's colour and line type are declared and the later entry
            // is skipped.
            if (!layer.wanted || std::find(written.begin(), written.end(), layer.name) != written.end())
                continue;
            written.push_back(layer.name);
            lines(out, {"  0", "LAYER", "  2", encoded(layer.name), " 70", "     0", " 62", colour_text(layer.colour),
                        "  6", encoded(layer.line_type)});
        }
        lines(out, {"  0", "ENDTAB"});
    }
    lines(out, {"0", "ENDSEC"});
    return out;
}

std::string DxfR12Writer::WriteDxfBlocksSection() const
{
    std::string out;
    // The section is written empty because the dimension blocks collect separately in
    // WriteDxfDimension; CompleteDxfText puts them in here.
    if (settings.m_blnIncludeDimensions)
        lines(out, {"0", "SECTION", "  2", "BLOCKS", "  0", "ENDSEC"});
    return out;
}

std::string DxfR12Writer::WriteDxfEntitiesBegin() const
{
    std::string out;
    // Ends in a group code 0 so that the first entity can begin with its type name.
    lines(out, {"  0", "SECTION", "  2", "ENTITIES", "  0"});
    return out;
}

std::string DxfR12Writer::WriteDxfEnd() const
{
    std::string out;
    // Starts without a group code, because the piece before has already written the 0 for it.
    lines(out, {"ENDSEC", "  0", "EOF"});
    return out;
}

std::string DxfR12Writer::WriteDxfText(double x, double y, double z, double height, std::string_view text,
                                       double rotation, int colour, std::string_view layer)
{
    std::string out;
    lines(out,
          {"TEXT", "  5", handle_text(m_intDxfHandle), "  8", layer.empty() ? "0" : encoded(layer), "6", "CONTINUOUS"});
    if (colour != by_layer)
        lines(out, {" 62", colour_text(colour)});
    const SPAposition at(x, y, z);
    point(out, " 10", " 20", " 30", at);
    lines(out, {" 40", real(height), "  1", encoded(text), " 50", services::c_format("%.16g", rotation)});
    // Code 72 is 2 for right, 4 for middle and 1 for centred. The flags win over the setting, and
    // right wins over middle.
    const char* alignment = m_blnTextRight                    ? "     2"
                            : m_blnTextMiddle                 ? "     4"
                            : settings.m_blnAlignTextWithLine ? "     1"
                                                              : nullptr;
    // With an alignment a reader places the text by the second point, codes 11 to 31, so the
    // position is repeated there.
    if (alignment != nullptr) {
        lines(out, {" 72", alignment});
        point(out, " 11", " 21", " 31", at);
    }
    line(out, "  0");
    ++m_intDxfHandle;
    return out;
}

std::string DxfR12Writer::WriteDxfLine(const SPAposition& start, const SPAposition& end, int colour,
                                       std::string_view line_type, std::string_view layer)
{
    std::string out;
    // Such a line gives an empty text and uses up no handle, so callers can pass sides that shrink
    // to nothing.
    if (distance_to_point(start, end) < degenerate_length)
        return out;
    out += curve_head("LINE", colour, line_type, layer);
    point(out, " 10", " 20", " 30", start);
    point(out, " 11", " 21", " 31", end);
    line(out, "  0");
    ++m_intDxfHandle;
    return out;
}

std::string DxfR12Writer::WriteDxfCircle(const SPAposition& centre, double radius, const SPAunit_vector& normal,
                                         int colour, std::string_view line_type, std::string_view layer)
{
    std::string out;
    // Another normal would need coordinates in the entity's own system, which this writer does not
    // produce.
    if (!is_plus_z(normal)) {
        warnings.push_back("A circle with the normal " + normal_text(normal) + " was not written.");
        return out;
    }
    if (settings.m_blnCirclesAsLines) {
        const int n = segment_count(settings.m_intCircleLines);
        // The points start at angle 0, and the index below wraps round so that the last line ends
        // exactly on the first point. With 36 lines the step is 10 degrees.
        const std::vector<SPAposition> points = points_on_circle(centre, radius, 0.0, 2.0 * std::numbers::pi / n, n);
        for (std::size_t i = 0; i < points.size(); ++i)
            out += WriteDxfLine(points[i], points[(i + 1) % points.size()], colour, line_type, layer);
        return out;
    }
    out += curve_head("CIRCLE", colour, line_type, layer);
    point(out, " 10", " 20", " 30", centre);
    lines(out, {" 40", real(radius), "  0"});
    ++m_intDxfHandle;
    return out;
}

std::string DxfR12Writer::WriteDxfArc(const SPAposition& centre, double radius, double start_angle, double end_angle,
                                      const SPAunit_vector& normal, int colour, std::string_view line_type,
                                      std::string_view layer)
{
    std::string out;
    if (!is_plus_z(normal)) {
        warnings.push_back("An arc with the normal " + normal_text(normal) + " was not written.");
        return out;
    }
    if (settings.m_blnCirclesAsLines) {
        const double a1 = services::deg_to_rad(start_angle);
        const double a2 = services::deg_to_rad(end_angle);
        const double two_pi = 2.0 * std::numbers::pi;
        // Sine and cosine reduce the difference to one turn, whatever the angles were: 350 to 10
        // differs by -340 and becomes a sweep of 20.
        double sweep = std::atan2(std::sin(a2 - a1), std::cos(a2 - a1));
        if (sweep < 0)
            sweep += two_pi;
        // Ends in one direction: a full turn when the angles say so, else
        // nothing is left to draw.
        if (sweep < 1e-10 || two_pi - sweep < 1e-10)
            sweep = std::fabs(end_angle - start_angle) > 1e-8 ? two_pi : 0.0;
        // 90 to 90 ends here, while 0 to 360 was made a full sweep above.
        if (sweep == 0.0)
            return out;
        const int n = segment_count(settings.m_intCircleLines);
        // An open arc needs one point more than it has lines. The sweep is divided by the full
        // count, so 36 lines on a quarter turn are 2.5 degrees each.
        const std::vector<SPAposition> points = points_on_circle(centre, radius, a1, sweep / n, n + 1);
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            out += WriteDxfLine(points[i], points[i + 1], colour, line_type, layer);
        return out;
    }
    out += curve_head("ARC", colour, line_type, layer);
    point(out, " 10", " 20", " 30", centre);
    // DXF arcs run counter-clockwise from code 50 to code 51, so 270 to 90 passes through 0 and
    // needs no adjustment.
    lines(out, {" 40", real(radius), " 50", real(start_angle), " 51", real(end_angle), "  0"});
    ++m_intDxfHandle;
    return out;
}

std::string DxfR12Writer::WriteDxfDimension(const SPAposition& origin, const SPAposition& feature,
                                            const SPAposition& leader_end, bool measure_y, std::string_view block_name)
{
    double value = measure_y ? feature.y() - origin.y() : feature.x() - origin.x();
    if (m_blnDimensionsWritePositiveValues)
        value = std::fabs(value);
    const std::string value_text = services::format_number(value, length_precision, true);
    // Seven handles are reserved at once: line, text, three points, end of block and the DIMENSION
    // entity itself.
    int h[7];
    for (int& handle : h)
        handle = m_intDxfHandle++;
    const std::string layer = encoded(settings.m_strDimensionLayer);
    const std::string name = encoded(block_name);
    const std::string line_colour = colour_text(settings.m_intDimensionLineColor);

    // The picture of the dimension goes into a block, kept apart from the returned text. A block
    // opens with its own 0 and has none at the end, the reverse of an entity, because it is
    // inserted in front of the 0 of ENDSEC.
    std::string& b = m_strDxfBlocks;
    lines(b, {"0",   "BLOCK", "  8", layer, " 62", line_colour, "  2", name, " 70", "     1",
              " 10", "0.0",   " 20", "0.0", " 30", "0.0",       "  3", name, "  1", ""});
    lines(b, {"  0", "LINE", "  5", handle_text(h[0]), "  8", "0", " 62", line_colour});
    point(b, " 10", " 20", " 30", feature);
    point(b, " 11", " 21", " 31", leader_end);
    lines(b,
          {"  0", "TEXT", "  5", handle_text(h[1]), "  8", "0", " 62", colour_text(settings.m_intDimensionTextColor)});
    point(b, " 10", " 20", " 30", leader_end);
    lines(b, {" 40", services::c_format("%g", settings.m_dblTextSize), "  1", value_text});
    const SPAposition definition_points[] = {feature, leader_end, feature};
    for (int i = 0; i < 3; ++i) {
        lines(b, {"  0", "POINT", "  5", handle_text(h[2 + i]), "  8", "DEFPOINTS", " 62", "     0"});
        point(b, " 10", " 20", " 30", definition_points[i]);
    }
    lines(b, {"  0", "ENDBLK", "  5", handle_text(h[5]), "  8", "0", " 62", "     0"});

    std::string out;
    // Code 2 repeats the block's name; it is the link by which a reader finds the picture, so the
    // caller has to pass a different name for each dimension.
    lines(out, {"DIMENSION", "  5", handle_text(h[6]), "  8", layer, " 62", "     0", "  2", name});
    point(out, " 10", " 20", " 30", origin);
    point(out, " 11", " 21", " 31", leader_end);
    // Ordinate of Y type (6), or of X type (6 + 64).
    lines(out, {" 70", measure_y ? "    6" : "   70"});
    point(out, " 13", " 23", " 33", feature);
    point(out, " 14", " 24", " 34", leader_end);
    line(out, "  0");
    return out;
}

std::string DxfR12Writer::WriteOriginMarker(SPAposition c)
{
    const double size = settings.m_dblOriginMarkerSize;
    // Arrowheads reach a quarter of the size back and tan 15 degrees of that to each side. A size
    // of 8 gives barbs 2 back and 0.54 aside, a circle of radius 1 and letters of height 2,
    // centred 2 beyond the tips.
    const double a = size / 4.0;
    const double k = std::tan(services::deg_to_rad(15.0));
    const int colour = settings.m_intOriginMarkerColor;
    const std::string layer = settings.m_strDimensionLayer;
    const SPAvector x(1, 0, 0), y(0, 1, 0);
    const SPAposition px = c + x * size;
    const SPAposition py = c + y * size;
    std::string out;
    out += WriteDxfLine(c, px, colour, "CONTINUOUS", layer);
    out += WriteDxfLine(px, px - x * a + y * (a * k), colour, "CONTINUOUS", layer);
    out += WriteDxfLine(px, px - x * a - y * (a * k), colour, "CONTINUOUS", layer);
    out += WriteDxfLine(c, py, colour, "CONTINUOUS", layer);
    out += WriteDxfLine(py, py - y * a + x * (a * k), colour, "CONTINUOUS", layer);
    out += WriteDxfLine(py, py - y * a - x * (a * k), colour, "CONTINUOUS", layer);
    out += WriteDxfCircle(c, size / 8.0, SPAunit_vector(0, 0, 1), colour, "CONTINUOUS", layer);
    // Both letters are centred on their points; the flag is cleared so that later texts are not.
    m_blnTextMiddle = true;
    const SPAposition tx = px + x * a;
    const SPAposition ty = py + y * a;
    out += WriteDxfText(tx.x(), tx.y(), tx.z(), a, "X", 0.0, colour, layer);
    out += WriteDxfText(ty.x(), ty.y(), ty.z(), a, "Y", 0.0, colour, layer);
    m_blnTextMiddle = false;
    return out;
}

void DxfR12Writer::CompleteDxfText(std::string& text, const SPAposition& extents_max) const
{
    // The extents must go in front of the complete group, so the search steps back from the name
    // to its code 9 line. A second call on the same text would insert them again.
    const std::size_t dimtxt = text.find("$DIMTXT");
    if (dimtxt != std::string::npos && dimtxt > 5) {
        const std::size_t group = text.rfind("  9\r\n", dimtxt);
        if (group != std::string::npos) {
            std::string extents;
            lines(extents, {"  9", "$EXTMIN", " 10", real(0), " 20", real(0), " 30", real(0), "  9", "$EXTMAX", " 10",
                            real(extents_max.x()), " 20", real(extents_max.y()), " 30", real(0)});
            text.insert(group, extents);
        }
    }
    // m_intDxfHandle is the next free handle. At 65535 the seed FFFF is still that number; at
    // 65536 it is already in use and the seed becomes 10000.
    if (m_intDxfHandle > 0xFFFF) {
        const std::string seed = "$HANDSEED\r\n  5\r\nFFFF\r\n";
        const std::size_t at = text.find(seed);
        if (at != std::string::npos)
            text.replace(at, seed.size(), "$HANDSEED\r\n  5\r\n" + handle_text(m_intDxfHandle) + "\r\n");
    }
    // The blocks go in right after the section name, ahead of ENDSEC. The line ends around BLOCKS
    // keep longer names from matching.
    if (!m_strDxfBlocks.empty()) {
        const std::string blocks = "\r\nBLOCKS\r\n";
        const std::size_t at = text.find(blocks);
        if (at != std::string::npos)
            text.insert(at + blocks.size(), m_strDxfBlocks);
    }
}

}  // namespace export_dxf
