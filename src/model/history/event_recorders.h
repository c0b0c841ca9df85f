#pragma once

// Journalling of changes: one function per event kind, each making one
// event in its own transaction and appending it to the undo list of the
// active model's history (emptying the redo list first). A user action that
// is undone as one step calls record_delta_state_event first, then one
// recorder per change in the order the changes are made.
//
// A value change to what the value already was changes nothing and is not
// recorded: it neither leaves an undo step nor empties the redo list. While
// a user's step is open (history_step.h) a change leaves the redo list to
// the step, and a marker joins the step's group.
//
// Without an active model nothing is made. The caller learns nothing of the
// outcome; a kernel interrupt is the only error that leaves a recorder.

#include "platform/kernel/math/spa_position.h"

#include <string>

class ENTITY;
class ATTRIB;
class EDGE;
class COEDGE;
class VERTEX;
class history_manager;
class SPAtransf;
enum class placement_kind : int;

// The history of the active model, made on first use for a model that has
// none; none without an active model (no transaction is opened then).
history_manager* get_active_history_manager();

void record_delta_state_event();
void record_change_double_event(ENTITY* entity, int parameter_id, double old_value, double new_value);
void record_change_integer_event(ENTITY* entity, int parameter_id, int old_value, int new_value);
void record_change_boolean_event(ENTITY* entity, int parameter_id, bool old_value, bool new_value);
// A switch the owner turns over itself (a flange's or bend's Flip): undo
// and redo hand the owner `true` and it turns over again. Always recorded,
// unlike a value set to what it was.
void record_toggle_event(ENTITY* entity, int parameter_id);
void record_change_string_event(ENTITY* entity, int parameter_id, std::string old_value, std::string new_value);
void record_change_position_event(ENTITY* entity, int parameter_id, SPAposition old_value, SPAposition new_value);
void record_change_snap_point_event(ENTITY* entity, int parameter_id, ATTRIB* previous, ATTRIB* next);
void record_update_vertex_reference_event(ENTITY* entity, int parameter_id, ENTITY* old_vertex, int old_generation,
                                          ENTITY* new_vertex, int new_generation);
void record_create_entity_event(ENTITY* entity);
void record_delete_entity_event(ENTITY* entity, ENTITY* insert_after);
void record_create_attrib_event(ATTRIB* attrib, ENTITY* owner);
void record_delete_attrib_event(ATTRIB* attrib, ENTITY* owner);
void record_move_entity_event(ENTITY* entity, ENTITY* from, ENTITY* after_before_move, ENTITY* to,
                              ENTITY* after_after_move);
// Changes of a profile's topology, recorded after the editing code has
// built the new pieces and linked them into the loop.
void record_insert_vertex_event(ENTITY* entity, EDGE* old_edge, COEDGE* old_coedge, VERTEX* new_vertex, EDGE* new_edge1,
                                COEDGE* new_coedge1, EDGE* new_edge2, COEDGE* new_coedge2);
void record_remove_vertex_event(ENTITY* entity, VERTEX* old_vertex, EDGE* old_edge1, COEDGE* old_coedge1,
                                EDGE* old_edge2, COEDGE* old_coedge2, EDGE* new_edge, COEDGE* new_coedge);
void record_replace_edge_event(ENTITY* entity, EDGE* old_edge, COEDGE* old_coedge, EDGE* new_edge, COEDGE* new_coedge);
// A body left (removed) or joined the top-level bodies saved beside the
// model, at that place of their list.
void record_body_list_event(ENTITY* body, int place, bool removed);
// A part or loose body was moved from one transform of the kind to another.
void record_change_placement_event(ENTITY* object, placement_kind kind, const SPAtransf& old_value,
                                   const SPAtransf& new_value);
