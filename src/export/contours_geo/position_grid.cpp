#include "export/contours_geo/position_grid.h"

#include <algorithm>
#include <cmath>

namespace {

// Cells are this many tolerances wide: a query never needs more than its
// own cell and the neighbours, and a cell rarely holds more than one point.
constexpr double cell_factor = 100.0;

}  // namespace

PositionGrid::PositionGrid(double tolerance) : tolerance_(tolerance), cell_size_(tolerance * cell_factor) {}

std::size_t PositionGrid::CellHash::operator()(const Cell& c) const
{
    std::size_t h = std::hash<std::int64_t>()(c.x);
    h = h * 1000003u ^ std::hash<std::int64_t>()(c.y);
    h = h * 1000003u ^ std::hash<std::int64_t>()(c.z);
    return h;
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
    const Cell centre = cell_of(position);
    int best = -1;
    for (std::int64_t dx = -1; dx <= 1; ++dx)
        for (std::int64_t dy = -1; dy <= 1; ++dy)
            for (std::int64_t dz = -1; dz <= 1; ++dz) {
                const auto found = cells_.find({centre.x + dx, centre.y + dy, centre.z + dz});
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
