#include "model/history/event_recorders.h"

#include "model/history/body_list_events.h"
#include "model/history/change_value_events.h"
#include "model/history/history_manager.h"
#include "model/history/history_step.h"
#include "model/history/lifecycle_events.h"
#include "model/history/placement_events.h"
#include "model/history/topology_events.h"
#include "model/root/active_smpart_manager.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/bb/api_block.h"

#include <utility>

history_manager* get_active_history_manager()
{
    smpart_manager* root = get_active_smpart_manager();
    if (root == nullptr)
        return nullptr;
    if (root->get_HistoryManager() == nullptr)
        (void)api_run([&] { new history_manager(root); });
    return root->get_HistoryManager();
}

namespace {

// Makes one event in its own transaction. No active model, or the
// program's own work (unrecorded_work): no event, so nothing is made that
// no list would hold.
template <class MakeEvent>
void record(MakeEvent&& make)
{
    if (get_active_smpart_manager() == nullptr || unrecorded_work::active())
        return;
    (void)api_run([&] {
        if (history_manager* manager = get_active_history_manager())
            make(manager);
    });
    // Told only now: while its constructor runs, an event is not yet the
    // kind it will be (a marker would count as a change).
    if (const history_manager* manager = get_active_history_manager())
        manager->tell_history_changed();
}

}  // namespace

// A group that holds nothing yet takes the events of the next one: a
// gesture marks its step before it knows who takes the drag, and a handle
// that takes it marks its own; two markers in a row would make one drag
// two undo steps, the first of them empty.
//
// Inside a step's open group (history_step.h) a marker joins that group:
// what one gesture or command records is one step, whoever marks it.
void record_delta_state_event()
{
    record([](history_manager* m) {
        if (!is_delta_state_event(m->get_LastAddedUndoEvent()) && !history_step::joins_open_group(m))
            new delta_state_event(m);
    });
}

void record_change_double_event(ENTITY* entity, int parameter_id, double old_value, double new_value)
{
    if (old_value == new_value)
        return;
    record([&](history_manager* m) { new change_double_event(m, entity, parameter_id, old_value, new_value); });
}

void record_change_integer_event(ENTITY* entity, int parameter_id, int old_value, int new_value)
{
    if (old_value == new_value)
        return;
    record([&](history_manager* m) { new change_integer_event(m, entity, parameter_id, old_value, new_value); });
}

void record_change_boolean_event(ENTITY* entity, int parameter_id, bool old_value, bool new_value)
{
    if (old_value == new_value)
        return;
    record([&](history_manager* m) { new change_boolean_event(m, entity, parameter_id, old_value, new_value); });
}

void record_toggle_event(ENTITY* entity, int parameter_id)
{
    record([&](history_manager* m) { new change_boolean_event(m, entity, parameter_id, true, true); });
}

void record_change_string_event(ENTITY* entity, int parameter_id, std::string old_value, std::string new_value)
{
    if (old_value == new_value)
        return;
    record([&](history_manager* m) {
        new change_string_event(m, entity, parameter_id, std::move(old_value), std::move(new_value));
    });
}

void record_change_position_event(ENTITY* entity, int parameter_id, SPAposition old_value, SPAposition new_value)
{
    if (old_value.x() == new_value.x() && old_value.y() == new_value.y() && old_value.z() == new_value.z())
        return;
    record([&](history_manager* m) { new change_position_event(m, entity, parameter_id, old_value, new_value); });
}

void record_change_snap_point_event(ENTITY* entity, int parameter_id, ATTRIB* previous, ATTRIB* next)
{
    if (previous == next)
        return;
    record([&](history_manager* m) { new change_snap_point_event(m, entity, parameter_id, previous, next); });
}

void record_update_vertex_reference_event(ENTITY* entity, int parameter_id, ENTITY* old_vertex, int old_generation,
                                          ENTITY* new_vertex, int new_generation)
{
    if (old_vertex == new_vertex && old_generation == new_generation)
        return;
    record([&](history_manager* m) {
        new update_vertex_reference_event(m, entity, parameter_id, old_vertex, old_generation, new_vertex,
                                          new_generation);
    });
}

void record_create_entity_event(ENTITY* entity)
{
    record([&](history_manager* m) { new create_entity_event(m, entity); });
}

void record_delete_entity_event(ENTITY* entity, ENTITY* insert_after)
{
    record([&](history_manager* m) { new delete_entity_event(m, entity, insert_after); });
}

void record_create_attrib_event(ATTRIB* attrib, ENTITY* owner)
{
    record([&](history_manager* m) { new create_attrib_event(m, attrib, owner); });
}

void record_delete_attrib_event(ATTRIB* attrib, ENTITY* owner)
{
    record([&](history_manager* m) { new delete_attrib_event(m, attrib, owner); });
}

void record_move_entity_event(ENTITY* entity, ENTITY* from, ENTITY* after_before_move, ENTITY* to,
                              ENTITY* after_after_move)
{
    record(
        [&](history_manager* m) { new move_entity_event(m, entity, from, after_before_move, to, after_after_move); });
}

void record_insert_vertex_event(ENTITY* entity, EDGE* old_edge, COEDGE* old_coedge, VERTEX* new_vertex, EDGE* new_edge1,
                                COEDGE* new_coedge1, EDGE* new_edge2, COEDGE* new_coedge2)
{
    record([&](history_manager* m) {
        new insert_vertex_event(m, entity, old_edge, old_coedge, new_vertex, new_edge1, new_coedge1, new_edge2,
                                new_coedge2);
    });
}

void record_remove_vertex_event(ENTITY* entity, VERTEX* old_vertex, EDGE* old_edge1, COEDGE* old_coedge1,
                                EDGE* old_edge2, COEDGE* old_coedge2, EDGE* new_edge, COEDGE* new_coedge)
{
    record([&](history_manager* m) {
        new remove_vertex_event(m, entity, old_vertex, old_edge1, old_coedge1, old_edge2, old_coedge2, new_edge,
                                new_coedge);
    });
}

void record_replace_edge_event(ENTITY* entity, EDGE* old_edge, COEDGE* old_coedge, EDGE* new_edge, COEDGE* new_coedge)
{
    record([&](history_manager* m) { new replace_edge_event(m, entity, old_edge, old_coedge, new_edge, new_coedge); });
}

void record_body_list_event(ENTITY* body, int place, bool removed)
{
    record([&](history_manager* m) { new body_list_event(m, body, place, removed); });
}

void record_change_placement_event(ENTITY* object, placement_kind kind, const SPAtransf& old_value,
                                   const SPAtransf& new_value)
{
    record([&](history_manager* m) { new change_placement_event(m, object, kind, old_value, new_value); });
}
