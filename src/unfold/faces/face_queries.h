#pragma once
// Small queries on kernel faces that the face converter, the seam test and
// callers outside the unfold engine share. "World" results are carried by
// the owner body's transform; "model" results are in the body's own
// coordinates.

#include <vector>

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/math/spa_vector.h"
#include "unfold/geometry/ge_point_array.h"

class ENTITY;
class FACE;
class GeSurface;

// The transform of the body owning the entity (the entity itself when it is
// a body); the identity for null, unowned entities and bodies without one.
SPAtransf get_owner_transform(const ENTITY* entity);
SPAtransf get_owner_inverse_transform(const ENTITY* entity);

// A representative point of the face and its normal, both world. Plane: the
// area centroid and the outward normal. Cone: the start of the first edge
// off the axis, with the surface normal turned towards the axis. Spline: the
// middle of the parameter box the face covers. Zero for anything else.
GePoint4 get_face_centre_and_normal(FACE* face, GeVector3& normal);

// The outward normal at a model point (a plane ignores the point); no
// transform. False for a null face or one without geometry.
bool get_face_normal_at_point(FACE* face, SPAposition point, SPAunit_vector& normal);

// An edge without curve (a cone's apex). True for null; never for planes or
// cylinders, whose edges are not looked at.
bool face_has_degenerate_edge(FACE* face);

// Start and end (world) of every straight, non-closed edge of the face, so
// that equal indices belong to one edge. Both arrays are emptied first.
void get_straight_edge_end_points(FACE* face, GePointArray& starts, GePointArray& ends, double tolerance);

// The ends of the boundary curves of the surface's first non-empty kind in
// the order lines, arcs, ellipses, splines (splines that lie on a line count
// as lines when the Unfolder checks spline edges for lines). False when no
// curve has ends.
bool get_boundary_end_points(const GeSurface* surface, std::vector<SPAposition>& starts,
                             std::vector<SPAposition>& ends);
