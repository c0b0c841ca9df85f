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

// Whether the faces (a compound of some faces of one body, sharing their
// edges as they do in the body) plainly neither cross nor touch one another
// or themselves except along the edges they share: flat faces whose boxes
// keep apart, each bounded by loops that keep clear of each other, every
// loop either one whole circle or straight sides (at most 64 in all, none
// near another but its neighbours). The faces of a plate with many round
// holes that a punch reaches are of this kind. Anything else answers false
// and is checked by the engine.
bool are_plainly_simple_flat_faces(const occ_shape& faces);
