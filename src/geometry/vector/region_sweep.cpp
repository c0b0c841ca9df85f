#include "geometry/vector/region_sweep.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace region_pieces::sweep {

namespace {

using curves::Curve;
using curves::Xy;

// Crumbs no larger than this many times same_place are no pieces.
constexpr double crumb_per_same_place = 10.0;
// Spans no thicker than this many times same_place are two sides met (an
// arc touching a line, read in either order), and spans of neighbouring
// slabs that share no more of their common side only touch.
constexpr double rounding_per_same_place = 1e-3;

using Interval = std::pair<double, double>;

// The spans' extents at one side of their slab (0 left, 2 right), those of
// no height there left out.
std::vector<Interval> extents_at(const std::vector<Span>& spans, std::size_t side, double same_place)
{
    std::vector<Interval> extents;
    for (const Span& s : spans)
        if (s.high[side] - s.low[side] > same_place)
            extents.emplace_back(s.low[side], s.high[side]);
    return extents;
}

// Where what is left begins or ends at an upright line x: covered from one
// side of it and not from the other.
void add_upright_ends(const std::vector<Interval>& before, const std::vector<Interval>& after, double x,
                      double same_place, std::vector<Curve>& boundary)
{
    std::vector<std::pair<double, int>> changes;
    for (const auto& [low, high] : before) {
        changes.emplace_back(low, 1);
        changes.emplace_back(high, -1);
    }
    for (const auto& [low, high] : after) {
        changes.emplace_back(low, 2);
        changes.emplace_back(high, -2);
    }
    std::sort(changes.begin(), changes.end());
    int in_before = 0, in_after = 0;
    bool open = false;
    double from = 0.0;
    for (std::size_t k = 0; k < changes.size(); ++k) {
        const auto& [y, change] = changes[k];
        (std::abs(change) == 1 ? in_before : in_after) += change > 0 ? 1 : -1;
        if (k + 1 < changes.size() && changes[k + 1].first == y)
            continue;
        const bool differs = (in_before > 0) != (in_after > 0);
        if (differs && !open) {
            open = true;
            from = y;
        } else if (!differs && open) {
            open = false;
            if (y - from > same_place)
                boundary.push_back({{x, from}, {x, y}, 0.0});
        }
    }
}

// The stretch of a left-to-right piece between x0 and x1.
Curve stretch_of(const Curve& piece, double x0, double x1)
{
    // The slabs' sides may lie a hair past the piece's ends.
    x0 = std::clamp(x0, piece.from.x, piece.to.x);
    x1 = std::clamp(x1, piece.from.x, piece.to.x);
    const Xy a{x0, curves::y_at(piece, x0)}, b{x1, curves::y_at(piece, x1)};
    if (!piece.is_arc())
        return {a, b, 0.0};
    return piece.part(std::clamp(piece.fraction_at(a), 0.0, 1.0), std::clamp(piece.fraction_at(b), 0.0, 1.0));
}

// Stretch ends within same_place of each other are one corner: two pieces
// that meet there are each read at the slab side nearest, and a steep piece
// makes the rounding between the two readings large (or a slab no wider
// than same_place, passed over, lies between). Stretches of no length are
// dropped.
void join_ends(std::vector<Curve>& boundary, double same_place)
{
    std::erase_if(boundary, [](const Curve& c) { return c.from.x == c.to.x && c.from.y == c.to.y; });
    std::vector<Xy*> ends;
    for (Curve& c : boundary) {
        ends.push_back(&c.from);
        ends.push_back(&c.to);
    }
    std::sort(ends.begin(), ends.end(),
              [](const Xy* a, const Xy* b) { return a->x < b->x || (a->x == b->x && a->y < b->y); });
    for (std::size_t i = 1; i < ends.size(); ++i)
        for (std::size_t k = i; k-- > 0 && ends[i]->x - ends[k]->x <= same_place;)
            if (std::fabs(ends[i]->y - ends[k]->y) <= same_place) {
                *ends[i] = *ends[k];
                break;
            }
}

// Spans joined into pieces, with the box round each piece's spans.
class Components {
public:
    int add(double x0, double x1, const Span& s)
    {
        parent_.push_back(static_cast<int>(parent_.size()));
        boxes_.push_back(
            {x0, x1, std::min({s.low[0], s.low[1], s.low[2]}), std::max({s.high[0], s.high[1], s.high[2]})});
        return parent_.back();
    }
    void join(int a, int b)
    {
        a = find(a);
        b = find(b);
        if (a == b)
            return;
        parent_[static_cast<std::size_t>(a)] = b;
        Box& into = boxes_[static_cast<std::size_t>(b)];
        const Box& from = boxes_[static_cast<std::size_t>(a)];
        into = {std::min(into.x0, from.x0), std::max(into.x1, from.x1), std::min(into.y0, from.y0),
                std::max(into.y1, from.y1)};
    }
    std::vector<Box> boxes_larger_than(double least)
    {
        std::vector<Box> larger;
        for (int i = 0; i < static_cast<int>(parent_.size()); ++i)
            if (find(i) == i && boxes_[static_cast<std::size_t>(i)].larger_side() > least)
                larger.push_back(boxes_[static_cast<std::size_t>(i)]);
        return larger;
    }

private:
    int find(int i)
    {
        while (parent_[static_cast<std::size_t>(i)] != i)
            i = parent_[static_cast<std::size_t>(i)] =
                parent_[static_cast<std::size_t>(parent_[static_cast<std::size_t>(i)])];
        return i;
    }

