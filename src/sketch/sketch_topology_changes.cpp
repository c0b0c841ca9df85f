// Changes of a sketch profile's topology: vertices inserted and removed,
// and the profile read back after any change of the outline's topology
// (including undo and redo of one). The outline changes first; the profile
// arrays and the vertex dimensions then follow it.

#include "sketch/sketch_feature.h"

#include "model/history/change_value_events.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/history/topology_events.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/sketch_topology_edits.h"
#include "platform/kernel/entity/attrib.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/messages.h"
#include "sketch/constraint_marks.h"
#include "sketch/sketch_vertex_dimensions.h"

namespace {

bool carries_mark(const VERTEX* v)
{
    if (v == nullptr)
        return false;
    for (ATTRIB* a = v->attrib(); a != nullptr; a = a->next())
        if (dynamic_cast<const constraint_dimension2d*>(a) != nullptr)
            return true;
    return false;
}

}  // namespace

// The handles and radius dimensions are made again for the new count: the
// objects of the old count are hidden first so none stays drawn.
void sketch_feature::resync_after_Removal()
{
    refill_EntityLists();
    const int n = static_cast<int>(vertex_entities_.size());
    const bool had_handles = handles_exist_;
    const bool had_dimensions = segment_dimensions_exist_;
    if (had_handles)
        (void)sketch_display_objects().set_sketch_handles_shown(this, false);
    free_Handles();
    free_DisplayPolyline();
    free_SegmentDimensions();
    allocate_ProfileArrays(n);
    count_ = n;
    (void)read_from_Body();
    if (had_handles)
        create_Handles(n);
    if (had_dimensions)
        create_SegmentDimensions(n);
    allocate_DisplayPoints(n);
    if (had_handles && get_ShowDisplayObjects())
        (void)sketch_display_objects().set_sketch_handles_shown(this, true);
}

// The objects of the vertices after the new one move up by one and keep
// what the user did to them (hidden, highlighted); the new vertex and its
// segment get new ones.
void sketch_feature::resync_after_Insertion()
{
    refill_EntityLists();
    const int n = static_cast<int>(vertex_entities_.size());
    const int old_count = count_;
    if ((handles_exist_ || segment_dimensions_exist_) && n == old_count + 1) {
        // The new vertex is the first whose outline vertex was not there
        // before; the profile still holds the old positions.
        int inserted = old_count;
        for (int i = 0; i < old_count; ++i)
            if (distance_to_point(vertex_entities_[static_cast<std::size_t>(i)]->position(), get_VertexPosition(i)) >
                1e-9) {
                inserted = i;
                break;
            }
        (void)sketch_display_objects().insert_sketch_slot(this, inserted);
        handle_count_ += handles_exist_ ? 1 : 0;
        segment_dimension_count_ += segment_dimensions_exist_ ? 1 : 0;
        if (get_ShowDisplayObjects())
            (void)sketch_display_objects().set_sketch_handles_shown(this, true);
    } else if (handles_exist_ || segment_dimensions_exist_) {
        const bool had_dimensions = segment_dimensions_exist_;
        if (handles_exist_)
            create_Handles(n);
        if (had_dimensions)
            create_SegmentDimensions(n);
    }
    count_ = n;
    allocate_ProfileArrays(n);
    (void)read_from_Body();
    allocate_DisplayPoints(n);
}

bool sketch_feature::refresh_Segments()
{
    if (flat_ == nullptr || flat_->get_Body1D() == nullptr)
        return false;
    if (!arrays_exist_)
        allocate_ProfileArrays(count_);
    const bool read = read_from_Body();
    allocate_DisplayPoints(count_);
    return read;
}

void sketch_feature::regenerate_after_TopologyChange()
{
    update_VertexDimensions();
    if (smpart* part = get_SMPart())
        (void)(flat_ != nullptr && flat_->get_Operation() ? regenerate_part(part, this) : regenerate_part(part));
    fill_DisplayPoints();
}

