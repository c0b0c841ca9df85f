#pragma once

// The straight edge ends of a run's surfaces, sorted into cubic cells, so that
// the order walk asks only the surfaces with an edge end near its own
// instead of every surface of the body.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "unfold/geometry/ge_point_array.h"

class EndpointGrid {
public:
    // Surface k's edges run from starts[k][i] to ends[k][i]. A cell size not
    // above 0 leaves the grid empty.
    void Build(const std::vector<GePointArray>& starts, const std::vector<GePointArray>& ends, double cell_size);
    bool IsEmpty() const { return cells.empty(); }
    double GetCellSize() const { return cell; }
    // Adds the indices of the surfaces with an edge end in p's cell or a
    // neighbouring one: every end closer to p than the cell size is among them.
    void CollectNear(const GePoint4& p, std::vector<int>& surfaces) const;

private:
    struct Key {
        std::int64_t x, y, z;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    Key KeyOf(const GePoint4& p) const;
    void Add(const GePoint4& p, int surface);

    double cell = 0.0;
    std::unordered_map<Key, std::vector<int>, KeyHash> cells;
};
