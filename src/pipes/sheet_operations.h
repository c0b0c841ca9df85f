#pragma once

// The sheet-body operations the pipe builders share: skins between circles
// and ellipses, planar quadrilaterals, thickening, splitting a face along
// one of its parameter lines and finding an edge by its ends. Each returns a
// new body or edge, or none on failure, having lost whatever it made; none
// opens a transaction of its own beyond the kernel calls' (the builder's
// one transaction covers them).

#include "platform/kernel/bb/outcome.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/math/spa_vector.h"

class BODY;
class EDGE;
class FACE;

namespace pipes {

// Turns the sheet into a solid in place: side 1 grows by t along the face
// normals, 2 against them, 3 by t/2 to each side. A failure (sheet
// untouched) for no sheet, |t| < 1e-8, t < 0 or a side outside 1..3, with
// the reason, or the kernel's own failure, so a builder can pass its text
// on.
outcome thicken_sheet_outcome(BODY* sheet, double t, int side);

// thicken_sheet_outcome for callers that only need to know it worked.
bool thicken_sheet(BODY* sheet, double t, int side);

// The full circle of diameter d in the frame's x-y plane, starting (and
// ending) at `start_angle` from the frame's x axis about its z axis.
EDGE* make_circle_edge(const SPAtransf& frame, double d, double start_angle);

// The ruled sheet between the circle of d1 in frame1 and that of d2 in
// frame2, both starting at `start_angle`, so the seams line up. The
// perpendicular skin is not built: asking for it gives none.
BODY* skin_between_circles(const SPAtransf& frame1, const SPAtransf& frame2, double d1, double d2, double start_angle,
                           bool perpendicular);

// The ruled sheet between two ellipses centred at c1 and c2 in planes
// parallel to the model's x-y plane, major axis along x of length
// `major_length`, minor / major = ratio, both starting at `start_angle`.
BODY* skin_between_ellipses(const SPAposition& c1, const SPAposition& c2, double major_length, double ratio,
                            double start_angle, bool perpendicular);

// The planar sheet over the polygon P0-P1-P2-P3 (a triangle when P2 equals
// P3). Its face normal follows the corner order (right-hand rule) and is
// written to `normal`.
BODY* make_quad_sheet(const SPAposition& p0, const SPAposition& p1, const SPAposition& p2, const SPAposition& p3,
                      SPAunit_vector& normal);

// Splits the first face of the body whose surface holds both model-space
// points along the parameter line through them (their u or else their v
// parameters equal). False for no body, equal points, no such face or no
// common parameter line.
bool split_face_through_points(BODY* body, const SPAposition& p1, const SPAposition& p2);

// The body's edge from p1 to p2 in either direction (model space); none for
// no body, equal points or no such edge.
EDGE* find_edge_between_points(BODY* body, const SPAposition& p1, const SPAposition& p2);

}  // namespace pipes
