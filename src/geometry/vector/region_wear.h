#pragma once

// The band worn off what is left of a region before its pieces are counted
// (region_pieces.h): everything within a radius of its boundary. Worn back
// by half the neck tolerance, a neck or a sliver no wider than the
// tolerance is gone whichever way it runs, while anything wider keeps a
// core; the count is then that of the pieces of the core.
//
// The band is a union of loops, each taking out everything inside it: one
// along each boundary stretch (a strip either side of a straight stretch,
// a ring sector about an arc's centre) and a disc about each stretch's
// ends, so corners are rounded as a worn edge would be.

#include <vector>

#include "geometry/vector/region_curves.h"
#include "geometry/vector/region_slabs.h"

namespace region_pieces::sweep {

// Adds the loops of the band within `radius` of the stretches given (the
// boundary's, or those of it region_thin.h picks); ends closer than
// same_place share a disc.
void add_worn_band(const std::vector<curves::Curve>& boundary, double radius, double same_place, Pieces& pieces);

}  // namespace region_pieces::sweep
