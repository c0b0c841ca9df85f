#pragma once
// The numbered point list of one part block. Positions are collected in any
// order, then reduced (a position within 1e-8 of one kept before it goes) and
// ordered by x, then y (values within 1e-8 count as equal); elements then
// name their points by number. Reduction and lookup go through a position
// grid, so a part with thousands of holes stays linear.

#include "export/contours_geo/position_grid.h"
#include "platform/kernel/math/spa_position.h"

#include <vector>

namespace export_geo {

inline constexpr double geo_point_tolerance = 1e-8;

class GeoPointList {
public:
    void clear();
    // The file's frame is the plane of the pattern: Z is dropped on entry
    // and in lookups, so a centre measured a little off the plane still
    // finds its point.
    void add(const SPAposition& p) { points_.emplace_back(p.x(), p.y(), 0.0); }
    // Drops duplicates, orders the rest and builds the lookup.
    void reduce_and_order();
    // The number (1-based) of the first listed point closer than 1e-8 to p,
    // or 0 when none is. Valid after reduce_and_order.
    int number_of(const SPAposition& p) const;

    const std::vector<SPAposition>& points() const { return points_; }
    std::size_t size() const { return points_.size(); }

private:
    std::vector<SPAposition> points_;
    PositionGrid lookup_{geo_point_tolerance};
};

}  // namespace export_geo
