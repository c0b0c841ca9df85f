/*
 * Flags every stretch that comes within the neck of another by testing pairs, cheap tests first.
 * The stretches are sorted by the left side of their widened boxes and swept, so pairs far apart
 * in x are passed over. A pair whose boxes overlap is then judged by the ends it shares: two
 * straight stretches with one common end are measured directly, the others through convex hulls,
 * cut back near a shared end. A close pair flags both its stretches.
 */
#include "geometry/vector/region_thin.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace region_pieces::sweep {

namespace {

using curves::Curve;
using curves::Xy;

// A convex hull of two or three corners round part of a stretch.
struct Hull {
    Xy p[3];
    int count = 0;
};

// Keeps each part's half turn at pi / 16 or less, so the division by its cosine in add_hulls stays
// far from zero.
constexpr double hull_turn = std::numbers::pi / 8.0;

void add_hulls(const Curve& c, std::vector<Hull>& hulls)
{
    if (!c.is_arc()) {
        hulls.push_back({{c.from, c.to, {}}, 2});
        return;
    }
    // A quarter circle gives 4 parts; a sweep of 0.5 gives ceil(1.27) = 2. The sign of the sweep
    // plays no part in the count.
    const int parts = std::max(1, static_cast<int>(std::ceil(std::fabs(c.sweep) / hull_turn)));
    for (int i = 0; i < parts; ++i) {
        const Curve part = c.part(static_cast<double>(i) / parts, static_cast<double>(i + 1) / parts);
        // The end tangents meet half the chord over cos(turn / 2) out.
        const double reach = curves::norm(part.to - part.from) / 2.0 / std::cos(part.sweep / 2.0);
        hulls.push_back({{part.from, part.from + reach * part.direction_at(0.0), part.to}, 3});
    }
}

double squared_gap_to_segment(Xy p, Xy a, Xy b)
{
    const Xy ab = b - a;
    const double l2 = curves::dot(ab, ab);
    // A segment of no length is measured from a, which avoids dividing by zero.
    const double t = l2 > 0.0 ? std::clamp(curves::dot(p - a, ab) / l2, 0.0, 1.0) : 0.0;
    const Xy off = p - (a + t * ab);
    return curves::dot(off, off);
}

// Segments that only touch, or lie along one line, may read as not crossing; the end-to-segment
// gaps in squared_gap_between then come out as 0.
bool segments_cross(Xy a, Xy b, Xy c, Xy d)
{
    const auto side = [](Xy o, Xy u, Xy v) { return curves::cross(u - o, v - o); };
    const double d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
    return ((d1 > 0.0) != (d2 > 0.0)) && ((d3 > 0.0) != (d4 > 0.0));
}

bool holds(const Hull& h, Xy p)
{
    if (h.count < 3)
        return false;
    const double s0 = curves::cross(h.p[1] - h.p[0], p - h.p[0]);
    const double s1 = curves::cross(h.p[2] - h.p[1], p - h.p[1]);
    const double s2 = curves::cross(h.p[0] - h.p[2], p - h.p[2]);
    // Either sign will do, as an arc may turn either way and so wind its triangle either way. A
    // point on a side is held.
    return (s0 >= 0.0 && s1 >= 0.0 && s2 >= 0.0) || (s0 <= 0.0 && s1 <= 0.0 && s2 <= 0.0);
}

// The square of the gap between two hulls; 0 where they overlap.
double squared_gap_between(const Hull& a, const Hull& b)
{
    // One corner of each is enough: hulls that overlap with no sides crossing lie one inside the
    // other.
    if (holds(a, b.p[0]) || holds(b, a.p[0]))
        return 0.0;
    double gap = 1e300;
    // A hull of two corners has one side; its third corner is unset and must not be read.
    const int ea = a.count == 2 ? 1 : 3, eb = b.count == 2 ? 1 : 3;
    for (int i = 0; i < ea; ++i)
        for (int j = 0; j < eb; ++j) {
            const Xy a0 = a.p[i], a1 = a.p[(i + 1) % a.count], b0 = b.p[j], b1 = b.p[(j + 1) % b.count];
            if (segments_cross(a0, a1, b0, b1))
                return 0.0;
            // The shortest way between two segments that don't cross starts at an end of one of
            // them, so these four gaps cover it.
            gap = std::min({gap, squared_gap_to_segment(a0, b0, b1), squared_gap_to_segment(a1, b0, b1),
                            squared_gap_to_segment(b0, a0, a1), squared_gap_to_segment(b1, a0, a1)});
        }
    return gap;
}

// Whether the boxes round two hulls come within `gap` of each other.
bool boxes_within(const Hull& a, const Hull& b, double gap)
{
    double ax0 = a.p[0].x, ax1 = ax0, ay0 = a.p[0].y, ay1 = ay0, bx0 = b.p[0].x, bx1 = bx0, by0 = b.p[0].y, by1 = by0;
    for (int k = 1; k < a.count; ++k) {
        ax0 = std::min(ax0, a.p[k].x), ax1 = std::max(ax1, a.p[k].x), ay0 = std::min(ay0, a.p[k].y),
        ay1 = std::max(ay1, a.p[k].y);
    }
    for (int k = 1; k < b.count; ++k) {
        bx0 = std::min(bx0, b.p[k].x), bx1 = std::max(bx1, b.p[k].x), by0 = std::min(by0, b.p[k].y),
        by1 = std::max(by1, b.p[k].y);
    }
    return bx0 <= ax1 + gap && ax0 <= bx1 + gap && by0 <= ay1 + gap && ay0 <= by1 + gap;
}

bool hulls_within(const std::vector<Hull>& a, const std::vector<Hull>& b, double neck)
{
    for (const Hull& x : a)
        for (const Hull& y : b)
            if (boxes_within(x, y, neck) && squared_gap_between(x, y) <= neck * neck)
                return true;
    return false;
}

bool same_end(Xy a, Xy b, double within) { return curves::norm(a - b) <= within; }

// The stretch without what lies within `reach` of either of the ends it
// shares with another; its hulls.
std::vector<Hull> hulls_away_from(const Curve& c, const Curve& other, double reach, double within)
{
    const double length = c.length();
    const bool at_from = same_end(c.from, other.from, within) || same_end(c.from, other.to, within);
    const bool at_to = same_end(c.to, other.from, within) || same_end(c.to, other.to, within);
    // With length 10 and reach 1, a shared start leaves fractions 0.1 to 1. With both ends shared
    // and length 1.5, f0 = 0.67 passes f1 = 0.33 and no hull is left, which hulls_within reads as
    // not close.
    const double f0 = at_from ? reach / length : 0.0, f1 = at_to ? 1.0 - reach / length : 1.0;
    std::vector<Hull> hulls;
    if (length > 0.0 && f1 > f0)
        add_hulls(c.part(f0, f1), hulls);
    return hulls;
}

// The box round a stretch, widened by the neck on each side.
struct Extent {
    double x0, x1, y0, y1;
};

// Two straight stretches meeting at one corner: closer than the neck
// further than `reach` from it. Either way the nearest such point is the
// one `reach` out along one of them.
bool corner_closes_in(const Curve& a, const Curve& b, double neck, double reach, double within)
{
    // Relies on exactly one shared end: when a.from is not it, a.to is taken without a test.
    const Xy corner = same_end(a.from, b.from, within) || same_end(a.from, b.to, within) ? a.from : a.to;
    const auto far_end = [&](const Curve& c) { return same_end(c.from, corner, within) ? c.to : c.from; };
    const Xy a_far = far_end(a), b_far = far_end(b);
    const auto reach_along = [&](Xy far, Xy& out) {
        const double l = curves::norm(far - corner);
        // A stretch no longer than reach has no point that far out, so only the other one can show
        // closeness.
        if (!(l > reach))
            return false;
        out = corner + (reach / l) * (far - corner);
        return true;
    };
    Xy p;
    // With neck 1, reach 10 and long sides, a corner of 0.05 radians gives a gap of 10 sin(0.05) =
    // 0.5 and is close; a right angle gives 10 and is not.
    if (reach_along(a_far, p) && squared_gap_to_segment(p, corner, b_far) <= neck * neck)
        return true;
    return reach_along(b_far, p) && squared_gap_to_segment(p, corner, a_far) <= neck * neck;
}

int ends_shared(const Curve& a, const Curve& b, double within)
{
    return (same_end(a.from, b.from, within) || same_end(a.from, b.to, within) ? 1 : 0) +
           (same_end(a.to, b.from, within) || same_end(a.to, b.to, within) ? 1 : 0);
}

}  // namespace

