#pragma once

// The corners of fillet and chamfer features name their corner by a vertex
// of a flat's outline. When the outline is made again (a new outline body,
// the old one deleted), each corner of the part that named a vertex of the
// old outline moves to the vertex that takes its place in the new one: the
// vertex at the same position, else, in an outline of as many vertices (a
// resized one), the vertex at the same place in the outline's order. A
// corner whose vertex has no successor lets go of it and is passed over
// by the regeneration, so that nothing reads a deleted vertex.

// Registers the follower with the flats once; every corner attribute calls
// it when made.
void follow_corners_into_new_outlines();