    std::vector<int> parent_;
    std::vector<Box> boxes_;
};

// The runs of pieces on the boundary, slab after slab: a piece's run goes
// on while the piece stays on the boundary.
class Runs {
public:
    explicit Runs(const Pieces& pieces)
        : pieces_(pieces), since_(pieces.pieces.size(), std::numeric_limits<double>::quiet_NaN()),
          seen_in_(pieces.pieces.size(), 0)
    {}

    void slab(const SlabWalk& walk, std::vector<Curve>& boundary)
    {
        ++slab_;
        for (const int p : walk.boundary_pieces()) {
            seen_in_[index(p)] = slab_;
            if (std::isnan(since_[index(p)]))
                since_[index(p)] = walk.left();
        }
        for (const int p : open_)
            if (seen_in_[index(p)] != slab_)
                close(p, last_right_, boundary);
        open_ = walk.boundary_pieces();
        last_right_ = walk.right();
    }
    void end(std::vector<Curve>& boundary)
    {
        for (const int p : open_)
            close(p, last_right_, boundary);
        open_.clear();
    }

private:
    static std::size_t index(int p) { return static_cast<std::size_t>(p); }
    void close(int p, double x, std::vector<Curve>& boundary)
    {
        boundary.push_back(stretch_of(pieces_.pieces[index(p)].curve, since_[index(p)], x));
        since_[index(p)] = std::numeric_limits<double>::quiet_NaN();
    }

    const Pieces& pieces_;
    std::vector<double> since_;
    std::vector<std::size_t> seen_in_;
    std::vector<int> open_;
    std::size_t slab_ = 0;
    double last_right_ = 0.0;
};

}  // namespace

bool is_left_at(const Pieces& pieces, Xy point)
{
    // Upwards from the point: each loop holds it when it crosses that ray
    // an odd number of times, a piece's left end counting and its right
    // end not, so that a corner is counted once.
    std::vector<char> inside(pieces.roles.size(), 0);
    for (const Piece& p : pieces.pieces)
        if (p.curve.from.x <= point.x && point.x < p.curve.to.x && curves::y_at(p.curve, point.x) > point.y)
            inside[static_cast<std::size_t>(p.loop)] ^= 1;
    std::array<int, 4> holding{};
    for (std::size_t loop = 0; loop < inside.size(); ++loop)
        holding[static_cast<std::size_t>(pieces.roles[loop])] += inside[loop];
    return left_by(holding);
}

Found find_left(const Pieces& pieces, double same_place, bool with_boundary)
{
    Found found;
    SlabWalk walk(pieces, same_place);
    Components components;
    Runs runs(pieces);
    const double rounding = same_place * rounding_per_same_place;
    std::vector<std::pair<Span, int>> before, now;
    std::vector<Interval> ends_before;
    double before_x = 0.0;
    while (walk.next()) {
        if (with_boundary) {
            add_upright_ends(ends_before, extents_at(walk.spans(), 0, same_place), walk.left(), same_place,
                             found.boundary);
            ends_before = extents_at(walk.spans(), 2, same_place);
            runs.slab(walk, found.boundary);
        }
        now.clear();
        for (const Span& s : walk.spans()) {
            bool thick = false;
            for (std::size_t k = 0; k < 3; ++k)
                thick = thick || s.high[k] - s.low[k] > rounding;
            if (thick)
                now.emplace_back(s, components.add(walk.left(), walk.right(), s));
        }
        // Spans of neighbouring slabs that share more than a rounding of
        // their common side are one piece.
        std::size_t a = 0, b = 0;
        while (a < before.size() && b < now.size()) {
            const Span& l = before[a].first;
            const Span& r = now[b].first;
            if (std::min(l.high[2], r.high[0]) - std::max(l.low[2], r.low[0]) > rounding)
                components.join(before[a].second, now[b].second);
            if (l.high[2] < r.high[0])
                ++a;
            else
                ++b;
        }
        std::swap(before, now);
        before_x = walk.right();
    }
    if (with_boundary) {
        runs.end(found.boundary);
        add_upright_ends(ends_before, {}, before_x, same_place, found.boundary);
        join_ends(found.boundary, same_place);
    }
    found.pieces = components.boxes_larger_than(crumb_per_same_place * same_place);
    return found;
}

}  // namespace region_pieces::sweep
