/*
 * Formats the values of a GEO export as text blocks, each returned as a string for the caller to
 * join. Contours and bend lines refer to points by the numbers of a GeoPointList, so that list
 * must be reduced and ordered first, and must not change between writing the point record and the
 * records that use it. An element or bend line with an unlisted point is left out instead of being
 * written with number 0. The caller's contour number runs on from one written contour to the next.
 */
#include "export/contours_geo/writer/geo_records.h"

#include "platform/services/c_locale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace export_geo {

namespace {

using services::c_format;

std::string real(double v) { return c_format("%.16f\n", v); }
std::string integer(int v) { return c_format("%d\n", v); }
// Z is written as 0 whatever the position holds, in keeping with the point list, which drops it
// too.
std::string point(const SPAposition& p) { return c_format("%.16f %.16f %.16f\n", p.x(), p.y(), 0.0); }

// 1 when the arc from start through middle to end runs counter-clockwise
// about +Z, -1 when it runs clockwise; 1 for points on one line.
int arc_direction(const ContourElement& e)
{
    // The cross product points along +Z for a counter-clockwise arc. Start (1, 0), middle (0, 1)
    // and end (-1, 0) give a = (-1, 1), b = (-2, 0) and n.z = 2, so the result is 1.
    const SPAvector a = e.middle - e.start;
    const SPAvector b = e.end - e.start;
    const SPAvector n = a * b;
    const double length = n.len();
    // Guards the division below; written as a negation, the length test also catches a length that
    // is not a number.
    if (!(length > 0.0) || distance_to_point(e.start, e.middle) < 1e-12 || distance_to_point(e.end, e.middle) < 1e-12)
        return 1;
    // Rounding can push the quotient just past 1, where acos gives no number; the comparison would
    // then fail and a clockwise arc be reported as 1.
    const double cosine = std::clamp(-n.z() / length, -1.0, 1.0);
    return std::acos(cosine) < 1e-8 ? -1 : 1;
}

std::string colour_and_type(const GeoExportSettings& s)
{
    return c_format("%d %d\n", s.m_intContourLineColor, s.m_intContourLineType);
}

// The element's lines, or nothing when one of its points is not listed.
std::optional<std::string> format_element(const ContourElement& e, const GeoPointList& points,
                                          const GeoExportSettings& settings)
{
    if (e.kind == contour_line) {
        const int start = points.number_of(e.start);
        const int end = points.number_of(e.end);
        if (start == 0 || end == 0)
            return std::nullopt;
        return "LIN\n" + colour_and_type(settings) + c_format("%d %d\n", start, end) + "|~\n";
    }
    if (e.kind == contour_arc) {
        const int start = points.number_of(e.start);
        const int end = points.number_of(e.end);
        const int centre = points.number_of(e.centre);
        if (start == 0 || end == 0 || centre == 0)
            return std::nullopt;
        // The centre comes before the start and end. The direction is worked out from the points,
        // so an element that was turned round in its chain gets the matching sign.
        return "ARC\n" + colour_and_type(settings) + c_format("%d %d %d\n", centre, start, end) +
               integer(arc_direction(e)) + "|~\n";
    }
    if (e.kind == contour_circle) {
        const int centre = points.number_of(e.centre);
        if (centre == 0)
            return std::nullopt;
        return "CIR\n" + colour_and_type(settings) + integer(centre) + real(distance_to_point(e.start, e.centre)) +
               "|~\n";
    }
    return std::nullopt;
}

// Appends the UTF-8 sequence starting at text[i] as one code point; false
// when the bytes there are no valid UTF-8.
bool next_code_point(const std::string& text, std::size_t& i, std::uint32_t& code)
{
    // Plain char may be signed; without the cast a byte from 0x80 up could turn negative and fail
    // the mask tests.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    int extra = 0;
    // The high bits of the first byte tell how many bytes follow, and the mask keeps its share of
    // the code point.
    if (lead < 0x80) {
        code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        code = lead & 0x1F;
        extra = 1;
    } else if ((lead & 0xF0) == 0xE0) {
        code = lead & 0x0F;
        extra = 2;
    } else if ((lead & 0xF8) == 0xF0) {
        code = lead & 0x07;
        extra = 3;
    } else {
        return false;
    }
    for (int k = 1; k <= extra; ++k) {
        // Stops at a sequence cut off by the end of the text or broken by a byte that is no
        // continuation; i has not moved yet.
        if (i + k >= text.size() || (byte(i + k) & 0xC0) != 0x80)
            return false;
        // Each following byte adds six bits: 0xC3 0xBC gives 3, then 3 * 64 + 0x3C = 0xFC.
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // The lowest code point that needs each length. A longer form than necessary is refused: 0xC0
    // 0x80 decodes to 0, which is below 0x80.
    static constexpr std::uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    if (code < smallest[extra])
        return false;
    i += extra + 1;
    return true;
}

// The Windows-1252 byte of a code point, or '?' when it has none.
char cp1252_byte(std::uint32_t code)
{
    // In these ranges the Windows-1252 byte equals the code point.
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return static_cast<char>(code);
    static constexpr std::uint16_t high_row[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                                   0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    // Index k stands for byte 0x80 + k, so 0x20AC at index 0 gives 0x80 and 0x2019 at index 18
    // gives 0x92. A 0 marks a byte without a character.
    for (int k = 0; k < 32; ++k)
        if (high_row[k] != 0 && high_row[k] == code)
            return static_cast<char>(0x80 + k);
    return '?';
}

}  // namespace

std::string to_cp1252(const std::string& text)
{
    std::string converted;
    converted.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t code = 0;
        // Text that is not valid UTF-8 comes back whole and unchanged, not half converted; a lone
        // byte 0xFC is enough for that.
        if (!next_code_point(text, i, code))
            return text;
        converted.push_back(cp1252_byte(code));
    }
    return converted;
}

std::string FormatHeader(const GeoHeaderValues& v, const std::string& date)
{
    std::string text = "#~1\n1.03\n1\n" + date + "\n";
    // The values carry no names, so their order and the fixed lines between them are what
    // identifies each one.
    text += point(v.box_low) + point(v.box_high) + real(v.total_area) + integer(v.unit_code) +
            real(v.drawing_accuracy) + "0\n" + integer(v.part_count) + "##~~\n";
    text += "#~11\n\n\n\n\n\n\n" + real(v.thickness) + "\n\n\n1\n";
    for (int i = 0; i < 8; ++i)
        text += "0\n";
    text += "\n##~~\n#~END\n\n";
    return text;
}

std::string FormatPartRecord(const GeoPartValues& v)
{
    std::string text = "#~3\n\n\n\n";
    text += c_format("%.16f %.16f %.16f\n", 0.0, 0.0, 1.0);
    // Writes the 4 by 4 identity matrix, one row to a line: 1 0 0 0 first, 0 0 0 1 last.
    for (int row = 0; row < 4; ++row)
        text += c_format("%.16f %.16f %.16f %.16f\n", row == 0 ? 1.0 : 0.0, row == 1 ? 1.0 : 0.0, row == 2 ? 1.0 : 0.0,
                         row == 3 ? 1.0 : 0.0);
    text += point(v.box_low) + point(v.box_high) + point(v.centroid) + real(v.area) + integer(v.contour_count);
    text += "0\n0\n##~~\n";
    return text;
}

std::string FormatPointRecord(const GeoPointList& points)
{
    std::string text = "#~31\n";
    // Only an estimate to save reallocations; longer lines still fit, as the string grows.
    text.reserve(points.size() * 64 + 16);
    int n = 0;
    // Counts in list order from 1, which has to match what number_of returns for the same point.
    for (const SPAposition& p : points.points())
        text += "P\n" + integer(++n) + point(p) + "|~\n";
    text += "##~~\n";
    return text;
}

std::string FormatContourRecord(const ContourOutline& contour, int kind, int inner_contour_count,
                                const GeoPointList& points, const GeoExportSettings& settings, int& contour_number)
{
    // Returns before the number is raised, so a loop left to the punches leaves no gap in the
    // numbering.
    if (contour.elements.empty())
        return {};
    std::string text = "#~33\n\n";
    text += c_format("%d %d %d\n", contour_number, 24, kind);
    text += integer(inner_contour_count);
    text += c_format("%.16f %.16f %.16f\n", 0.0, 0.0, 1.0);
    text += point(contour.boxLow) + point(contour.boxHigh) + point(contour.centroid) + real(contour.area);
    text += "0\n##~~\n#~331\n";
    // An element that cannot be formatted is skipped and the others are still written.
    for (const ContourElement& e : contour.elements)
        if (const auto element = format_element(e, points, settings))
            text += *element;
    text += "##~~\n#~KONT_END\n";
    ++contour_number;
    return text;
}

std::string FormatBendLineRecords(const std::vector<GeoBendLine>& lines, const GeoPointList& points,
                                  const GeoExportSettings& s)
{
    std::string text;
    for (const GeoBendLine& line : lines) {
        const int start = points.number_of(line.start);
        const int end = points.number_of(line.end);
        // Tested before any text is added, so a bend line is written completely or not at all.
        if (start == 0 || end == 0)
            continue;
        // The sign carries the bend direction: an angle of 30 gives 150 for an up bend and -150
        // for a down bend.
        double opening = 180.0 - line.angle_degrees;
        if (!line.up)
            opening = -opening;
        // The pre-angle is written with its sign turned: 30 becomes -30.
        const double pre = -1.0 * line.pre_angle;
        text += "#~37\n" + c_format("%d %d %d\n", line.code1, line.code2, line.code3);
        text += c_format("%.16f %.16f\n", opening, pre);
        text += c_format("%.16f %.16f\n", line.inner_radius, line.inner_radius);
        text += real(line.deduction);
        // Tool names may hold characters beyond ASCII, and the conversion writes each code point
        // as one byte.
        text += to_cp1252(line.punch_name) + "\n" + to_cp1252(line.die_name) + "\n";
        text += "##~~\n#~371\nLIN\n";
        text += line.up ? c_format("%d %d\n", s.m_intBendLineUpColor, s.m_intBendLineUpLineType)
                        : c_format("%d %d\n", s.m_intBendLineDownColor, s.m_intBendLineDownLineType);
        text += c_format("%d %d\n", start, end) + "|~\n##~~\n#~BIEG_END\n";
    }
    return text;
}

}  // namespace export_geo
