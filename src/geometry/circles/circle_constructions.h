#pragma once
// Plane constructions of circles and arcs on kernel points and vectors,
// shared by the contour export (lines and arcs), the pipe builders (rounded
// corners) and the sketch checks. All inputs share one frame; nothing is
// transformed. Points and vectors compare with the kernel's is_equal. Each
// returns true on success; on false no output is to be relied on.

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

// Unit normal of the plane through three points: unit((P1 - P0) x (P2 - P0));
// false for coincident or collinear points.
bool get_three_point_plane_normal(const SPAposition& P0, const SPAposition& P1, const SPAposition& P2,
                                  SPAunit_vector& normal);

// The circle through three points; the normal is right-handed to the order
// P0, P1, P2 (+z for points running counter-clockwise seen from +z). False
// when two points coincide or the three are collinear.
bool find_circle_through_points(const SPAposition& P0, const SPAposition& P1, const SPAposition& P2,
                                SPAposition& centre, SPAunit_vector& normal, double& radius);

// The arc of radius r over the chord P0-P1 in the plane through P0 with
// normal n (P1 projected onto it): the centre lies on the side a quarter turn
// about n from the chord direction; mid is the middle of the shorter arc.
// False for a chord longer than 2r, a zero chord, radius or normal.
bool find_arc_centre_for_chord(const SPAposition& P0, const SPAposition& P1, double r, const SPAunit_vector& n,
                               SPAposition& centre, SPAposition& mid);

// The fillet of radius r in the corner of the path along line 1 (P0 to P1)
// towards the corner and on along line 2 (P2 to P3): its centre, its tangent
// points on both lines and the unit normal d1 x d2. False for parallel lines.
bool find_fillet_between_lines(const SPAposition& P0, const SPAposition& P1, const SPAposition& P2,
                               const SPAposition& P3, double r, SPAposition& centre, SPAposition& tangent1,
                               SPAposition& tangent2, SPAunit_vector& normal);

// The circle through the ends of two joined segments P0-P1 and P2-P3 (P2
// equal to P1): its centre, the arc points over the middles of both segments
// and the unit normal. False when the segments do not join or are parallel.
bool find_circle_through_segment_pair(const SPAposition& P0, const SPAposition& P1, const SPAposition& P2,
                                      const SPAposition& P3, SPAposition& centre, SPAposition& mid1, SPAposition& mid2,
                                      SPAunit_vector& normal);

// The arc that leaves P0 along the tangent T and passes through P1: centre,
// unit normal, radius and the unit direction of travel at P1. False for a
// zero tangent, equal points or a tangent along (or against) the chord.
bool find_tangent_arc_through_point(const SPAposition& P0, const SPAposition& P1, const SPAvector& T,
                                    SPAposition& centre, SPAunit_vector& normal, double& radius,
                                    SPAunit_vector& end_direction);
// The same for callers that need no end direction, arguments in the order
// start, tangent, end.
bool find_tangent_arc_through_point(const SPAposition& P0, const SPAvector& T, const SPAposition& P1,
                                    SPAposition& centre, SPAunit_vector& normal, double& radius);