std::vector<char> stretches_to_wear(const std::vector<Curve>& stretches, double neck, double corner_reach,
                                    double within)
{
    std::vector<char> wear(stretches.size(), 0);
    // Hulls are made only for stretches that need them.
    std::vector<std::vector<Hull>> hulls(stretches.size());
    // An empty entry means not made yet, since add_hulls adds at least one hull. The outer vector
    // is never resized, so the references for i and j hold side by side in one call.
    const auto hulls_of = [&](std::size_t i) -> const std::vector<Hull>& {
        if (hulls[i].empty())
            add_hulls(stretches[i], hulls[i]);
        return hulls[i];
    };
    std::vector<Extent> extents;
    for (const Curve& c : stretches) {
        // An arc can bulge past the box round its two ends, so its box is widened further.
        const double h = c.is_arc() ? std::max(c.height(), curves::norm(c.to - c.from)) : 0.0;
        extents.push_back({std::min(c.from.x, c.to.x) - h - neck, std::max(c.from.x, c.to.x) + h + neck,
                           std::min(c.from.y, c.to.y) - h - neck, std::max(c.from.y, c.to.y) + h + neck});
    }
    std::vector<std::size_t> order(stretches.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(),
              [&extents](std::size_t a, std::size_t b) { return extents[a].x0 < extents[b].x0; });
    for (std::size_t m = 0; m < order.size(); ++m) {
        const std::size_t i = order[m];
        // Boxes come in order of their left sides, so the first one starting past the right side
        // of i ends the search.
        for (std::size_t n = m + 1; n < order.size() && extents[order[n]].x0 <= extents[i].x1; ++n) {
            const std::size_t j = order[n];
            // A pair with both flags set can add nothing; with one set it is still tested for the
            // other's sake.
            if (extents[j].y0 > extents[i].y1 || extents[i].y0 > extents[j].y1 || (wear[i] != 0 && wear[j] != 0))
                continue;
            const Curve& a = stretches[i];
            const Curve& b = stretches[j];
            const int shared = ends_shared(a, b, within);
            bool close = false;
            if (shared == 0)
                close = hulls_within(hulls_of(i), hulls_of(j), neck);
            else if (shared == 1 && !a.is_arc() && !b.is_arc())
                close = corner_closes_in(a, b, neck, corner_reach, within);
            else
                close = hulls_within(hulls_away_from(a, b, corner_reach, within), hulls_of(j), neck) ||
                        hulls_within(hulls_of(i), hulls_away_from(b, a, corner_reach, within), neck);
            if (close)
                wear[i] = wear[j] = 1;
        }
    }
    return wear;
}

}  // namespace region_pieces::sweep
