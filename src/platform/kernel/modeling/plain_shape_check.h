#pragma once

class occ_shape;

// Whether the shape is plainly free of self-intersection without asking the
// engine. The engine's check costs about as much as cutting a round hole
// into a plate, and the plates and hole tools of a flat pattern are nearly
// all of three kinds, which are passed here:
// - one flat face with a single boundary, and nothing else, bounded by arcs
//   of one circle that together go once round it;
// - the same bounded by straight sides of which no two come near each other
//   except where neighbours meet;
// - a solid right circular cylinder: two such round caps on one axis and
//   the side between them.
// Any other shape, and any polygon whose sides come within a few
// tolerances of each other, answers false and is checked by the engine.
bool is_plainly_simple(const occ_shape& shape);
