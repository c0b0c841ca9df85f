/*
 * Undoes and redoes edits of a profile's loop: a vertex put into an edge, a vertex taken out, an
 * edge exchanged for another. The event points to both the old and the new topology, and a
 * replaced coedge keeps its own links, so either side can be put back by turning its neighbours to
 * it. Each undo and redo checks its pointers and the loop first, then relinks the coedges, the
 * loop's start, the vertices' edges and the attributes, and ends in finish, which lets the sketch
 * and the feature follow.
 */
#include "model/history/topology_events.h"

#include "model/design/feature.h"
#include "model/history/pointer_fields.h"
#include "model/neighbours/sketches_neighbour.h"
#include "model/objects/mapping_attribs.h"
#include "model/operations/attribute_removal.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/services/messages.h"

#include <vector>

namespace {

// One null among the recorded pointers makes the event refuse before any link is changed.
template <class... T>
bool all_set(const T*... members)
{
    return ((members != nullptr) && ...);
}

// R's neighbours in the loop are linked to x (before) and y (after); R's own
// links stay as they are, so R can be spliced back later.
void splice(COEDGE* r, COEDGE* x, COEDGE* y)
{
    // x and y must carry their own links to these neighbours already, as they are not set here.
    // With A, R, B in the loop, A's next becomes x and B's previous becomes y; a missing neighbour
    // at an open end is passed over.
    if (COEDGE* previous = r->previous())
        previous->set_next(x);
    if (COEDGE* next = r->next())
        next->set_previous(y);
}

// A loop whose start is among the leaving coedges would begin at one that its neighbours no longer
// lead to. A start elsewhere in the loop stays as it is.
void restart_loop(LOOP* loop, std::initializer_list<const COEDGE*> leaving, COEDGE* entering)
{
    for (const COEDGE* c : leaving)
        if (loop->start() == c) {
            loop->set_start(entering);
            return;
        }
}

// The map is an attribute and hangs on the edge or vertex it names, so the pointer is not kept
// here. An element that returns to the loop needs a new one because remove_all_attributes stripped
// it when it left.
void map_onto_itself(EDGE* e) { new edgemap(e, e, 0, 0); }
void map_onto_itself(VERTEX* v) { new vertexmap(v, v, 0, 0); }

// Every attribute of from, collected first, moves onto to; edge maps then
// name their new owner.
void carry_attributes(EDGE* from, EDGE* to)
{
    // Moving an attribute takes it out of from's list, so following next() while moving could lead
    // into the list of to.
    std::vector<ATTRIB*> attributes;
    for (ATTRIB* a = from->attrib(); a != nullptr; a = a->next())
        attributes.push_back(a);
    for (ATTRIB* a : attributes) {
        a->move(to);
        if (is_edgemap(a))
            static_cast<edgemap*>(a)->set_Edge1D(to);
    }
}

// Undoing an insertion and redoing a removal both take a vertex out, so they share vertex_removed;
// the opposite pair shares vertex_inserted, and segments is for an edge exchanged with no vertex
// gained or lost.
enum class sketch_refresh { vertex_removed, vertex_inserted, segments };

// The owner follows the relinked profile, then the status bar says what was
// done.
bool finish(ENTITY* entity, sketch_refresh refresh, const char* status)
{
    // The results of the sketch calls are dropped and finish returns true, so undo and redo report
    // failure just for the checks made before the first link is changed.
    switch (refresh) {
    case sketch_refresh::vertex_removed:
        (void)sketches_neighbour().on_vertex_removed(entity);
        break;
    case sketch_refresh::vertex_inserted:
        (void)sketches_neighbour().on_vertex_inserted(entity);
        break;
    case sketch_refresh::segments:
        (void)sketches_neighbour().refresh_segments(entity);
        break;
    }
    if (is_feature(entity))
        static_cast<feature*>(entity)->edit(1);
    services::set_status_text(status);
    return true;
}

}  // namespace

// ---- insert_vertex_event ---------------------------------------------------------------

KERNEL_ENTITY_DEF(insert_vertex_event, "insert_vertex_event")

insert_vertex_event::insert_vertex_event(history_manager* m, ENTITY* entity, EDGE* old_edge, COEDGE* old_coedge,
                                         VERTEX* new_vertex, EDGE* new_edge1, COEDGE* new_coedge1, EDGE* new_edge2,
                                         COEDGE* new_coedge2)
    : event_qvl(m), entity_(entity), old_edge_(old_edge), old_coedge_(old_coedge), new_vertex_(new_vertex),
      new_edge1_(new_edge1), new_coedge1_(new_coedge1), new_edge2_(new_edge2), new_coedge2_(new_coedge2)
{}

