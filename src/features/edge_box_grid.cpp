/*
 * Files edges under the cells their boxes cover, in a sparse map of cells, and answers a box query
 * from the cells that box covers. Filing and querying turn a box into cells through the same
 * clamped mapping, so a filed edge whose box meets the query box shares at least one cell with it.
 * Each edge's cell range is remembered beside the cells, which lets it be taken out again without
 * its box. Edges that fit no reasonable range go to one separate list that ordinary queries append
 * whole.
 */
#include "features/edge_box_grid.h"

#include "platform/kernel/topology/edge.h"

#include <algorithm>
#include <cmath>

namespace {

// An edge spanning more cells than this is filed with every cell instead.
constexpr std::int64_t most_cells_per_edge = 64;
// A query spanning more cells than this answers every filed edge.
constexpr std::int64_t most_cells_per_query = 4096;

const SPAinterval& range_along(const SPAbox& box, int axis)
{
    return axis == 0 ? box.x_range() : axis == 1 ? box.y_range() : box.z_range();
}

std::int64_t cells_in(const std::array<int, 3>& low, const std::array<int, 3>& high)
{
    std::int64_t n = 1;
    for (int axis = 0; axis < 3; ++axis)
        n *= static_cast<std::int64_t>(high[axis] - low[axis] + 1);
    return n;
}

}  // namespace

EdgeBoxGrid::EdgeBoxGrid(const SPAbox& extent, std::size_t edge_count)
{
    // Without a usable extent the grid stays one cell: every finite box clamps to cell 0, and
    // queries still answer correctly, only without narrowing.
    if (extent.empty() || !extent.finite())
        return;
    origin_ = extent.low();
    // For 100 edges in an extent 50 by 12 by 0, across is 10 and the cell size 5, giving 11, 3 and
    // 1 cells along the axes.
    const int across = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(edge_count)))));
    double widest = 0.0;
    for (int axis = 0; axis < 3; ++axis)
        widest = std::max(widest, range_along(extent, axis).length());
    const double size = widest / across;
    // Written as a negation so that a NaN size is turned away too; an extent that is a single
    // point has size 0 and keeps the one cell.
    if (!(size > 0.0) || !std::isfinite(size))
        return;
    cell_size_ = size;
    for (int axis = 0; axis < 3; ++axis) {
        // The extra cell takes the upper end of the extent: with length 50 and size 5 the value 50
        // falls in cell 10, the eleventh.
        const double cells = std::floor(range_along(extent, axis).length() / size) + 1.0;
        cells_along_[axis] = static_cast<int>(std::clamp(cells, 1.0, static_cast<double>(across + 1)));
    }
}

int EdgeBoxGrid::cell_along(int axis, double value) const
{
    // Clamped, so that what lies beyond the extent falls in a border cell:
    // the cell of a larger value is never a smaller one.
    const double cell = std::floor((value - origin_.coordinate(axis)) / cell_size_);
    return static_cast<int>(std::clamp(cell, 0.0, static_cast<double>(cells_along_[axis] - 1)));
}

bool EdgeBoxGrid::cell_range(const SPAbox& box, CellRange& range) const
{
    if (box.empty() || !box.finite())
        return false;
    for (int axis = 0; axis < 3; ++axis) {
        const SPAinterval& along = range_along(box, axis);
        // The negated test also refuses a range with a NaN end, which a plain greater-than would
        // let through.
        if (!(along.start_pt() <= along.end_pt()))
            return false;
        range.low[axis] = cell_along(axis, along.start_pt());
        range.high[axis] = cell_along(axis, along.end_pt());
    }
    return true;
}

std::uint64_t EdgeBoxGrid::cell_key(int x, int y, int z) const
{
    // Numbers the cells x first, then y, then z. With 11 by 3 cells along x and y, cell (2, 1, 1)
    // gets 2 + 11 * (1 + 3 * 1) = 46; the clamped coordinates keep the keys distinct.
    return static_cast<std::uint64_t>(x) +
           static_cast<std::uint64_t>(cells_along_[0]) *
               (static_cast<std::uint64_t>(y) + static_cast<std::uint64_t>(cells_along_[1]) * z);
}

void EdgeBoxGrid::file(EDGE* edge, const SPAbox& box)
{
    if (edge == nullptr)
        return;
    // Taking out the old placement first keeps an edge from lingering in cells its new box no
    // longer covers.
    forget(edge);
    CellRange range;
    if (!cell_range(box, range) || cells_in(range.low, range.high) > most_cells_per_edge) {
        range.everywhere = true;
        everywhere_.push_back(edge);
    } else {
        for (int z = range.low[2]; z <= range.high[2]; ++z)
            for (int y = range.low[1]; y <= range.high[1]; ++y)
                for (int x = range.low[0]; x <= range.high[0]; ++x)
                    cells_[cell_key(x, y, z)].push_back(edge);
    }
    placed_.emplace(edge, Placement{edge, range});
}

void EdgeBoxGrid::forget(const ENTITY* edge)
{
    const auto found = placed_.find(edge);
    if (found == placed_.end())
        return;
    // Copied, because erasing the entry destroys the range that the loops below still need.
    const CellRange range = found->second.range;
    placed_.erase(found);
    const auto drop_from = [edge](std::vector<EDGE*>& edges) { std::erase(edges, edge); };
    if (range.everywhere) {
        drop_from(everywhere_);
        return;
    }
    for (int z = range.low[2]; z <= range.high[2]; ++z)
        for (int y = range.low[1]; y <= range.high[1]; ++y)
            for (int x = range.low[0]; x <= range.high[0]; ++x) {
                const auto cell = cells_.find(cell_key(x, y, z));
                if (cell == cells_.end())
                    continue;
                drop_from(cell->second);
                // Empty cells are dropped so the map holds occupied cells only; a query treats a
                // missing cell as empty.
                if (cell->second.empty())
                    cells_.erase(cell);
            }
}

void EdgeBoxGrid::collect_near(const SPAbox& box, std::vector<EDGE*>& out) const
{
    // What the caller already had in out lies before this position and is neither sorted nor
    // deduplicated.
    const std::size_t first = out.size();
    CellRange range;
    if (!cell_range(box, range) || cells_in(range.low, range.high) > most_cells_per_query) {
        // The placements hold each edge once, the everywhere edges included, so this answer needs
        // no deduplication.
        for (const auto& [key, placement] : placed_)
            out.push_back(placement.edge);
        return;
    }
    for (int z = range.low[2]; z <= range.high[2]; ++z)
        for (int y = range.low[1]; y <= range.high[1]; ++y)
            for (int x = range.low[0]; x <= range.high[0]; ++x)
                if (const auto cell = cells_.find(cell_key(x, y, z)); cell != cells_.end())
                    out.insert(out.end(), cell->second.begin(), cell->second.end());
    out.insert(out.end(), everywhere_.begin(), everywhere_.end());
    // An edge over several cells is met in each of them.
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
    out.erase(std::unique(out.begin() + static_cast<std::ptrdiff_t>(first), out.end()), out.end());
}
