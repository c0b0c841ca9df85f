#pragma once

// Read-only queries from kernel topology (a picked face, an edge of a flat's
// 2D body, a vertex) to the model's own objects and back: positions in model
// space, the flat and feature an entity belongs to, the feature a pick stands
// for, the current edge or vertex a stored one stands for. None opens a
// transaction or reports a message: a missing owner, attribute, flat or
// feature gives the null answer.

#include "model/objects/topology_references.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/ops/owner_transform.h"

class ENTITY;
class ENTITY_LIST;
class EDGE;
class VERTEX;
class feature;
class flat_object;

// The vertex's point in its body's coordinates.
SPAposition get_vertex_position(const VERTEX* vertex);
// The vertex's point in model space.
SPAposition get_vertex_model_position(VERTEX* vertex);

// The flat the entity belongs to: itself, through the maps of an edge or
// vertex to its outline, or through the map of its body.
flat_object* find_flat_object(ENTITY* entity);
feature* find_owner_feature(ENTITY* entity);
// The flat the entity's body is mapped to.
flat_object* find_body_flat_object(ENTITY* entity);
feature* find_owner_body_feature(ENTITY* entity);
// The model entity a picked face, body or edge stands for: its feature, a
// bend line's feature, or the entity a body is mapped to.
ENTITY* find_picked_feature(ENTITY* entity);

// The outline vertex a generated vertex was made from.
VERTEX* find_vertex_1d(const VERTEX* vertex);
VERTEX* find_current_model_vertex(const VERTEX* vertex);
EDGE* find_current_model_edge(EDGE* edge);
// The reference of the 2D-body edge joining the two referenced vertices, in
// either direction; the empty reference when there is none.
EDGE_REFERENCE find_edge_reference_between(VERTEX_REFERENCE first, VERTEX_REFERENCE second);
// The vertex of the flat's Body 2D at the position (body coordinates).
bool find_vertex_reference_at(const flat_object* flat, const SPAposition& position, VERTEX_REFERENCE& reference,
                              VERTEX*& vertex);
// Only the reference: during a regeneration pass it may be read from a cut
// still queued on the plate, sparing the plate its cut until it is needed.
bool find_vertex_reference_at(const flat_object* flat, const SPAposition& position, VERTEX_REFERENCE& reference);
// The references of the edge's end vertices; false as soon as one has no map.
bool get_edge_vertex_references(const EDGE* edge, VERTEX_REFERENCE& start, VERTEX_REFERENCE& end);
// Whether the vertex is the edge's start (checked first) or end; false when
// it is neither.
bool is_edge_start_vertex(const EDGE* edge, const VERTEX* vertex, bool& is_start);
