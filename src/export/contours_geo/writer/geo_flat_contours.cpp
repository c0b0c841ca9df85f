/*
 * Turns the loops of a flat pattern into the text of its part, point and contour records.
 * FormatFlatContours first chains the elements of each loop that has no recognised shape, so a
 * loop that does not close ends the work before the point list or the contour number is touched.
 * It then collects the pattern's points, reduces and orders them, and only after that writes the
 * contours, because these name their points by number. The pattern must already be in the export
 * frame, since positions go into the text as they stand.
 */
#include "export/contours_geo/writer/geo_flat_contours.h"

#include "platform/kernel/math/spa_transf.h"

#include <algorithm>
#include <functional>
#include <cmath>
#include <utility>

namespace export_geo {

namespace {

constexpr double tolerance = geo_point_tolerance;

SPAposition flattened(SPAposition p) { return SPAposition(p.x(), p.y(), 0.0); }

// Whether q lies lower-left of p: clearly left, or level in x and lower.
bool is_lower_left(const SPAposition& q, const SPAposition& p)
{
    // Two x values closer than 1e-8 count as level, so that rounding noise does not decide: with
    // q.x 5 and p.x 5.000000005 it is y that picks the lower point.
    if (p.x() - q.x() >= tolerance)
        return true;
    return std::fabs(q.x() - p.x()) < tolerance && q.y() < p.y();
}

ContourElement reversed(ContourElement e)
{
    // The middle, centre and kind stay, so an arc keeps its shape; its new direction is later read
    // from the order start, middle, end.
    std::swap(e.start, e.end);
    return e;
}

// Twice the signed area enclosed by the chain, each element taken as the
// polyline start, middle, end: positive when the chain runs counter-clockwise.
double twice_signed_area(const std::vector<ContourElement>& chain)
{
    // Measuring from a point of the chain instead of the origin keeps the products small for a
    // part that lies far out, so less precision is lost.
    const SPAposition o = chain.front().start;
    const auto cross = [&](const SPAposition& a, const SPAposition& b) {
        return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
    };
    double sum = 0.0;
    // The middle points bring in the bulge of arcs. Two half circles of radius 1 would enclose
    // nothing by their ends alone; with the middles they give a square of area 2, so the sum is 4,
    // or -4 when run clockwise.
    for (const ContourElement& e : chain)
        sum += cross(e.start, e.middle) + cross(e.middle, e.end);
    return sum;
}

// The chain that starts with the first element (turned round when flip is
// set) and each time goes on with the first unused element that starts where
// the chain ends, else the first that ends there (turned round). Nothing when
// no element continues an open chain.
std::optional<std::vector<ContourElement>> chain_elements(const std::vector<ContourElement>& elements, bool flip)
{
    // Both grids get one position per element in the same order, so an index found in either is
    // also the index into elements and used.
    PositionGrid start_grid(tolerance);
    PositionGrid end_grid(tolerance);
    for (const ContourElement& e : elements) {
        start_grid.Add(e.start);
        end_grid.Add(e.end);
    }
    std::vector<bool> used(elements.size(), false);
    // Without this filter a search at the chain's end could return the element just appended,
    // which has an end there itself.
    const std::function<bool(int)> unused = [&](int i) { return !used[i]; };
    std::vector<ContourElement> chain{flip ? reversed(elements.front()) : elements.front()};
    used[0] = true;
    const SPAposition chain_start = chain.front().start;
    SPAposition chain_end = chain.front().end;
    // Each pass uses up one element, so the loop ends at the latest when none is left to find.
    while (distance_to_point(chain_end, chain_start) >= tolerance) {
        int next = start_grid.FindFirst(chain_end, unused);
        if (next >= 0) {
            chain.push_back(elements[next]);
        } else {
            next = end_grid.FindFirst(chain_end, unused);
            if (next < 0)
                return std::nullopt;
            chain.push_back(reversed(elements[next]));
        }
        used[next] = true;
        chain_end = chain.back().end;
    }
    return chain;
}

}  // namespace

// The areas and the clockwise flags are left as they are, so t must neither scale nor mirror the
// pattern.
void GeoFlatPattern::transform(const SPAtransf& t)
{
    const auto move_region = [&](GeoRegion& r) {
        r.box_low = r.box_low * t;
        r.box_high = r.box_high * t;
        r.centroid = r.centroid * t;
    };
    move_region(face);
    for (GeoLoop& loop : loops) {
        move_region(loop.region);
        for (GeoEdge& e : loop.edges) {
            e.start = e.start * t;
            e.end = e.end * t;
            e.middle = e.middle * t;
            e.centre = e.centre * t;
            e.radius_vector = e.radius_vector * t;
        }
    }
}

void AddFlatPatternPoints(const GeoFlatPattern& pattern, GeoPointList& points)
{
    for (const GeoLoop& loop : pattern.loops)
        for (const GeoEdge& e : loop.edges) {
            switch (e.kind) {
            case GeoEdgeKind::line:
                points.add(e.start);
                points.add(e.end);
                break;
            case GeoEdgeKind::arc:
            case GeoEdgeKind::circle:
                // A full circle is written by its centre and radius alone, so its start gets no
                // number; an arc needs all three points listed.
                if (e.kind == GeoEdgeKind::arc && !is_equal(e.start, e.end)) {
                    points.add(e.start);
                    points.add(e.end);
                }
                points.add(flattened(e.centre));
                break;
            case GeoEdgeKind::other:
                break;
            }
        }
}

std::optional<std::vector<ContourElement>> BuildContourElements(const GeoLoop& loop)
{
    std::vector<ContourElement> elements;
    // Starts beyond the box so that the first end point taken replaces it: a box_high of (10, 5)
    // gives (1010, 1005).
    SPAposition corner = loop.region.box_high + SPAvector(1000.0, 1000.0, 0.0);
    const auto take_corner = [&](const SPAposition& p) {
        if (is_lower_left(p, corner))
            corner = p;
    };
    for (const GeoEdge& e : loop.edges) {
        switch (e.kind) {
        case GeoEdgeKind::line:
            elements.push_back({e.start, e.end, e.middle, e.middle, contour_line});
            break;
        case GeoEdgeKind::circle:
            // Start and end coincide and the middle lies opposite; the distance from start to
            // centre later gives the radius that is written. The continue skips the corner search,
            // as a circle has no corner.
            elements.push_back({e.centre + e.radius_vector, e.centre + e.radius_vector, e.centre - e.radius_vector,
                                e.centre, contour_circle});
            continue;
        case GeoEdgeKind::arc:
            // Every arc then runs counter-clockwise about +Z.
            elements.push_back(e.clockwise ? ContourElement{e.end, e.start, e.middle, e.centre, contour_arc}
                                           : ContourElement{e.start, e.end, e.middle, e.centre, contour_arc});
            break;
        case GeoEdgeKind::other:
            // An edge that could not be converted is left out, and the gap it leaves can keep the
            // chain from closing.
            continue;
        }
        take_corner(elements.back().start);
        take_corner(elements.back().end);
    }
    // A lone circle needs no chaining, and chain_elements must not see an empty list because it
    // reads the first element.
    if (elements.size() < 2)
        return elements;
    auto chain = chain_elements(elements, false);
    if (!chain)
        return std::nullopt;
    // A negative area means the chain runs clockwise. Starting again with the first element turned
    // round makes the search follow the loop the other way: a unit square that summed to -2 then
    // gives 2.
    if (twice_signed_area(*chain) < 0.0)
        chain = chain_elements(elements, true);
    if (!chain)
        return std::nullopt;
    std::size_t first = 0;
    for (std::size_t k = 0; k < chain->size(); ++k)
        if (distance_to_point((*chain)[k].start, corner) < tolerance ||
            distance_to_point((*chain)[k].end, corner) < tolerance) {
            first = k;
            break;
        }
    // Rotation changes only where the closed chain begins; the order and direction of its elements
    // stay.
    std::rotate(chain->begin(), chain->begin() + static_cast<std::ptrdiff_t>(first), chain->end());
    return chain;
}

std::optional<std::string> FormatFlatContours(const GeoFlatPattern& pattern, int extra_contours,
                                              const GeoExportSettings& settings, GeoPointList& points,
                                              int& contour_number, std::string& why)
{
    std::vector<std::vector<ContourElement>> contours;
    for (std::size_t i = 0; i < pattern.loops.size(); ++i) {
        if (pattern.loops[i].shape) {
            // The empty entry keeps contours in step with pattern.loops; FormatContourRecord
            // returns no text for it and uses up no number.
            contours.emplace_back();
            continue;
        }
        auto elements = BuildContourElements(pattern.loops[i]);
        if (!elements) {
            why = i == 0 ? "its outer contour does not close" : "one of its inner contours does not close";
            return std::nullopt;
        }
        contours.push_back(std::move(*elements));
    }
    // Recognised holes count here although they are not written here. An outer loop, three inner
    // loops and one extra contour make 5, and the outer contour then reports 4 inner ones.
    const int contour_count = static_cast<int>(pattern.loops.size()) + extra_contours;
    GeoPartValues part{pattern.face.box_low, pattern.face.box_high, pattern.face.centroid, pattern.face.area,
                       contour_count};
    std::string text = FormatPartRecord(part);
    AddFlatPatternPoints(pattern, points);
    // Must come before any number is looked up: it settles the order that FormatPointRecord writes
    // and builds the lookup that the contours use.
    points.reduce_and_order();
    text += FormatPointRecord(points);
    for (std::size_t i = 0; i < contours.size(); ++i) {
        const GeoRegion& region = pattern.loops[i].region;
        // The elements are moved out, so contours[i] must not be read after this; box, centroid
        // and area come from the measured region, not from the elements.
        const ContourOutline contour{std::move(contours[i]), region.box_low, region.box_high, region.centroid,
                                     region.area};
        text += FormatContourRecord(contour, i == 0 ? 0 : 1, i == 0 ? contour_count - 1 : 0, points, settings,
                                    contour_number);
    }
    return text;
}

}  // namespace export_geo