bool sketch_feature::insert_Vertex(int segment, bool set_position, const SPAposition& p)
{
    if (!valid_vertex(segment))
        return false;
    const int n = count_;
    EDGE* edge = get_Edge(segment);
    if (edge == nullptr)
        return false;
    if (carries_mark(get_VertexEntity(segment)) && carries_mark(get_VertexEntity((segment + 1) % n))) {
        services::message_box("Inserting a vertex here is not allowed!");
        return false;
    }
    EDGE* old_edge = nullptr;
    COEDGE* old_coedge = nullptr;
    VERTEX* new_vertex = nullptr;
    EDGE* new_edge1 = nullptr;
    COEDGE* new_coedge1 = nullptr;
    EDGE* new_edge2 = nullptr;
    COEDGE* new_coedge2 = nullptr;
    VERTEX* old_end = edge->end();
    if (!insert_sketch_vertex(edge, old_edge, old_coedge, new_vertex, new_edge1, new_coedge1, new_edge2, new_coedge2))
        return false;
    (void)update_references_after_insert(old_end, new_vertex);
    deselect_VertexDimensions();
    if (dimensions_owned_) {
        auto* made = new sketch_vertex_dimensions(this, segment + 1);
        insert_VertexDimensions(segment + 1, made);
        record_create_entity_event(made);
    }
    record_insert_vertex_event(this, old_edge, old_coedge, new_vertex, new_edge1, new_coedge1, new_edge2, new_coedge2);
    resync_after_Insertion();
    if (set_position) {
        (void)set_VertexPosition(segment + 1, p, false, true);
        (void)apply_to_Body();
    }
    regenerate_after_TopologyChange();
    return true;
}

bool sketch_feature::remove_Vertex(int vertex)
{
    if (!valid_vertex(vertex))
        return false;
    VERTEX* v = get_VertexEntity(vertex);
    if (count_ < 4 || v == nullptr || carries_mark(v)) {
        services::message_box("Removing this vertex is not allowed!");
        return false;
    }
    VERTEX* old_vertex = nullptr;
    EDGE* old_edge1 = nullptr;
    COEDGE* old_coedge1 = nullptr;
    EDGE* old_edge2 = nullptr;
    COEDGE* old_coedge2 = nullptr;
    EDGE* new_edge = nullptr;
    COEDGE* new_coedge = nullptr;
    VERTEX* far_end = get_VertexEntity((vertex + 1) % count_);
    if (!remove_sketch_vertex(v, old_vertex, old_edge1, old_coedge1, old_edge2, old_coedge2, new_edge, new_coedge)) {
        // The caller's undo group would stay empty: take its marker back.
        if (history_manager* history = get_active_history_manager())
            if (event_qvl* last = history->get_LastAddedUndoEvent(); last != nullptr && is_delta_state_event(last)) {
                history->erase_UndoEvent(last);
            }
        return false;
    }
    (void)update_references_after_remove(v, far_end);
    record_remove_vertex_event(this, old_vertex, old_edge1, old_coedge1, old_edge2, old_coedge2, new_edge, new_coedge);
    deselect_VertexDimensions();
    resync_after_Removal();
    if (sketch_vertex_dimensions* gone = dimensions_owned_ && vertex < static_cast<int>(dimensions_.size())
                                             ? dimensions_[static_cast<std::size_t>(vertex)]
                                             : nullptr) {
        record_delete_entity_event(gone, nullptr);
        gone->detach();
    }
    regenerate_after_TopologyChange();
    return true;
}

// A drag or radius change right after a straight edge became an arc is
// taken back out of the undo list: undoing the replacement restores the
// segment, and the change would replay onto an edge that is no longer
// there.
void sketch_feature::drop_ChangeAfterReplacement()
{
    history_manager* history = get_active_history_manager();
    if (history == nullptr)
        return;
    event_qvl* last = history->get_LastAddedUndoEvent();
    auto* change = dynamic_cast<change_value_event*>(last);
    if (change == nullptr || change->get_Entity() != this)
        return;
    auto* replaced = dynamic_cast<replace_edge_event*>(last->get_OlderEvent());
    if (replaced == nullptr || replaced->get_NewEdge() == nullptr ||
        sketch_edge_curve_kind(replaced->get_NewEdge()) == "LINE")
        return;
    history->erase_UndoEvent(last);
}
