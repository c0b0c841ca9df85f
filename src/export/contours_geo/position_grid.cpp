#include "export/contours_geo/position_grid.h"

#include <algorithm>
#include <cmath>

namespace {

// Cells are this many tolerances wide: a query never needs more than its
// own cell and the neighbours, and a cell rarely holds more than one point.
constexpr double cell_factor = 100.0;

// Patterns put holes on regular grids, whose cell numbers share many low
// bits; a full mix keeps them apart in the table.
std::uint64_t mix(std::uint64_t v)
{
    v += 0x9e3779b97f4a7c15ull;
    v = (v ^ (v >> 30)) * 0xbf58476d1ce4e5b9ull;
    v = (v ^ (v >> 27)) * 0x94d049bb133111ebull;
    return v ^ (v >> 31);
}

}  // namespace

PositionGrid::PositionGrid(double tolerance) : tolerance_(tolerance), cell_size_(tolerance * cell_factor) {}

std::size_t PositionGrid::CellHash::operator()(const Cell& c) const
{
    const std::uint64_t h = mix(static_cast<std::uint64_t>(c.x));
    return static_cast<std::size_t>(mix(h ^ static_cast<std::uint64_t>(c.y)) ^
                                    mix(h + static_cast<std::uint64_t>(c.z)));
}

PositionGrid::Cell PositionGrid::cell_of(const SPAposition& p) const
{
    auto index = [&](double v) { return static_cast<std::int64_t>(std::floor(v / cell_size_)); };
    return {index(p.x()), index(p.y()), index(p.z())};
}

int PositionGrid::Add(const SPAposition& position)
{
    const int id = static_cast<int>(positions_.size());
    positions_.push_back(position);
    cells_[cell_of(position)].push_back(id);
    return id;
}

void PositionGrid::Clear()
{
    positions_.clear();
    cells_.clear();
}

int PositionGrid::FindFirst(const SPAposition& position, const std::function<bool(int)>& accept) const
{
    // Neighbouring cells matter only where the query lies within the
    // tolerance of its cell's border; usually one cell is looked at.
    std::int64_t low[3], high[3], own[3];
    for (int axis = 0; axis < 3; ++axis) {
        const double v = position.coordinate(axis);
        own[axis] = static_cast<std::int64_t>(std::floor(v / cell_size_));
        low[axis] = static_cast<std::int64_t>(std::floor((v - tolerance_) / cell_size_));
        high[axis] = static_cast<std::int64_t>(std::floor((v + tolerance_) / cell_size_));
        low[axis] = std::min(low[axis], own[axis]);
        high[axis] = std::max(high[axis], own[axis]);
    }
    int best = -1;
    for (std::int64_t x = low[0]; x <= high[0]; ++x)
        for (std::int64_t y = low[1]; y <= high[1]; ++y)
            for (std::int64_t z = low[2]; z <= high[2]; ++z) {
                const auto found = cells_.find({x, y, z});
                if (found == cells_.end())
                    continue;
                // Ids in a cell ascend, so the first match is the cell's best.
                for (int id : found->second) {
                    if (best >= 0 && id >= best)
                        break;
                    if (distance_to_point(positions_[static_cast<std::size_t>(id)], position) < tolerance_ &&
                        (!accept || accept(id))) {
                        best = id;
                        break;
                    }
                }
            }
    return best;
}
