#include "geometry/vector/region_slabs.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "geometry/vector/region_pieces.h"

namespace region_pieces::sweep {

namespace {

using curves::Curve;

struct PieceBox {
    double x0, x1, y0, y1;
};

PieceBox box_of(const Curve& c)
{
    const double h = c.height();
    return {c.from.x, c.to.x, std::min(c.from.y, c.to.y) - h, std::max(c.from.y, c.to.y) + h};
}

Curve raised(const Curve& c, double by) { return {{c.from.x, c.from.y + by}, {c.to.x, c.to.y + by}, c.sweep}; }

// Whether two straight pieces climb at rates less than 2 apart: pieces
// more unlike part by more than same_place within half a slab of where
// they meet, so no slab bundles them in any layout.
bool similar_slopes(const Curve& a, const Curve& b)
{
    const double ax = a.to.x - a.from.x, bx = b.to.x - b.from.x;
    const double ay = a.to.y - a.from.y, by = b.to.y - b.from.y;
    return std::fabs(ay * bx - by * ax) < 2.0 * ax * bx;
}

// Every piece's ends, every meeting of two pieces, and every place where
// two straight pieces of similar slope come to or part from same_place of
// each other (up or down), in x. Inside a slab, then, two straight pieces
// are bundled along its whole width or nowhere in it, however the slabs
// fall.
std::vector<double> slab_bounds(const std::vector<Piece>& pieces, double same_place)
{
    std::vector<double> xs;
    std::vector<PieceBox> boxes;
    boxes.reserve(pieces.size());
    for (const Piece& p : pieces) {
        xs.push_back(p.curve.from.x);
        xs.push_back(p.curve.to.x);
        boxes.push_back(box_of(p.curve));
    }
    std::vector<std::size_t> order(pieces.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&boxes](std::size_t a, std::size_t b) { return boxes[a].x0 < boxes[b].x0; });
    for (std::size_t a = 0; a < order.size(); ++a) {
        const PieceBox& first = boxes[order[a]];
        for (std::size_t b = a + 1; b < order.size() && boxes[order[b]].x0 <= first.x1 + same_place; ++b) {
            const PieceBox& second = boxes[order[b]];
            if (second.y0 > first.y1 + same_place || first.y0 > second.y1 + same_place)
                continue;
            const Curve& one = pieces[order[a]].curve;
            const Curve& other = pieces[order[b]].curve;
            curves::meeting_xs(one, other, xs);
            if (one.height() <= same_place && other.height() <= same_place && similar_slopes(one, other)) {
                curves::meeting_xs(one, raised(other, same_place), xs);
                curves::meeting_xs(one, raised(other, -same_place), xs);
            }
        }
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    return xs;
}

}  // namespace

void Pieces::add_loop(const Loop& loop, Role role)
{
    std::vector<Curve> edges;
    curves::add_edges(loop, edges);
    add_loop(edges, role);
}

void Pieces::add_loop(const std::vector<Curve>& edges, Role role)
{
    const int loop = static_cast<int>(roles.size());
    roles.push_back(role);
    std::vector<Curve> split;
    for (const Curve& edge : edges)
        curves::add_x_monotone_pieces(edge, split);
    for (const Curve& c : split)
        pieces.push_back({c, loop});
}

bool left_by(const std::array<int, 4>& holding)
{
    const auto held = [&holding](Role r) { return holding[static_cast<std::size_t>(r)]; };
    // The cut's loops are cuts of their own, which may overlap: a point in
    // any of them is cut.
    return ((held(Role::plate) & 1) != 0 || (held(Role::given_back) & 1) != 0) && held(Role::cut) == 0 &&
           held(Role::worn) == 0;
}

SlabWalk::SlabWalk(const Pieces& pieces, double same_place)
    : pieces_(pieces), same_place_(same_place), bounds_(slab_bounds(pieces.pieces, same_place)),
      inside_(pieces.roles.size(), 0)
{
    graphs_.reserve(pieces.pieces.size());
    for (const Piece& p : pieces.pieces)
        graphs_.emplace_back(p.curve);
    order_.resize(pieces.pieces.size());
    std::iota(order_.begin(), order_.end(), 0);
    std::sort(order_.begin(), order_.end(), [this](int a, int b) { return piece(a).from.x < piece(b).from.x; });
}

// A slab no wider than same_place is as if its two sides were one (ends
// and sides traced twice, a rounding apart, make nothing of their own), and
// the slabs either side of it count as neighbours.
bool SlabWalk::next()
{
    while (slab_ + 1 < bounds_.size() && !(bounds_[slab_ + 1] - bounds_[slab_] > same_place_))
        ++slab_;
    if (slab_ + 1 >= bounds_.size())
        return false;
    left_ = bounds_[slab_];
    right_ = bounds_[slab_ + 1];
    ++slab_;
    const double mid = (left_ + right_) / 2.0;
    // A piece crosses the slab when its x runs from at or before the middle
    // to past it: upright pieces never, and a loop's pieces an even number
    // of times.
    while (next_piece_ < order_.size() && piece(order_[next_piece_]).from.x <= mid)
        active_.push_back(order_[next_piece_++]);
    std::erase_if(active_, [this, mid](int p) { return piece(p).to.x <= mid; });
    crossings_.clear();
    for (const int p : active_) {
        const curves::Graph& g = graphs_[static_cast<std::size_t>(p)];
        crossings_.push_back({{g.y_at(left_), g.y_at(mid), g.y_at(right_)}, p});
    }
    std::sort(crossings_.begin(), crossings_.end(), [](const Crossing& a, const Crossing& b) {
        return a.y[1] < b.y[1] || (a.y[1] == b.y[1] && a.y[0] + a.y[2] < b.y[0] + b.y[2]);
    });
    walk_up();
    return true;
}

// Two pieces within same_place of each other across the slab, both
// straight (to within same_place) or both on one circle: one side traced
// twice. An arc that touches a line or another circle is never bundled
// with it, so the slivers either side of the touch are there in any
// layout, and the touch parts what it pinches.
bool SlabWalk::same_bundle(const Crossing& a, const Crossing& b) const
{
    for (std::size_t k = 0; k < 3; ++k)
        if (std::fabs(a.y[k] - b.y[k]) > same_place_)
            return false;
    const Curve& one = piece(a.piece);
    const Curve& other = piece(b.piece);
    const bool one_straight = one.height() <= same_place_, other_straight = other.height() <= same_place_;
    if (one_straight || other_straight)
        return one_straight && other_straight;
    return curves::on_one_circle(one, other, same_place_);
}

void SlabWalk::walk_up()
{
    spans_.clear();
    boundary_.clear();
    crossed_.clear();
    std::array<int, 4> holding{};
    bool was_left = false;
    Span open{};
    for (std::size_t i = 0; i < crossings_.size();) {
        std::size_t j = i;
        for (; j < crossings_.size() && (j == i || same_bundle(crossings_[i], crossings_[j])); ++j) {
            const int loop = pieces_.pieces[static_cast<std::size_t>(crossings_[j].piece)].loop;
            char& in = inside_[static_cast<std::size_t>(loop)];
            in = in != 0 ? 0 : 1;
            holding[static_cast<std::size_t>(pieces_.roles[static_cast<std::size_t>(loop)])] += in != 0 ? 1 : -1;
            crossed_.push_back(loop);
        }
        const bool is_left = left_by(holding);
        if (is_left != was_left) {
            boundary_.push_back(crossings_[i].piece);
            if (is_left) {
                open.low = crossings_[j - 1].y;
            } else {
                open.high = crossings_[i].y;
                spans_.push_back(open);
            }
        }
        was_left = is_left;
        i = j;
    }
    // Out of every loop again at the top.
    for (const int loop : crossed_)
        inside_[static_cast<std::size_t>(loop)] = 0;
}

}  // namespace region_pieces::sweep
