#pragma once
// A side of a sketched plate that a flange's relief cut: a flange aligned
// "Outside", "Inside" or "Distance" sets the plate's edge back under it and
// may cut slots beside it, so the side it stands on, and the sides next to
// it, end at corners of that cut rather than of the sketch's profile. The
// lip tool cannot insert a lip there, and says which flange is in the way.

#include <string>

class VERTEX_REFERENCE;

namespace lip_cutout {

// Why a lip or cutout cannot go on the side between the two ends because a
// flange's relief cut it, naming the flange; empty when neither end was
// cut by a relief.
std::string flange_beside_side_refusal(const VERTEX_REFERENCE& start, const VERTEX_REFERENCE& end);

}  // namespace lip_cutout
