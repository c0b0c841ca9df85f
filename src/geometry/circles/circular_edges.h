#pragma once
// Circles among kernel edges: a closed spline edge that is in truth a full
// circle, and an open edge that is a circular arc (an ellipse of radius
// ratio within 1e-8 of 1). Results are in the edge's model space (the
// coordinates of its body, no body transform); the normal of a reversed edge
// is negated, so it always turns with the edge.

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

class EDGE;
class ENTITY;

// A closed spline edge whose 24 samples fit one circle within tol: its
// centre, normal and radius. False for any other edge, an open one, or
// samples off the circle.
bool fit_circle_to_closed_edge(EDGE* edge, double tol, SPAposition& centre, SPAunit_vector& normal, double& radius);

// An open edge on a circle. False for a null entity, a non-edge, a closed
// edge, an edge without curve and any curve other than a circle.
bool is_edge_open_circular_arc(const ENTITY* entity);

// The circle data of an open circular arc edge: centre, normal and the
// vector to the curve's parameter zero (its length the radius).
bool get_open_circular_arc_data(EDGE* edge, SPAposition& centre, SPAunit_vector& normal, SPAvector& major_axis);
