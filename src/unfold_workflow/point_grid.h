#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/kernel/math/spa_position.h"

namespace unfold_workflow {

// Points kept in cells whose side is the tolerance they are compared with,
// so "is a point within the tolerance of p" looks at p's cell and its 26
// neighbours instead of at every point: two points within the tolerance
// differ by at most one cell on each axis. The answer is the one of a walk
// over every point. A tolerance other than the cell side (or coordinates
// too large for whole cell numbers) is answered by that walk.
class PointGrid {
public:
    explicit PointGrid(double tolerance) : cell_(tolerance) {}

    void add(const SPAposition& p)
    {
        points_.push_back(p);
        if (const auto key = cell_of(p))
            cells_[*key].push_back(points_.size() - 1);
        else
            unfiled_.push_back(points_.size() - 1);
    }

    bool any_within(const SPAposition& p, double tolerance) const
    {
        const auto within = [&](std::size_t i) { return (points_[i] - p).len() <= tolerance; };
        const auto key = cell_of(p);
        if (!key || tolerance > cell_ || !unfiled_.empty()) {
            for (std::size_t i = 0; i < points_.size(); ++i)
                if (within(i))
                    return true;
            return false;
        }
        for (std::int64_t dx = -1; dx <= 1; ++dx)
            for (std::int64_t dy = -1; dy <= 1; ++dy)
                for (std::int64_t dz = -1; dz <= 1; ++dz) {
                    const auto found = cells_.find({key->x + dx, key->y + dy, key->z + dz});
                    if (found == cells_.end())
                        continue;
                    for (const std::size_t i : found->second)
                        if (within(i))
                            return true;
                }
        return false;
    }

private:
    struct Cell {
        std::int64_t x;
        std::int64_t y;
        std::int64_t z;
        bool operator==(const Cell&) const = default;
    };
    struct CellHash {
        std::size_t operator()(const Cell& c) const
        {
            const auto mix = [](std::uint64_t h, std::int64_t v) {
                return (h ^ static_cast<std::uint64_t>(v)) * 0x100000001b3ULL;
            };
            return static_cast<std::size_t>(mix(mix(mix(0xcbf29ce484222325ULL, c.x), c.y), c.z));
        }
    };

    // Whole cell numbers up to this size: far below where a double stops
    // holding every integer.
    static constexpr double largest_cell_number = 1e15;

    std::optional<Cell> cell_of(const SPAposition& p) const
    {
        if (!(cell_ > 0.0))
            return {};
        const double at[3] = {std::floor(p.x() / cell_), std::floor(p.y() / cell_), std::floor(p.z() / cell_)};
        for (const double v : at)
            if (!(std::fabs(v) < largest_cell_number))
                return {};
        return Cell{static_cast<std::int64_t>(at[0]), static_cast<std::int64_t>(at[1]), static_cast<std::int64_t>(at[2])};
    }

    double cell_;
    std::vector<SPAposition> points_;
    std::unordered_map<Cell, std::vector<std::size_t>, CellHash> cells_;
    std::vector<std::size_t> unfiled_;  // points with no cell: every look walks them all
};

}  // namespace unfold_workflow
