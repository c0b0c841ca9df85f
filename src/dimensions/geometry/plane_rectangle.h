#pragma once

// The rectangle a reference dimension plane is shown as: the smallest
// rectangle of the plane, along its own axes, that covers the projections
// of the given positions (the corners of the model's boxes).

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

#include <vector>

namespace dimensions {

// The plane goes through O with unit axes X and Y. Every position of both
// lists counts. The corners go round from (min X, min Y) through
// (max X, min Y) and (max X, max Y) to (min X, max Y). All four corners are
// O, and the answer false, when either list is empty.
bool compute_plane_rectangle(const std::vector<SPAposition>& first, const std::vector<SPAposition>& second,
                             const SPAposition& O, const SPAunit_vector& X, const SPAunit_vector& Y,
                             SPAposition& corner1, SPAposition& corner2, SPAposition& corner3, SPAposition& corner4);

}  // namespace dimensions
