#pragma once

// Where what is left of a region may be thinner than the neck (region_pieces.h)
// and so must be worn back before its pieces are counted. Wearing the whole
// boundary costs a second sweep over many more curves; only a stretch that
// comes within the neck of another stretch across what is left can part it
// at a neck or leave a sliver, so only those are worn:
// - two stretches that share no end, closer than the neck anywhere;
// - two that share an end (a corner), closer than the neck further than
//   `corner_reach` along either from that end: a corner sharper than about
//   neck / corner_reach radians, or a sliver.
// Closeness is judged on hulls round each stretch (the segment itself, or
// the triangles an arc's end tangents make, the arc cut into sixteenths of
// a turn), so it errs only towards wearing more.

#include <vector>

#include "geometry/vector/region_curves.h"

namespace region_pieces::sweep {

// One flag per stretch: whether it comes that close to another. Ends
// within same_end are one.
std::vector<char> stretches_to_wear(const std::vector<curves::Curve>& stretches, double neck, double corner_reach,
                                    double same_end);

}  // namespace region_pieces::sweep
