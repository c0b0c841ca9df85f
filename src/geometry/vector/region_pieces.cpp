#include "geometry/vector/region_pieces.h"

#include "geometry/vector/polygon_tests.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace region_pieces {

namespace {

enum Group : int { plate_group = 0, given_back_group = 1, cut_group = 2 };

// A side of a loop, from its lower x to its higher.
struct Side {
    double x0, y0, x1, y1;
    Group group;
    double y_at(double x) const { return x1 > x0 ? y0 + (y1 - y0) * (x - x0) / (x1 - x0) : y0; }
};

std::vector<Side> sides_of(const Region& region)
{
    std::vector<Side> sides;
    const auto add = [&sides](const std::vector<Loop>& loops, Group group) {
        for (const Loop& loop : loops)
            for (std::size_t i = 0; i < loop.size(); ++i) {
                SPAposition a = loop[i], b = loop[(i + 1) % loop.size()];
                if (b.x() < a.x())
                    std::swap(a, b);
                sides.push_back({a.x(), a.y(), b.x(), b.y(), group});
            }
    };
    add(region.plate, plate_group);
    add(region.given_back, given_back_group);
    add(region.cut, cut_group);
    return sides;
}

double cross_of(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// Where the two sides cross, as a parameter along the first; none for
// sides that do not cross or run side by side.
bool crossing_on(const Side& s, const Side& o, double& x)
{
    const double dx = s.x1 - s.x0, dy = s.y1 - s.y0, ex = o.x1 - o.x0, ey = o.y1 - o.y0;
    const double denominator = cross_of(dx, dy, ex, ey);
    if (std::fabs(denominator) <= 1e-14 * std::hypot(dx, dy) * std::hypot(ex, ey))
        return false;
    const double fx = o.x0 - s.x0, fy = o.y0 - s.y0;
    const double t = cross_of(fx, fy, ex, ey) / denominator;
    const double u = cross_of(fx, fy, dx, dy) / denominator;
    if (t < 0.0 || t > 1.0 || u < 0.0 || u > 1.0)
        return false;
    x = s.x0 + t * dx;
    return true;
}

// The x of every corner and of every crossing of sides of different
// groups: between two of them no side begins, ends or crosses another.
std::vector<double> slab_bounds(const std::vector<Side>& sides)
{
    std::vector<double> xs;
    for (const Side& s : sides) {
        xs.push_back(s.x0);
        xs.push_back(s.x1);
    }
    for (std::size_t i = 0; i < sides.size(); ++i)
        for (std::size_t j = i + 1; j < sides.size(); ++j) {
            const Side& a = sides[i];
            const Side& b = sides[j];
            if (a.group == b.group || a.x1 < b.x0 || b.x1 < a.x0)
                continue;
            if (double x = 0.0; crossing_on(a, b, x))
                xs.push_back(x);
        }
    std::sort(xs.begin(), xs.end());
    std::vector<double> bounds;
    for (const double x : xs)
        if (bounds.empty() || x - bounds.back() > 1e-9 * std::max(1.0, std::fabs(x)))
            bounds.push_back(x);
    return bounds;
}

// What is left on one slab between two bounds: a trapezoid, its low and
// high side at the slab's left and right bound.
struct Span {
    double low_left, low_right, high_left, high_right;
    int id;
};

struct Crossing {
    double mid, left, right;
    Group group;
};

bool left_by(const std::array<bool, 3>& inside)
{
    return (inside[plate_group] || inside[given_back_group]) && !inside[cut_group];
}

// The spans left on the slab, from the crossings of its middle line sorted
// upwards; those no wider than the tolerance at either bound are none.
void spans_of(std::vector<Crossing>& crossings, double tolerance, std::vector<Span>& spans, int& next_id)
{
    std::sort(crossings.begin(), crossings.end(), [](const Crossing& a, const Crossing& b) { return a.mid < b.mid; });
    std::array<bool, 3> inside{false, false, false};
    const Crossing* opened = nullptr;
    for (const Crossing& c : crossings) {
        const bool was = left_by(inside);
        inside[c.group] = !inside[c.group];
        const bool is = left_by(inside);
        if (!was && is) {
            opened = &c;
        } else if (was && !is && opened != nullptr) {
            const Span span{opened->left, opened->right, c.left, c.right, next_id};
            if (std::max(span.high_left - span.low_left, span.high_right - span.low_right) > tolerance) {
                spans.push_back(span);
                ++next_id;
            }
            opened = nullptr;
        }
    }
}

struct Pieces {
    std::vector<int> parent;
    int find(int i)
    {
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    }
    void join(int a, int b) { parent[find(a)] = find(b); }
};

bool in_loops(const std::vector<Loop>& loops, const SPAposition& point)
{
    bool inside = false;
    for (const Loop& loop : loops)
        if (is_point_in_polygon(loop, point))
            inside = !inside;
    return inside;
}

}  // namespace

bool is_left(const Region& region, const SPAposition& point)
{
    return (in_loops(region.plate, point) || in_loops(region.given_back, point)) && !in_loops(region.cut, point);
}

int count_pieces(const Region& region, double tolerance)
{
    std::vector<Side> sides = sides_of(region);
    const std::vector<double> bounds = slab_bounds(sides);
    // Sides that run across x, by where they begin: a slab looks only at
    // those that span it.
    std::erase_if(sides, [](const Side& s) { return !(s.x1 > s.x0); });
    std::sort(sides.begin(), sides.end(), [](const Side& a, const Side& b) { return a.x0 < b.x0; });
    std::vector<const Side*> active;
    std::size_t next_side = 0;
    std::vector<Span> before, now;
    std::vector<Crossing> crossings;
    Pieces pieces;
    int next_id = 0;
    for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
        const double left = bounds[i], right = bounds[i + 1], mid = (left + right) / 2.0;
        while (next_side < sides.size() && sides[next_side].x0 < mid)
            active.push_back(&sides[next_side++]);
        std::erase_if(active, [mid](const Side* s) { return s->x1 <= mid; });
        crossings.clear();
        for (const Side* s : active)
            crossings.push_back({s->y_at(mid), s->y_at(left), s->y_at(right), s->group});
        now.clear();
        spans_of(crossings, tolerance, now, next_id);
        pieces.parent.resize(static_cast<std::size_t>(next_id));
        for (const Span& s : now)
            pieces.parent[static_cast<std::size_t>(s.id)] = s.id;
        // Spans of neighbouring slabs that share more than the tolerance of
        // their common bound are one piece.
        std::size_t a = 0, b = 0;
        while (a < before.size() && b < now.size()) {
            const Span& l = before[a];
            const Span& r = now[b];
            if (std::min(l.high_right, r.high_left) - std::max(l.low_right, r.low_left) > tolerance)
                pieces.join(l.id, r.id);
            if (l.high_right < r.high_left)
                ++a;
            else
                ++b;
        }
        std::swap(before, now);
    }
    int count = 0;
    for (int id = 0; id < next_id; ++id)
        if (pieces.find(id) == id)
            ++count;
    return count;
}

