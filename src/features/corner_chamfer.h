#pragma once

// Cutting one corner of a flat's 2D body with a straight chamfer between a
// point on each of its two straight edges.

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

#include <vector>

class EDGE;
class VERTEX;

// The chamfer's end points from stored corner data: each edge as its
// corner point and the vector to its far end. A distance longer than its
// edge becomes the edge's length. False when the corner points differ or
// the edges run in one line.
bool compute_chamfer_points(const SPAposition& start1, const SPAvector& vector1, const SPAposition& start2,
                            const SPAvector& vector2, double& distance1, double& distance2, SPAposition& point1,
                            SPAposition& point2);

// Cuts the corner of a single-face sheet body in one transaction: distance
// 1 along the edge that runs into the corner, distance 2 along the one that
// leaves it. A distance reaching its edge's length takes the whole edge
// (the chamfer ends at its far vertex) when the corner's loop has more than
// three edges; on a triangle it stops 0.0001 short. On success the
// distances hold the values used and the outputs are the chamfer's two end
// vertices and its edge; on failure (bad input, edges not straight, another
// edge of the face inside the cut-off triangle, a kernel error) nothing
// changed, the distances are as given and the outputs are null.
//
// `kept_corners` are corners still to be cut after this one. An edge ending
// at one of them is not taken whole: its distance stops one precision unit
// (corner_rounding.h) short of that end, so that the corner there keeps its
// own two edges, at their own angle, for its own cut. An edge too short to
// leave that unit fails the cut.
bool chamfer_corner(VERTEX* corner, double& distance1, double& distance2, VERTEX*& first, VERTEX*& second,
                    EDGE*& chamfer, const std::vector<const VERTEX*>& kept_corners = {});
