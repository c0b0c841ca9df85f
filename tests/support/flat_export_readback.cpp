/*
 * Parses the text of DXF and GEO files into plane segments and checks those segments as geometry.
 * Both readers split the text into lines first and build their results with the same segment
 * helpers, so a line, arc or circle looks alike whichever format it came from. The segments can
 * then be chained into contours by their end points or searched for duplicates. Nothing is kept
 * between calls.
 */
#include "flat_export_readback.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <sstream>

namespace flat_readback {

namespace {

// A trailing carriage return is dropped so that markers compare equal with either line ending.
// Empty lines are kept, because the readers find values by counting lines.
std::vector<std::string> readback_lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

double readback_distance(const PlanePoint& a, const PlanePoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

PlanePoint on_circle(const PlanePoint& c, double r, double angle)
{
    return {c.x + r * std::cos(angle), c.y + r * std::sin(angle)};
}

PlaneSegment line_segment(const PlanePoint& a, const PlanePoint& b)
{
    return {a, {(a.x + b.x) / 2, (a.y + b.y) / 2}, b, readback_distance(a, b), false, "LINE"};
}

// An arc from angle a0 turning by sweep (negative: clockwise).
PlaneSegment arc_segment(const PlanePoint& c, double r, double a0, double sweep)
{
    // The middle lies on the arc at half the sweep. With r = 2 about the origin from angle 0, a
    // sweep of pi/2 gives start (2, 0), middle (1.41, 1.41) and end (0, 2), length 3.14; a sweep
    // of -pi/2 passes through (1.41, -1.41).
    return {on_circle(c, r, a0),
            on_circle(c, r, a0 + sweep / 2),
            on_circle(c, r, a0 + sweep),
            r * std::fabs(sweep),
            false,
            "ARC"};
}

// Start and end are both the point at angle 0 and the middle is the one opposite, so two equal
// circles also match in repeated_segments.
PlaneSegment circle_segment(const PlanePoint& c, double r)
{
    const PlanePoint p = on_circle(c, r, 0.0);
    return {p, on_circle(c, r, std::numbers::pi), p, 2 * std::numbers::pi * r, true, "CIRCLE"};
}

}  // namespace

std::vector<PlaneSegment> dxf_segments_on_layer(const std::string& text, const std::string& layer)
{
    const std::vector<std::string> lines = readback_lines(text);
    std::vector<PlaneSegment> found;
    std::string type, entity_layer;
    std::map<std::string, double> values;
    // An entity's type comes before its layer and numbers, so it can only be built once the next
    // entity begins. A code that never appeared reads as 0.0 from the map.
    auto finish = [&] {
        if (entity_layer != layer)
            return;
        const PlanePoint a{values[" 10"], values[" 20"]};
        if (type == "LINE") {
            found.push_back(line_segment(a, {values[" 11"], values[" 21"]}));
        } else if (type == "CIRCLE") {
            found.push_back(circle_segment(a, values[" 40"]));
        } else if (type == "ARC") {
            const double a0 = values[" 50"] * std::numbers::pi / 180.0;
            double sweep = values[" 51"] * std::numbers::pi / 180.0 - a0;
            // A DXF arc runs counter-clockwise from its start angle to its end angle. From 350 to
            // 10 degrees the difference is -340, and one added turn makes it the true 20.
            while (sweep <= 0.0)
                sweep += 2 * std::numbers::pi;
            found.push_back(arc_segment(a, values[" 40"], a0, sweep));
        }
    };
    // Codes and values alternate line by line, so the walk goes in pairs; a last line without a
    // partner is left out.
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        const std::string& code = lines[i];
        const std::string& value = lines[i + 1];
        if (code == "  0" || code == "0") {
            finish();
            type = value;
            entity_layer.clear();
            values.clear();
        } else if (code == "  8") {
            entity_layer = value;
        } else if (code == " 10" || code == " 20" || code == " 11" || code == " 21" || code == " 40" || code == " 50" ||
                   code == " 51") {
            values[code] = std::stod(value);
        }
    }
    // The last entity has no following code 0 to complete it if the text simply stops.
    finish();
    return found;
}

std::vector<std::vector<PlaneSegment>> geo_contour_records(const std::string& text)
{
    const std::vector<std::string> lines = readback_lines(text);
    std::map<int, PlanePoint> points;
    std::vector<std::vector<PlaneSegment>> records;
    bool in_part = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line == "#~3") {
            if (in_part)
                break;
            in_part = true;
        } else if (line == "#~END" && in_part) {
            break;
        } else if (line == "#~31") {
            // A point takes four lines, with its number on the second and its coordinates on the
            // third; only x and y are read. Contours look points up by that number, so the list
            // has to come before them.
            for (i = i + 1; i + 3 < lines.size() && lines[i] == "P"; i += 4) {
                std::istringstream xyz(lines[i + 2]);
                PlanePoint p;
                xyz >> p.x >> p.y;
                points[std::stoi(lines[i + 1])] = p;
            }
        } else if (line == "#~33") {
            records.emplace_back();
        } else if (line == "#~331" && !records.empty()) {
            for (i = i + 1; i < lines.size() && lines[i] != "##~~";) {
                const std::string kind = lines[i];
                std::istringstream numbers(i + 2 < lines.size() ? lines[i + 2] : std::string());
                if (kind == "LIN") {
                    int a = 0, b = 0;
                    numbers >> a >> b;
                    records.back().push_back(line_segment(points[a], points[b]));
                    i += 4;
                } else if (kind == "ARC") {
                    int c = 0, a = 0, b = 0;
                    numbers >> c >> a >> b;
                    const int direction = std::stoi(lines[i + 3]);
                    const PlanePoint centre = points[c];
                    const double r = readback_distance(centre, points[a]);
                    const double a0 = std::atan2(points[a].y - centre.y, points[a].x - centre.x);
                    const double a1 = std::atan2(points[b].y - centre.y, points[b].x - centre.x);
                    // The sweep is made positive in the arc's own direction and signed afterwards.
                    // From 0 to 90 degrees clockwise, 0 - 90 = -90 becomes 270 and is passed on as
                    // -270.
                    double sweep = direction > 0 ? a1 - a0 : a0 - a1;
                    while (sweep <= 0.0)
                        sweep += 2 * std::numbers::pi;
                    records.back().push_back(arc_segment(centre, r, a0, direction > 0 ? sweep : -sweep));
                    i += 5;
                } else if (kind == "CIR") {
                    int c = 0;
                    numbers >> c;
                    records.back().push_back(circle_segment(points[c], std::stod(lines[i + 3])));
                    i += 5;
                } else {
                    // An unknown line is stepped over singly until a known kind or the closing
                    // marker turns up.
                    ++i;
                }
            }
        }
    }
    return records;
}