void insert_vertex_event::save_common(ENTITY_LIST& list) const
{
    write_id_level("insert_vertex_event", LEVEL);
    event_qvl::save_common(list);
    write_ptrs(list, entity_, old_edge_, old_coedge_, new_vertex_, new_edge1_, new_coedge1_, new_edge2_, new_coedge2_);
}

void insert_vertex_event::restore_common()
{
    event_qvl::restore_common();
    read_ptrs(entity_, old_edge_, old_coedge_, new_vertex_, new_edge1_, new_coedge1_, new_edge2_, new_coedge2_);
}

bool insert_vertex_event::undo()
{
    if (!all_set(entity_, old_edge_, old_coedge_, new_vertex_, new_edge1_, new_coedge1_, new_edge2_, new_coedge2_))
        return false;
    LOOP* loop = new_coedge1_->loop();
    if (loop == nullptr)
        return false;
    // The old coedge's own links still name its former neighbours. With A, C1, C2, B in the loop,
    // A's next goes from C1 and B's previous from C2 back to the old coedge.
    splice(old_coedge_, old_coedge_, old_coedge_);
    restart_loop(loop, {new_coedge1_, new_coedge2_}, old_coedge_);
    // The old edge still knows its ends, and each end vertex is paired with the half that touches
    // it: new_edge1_ at the start, new_edge2_ at the end.
    VERTEX* a = old_edge_->start();
    VERTEX* b = old_edge_->end();
    a->replace_edge(new_edge1_, old_edge_);
    b->replace_edge(new_edge2_, old_edge_);
    remove_all_attributes(new_vertex_);
    remove_all_attributes(new_edge1_);
    remove_all_attributes(new_edge2_);
    map_onto_itself(old_edge_);
    return finish(entity_, sketch_refresh::vertex_removed, "Undo: Insert vertex");
}

bool insert_vertex_event::redo()
{
    if (!all_set(entity_, old_edge_, old_coedge_, new_vertex_, new_edge1_, new_coedge1_, new_edge2_, new_coedge2_))
        return false;
    LOOP* loop = new_coedge1_->loop();
    if (loop == nullptr)
        return false;
    // A reversed coedge walks the old edge from its end: the second new
    // coedge then comes first in the loop.
    COEDGE* first_in_loop = new_coedge2_->next() == new_coedge1_ ? new_coedge2_ : new_coedge1_;
    COEDGE* last_in_loop = first_in_loop == new_coedge1_ ? new_coedge2_ : new_coedge1_;
    // In a loop that is to run A, C2, C1, B, the first is C2 and the last is C1, so A's next
    // becomes C2 and B's previous becomes C1; undo left the links between the two halves as they
    // were.
    splice(old_coedge_, first_in_loop, last_in_loop);
    restart_loop(loop, {old_coedge_}, first_in_loop);
    VERTEX* a = old_edge_->start();
    VERTEX* b = old_edge_->end();
    a->replace_edge(old_edge_, new_edge1_);
    b->replace_edge(old_edge_, new_edge2_);
    remove_all_attributes(old_edge_);
    map_onto_itself(new_vertex_);
    map_onto_itself(new_edge1_);
    map_onto_itself(new_edge2_);
    return finish(entity_, sketch_refresh::vertex_inserted, "Redo: Insert vertex");
}

// ---- remove_vertex_event ---------------------------------------------------------------

KERNEL_ENTITY_DEF(remove_vertex_event, "remove_vertex_event")

remove_vertex_event::remove_vertex_event(history_manager* m, ENTITY* entity, VERTEX* old_vertex, EDGE* old_edge1,
                                         COEDGE* old_coedge1, EDGE* old_edge2, COEDGE* old_coedge2, EDGE* new_edge,
                                         COEDGE* new_coedge)
    : event_qvl(m), entity_(entity), old_vertex_(old_vertex), old_edge1_(old_edge1), old_coedge1_(old_coedge1),
      old_edge2_(old_edge2), old_coedge2_(old_coedge2), new_edge_(new_edge), new_coedge_(new_coedge)
{}

void remove_vertex_event::save_common(ENTITY_LIST& list) const
{
    write_id_level("remove_vertex_event", LEVEL);
    event_qvl::save_common(list);
    write_ptrs(list, entity_, old_vertex_, old_edge1_, old_coedge1_, old_edge2_, old_coedge2_, new_edge_, new_coedge_);
}

void remove_vertex_event::restore_common()
{
    event_qvl::restore_common();
    read_ptrs(entity_, old_vertex_, old_edge1_, old_coedge1_, old_edge2_, old_coedge2_, new_edge_, new_coedge_);
}

