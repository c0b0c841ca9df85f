#include "geometry/vector/region_wear.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace region_pieces::sweep {

namespace {

using curves::Curve;
using curves::Xy;

constexpr double half_turn = std::numbers::pi;

Xy unit(Xy a)
{
    const double l = curves::norm(a);
    return l > 0.0 ? (1.0 / l) * a : Xy{0.0, 0.0};
}

// A disc as two half circles, left point to right point and back.
std::vector<Curve> disc(Xy centre, double radius)
{
    const Xy left{centre.x - radius, centre.y}, right{centre.x + radius, centre.y};
    return {{left, right, half_turn}, {right, left, half_turn}};
}

// The strip or ring sector within `radius` of the stretch, its ends cut
// square across it (the discs about the ends round them).
std::vector<Curve> band_along(const Curve& stretch, double radius)
{
    Xy out_from, out_to;
    if (stretch.is_arc()) {
        // Out from the centre at each end; the offset arcs share it and
        // turn through the same angle.
        const Xy centre = stretch.centre();
        if (stretch.radius() <= radius)
            return disc(centre, stretch.radius() + radius);
        out_from = unit(stretch.from - centre);
        out_to = unit(stretch.to - centre);
    } else {
        out_from = out_to = curves::left_of(unit(stretch.to - stretch.from));
    }
    const Xy a_out = stretch.from + radius * out_from, b_out = stretch.to + radius * out_to;
    const Xy a_in = stretch.from - radius * out_from, b_in = stretch.to - radius * out_to;
    return {{a_out, b_out, stretch.sweep}, {b_out, b_in, 0.0}, {b_in, a_in, -stretch.sweep}, {a_in, a_out, 0.0}};
}

}  // namespace

void add_worn_band(const std::vector<Curve>& boundary, double radius, double same_place, Pieces& pieces)
{
    std::vector<Xy> ends;
    for (const Curve& stretch : boundary) {
        if (curves::norm(stretch.to - stretch.from) > 0.0)
            pieces.add_loop(band_along(stretch, radius), Role::worn);
        ends.push_back(stretch.from);
        ends.push_back(stretch.to);
    }
    std::sort(ends.begin(), ends.end(), [](Xy a, Xy b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Xy> kept;
    for (const Xy& end : ends) {
        // Ends within same_place of one kept already share its disc.
        bool shared = false;
        for (auto k = kept.rbegin(); k != kept.rend() && end.x - k->x <= same_place && !shared; ++k)
            shared = std::fabs(end.y - k->y) <= same_place;
        if (!shared) {
            kept.push_back(end);
            pieces.add_loop(disc(end, radius), Role::worn);
        }
    }
}

}  // namespace region_pieces::sweep
