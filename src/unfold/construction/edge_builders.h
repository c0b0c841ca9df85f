#pragma once
// Single free kernel edges made from positions: a line, a full circle and
// circular arcs, for the contour export and the profile sketches of pipes
// and press-brake tools. Every arc is made through three points, the middle
// one halfway along it, so the points fix its sense. Each returns the new
// edge, owned by the caller, or null when the input is degenerate or the
// kernel refuses it.

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

class EDGE;

// A straight edge from start to end; null for equal positions.
EDGE* make_line_edge(const SPAposition& start, const SPAposition& end);

// A full circle in the plane parallel to XY through the centre, starting at
// angle 0 and running counter-clockwise about +Z.
EDGE* make_circle_edge(const SPAposition& centre, double radius);

// An arc in the plane parallel to XY through the centre, counter-clockwise
// about +Z from the start angle to the end angle (degrees): 350 to 10 is the
// 20-degree arc through 0. Null for equal angles.
EDGE* make_xy_arc_edge(const SPAposition& centre, double radius, double start_degrees, double end_degrees);

// The arc about the centre from start to end, counter-clockwise about the
// normal. Null when start and end are not equally far from the centre
// (1e-8), coincide, or do not lie in a plane of that normal.
EDGE* make_arc_edge(const SPAposition& centre, const SPAposition& start, const SPAposition& end,
                    const SPAunit_vector& normal);

// The arc from first through middle to last; null when first equals last.
EDGE* make_arc_edge_3pt(const SPAposition& first, const SPAposition& middle, const SPAposition& last);
