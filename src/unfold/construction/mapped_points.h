#pragma once
// The bookkeeping of requested flat images: a developer is asked for the
// flat images of some 3-D points (pointsToMap) and fills a parallel list
// (mappedPoints) whose entries start as a marker point. An entry, once
// written, is never overwritten.

#include "unfold/geometry/ge_point4.h"
#include "unfold/geometry/ge_point_array.h"

// Writes the images Qa and Qb of Pa and Pb into the entries of mappedPoints
// that stand at the first index of Pa (Pb) in pointsToMap and still hold the
// marker R (both within 1e-7). Nothing happens when flag is 0. Mode 0 writes
// the images as they are; mode 1 corrects an image that lies in its test
// list by the kind flags: (1, 1) both tested against S1 and turned back by
// angle about z; (1, 0) Pa's image tested against S2, Pb's against S1, turned
// back; (0, 1) both tested against S1 and moved back along x by value.
// Another mode or pair of kind flags writes nothing.
void replace_mapped_points(int flag, const GePoint4& R, const GePointArray& pointsToMap, GePointArray& mappedPoints,
                           const GePoint4& Pa, const GePoint4& Pb, const GePoint4& Qa, const GePoint4& Qb, int mode,
                           const GePointArray& S1, const GePointArray& S2, double angle, double value, int k1, int k2);

// Moves the two recorded images of a seam ruling Pa-Pb onto the seam its
// flat segment Qa-Qb lies on (find_seam_side on S1, S2): onto the start seam
// (polar angle 0, or x = 0 for a cylinder) or the end seam (polar angle
// developedAngle, or x = developedLength). Nothing happens when flag is 0 or
// either point is not in pointsToMap.
void place_seam_points(int flag, const GePointArray& pointsToMap, GePointArray& mappedPoints, const GePoint4& Pa,
                       const GePoint4& Pb, const GePoint4& Qa, const GePoint4& Qb, double developedAngle,
                       double developedLength, int coneFlag, const GePointArray& S1, const GePointArray& S2);
