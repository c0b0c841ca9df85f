#include "unfold/geometry/near_point_grid.h"

#include <cmath>

namespace {

// Beyond this many cells from the origin a coordinate is not filed: the
// cell number would not fit, and such points are rare enough to offer to
// every query.
constexpr double largest_cell_number = 1e15;

}  // namespace

// The cells are four times the distance asked about (and a little more, so
// that the rounding of the division can never put two near points two cells
// apart): most queries then read one to four cells.
near_point_grid::near_point_grid(double distance) : distance_(distance), width_(4.0 * distance * (1.0 + 1e-6)) {}

std::size_t near_point_grid::cell_hash::operator()(const cell_key& k) const
{
    std::uint64_t h = static_cast<std::uint64_t>(k.x) * 0x9E3779B97F4A7C15ULL;
    h ^= static_cast<std::uint64_t>(k.y) + 0x632BE59BD9B4E019ULL + (h << 6) + (h >> 2);
    h ^= static_cast<std::uint64_t>(k.z) + 0x85EBCA77C2B2AE63ULL + (h << 6) + (h >> 2);
    return static_cast<std::size_t>(h);
}

bool near_point_grid::key_of(const SPAposition& p, cell_key& key, double* place) const
{
    if (!(width_ > 0.0))
        return false;
    std::int64_t c[3];
    for (int i = 0; i < 3; ++i) {
        const double scaled = p.coordinate(i) / width_;
        const double n = std::floor(scaled);
        if (!(std::fabs(n) < largest_cell_number))
            return false;
        c[i] = static_cast<std::int64_t>(n);
        if (place != nullptr)
            place[i] = scaled - n;
    }
    key = {c[0], c[1], c[2]};
    return true;
}

void near_point_grid::add(int id, const SPAposition& p)
{
    cell_key key{};
    if (key_of(p, key))
        cells_[key].push_back(id);
    else
        unfiled_.push_back(id);
}

void near_point_grid::candidates_near(const SPAposition& p, std::vector<int>& ids) const
{
    ids.insert(ids.end(), unfiled_.begin(), unfiled_.end());
    cell_key centre{};
    double place[3];
    if (!key_of(p, centre, place)) {
        // A point that cannot be filed is compared with every point.
        for (const auto& [key, cell] : cells_)
            ids.insert(ids.end(), cell.begin(), cell.end());
        return;
    }
    // Along each axis a point within the distance of p lies in p's cell or
    // in the neighbour on a side p is within the distance of. The divisions
    // that file a point round by a unit in the last place of the cell
    // number, so the side is widened by that much and a little more (far
    // from the origin it may take both neighbours, as before).
    std::int64_t low[3], high[3];
    const std::int64_t numbers[3] = {centre.x, centre.y, centre.z};
    for (int i = 0; i < 3; ++i) {
        const double reach =
            distance_ / width_ + 1e-9 + 1e-15 * std::fabs(static_cast<double>(numbers[i]) + place[i]);
        low[i] = place[i] < reach ? -1 : 0;
        high[i] = place[i] > 1.0 - reach ? 1 : 0;
    }
    for (std::int64_t dx = low[0]; dx <= high[0]; ++dx)
        for (std::int64_t dy = low[1]; dy <= high[1]; ++dy)
            for (std::int64_t dz = low[2]; dz <= high[2]; ++dz) {
                const auto it = cells_.find({centre.x + dx, centre.y + dy, centre.z + dz});
                if (it != cells_.end())
                    ids.insert(ids.end(), it->second.begin(), it->second.end());
            }
}
