#pragma once

// Trimming one pipe with another. The source pipe's body (its own, or its
// first segment's) is cut into closed pieces along the cutter: the parts of
// the source outside the cutter's wall and the parts inside it, each lump a
// piece of its own, so the pieces' volumes add up to the source's. Each
// piece becomes a new pipe that keeps the source's thicken side, thickness
// and flag (the unfold reads them); the caller keeps the piece it wants and
// erases the source and the others.

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

#include <vector>

class BODY;
class ENTITY;

namespace pipes {

class pipe;
class pipe_segment;

// The segment whose body holds the picked entity (face, edge or body);
// none for an entity outside every segment body.
pipe_segment* find_pipe_segment_of(ENTITY* entity);
// The pipe whose body, or whose segment's body, holds the entity; none
// otherwise.
pipe* find_pipe_of(ENTITY* entity);
// The body a trim cuts: the pipe's own body, else its first segment's.
BODY* trimmed_body_of(const pipe* p);

// Cuts the source along the cutter into new pipes, one per closed piece, in
// order (outside pieces first), each added to the active document. The
// source and the cutter stay as they are. False, with no pipe made, for a
// missing pipe or body, a failed cut, or a cutter that does not divide the
// source (fewer than two pieces).
bool trim_pipe_with_pipe(pipe* source, pipe* cutter, std::vector<pipe*>& pieces);

// The faces of the body that a ray (radius 0.001) from `from` along
// `direction` crosses; 0 for no body or a failed test.
int count_ray_hits(const SPAposition& from, const SPAunit_vector& direction, BODY* body);

// The piece whose body the ray meets first; none when it meets none.
pipe* piece_hit_first(const SPAposition& from, const SPAunit_vector& direction, const std::vector<pipe*>& pieces);

}  // namespace pipes
