#pragma once
// A spline face of a simpler shape is developed by that shape's developer on
// a temporary stand-in surface that carries the face's loops, bend lines and
// flags.

class GeSurface;

// Clones every loop of from onto to (in order), copies the bend lines with
// their flags and marks, the flipped and the loose-match flags.
void copy_face_content(const GeSurface& from, GeSurface& to);
