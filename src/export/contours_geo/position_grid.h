#pragma once
// Finds, among many positions, the first one added that lies within a small
// tolerance of a query position, in about constant time: positions are
// hashed into cubic cells much larger than the tolerance, so a query looks
// only at the cells around it. Hole matching and point lookup of a pattern
// with thousands of holes stay linear this way.

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/kernel/math/spa_position.h"

class PositionGrid {
public:
    // tolerance: the match distance (strictly closer matches).
    explicit PositionGrid(double tolerance);

    // Adds a position; its id is the number of positions added before it.
    int Add(const SPAposition& position);
    int Size() const { return static_cast<int>(positions_.size()); }
    void Clear();

    // The smallest id whose position lies closer than the tolerance and
    // that `accept` (when given) takes; -1 when none.
    int FindFirst(const SPAposition& position, const std::function<bool(int)>& accept = {}) const;

private:
    struct Cell {
        std::int64_t x, y, z;
        bool operator==(const Cell&) const = default;
    };
    struct CellHash {
        std::size_t operator()(const Cell& c) const;
    };
    Cell cell_of(const SPAposition& p) const;

    double tolerance_;
    double cell_size_;
    std::vector<SPAposition> positions_;
    std::unordered_map<Cell, std::vector<int>, CellHash> cells_;
};
