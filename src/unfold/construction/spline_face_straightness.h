#pragma once
// Whether a spline face is ruled along one parameter direction: the surface
// is sampled every 1/24 of that direction's range on three lines across the
// other (its start, middle and end), and each line of samples must be
// straight within the tolerance. Samples are taken in the surface's own
// coordinates; straightness does not depend on the body transform.

class FACE;

// False for a null or non-spline face, a tolerance below 1e-8, a surface
// closed in u, or a line whose samples collapse to one point.
bool is_spline_face_straight_along_u(const FACE* face, double tolerance);
// The same with u and v exchanged.
bool is_spline_face_straight_along_v(const FACE* face, double tolerance);
