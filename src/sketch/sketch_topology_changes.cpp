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
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/messages.h"
#include "sketch/sketch_edit_refusals.h"
#include "sketch/sketch_vertex_dimensions.h"

#include <algorithm>

// Undo and redo relink the outline and the dimension list one after the
// other, and replay the reference changes before either: the distances are
// measured again once both match the profile.
void sketch_feature::remeasure_VertexDimensions()
{
    if (arrays_exist_ && dimensions_owned_ && static_cast<int>(dimensions_.size()) == count_ &&
        static_cast<int>(vertex_entities_.size()) == count_)
        update_VertexDimensions();
}

void sketch_feature::follow_OutlineVertex(const VERTEX* vertex)
{
    const auto found = std::find(vertex_entities_.begin(), vertex_entities_.end(), vertex);
    if (!arrays_exist_ || vertex == nullptr || found == vertex_entities_.end())
        return;
    const int n = count_;
    const int i = static_cast<int>(found - vertex_entities_.begin());
    if (i >= n)
        return;
    backup();
    const SPAposition was = positions_[static_cast<std::size_t>(i)];
    positions_[static_cast<std::size_t>(i)] = vertex->position();
    const bool moved = distance_to_point(was, vertex->position()) > 0.0;
    for (const int s : {(i + n - 1) % n, i}) {
        // An arc side beside a vertex that moved followed its ends on the
        // outline: its centre and middle are read back from there.
        if (get_Radius(s) != 0.0) {
            if (moved && s < static_cast<int>(edge_entities_.size()))
                read_SegmentFromEdge(s, edge_entities_[static_cast<std::size_t>(s)]);
            continue;
        }
        const SPAposition a = get_VertexPosition(s);
        const SPAposition b = get_VertexPosition((s + 1) % n);
        const SPAposition m(0.5 * (a.x() + b.x()), 0.5 * (a.y() + b.y()), 0.5 * (a.z() + b.z()));
        store_MidPoint(s, m);
        store_ArcCenter(s, m);
    }
    fill_DisplayPoints();
}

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
    remeasure_VertexDimensions();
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
    remeasure_VertexDimensions();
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

// A relative dimension names its reference vertex by index: a vertex put
// in before it moves it one up. The dimension right after the new vertex
// that measured from its previous vertex keeps measuring from the same one.
void sketch_feature::renumber_References_for_Insertion(int inserted)
{
    const int grown = static_cast<int>(dimensions_.size()) + 1;
    for (sketch_vertex_dimensions* d : dimensions_) {
        if (d == nullptr || !d->get_Relative())
            continue;
        const int old_reference = d->get_ReferenceVertex();
        int reference = old_reference;
        if (old_reference >= inserted)
            reference = (old_reference + 1) % grown;
        else if (old_reference == -1 && d->get_VertexIndex() == inserted)
            reference = inserted - 1;
        if (reference == old_reference)
            continue;
        d->set_ReferenceVertex(reference);
        record_change_integer_event(d, sketch_vertex_dimensions::reference_vertex_parameter, old_reference, reference);
    }
}

// After the removal the indices above the removed vertex move one down; a
// dimension that measured from the removed vertex (or, right after it, from
// its previous vertex) has nothing left to measure from and becomes
// absolute.
void sketch_feature::renumber_References_after_Removal(int removed)
{
    for (sketch_vertex_dimensions* d : dimensions_) {
        if (d == nullptr || !d->get_Relative())
            continue;
        const int old_reference = d->get_ReferenceVertex();
        if (old_reference > removed) {
            d->set_ReferenceVertex(old_reference - 1);
            record_change_integer_event(d, sketch_vertex_dimensions::reference_vertex_parameter, old_reference,
                                        old_reference - 1);
            continue;
        }
        if (old_reference != removed && !(old_reference == -1 && d->get_VertexIndex() == removed))
            continue;
        // Replayed, the relative flag picks a reference vertex of its own:
        // the reference is set on both sides of it so that undo and redo
        // land on the values set here.
        record_change_integer_event(d, sketch_vertex_dimensions::reference_vertex_parameter, old_reference,
                                    old_reference);
        d->set_RelativeFlag(false);
        record_change_boolean_event(d, sketch_vertex_dimensions::relative_parameter, true, false);
        d->set_ReferenceVertex(-1);
        record_change_integer_event(d, sketch_vertex_dimensions::reference_vertex_parameter, old_reference, -1);
    }
}

