#pragma once

#include "platform/kernel/bb/outcome.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/spa_interval.h"
#include "platform/kernel/math/spa_transf.h"

class BODY;
class FACE;
class WIRE;

// Measures, in the owning body's own coordinates.

// The area of a face, or the sum over the faces of a body, shell or lump.
// Planar faces are integrated exactly along their boundary; other faces
// numerically to the requested relative accuracy (0: the best available).
outcome api_ent_area(ENTITY* ent, double req_rel_accy, double& area, double& est_rel_accy);

// Area, area centroid and normal (with the face's sense) of a planar face.
outcome api_planar_face_pr(FACE* face, double& area, SPAposition& centroid, SPAunit_vector& normal,
                           double req_rel_accy = 0.0);

// The total length of a wire's edges (a wire body: all its wires).
outcome api_wire_len(ENTITY* wire_or_body, double& length);

// The box of the entities (bodies, faces, edges, vertices) in their
// bodies' model space. Planar faces and edges on lines and conic arcs get
// tight boxes (a face lying in z = 0 has a box of no height); a curved face
// the engine's box (tight to 1e-7); an edge on a free-form curve is widened by the
// chord sag of 64 samples along it (at most its length / 8000 or so).
outcome api_get_entity_box(const ENTITY_LIST& entities, SPAposition& low, SPAposition& high);

// The box of a body in its own coordinates, carried by t when given.
SPAbox get_body_box(const BODY* body, const SPAtransf* t = nullptr);
// The box of any B-rep entity in its own coordinates.
SPAbox get_entity_box(const ENTITY* ent);

// Kernel helpers (inside an API block).
double face_area(const FACE* f);
// Area, centroid and unit normal of a planar face; false for other faces.
bool planar_face_properties(const FACE* f, double& area, SPAposition& centroid, SPAunit_vector& normal);
