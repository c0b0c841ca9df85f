#pragma once

// Edges filed by their boxes in a grid of equal cells, so that the edges
// whose boxes may meet a small box are found without looking at every edge.
// The cell size comes from the extent and number of edges given when the
// grid is made (about √N cells across the extent); an edge filed later
// beyond the extent sits in the border cells, so nothing is lost.
//
// An edge whose box is empty, unbounded or not a number, or spans more than
// a few dozen cells, is filed with every cell: it is in every answer. A
// query answers a superset: every filed edge whose box meets the query box
// (touching counts) is in it, with others whose cells only are near; the
// caller tests the boxes themselves. Pointers are only keys here: a removed
// edge is forgotten without being looked at.

#include "platform/kernel/math/spa_interval.h"

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

class EDGE;
class ENTITY;

class EdgeBoxGrid {
public:
    // A grid for about edge_count edges lying in the extent.
    EdgeBoxGrid(const SPAbox& extent, std::size_t edge_count);

    // Files the edge under its box; an edge filed already is moved.
    void file(EDGE* edge, const SPAbox& box);
    // Forgets the edge (only its address is used); nothing when it is not
    // filed.
    void forget(const ENTITY* edge);

    // Appends each filed edge whose box may meet the box, once, in no
    // particular order.
    void collect_near(const SPAbox& box, std::vector<EDGE*>& out) const;

private:
    struct CellRange {
        std::array<int, 3> low{};
        std::array<int, 3> high{};
        bool everywhere = false;
    };

    bool cell_range(const SPAbox& box, CellRange& range) const;
    int cell_along(int axis, double value) const;
    std::uint64_t cell_key(int x, int y, int z) const;

    SPAposition origin_;
    double cell_size_ = 1.0;
    std::array<int, 3> cells_along_{1, 1, 1};
    std::unordered_map<std::uint64_t, std::vector<EDGE*>> cells_;
    struct Placement {
        EDGE* edge = nullptr;
        CellRange range;
    };
    std::unordered_map<const ENTITY*, Placement> placed_;
    std::vector<EDGE*> everywhere_;
};