bool sketch_feature::accepts_Vertex(int segment)
{
    EDGE* edge = valid_vertex(segment) ? get_Edge(segment) : nullptr;
    if (edge == nullptr)
        return false;
    const VERTEX* start = get_VertexEntity(segment);
    const VERTEX* end = get_VertexEntity((segment + 1) % count_);
    const bool straight = sketch_edge_curve_kind(edge) == "LINE";
    return !((straight && dependents_refuse_split(this, start, end)) || projected_edges_follow(this, edge) ||
             (carries_constraint_mark(start) && carries_constraint_mark(end)));
}

bool sketch_feature::insert_Vertex(int segment, bool set_position, const SPAposition& p)
{
    EDGE* edge = valid_vertex(segment) ? get_Edge(segment) : nullptr;
    if (edge == nullptr)
        return false;
    if (!accepts_Vertex(segment)) {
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
        renumber_References_for_Insertion(segment + 1);
        auto* made = new sketch_vertex_dimensions(this, segment + 1);
        insert_VertexDimensions(segment + 1, made);
        record_create_entity_event(made);
    }
    record_insert_vertex_event(this, old_edge, old_coedge, new_vertex, new_edge1, new_coedge1, new_edge2, new_coedge2);
    resync_after_Insertion();
    if (set_position) {
        // Set as a vertex drag sets it: snapped, and bound to the snap
        // point it lands on.
        (void)set_VertexPosition(segment + 1, p, true, true, true, 0xffff);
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
    const auto refuse = [] {
        services::message_box("Removing this vertex is not allowed!");
        return false;
    };
    if (count_ < 4 || v == nullptr || dependents_refuse_removal(this, v))
        return refuse();
    ENTITY_LIST edges;
    get_edges(v, edges);
    if (edges.count() != 2)
        return false;
    if (projected_edges_follow(this, static_cast<EDGE*>(edges[0])) ||
        projected_edges_follow(this, static_cast<EDGE*>(edges[1])) || carries_constraint_mark(v))
        return refuse();
    VERTEX* old_vertex = nullptr;
    EDGE* old_edge1 = nullptr;
    COEDGE* old_coedge1 = nullptr;
    EDGE* old_edge2 = nullptr;
    COEDGE* old_coedge2 = nullptr;
    EDGE* new_edge = nullptr;
    COEDGE* new_coedge = nullptr;
    VERTEX* far_end = get_VertexEntity((vertex + 1) % count_);
    // A removal that fails changes nothing; the outline gate that runs it
    // (sketch_outline_gate.h) takes its step back whole.
    if (!remove_sketch_vertex(v, old_vertex, old_edge1, old_coedge1, old_edge2, old_coedge2, new_edge, new_coedge))
        return false;
    (void)update_references_after_remove(v, far_end);
    record_remove_vertex_event(this, old_vertex, old_edge1, old_coedge1, old_edge2, old_coedge2, new_edge, new_coedge);
    deselect_VertexDimensions();
    resync_after_Removal();
    if (sketch_vertex_dimensions* gone = dimensions_owned_ && vertex < static_cast<int>(dimensions_.size())
                                             ? dimensions_[static_cast<std::size_t>(vertex)]
                                             : nullptr) {
        record_delete_entity_event(gone, nullptr);
        gone->detach();
        renumber_References_after_Removal(vertex);
    }
    regenerate_after_TopologyChange();
    return true;
}