bool remove_vertex_event::undo()
{
    if (!all_set(entity_, old_vertex_, old_edge1_, old_coedge1_, old_edge2_, old_coedge2_, new_edge_, new_coedge_))
        return false;
    LOOP* loop = new_coedge_->loop();
    if (loop == nullptr)
        return false;
    // There is no direction test here: old_coedge1_ must be the one that comes first in the loop,
    // since it takes the place after the predecessor and old_coedge2_ the place before the
    // successor.
    splice(new_coedge_, old_coedge1_, old_coedge2_);
    restart_loop(loop, {new_coedge_}, old_coedge1_);
    VERTEX* a = new_edge_->start();
    VERTEX* b = new_edge_->end();
    a->replace_edge(new_edge_, old_edge1_);
    b->replace_edge(new_edge_, old_edge2_);
    remove_all_attributes(new_edge_);
    map_onto_itself(old_vertex_);
    map_onto_itself(old_edge1_);
    map_onto_itself(old_edge2_);
    return finish(entity_, sketch_refresh::vertex_inserted, "Undo: Remove vertex");
}

bool remove_vertex_event::redo()
{
    if (!all_set(entity_, old_vertex_, old_edge1_, old_coedge1_, old_edge2_, old_coedge2_, new_edge_, new_coedge_))
        return false;
    // The new coedge is out of the loop at this point, but undo changed neither its own links nor
    // its loop pointer, so it still names the loop.
    LOOP* loop = new_coedge_->loop();
    if (loop == nullptr)
        return false;
    splice(new_coedge_, new_coedge_, new_coedge_);
    restart_loop(loop, {old_coedge1_, old_coedge2_}, new_coedge_);
    VERTEX* a = new_edge_->start();
    VERTEX* b = new_edge_->end();
    a->replace_edge(old_edge1_, new_edge_);
    b->replace_edge(old_edge2_, new_edge_);
    remove_all_attributes(old_vertex_);
    remove_all_attributes(old_edge1_);
    remove_all_attributes(old_edge2_);
    map_onto_itself(new_edge_);
    return finish(entity_, sketch_refresh::vertex_removed, "Redo: Remove vertex");
}

// ---- replace_edge_event ----------------------------------------------------------------

KERNEL_ENTITY_DEF(replace_edge_event, "replace_edge_event")

replace_edge_event::replace_edge_event(history_manager* m, ENTITY* entity, EDGE* old_edge, COEDGE* old_coedge,
                                       EDGE* new_edge, COEDGE* new_coedge)
    : event_qvl(m), entity_(entity), old_edge_(old_edge), old_coedge_(old_coedge), new_edge_(new_edge),
      new_coedge_(new_coedge)
{}

void replace_edge_event::save_common(ENTITY_LIST& list) const
{
    write_id_level("replace_edge_event", LEVEL);
    event_qvl::save_common(list);
    write_ptrs(list, entity_, old_edge_, old_coedge_, new_edge_, new_coedge_);
}

void replace_edge_event::restore_common()
{
    event_qvl::restore_common();
    read_ptrs(entity_, old_edge_, old_coedge_, new_edge_, new_coedge_);
}

bool replace_edge_event::undo()
{
    if (!all_set(entity_, old_edge_, old_coedge_, new_edge_, new_coedge_))
        return false;
    LOOP* loop = new_coedge_->loop();
    if (loop == nullptr)
        return false;
    splice(new_coedge_, old_coedge_, old_coedge_);
    restart_loop(loop, {new_coedge_}, old_coedge_);
    for (VERTEX* v : {new_edge_->start(), new_edge_->end()}) {
        v->replace_edge(new_edge_, old_edge_);
    }
    // The entering edge takes over the attributes instead of getting a fresh map, so what was
    // attached to the segment is carried along in both directions.
    carry_attributes(new_edge_, old_edge_);
    return finish(entity_, sketch_refresh::segments, "Undo: Replace edge");
}

bool replace_edge_event::redo()
{
    if (!all_set(entity_, old_edge_, old_coedge_, new_edge_, new_coedge_))
        return false;
    // The loop is asked of the coedge that is leaving; undo asks new_coedge_ for the same reason.
    LOOP* loop = old_coedge_->loop();
    if (loop == nullptr)
        return false;
    splice(old_coedge_, new_coedge_, new_coedge_);
    restart_loop(loop, {old_coedge_}, new_coedge_);
    for (VERTEX* v : {old_edge_->start(), old_edge_->end()}) {
        v->replace_edge(old_edge_, new_edge_);
    }
    carry_attributes(old_edge_, new_edge_);
    return finish(entity_, sketch_refresh::segments, "Redo: Replace edge");
}
