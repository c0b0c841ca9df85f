#pragma once

// Rounding one corner of a flat's 2D body: the corner vertex gives way to
// two tangent vertices and a circular arc between them. The solver works in
// model space (the transform of the body that owns the corner applied);
// the new topology is placed back in the body's own coordinates.

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

class EDGE;
class VERTEX;

struct FilletSolution {
    SPAposition first_tangent;   // on the edge that runs into the corner
    SPAposition second_tangent;  // on the edge that leaves it
    SPAposition centre;
    // unit(first_tangent - centre) x (second_tangent - centre)
    SPAunit_vector normal;
    SPAposition corner;
};

// The largest part of a straight edge a fillet may take is its length less
// one unit of the length precision shown to the user (1 when none).
double corner_precision_unit();

// The fillet of the corner between its two edges (the first runs into the
// corner, the second leaves it). Two straight edges that cannot hold the
// radius take the largest that fits, as shown to the user, at least
// 0.0001; the radius is then overwritten. A circular-arc edge is rounded
// with the given radius or refused (fillet_arc_solvers.h); any other curve
// is refused. Changes no entity.
bool compute_corner_fillet(VERTEX* corner, EDGE* first, EDGE* second, double& radius, FilletSolution& solution);

// The same on stored data: each line as its corner point and the vector to
// its far end (model space, no transform applied). The points must agree;
// a radius above the largest that fits (the shorter line less 0.0001)
// becomes that largest exactly.
bool compute_fillet_line_line(const SPAposition& corner1, const SPAvector& vector1, const SPAposition& corner2,
                              const SPAvector& vector2, double& radius, FilletSolution& solution);

// Rounds the corner of a single-face sheet body in one transaction. On
// success the radius holds the one used and the outputs are the vertex on
// the first edge, the one on the second and the arc; the corner vertex is
// gone. On failure (bad input, no fillet, another edge of the face reaching
// into the piece the fillet cuts off, a kernel error) nothing changed, the
// radius is as given and the outputs are null.
bool fillet_corner(VERTEX* corner, double& radius, VERTEX*& first, VERTEX*& second, EDGE*& arc);
