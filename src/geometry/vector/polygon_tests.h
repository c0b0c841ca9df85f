#pragma once

// Tests on planar polygons in the xy plane (outlines of flats and sketch
// profiles): segment crossing, point in polygon, orientation.

#include "platform/kernel/math/spa_position.h"

#include <vector>

// True when the segments a1-a2 and b1-b2 meet: both closest-point line
// parameters lie in [0, 1] (touching ends count). Parallel segments (within
// SPAresnor) never meet.
bool test_segments_intersect(const SPAposition& a1, const SPAposition& a2, const SPAposition& b1,
                             const SPAposition& b2);

// Even-odd rule in x and y; the polygon closes from its last point to its
// first.
bool is_point_in_polygon(const std::vector<SPAposition>& polygon, const SPAposition& point);

// True when the inside of the polygon lies to the left of its first edge,
// seen from +z: a probe point beside the middle of the first edge is tested
// for inside, and the answer turns over for every edge between the probe and
// the edge.
bool is_polygon_counterclockwise(const std::vector<SPAposition>& polygon);
