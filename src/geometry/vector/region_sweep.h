#pragma once

// The two walks of the slab sweep (region_slabs.h) the region judgement
// (region_pieces.h) makes: whether a point is left, and what is left as a
// whole: its pieces (spans of neighbouring slabs that share some of their
// common side are one piece) and, when asked, its edge (a bundle with
// something left on one side only, and the upright stretches between slabs
// where what is left begins or ends).

#include <vector>

#include "geometry/vector/region_curves.h"
#include "geometry/vector/region_slabs.h"

namespace region_pieces::sweep {

// Whether the point is in what is left (on a side counts either way).
bool is_left_at(const Pieces& pieces, curves::Xy point);

struct Box {
    double x0 = 0.0, x1 = 0.0, y0 = 0.0, y1 = 0.0;
    double larger_side() const { return x1 - x0 > y1 - y0 ? x1 - x0 : y1 - y0; }
};

struct Found {
    // The edge of what is left, as stretches of the pieces and upright
    // segments; only when asked for.
    std::vector<curves::Curve> boundary;
    // The box round each piece of what is left. Spans no thicker than a
    // rounding are none, and crumbs no larger than a tenth of the neck
    // (ten times same_place) where worn edges meet at a slant are none.
    std::vector<Box> pieces;
};

Found find_left(const Pieces& pieces, double same_place, bool with_boundary);

}  // namespace region_pieces::sweep
