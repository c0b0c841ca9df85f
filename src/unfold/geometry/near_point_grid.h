#pragma once
// Points filed in cubic cells four times as wide as the distance asked
// about, so that "which points lie within the distance of p" looks at p's
// cell and, along each axis, at the neighbour on a side p lies within the
// distance of (about 3.4 cells on the whole) instead of at every point:
// loops of a face with thousands of edges (the side of a long staircase) are
// searched in linear time, with few lookups of the cells.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/kernel/math/spa_position.h"

class near_point_grid {
public:
    // The distance the queries ask about. At zero (or less) nothing can be
    // filed: every point is then offered to every query, which stays correct.
    explicit near_point_grid(double distance);

    void add(int id, const SPAposition& p);

    // The ids of the points filed in the cells round p, in no set order; a
    // point within the distance of p along every axis is always among them,
    // farther ones may be.
    void candidates_near(const SPAposition& p, std::vector<int>& ids) const;

private:
    struct cell_key {
        std::int64_t x, y, z;
        bool operator==(const cell_key&) const = default;
    };
    struct cell_hash {
        std::size_t operator()(const cell_key& k) const;
    };
    // The cell of p and, per axis, p's place in it as a share of the width.
    bool key_of(const SPAposition& p, cell_key& key, double* place = nullptr) const;

    double distance_;
    double width_;
    std::unordered_map<cell_key, std::vector<int>, cell_hash> cells_;
    std::vector<int> unfiled_;  // points too far out (or not numbers) to file
};
