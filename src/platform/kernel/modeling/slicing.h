#pragma once

#include "platform/kernel/bb/outcome.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

class AcisOptions;
class BODY;
class FACE;

// Intersections as new wire bodies (in the own coordinates of the first
// body; planes and directions are given in those coordinates too). A
// section that meets nothing fails: there is no empty wire body.

// The body cut by the plane through point with the given normal.
outcome api_planar_slice(BODY* body, const SPAposition& point, const SPAunit_vector& normal, BODY*& slice,
                         AcisOptions* ao = nullptr);
// The curves where two faces meet.
outcome api_fafa_int(FACE* face1, FACE* face2, BODY*& wire, AcisOptions* ao = nullptr);

// Imprinting: faces are split along curves, nothing is removed. Attributes
// of split faces and edges reach every piece (split_owner).

// The curves where tool and blank meet are imprinted on both. A wire body
// as tool imprints its edges that lie on the blank's faces.
outcome api_imprint(BODY* tool, BODY* blank, AcisOptions* ao = nullptr);
// Only the listed faces of the blank (and with imprint_tool the listed
// faces of the tool) get the curves where those faces meet.
outcome api_selectively_imprint(BODY* tool, ENTITY_LIST& tool_faces, BODY* blank, ENTITY_LIST& blank_faces,
                                bool imprint_tool, ENTITY_LIST* new_edges = nullptr, AcisOptions* ao = nullptr);
// Splits the face along its parameter line u = parameter (split_u) or
// v = parameter; with fraction set, parameter is a fraction of the face's
// range in that direction. A line that misses the face fails.
outcome api_split_face(FACE* face, bool split_u, bool fraction, double parameter, AcisOptions* ao = nullptr);
// Projects the edges of a wire body along direction (at most distance
// away) onto the target and imprints them there.
outcome api_project_wire(BODY* wire, BODY* target, const SPAunit_vector& direction, double distance,
                         AcisOptions* ao = nullptr);
