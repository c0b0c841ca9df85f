#pragma once

#include "platform/kernel/bb/outcome.h"
#include "platform/kernel/math/spa_transf.h"

class BODY;
class ENTITY;
class FACE;
class TRANSFORM;

// Changing, copying and deleting bodies and their parts.

// A body takes t on top of its transform (the geometry stays as it is);
// a free edge, face or vertex has its geometry moved.
outcome api_apply_transf(ENTITY* ent, const SPAtransf& t);
// Moves the body's geometry by its transform and drops the transform. A
// mirroring transform also turns every coedge round, so faces keep lying
// left of their boundaries and normals keep pointing out of the material.
outcome api_remove_transf(BODY* body);
// Replaces the body's transform by a copy of new_transf's (null: the
// identity); the geometry is not moved.
outcome api_change_body_trans(BODY* body, TRANSFORM* new_transf, bool negate = false);

// A full copy of the body (attributes follow their own copy rules).
outcome api_copy_body(BODY* body, BODY*& copy);
// A copy of any entity: bodies as api_copy_body, faces with their loops,
// edges and vertices (no shell), edges with their vertices and curve,
// vertices with their point, geometry alone.
outcome api_copy_entity(ENTITY* ent, ENTITY*& copy);
outcome api_copy_entity_contents(ENTITY* in, ENTITY*& out);

// Deletes the entity and everything below it. A face is first taken out
// of its shell, a body is deleted whole.
outcome api_delent(ENTITY* ent);
outcome api_del_entity(ENTITY* ent);

// Takes the face out of its body into a new body of its own. Edges and
// vertices it shared with other faces are duplicated, so both bodies stay
// valid.
outcome api_unhook_face(FACE* face, BODY*& new_body);
