#include "geometry/vector/region_pieces.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/vector/region_curves.h"
#include "geometry/vector/region_slabs.h"
#include "geometry/vector/region_sweep.h"
#include "geometry/vector/region_thin.h"
#include "geometry/vector/region_wear.h"

namespace region_pieces {

namespace {

using curves::Curve;
using curves::Xy;
using sweep::Pieces;
using sweep::Role;

// Of the region's size: the narrowest neck that joins, and how close two
// curves are one.
constexpr double neck_per_size = 1e-8;
constexpr double same_place_per_neck = 1e-2;
// Two boundary stretches that share a corner are looked at for a neck only
// this many necks away from it: a corner sharper than about a hundredth of
// a radian (or a sliver) is worn, a blunter one is only trimmed at its tip
// by wearing, which parts nothing.
constexpr double corner_reach_per_neck = 100.0;
// Ends of boundary stretches closer than this many times same_place are
// one corner.
constexpr double same_end_per_same_place = 1e-3;

bool is_finite(const Loop& loop)
{
    for (std::size_t i = 0; i < loop.size(); ++i)
        if (!std::isfinite(loop[i].x()) || !std::isfinite(loop[i].y()) || !std::isfinite(loop.bulge(i)))
            return false;
    return true;
}

Pieces pieces_of(const Region& region)
{
    Pieces pieces;
    const auto add = [&pieces](const std::vector<Loop>& loops, Role role) {
        for (const Loop& loop : loops)
            if (is_finite(loop))
                pieces.add_loop(loop, role);
    };
    add(region.plate, Role::plate);
    add(region.given_back, Role::given_back);
    add(region.cut, Role::cut);
    return pieces;
}

Xy xy_of(const SPAposition& p) { return {p.x(), p.y()}; }

// The values of t from 0 to 1 at which the segment a + t (b - a) meets a
// piece of the region, with 0 and 1, in order.
std::vector<double> meetings_along(const Pieces& pieces, Xy a, Xy b)
{
    std::vector<double> ts{0.0, 1.0};
    std::vector<double> found;
    const double x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const double y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    for (const sweep::Piece& p : pieces.pieces) {
        const Curve& c = p.curve;
        const double h = c.height();
        if (c.to.x < x0 || c.from.x > x1 || std::max(c.from.y, c.to.y) + h < y0 || std::min(c.from.y, c.to.y) - h > y1)
            continue;
        found.clear();
        curves::line_meets(c, a, b - a, found);
        for (const double t : found)
            if (t > 0.0 && t < 1.0)
                ts.push_back(t);
    }
    std::sort(ts.begin(), ts.end());
    return ts;
}

}  // namespace

void Loop::add(const SPAposition& corner, double bulge)
{
    push_back(corner);
    if (bulge != 0.0 || !bulges.empty()) {
        bulges.resize(size() - 1, 0.0);
        bulges.push_back(bulge);
    }
}

double bulge_of_sweep(double sweep) { return std::tan(sweep / 4.0); }

double size_of(const Region& region)
{
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    for (const std::vector<Loop>* loops : {&region.plate, &region.given_back})
        for (const Loop& loop : *loops) {
            if (!is_finite(loop))
                continue;
            std::vector<Curve> edges;
            curves::add_edges(loop, edges);
            for (const Curve& edge : edges) {
                std::vector<Curve> pieces;
                curves::add_x_monotone_pieces(edge, pieces);
                for (const Curve& c : pieces) {
                    const double h = c.height();
                    x0 = std::min(x0, c.from.x);
                    x1 = std::max(x1, c.to.x);
                    y0 = std::min(y0, std::min(c.from.y, c.to.y) - h);
                    y1 = std::max(y1, std::max(c.from.y, c.to.y) + h);
                }
            }
        }
    return x1 >= x0 ? std::max(x1 - x0, y1 - y0) : 0.0;
}

Tolerances tolerances_of(const Region& region) { return tolerances_for_neck(neck_per_size * size_of(region)); }

Tolerances tolerances_for_neck(double neck) { return {neck, neck * same_place_per_neck}; }

bool is_left(const Region& region, const SPAposition& point)
{
    return sweep::is_left_at(pieces_of(region), xy_of(point));
}

int count_pieces(const Region& region) { return count_pieces(region, tolerances_of(region).neck); }

int count_pieces(const Region& region, double neck)
{
    const Tolerances tolerances = tolerances_for_neck(std::max(neck, 0.0));
    Pieces pieces = pieces_of(region);
    const sweep::Found found = sweep::find_left(pieces, tolerances.same_place, true);
    const int exact = static_cast<int>(found.pieces.size());
    if (exact == 0 || !(tolerances.neck > 0.0))
        return exact;
    // Worn back by half the neck where its boundary comes within the neck
    // of itself, what is left loses its necks and slivers, whichever way
    // they run; a piece small enough to be all corners is worn whole.
    const double corner_reach = corner_reach_per_neck * tolerances.neck;
    const bool small_piece = std::any_of(found.pieces.begin(), found.pieces.end(),
                                         [&](const sweep::Box& b) { return b.larger_side() <= 2.0 * corner_reach; });
    std::vector<Curve> worn;
    if (small_piece) {
        worn = found.boundary;
    } else {
        const std::vector<char> wear = sweep::stretches_to_wear(found.boundary, tolerances.neck, corner_reach,
                                                                same_end_per_same_place * tolerances.same_place);
        for (std::size_t i = 0; i < wear.size(); ++i)
            if (wear[i] != 0)
                worn.push_back(found.boundary[i]);
    }
    if (worn.empty())
        return exact;
    sweep::add_worn_band(worn, tolerances.neck / 2.0, tolerances.same_place, pieces);
    return static_cast<int>(sweep::find_left(pieces, tolerances.same_place, false).pieces.size());
}

double length_off(const Region& region, const SPAposition& a, const SPAposition& b)
{
    const Xy from = xy_of(a), to = xy_of(b);
    const double length = curves::norm(to - from);
    if (!(length > 0.0))
        return 0.0;
    const Pieces pieces = pieces_of(region);
    const std::vector<double> ts = meetings_along(pieces, from, to);
    double off = 0.0;
    for (std::size_t i = 0; i + 1 < ts.size(); ++i) {
        if (!(ts[i + 1] > ts[i]))
            continue;
        const double middle = (ts[i] + ts[i + 1]) / 2.0;
        if (!sweep::is_left_at(pieces, from + middle * (to - from)))
            off += (ts[i + 1] - ts[i]) * length;
    }
    return off;
}

std::vector<Run> runs_with_region_on_left(const Region& region, const SPAposition& a, const SPAposition& b)
{
    std::vector<Run> runs;
    const Xy from = xy_of(a), to = xy_of(b);
    const double length = curves::norm(to - from);
    if (!(length > 0.0))
        return runs;
    const Tolerances tolerances = tolerances_of(region);
    // The stretches end where the segment meets the region's sides; each is
    // judged a hair to the left of its middle, as close to the segment as
    // two curves may be and be one, so that a side of the region along the
    // segment counts what lies on its left.
    const Xy beside = (tolerances.same_place / length) * curves::left_of(to - from);
    const Pieces pieces = pieces_of(region);
    const std::vector<double> ts = meetings_along(pieces, from, to);
    for (std::size_t i = 0; i + 1 < ts.size(); ++i) {
        if (!(ts[i + 1] > ts[i]))
            continue;
        const double middle = (ts[i] + ts[i + 1]) / 2.0;
        if (!sweep::is_left_at(pieces, from + middle * (to - from) + beside))
            continue;
        const Run run{ts[i] * length, ts[i + 1] * length};
        if (!runs.empty() && run.from - runs.back().to <= tolerances.neck)
            runs.back().to = run.to;
        else
            runs.push_back(run);
    }
    std::erase_if(runs, [&tolerances](const Run& r) { return r.to - r.from <= tolerances.neck; });
    return runs;
}

}  // namespace region_pieces
