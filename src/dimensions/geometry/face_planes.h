#pragma once

// The geometry of the face-based reference dimensions: the plane through
// three points of a face, where two such planes meet, and which stretch of
// that line an intersection-line dimension draws.

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

namespace dimensions {

// unit((Q2 - Q1) x (Q3 - Q1)) when the two directions are neither zero nor
// parallel, else the zero vector (never NaN).
SPAunit_vector three_point_normal(const SPAposition& Q1, const SPAposition& Q2, const SPAposition& Q3);

// Where the plane through P with unit normal n meets the plane through Q
// with unit normal m: a point of the line and its unit direction
// unit(n x m). False for a zero normal or parallel planes.
bool intersect_planes(const SPAposition& P, const SPAunit_vector& n, const SPAposition& Q, const SPAunit_vector& m,
                      SPAposition& point, SPAunit_vector& direction);

// The stretch of the line that an intersection-line dimension draws, from
// the feet a1, a2 of the first face's points 1 and 2 and b1, b2 of the
// second's: the overlap of the two faces' stretches where there is one,
// else the first face's.
void choose_intersection_segment(const SPAposition& a1, const SPAposition& a2, const SPAposition& b1,
                                 const SPAposition& b2, SPAposition& start, SPAposition& end);

}  // namespace dimensions
