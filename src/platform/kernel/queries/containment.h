#pragma once

#include "platform/kernel/bb/outcome.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/spa_transf.h"

#include <vector>

class BODY;
class EDGE;
class FACE;

enum point_containment { point_unknown, point_inside, point_boundary, point_outside };
enum point_face_containment { point_unknown_face, point_inside_face, point_boundary_face, point_outside_face };

// Where a point (in the body's own coordinates) lies against a solid body;
// within SPAresabs of a face counts as the boundary. A sheet body has only
// boundary and outside.
outcome api_point_in_body(const SPAposition& test_point, BODY* body, point_containment& containment,
                          bool use_boxes = true);

// Where a point on (or near) a face's surface lies against its boundary.
// The point is in model space; face_trans carries the face into it.
outcome api_point_in_face(const SPAposition& test_point, FACE* face, const SPAtransf& face_trans,
                          point_face_containment& containment);

// The point of the face nearest p (both in the body's own coordinates) and
// its distance.
double find_cls_ptto_face(const SPAposition& p, FACE* face, SPAposition& closest);

// Fires a ray from ray_point along ray_direction at the target bodies or
// faces and lists the faces it meets in order of distance, with the ray
// parameters of the hits; ray_radius widens the ray (a tolerance),
// hits_wanted limits the count (0: all).
outcome api_ray_test_ents(const SPAposition& ray_point, const SPAunit_vector& ray_direction, double ray_radius,
                          int hits_wanted, const ENTITY_LIST& target_entities, ENTITY_LIST& entities_hit,
                          std::vector<double>& ray_parameters);

// The points where two edges meet (bounded) or where their whole curves
// meet (unbounded: lines extended, closed curves complete), within tol.
outcome api_intersect_curves(EDGE* e1, EDGE* e2, bool bounded, std::vector<SPAposition>& points,
                             double tol = SPAresabs);