double geo_part_area(const std::string& text)
{
    const std::vector<std::string> lines = readback_lines(text);
    // The marker, three empty texts, the normal, four matrix rows, the box
    // corners and the centroid come before the area.
    const auto record = std::find(lines.begin(), lines.end(), "#~3");
    // Without a marker, find returns the end and the distance is 0, so this one test covers both a
    // missing record and one cut off before its area.
    if (lines.end() - record <= 12)
        return -1.0;
    return std::stod(*(record + 12));
}

std::vector<Contour> chain_contours(const std::vector<PlaneSegment>& segments, double tolerance)
{
    std::vector<bool> used(segments.size(), false);
    std::vector<Contour> contours;
    for (std::size_t first = 0; first < segments.size(); ++first) {
        if (used[first])
            continue;
        used[first] = true;
        Contour contour;
        contour.segments.push_back(segments[first]);
        contour.length = segments[first].length;
        if (segments[first].full_circle) {
            contour.closed = true;
            contours.push_back(contour);
            continue;
        }
        const PlanePoint start = segments[first].start;
        PlanePoint end = segments[first].end;
        // The start stays fixed while the end moves from segment to segment. Where several unused
        // segments meet the end, the first in the list is taken.
        while (readback_distance(start, end) > tolerance) {
            bool extended = false;
            for (std::size_t k = 0; k < segments.size() && !extended; ++k) {
                if (used[k] || segments[k].full_circle)
                    continue;
                if (readback_distance(segments[k].start, end) <= tolerance) {
                    end = segments[k].end;
                    extended = true;
                } else if (readback_distance(segments[k].end, end) <= tolerance) {
                    // This segment was drawn the other way round, so the chain leaves by its
                    // start; it is stored unreversed.
                    end = segments[k].start;
                    extended = true;
                }
                if (extended) {
                    used[k] = true;
                    contour.segments.push_back(segments[k]);
                    contour.length += segments[k].length;
                }
            }
            if (!extended)
                break;
        }
        contour.closed = readback_distance(start, end) <= tolerance;
        contours.push_back(contour);
    }
    std::sort(contours.begin(), contours.end(), [](const Contour& a, const Contour& b) { return a.length > b.length; });
    return contours;
}

int repeated_segments(const std::vector<PlaneSegment>& segments, double tolerance)
{
    // Each segment counts at most once, however many earlier ones it matches: three identical
    // lines give 2.
    int repeated = 0;
    for (std::size_t i = 0; i < segments.size(); ++i)
        for (std::size_t k = 0; k < i; ++k) {
            const PlaneSegment& a = segments[i];
            const PlaneSegment& b = segments[k];
            const bool same_ends =
                (readback_distance(a.start, b.start) <= tolerance && readback_distance(a.end, b.end) <= tolerance) ||
                (readback_distance(a.start, b.end) <= tolerance && readback_distance(a.end, b.start) <= tolerance);
            if (same_ends && readback_distance(a.middle, b.middle) <= tolerance) {
                ++repeated;
                break;
            }
        }
    return repeated;
}

}  // namespace flat_readback