double length_off(const Region& region, const SPAposition& a, const SPAposition& b)
{
    const double length = (b - a).len();
    if (!(length > 0.0))
        return 0.0;
    std::vector<double> cuts{0.0, 1.0};
    for (const std::vector<Loop>* loops : {&region.plate, &region.given_back, &region.cut})
        for (const Loop& loop : *loops)
            for (std::size_t i = 0; i < loop.size(); ++i) {
                const SPAposition& p = loop[i];
                const SPAposition& q = loop[(i + 1) % loop.size()];
                const double dx = b.x() - a.x(), dy = b.y() - a.y(), ex = q.x() - p.x(), ey = q.y() - p.y();
                const double denominator = cross_of(dx, dy, ex, ey);
                if (std::fabs(denominator) <= 1e-14 * std::hypot(dx, dy) * std::hypot(ex, ey))
                    continue;
                const double fx = p.x() - a.x(), fy = p.y() - a.y();
                const double t = cross_of(fx, fy, ex, ey) / denominator;
                const double u = cross_of(fx, fy, dx, dy) / denominator;
                if (t > 0.0 && t < 1.0 && u >= 0.0 && u <= 1.0)
                    cuts.push_back(t);
            }
    std::sort(cuts.begin(), cuts.end());
    double off = 0.0;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        const double from = cuts[i], to = cuts[i + 1];
        if (to <= from)
            continue;
        const SPAposition middle = a + ((from + to) / 2.0) * (b - a);
        if (!is_left(region, middle))
            off += (to - from) * length;
    }
    return off;
}

}  // namespace region_pieces
