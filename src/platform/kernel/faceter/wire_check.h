#pragma once

class FACE;

// Whether the engine's mesher must check the face's boundary polygons for
// crossings before it meshes (and refine edges where they cross). The
// check compares every loop with every other, which on a plate with
// hundreds of holes costs more than the meshing; it can be left out where
// crossings cannot happen: a plane whose outer loop is straight, whose
// inner loops are straight or single circles (polygons inscribed in a
// circle stay inside it) with boxes apart from one another; a circular
// cylinder bounded by circles across its axis and lines along it (straight
// lines in its parameters). Any other face is checked.
bool needs_wire_check(const FACE* face);
