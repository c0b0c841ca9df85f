/*
 * Drives the insert, remove and replace topology events by hand on one face of a block and checks
 * the linked structure after each redo and undo. A fixture prepares the new pieces without linking
 * them into the loop, an event is built on them, and run applies it in either direction inside
 * api_run. The checks then follow coedge links, vertex edge lists, attributes and status messages.
 * An event starts unapplied, so a test redoes it before it undoes it.
 */
#include "model/design/feature.h"
#include "model/framework/model_version.h"
#include "model/history/topology_events.h"
#include "model/neighbours/sketches_neighbour.h"
#include "model/objects/mapping_attribs.h"
#include "platform/kernel/attribs/attrib_gen_values.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/point.h"
#include "platform/services/messages.h"
#include "../root/model_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Counts the refresh calls a sketch feature would get.
struct sketch_calls : SketchesNeighbour {
    // Each hook counts its call and returns true, since the count is at least 1 after the
    // increment. The insertion test compares inserted and removed with the number of redos and
    // undos.
    int removed = 0, inserted = 0, segments = 0;
    bool on_vertex_removed(ENTITY*) override { return ++removed > 0; }
    bool on_vertex_inserted(ENTITY*) override { return ++inserted > 0; }
    bool refresh_segments(ENTITY*) override { return ++segments > 0; }
};

// Compares by pointer, so another edge between the same two vertices does not count. The tests
// rely on this, because old and new edges can share both ends.
bool has_edge(const VERTEX* v, const EDGE* e)
{
    for (int i = 0; i < v->count_edges(); ++i)
        if (v->edge(i) == e)
            return true;
    return false;
}

// Walks the attribute chain of the entity and counts every kind, so a test that expects 0 or 1
// also catches leftovers that find_edgemap would not show.
int attribute_count(const ENTITY* e)
{
    int n = 0;
    for (ATTRIB* a = e->attrib(); a != nullptr; a = a->next())
        ++n;
    return n;
}

// The coedges of the loop from its start, following next.
std::vector<COEDGE*> loop_order(const LOOP* loop)
{
    // Needs a loop with a start. The walk ends when it is back at the start, at a null link, or
    // after 16 coedges, so a wrongly linked loop gives a failed comparison and not an endless
    // test. A block face gives 4 coedges, and 5 once one of its edges is split.
    std::vector<COEDGE*> order;
    COEDGE* c = loop->start();
    do {
        order.push_back(c);
        c = c->next();
    } while (c != nullptr && c != loop->start() && order.size() < 16);
    return order;
}

EDGE* line_edge(VERTEX* a, VERTEX* b)
{
    // The two vertices must lie apart, as the direction is their normalised difference. The line
    // starts at a and points towards b, which makes FORWARD run from a to b.
    const SPAvector d = b->position() - a->position();
    return new EDGE(a, b, new STRAIGHT(a->position(), normalise(d)), FORWARD);
}

// A new coedge on the edge, owned by the loop, linked to nothing: the
// editing code links it in.
COEDGE* loose_coedge(EDGE* e, LOOP* loop)
{
    // The coedge knows its loop, but its neighbours are null and nothing in the loop points to it.
    // Callers set its own previous and next afterwards.
    auto* c = new COEDGE(e, FORWARD, nullptr, nullptr);
    c->set_loop(loop);
    return c;
}

// The top face of a block and a forward coedge of it (the old coedge), with
// the pieces an insertion at the middle of its edge would bring in, not yet
// linked: A and B keep only the old edge.
struct insertion_fixture {
    BODY* block = nullptr;
    LOOP* loop = nullptr;
    COEDGE* old_coedge = nullptr;
    EDGE* old_edge = nullptr;
    VERTEX* new_vertex = nullptr;
    EDGE* new_edge1 = nullptr;
    EDGE* new_edge2 = nullptr;
    COEDGE* new_coedge1 = nullptr;
    COEDGE* new_coedge2 = nullptr;

    insertion_fixture()
    {
        // The block measures 10 by 20 by 2, so its faces are rectangles and a loop has four
        // coedges.
        EXPECT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(10, 20, 2), block).ok());
        ENTITY_LIST faces;
        EXPECT_TRUE(api_get_faces(block, faces).ok());
        loop = static_cast<FACE*>(faces[0])->loop();
        old_coedge = loop->start();
        // A forward coedge runs from the start of its edge to the end. Only then does the half
        // that begins at the start vertex come first in the loop, which is the order in which
        // new_coedge1 and new_coedge2 are chained below.
        while (old_coedge->sense() != FORWARD)
            old_coedge = old_coedge->next();
        old_edge = old_coedge->edge();
        EXPECT_TRUE(api_run([&] {
                        VERTEX* a = old_edge->start();
                        VERTEX* b = old_edge->end();
                        new_vertex = new VERTEX(new APOINT(old_edge->mid_pos()));
                        new_edge1 = line_edge(a, new_vertex);
                        new_edge2 = line_edge(new_vertex, b);
                        // A new edge is also entered at its end vertices, so it is taken off A and
                        // B again. The new vertex keeps both halves.
                        a->delete_edge(new_edge1);
                        b->delete_edge(new_edge2);
                        new_coedge1 = loose_coedge(new_edge1, loop);
                        new_coedge2 = loose_coedge(new_edge2, loop);
                        // Only the new coedges get links here. The coedges before and after still
                        // point to old_coedge, so the loop is unchanged until the event is redone:
                        // previous, old, next stays in force beside the prepared previous, new1,
                        // new2, next.
                        new_coedge1->set_previous(old_coedge->previous());
                        new_coedge1->set_next(new_coedge2);
                        new_coedge2->set_previous(new_coedge1);
                        new_coedge2->set_next(old_coedge->next());
                    }).ok());
    }
    ~insertion_fixture() { api_del_entity(block); }

    insert_vertex_event* event(ENTITY* entity)
    {
        // Each call makes a separate event over the same pieces. The entity is a parameter so that
        // a test can pass the block.
        return new insert_vertex_event(nullptr, entity, old_edge, old_coedge, new_vertex, new_edge1, new_coedge1,
                                       new_edge2, new_coedge2);
    }
};

bool run(event_qvl* e, bool undo)
{
    // Returns what the event itself reported. done starts as false, so a call that never reaches
    // the event counts as refused, while a failure of api_run is reported separately.
    bool done = false;
    EXPECT_TRUE(api_run([&] { done = undo ? e->undo() : e->redo(); }).ok());
    return done;
}

TEST(TopologyEvents, InsertAtTheLoopStartRedoneAndUndoneRelinksTheLoop)
{
    insertion_fixture f;
    // The search for a forward coedge may have moved past the loop start. Setting it here makes
    // sure the event has to move the start to new_coedge1 and back again.
    ASSERT_TRUE(api_run([&] { f.loop->set_start(f.old_coedge); }).ok());
    COEDGE* p = f.old_coedge->previous();
    COEDGE* n = f.old_coedge->next();
    VERTEX* a = f.old_edge->start();
    VERTEX* b = f.old_edge->end();
    services::ScopedMessageRecorder messages;
    sketch_calls sketch;
    ScopedNeighbour<SketchesNeighbour> sketch_scope(&sketch);
    insert_vertex_event* e = f.event(f.block);

    // The second round starts from the state that the first undo left, so it shows that an undo
    // restores enough for the event to be redone.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(run(e, false));
        EXPECT_EQ(f.loop->start(), f.new_coedge1);
        // The loop had four coedges: old, n, n->next and p. With old replaced by two there are
        // five, and p is still the last before the walk closes.
        EXPECT_EQ(loop_order(f.loop), (std::vector<COEDGE*>{f.new_coedge1, f.new_coedge2, n, n->next(), p}));
        EXPECT_EQ(p->next(), f.new_coedge1);
        EXPECT_EQ(n->previous(), f.new_coedge2);
        EXPECT_FALSE(has_edge(a, f.old_edge));
        EXPECT_TRUE(has_edge(a, f.new_edge1));
        EXPECT_TRUE(has_edge(b, f.new_edge2));
        // The old edge loses its attributes when it leaves the loop, while each checked new piece
        // gets a map, the one on new_edge1 naming that edge itself.
        EXPECT_EQ(attribute_count(f.old_edge), 0);
        ASSERT_NE(find_edgemap(f.new_edge1), nullptr);
        EXPECT_EQ(find_edgemap(f.new_edge1)->get_Edge1D(), f.new_edge1);
        ASSERT_NE(find_vertexmap(f.new_vertex), nullptr);
        EXPECT_EQ(messages->status_text(), "Redo: Insert vertex");

        ASSERT_TRUE(run(e, true));
        EXPECT_EQ(f.loop->start(), f.old_coedge);
        EXPECT_EQ(loop_order(f.loop).size(), 4u);
        EXPECT_EQ(p->next(), f.old_coedge);
        EXPECT_EQ(n->previous(), f.old_coedge);
        EXPECT_TRUE(has_edge(a, f.old_edge));
        EXPECT_TRUE(has_edge(b, f.old_edge));
        EXPECT_FALSE(has_edge(a, f.new_edge1));
        EXPECT_FALSE(has_edge(b, f.new_edge2));
        EXPECT_EQ(attribute_count(f.new_vertex), 0);
        EXPECT_EQ(attribute_count(f.new_edge1), 0);
        EXPECT_EQ(attribute_count(f.new_edge2), 0);
        // The old edge had no map before the first redo, yet it has one after the undo: a new map
        // onto itself with counter and side 0.
        const edgemap* map = find_edgemap(f.old_edge);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->get_Edge1D(), f.old_edge);
        EXPECT_EQ(map->get_GenerationCounter(), 0);
        EXPECT_EQ(map->get_Side3D(), 0);
        EXPECT_EQ(messages->status_text(), "Undo: Insert vertex");
    }
    // Two rounds give one insertion call for each redo and one removal call for each undo, which
    // makes 2 and 2.
    EXPECT_EQ(sketch.inserted, 2);
    EXPECT_EQ(sketch.removed, 2);
    // The link to the loop has to survive, because the event is refused in both directions when
    // new_coedge1 has no loop.
    EXPECT_EQ(f.new_coedge1->loop(), f.loop) << "pieces out of the loop still name it";
    e->lose();
}

// Removing the vertex that an insertion brought in is the insertion read
// the other way.
TEST(TopologyEvents, RemoveVertexUndoMapsTheOldPiecesAndRedoMergesAgain)
{
    insertion_fixture f;
    ASSERT_TRUE(run(f.event(f.block), false)) << "the split is the starting state";
    // p and n are read after the split, from the two new coedges. They are the neighbours that the
    // merged coedge has to join.
    COEDGE* p = f.new_coedge1->previous();
    COEDGE* n = f.new_coedge2->next();
    EDGE* merged = nullptr;
    COEDGE* merged_coedge = nullptr;
    ASSERT_TRUE(api_run([&] {
                    // The split took old_edge out of the loop, but it still knows its end
                    // vertices, so it serves here to reach A and B. The merged edge is prepared
                    // like the pieces of the fixture: off the vertex lists, with its coedge linked
                    // one way only.
                    merged = line_edge(f.old_edge->start(), f.old_edge->end());
                    f.old_edge->start()->delete_edge(merged);
                    f.old_edge->end()->delete_edge(merged);
                    merged_coedge = loose_coedge(merged, f.loop);
                    merged_coedge->set_previous(p);
                    merged_coedge->set_next(n);
                }).ok());
    auto* e = new remove_vertex_event(nullptr, f.block, f.new_vertex, f.new_edge1, f.new_coedge1, f.new_edge2,
                                      f.new_coedge2, merged, merged_coedge);
    services::ScopedMessageRecorder messages;

    ASSERT_TRUE(run(e, false));
    EXPECT_EQ(p->next(), merged_coedge);
    EXPECT_EQ(n->previous(), merged_coedge);
    // The redo puts the merged edge back on the list of A, from which it was removed above.
    EXPECT_TRUE(has_edge(f.old_edge->start(), merged));
    EXPECT_EQ(attribute_count(f.new_vertex), 0);
    ASSERT_NE(find_edgemap(merged), nullptr);
    EXPECT_EQ(messages->status_text(), "Redo: Remove vertex");

    ASSERT_TRUE(run(e, true));
    EXPECT_EQ(p->next(), f.new_coedge1);
    EXPECT_EQ(n->previous(), f.new_coedge2);
    EXPECT_FALSE(has_edge(f.old_edge->start(), merged));
    EXPECT_EQ(attribute_count(merged), 0) << "the new edge keeps nothing";
    // After the undo each piece has exactly one attribute, so nothing from before the merge was
    // added to the new map.
    for (ENTITY* piece : std::vector<ENTITY*>{f.new_vertex, f.new_edge1, f.new_edge2})
        EXPECT_EQ(attribute_count(piece), 1) << "a fresh map onto itself";
    EXPECT_EQ(find_vertexmap(f.new_vertex)->get_Vertex1D(), f.new_vertex);
    EXPECT_EQ(messages->status_text(), "Undo: Remove vertex");
    e->lose();
}

TEST(TopologyEvents, ReplaceEdgeCarriesTheAttributesBothWays)
{
    insertion_fixture f;
    EDGE* replacement = nullptr;
    COEDGE* replacement_coedge = nullptr;
    ASSERT_TRUE(api_run([&] {
                    // The old edge gets two attributes: a map with generation counter 3 and a
                    // plain integer. The counter differs from the 0 of a newly made map, so the
                    // test can tell a moved map from a new one.
                    new edgemap(f.old_edge, f.old_edge, 3, 1);
                    new ATTRIB_GEN_INTEGER(f.old_edge, "mark", 7);
                    replacement = line_edge(f.old_edge->start(), f.old_edge->end());
                    f.old_edge->start()->delete_edge(replacement);
                    f.old_edge->end()->delete_edge(replacement);
                    replacement_coedge = loose_coedge(replacement, f.loop);
                    replacement_coedge->set_previous(f.old_coedge->previous());
                    replacement_coedge->set_next(f.old_coedge->next());
                }).ok());
    auto* e = new replace_edge_event(nullptr, f.block, f.old_edge, f.old_coedge, replacement, replacement_coedge);

    ASSERT_TRUE(run(e, false));
    EXPECT_EQ(attribute_count(f.old_edge), 0);
    EXPECT_EQ(attribute_count(replacement), 2);
    // The map that moved over must name its new owner, although it was created naming old_edge.
    // The undo turns this back, as checked further down.
    EXPECT_EQ(find_edgemap(replacement)->get_Edge1D(), replacement);
    EXPECT_EQ(find_edgemap(replacement)->get_GenerationCounter(), 3) << "carried, not made anew";
    EXPECT_TRUE(has_edge(f.old_edge->start(), replacement));

    ASSERT_TRUE(run(e, true));
    EXPECT_EQ(attribute_count(replacement), 0);
    EXPECT_EQ(attribute_count(f.old_edge), 2);
    EXPECT_EQ(find_edgemap(f.old_edge)->get_Edge1D(), f.old_edge);
    EXPECT_EQ(f.old_coedge->previous()->next(), f.old_coedge);
    e->lose();
}

TEST(TopologyEvents, AMissingMemberOrLoopChangesNothing)
{
    insertion_fixture f;
    services::ScopedMessageRecorder messages;
    // The pieces are complete and only the entity is null, so the refusal can come from nothing
    // else.
    auto* no_entity = new insert_vertex_event(nullptr, nullptr, f.old_edge, f.old_coedge, f.new_vertex, f.new_edge1,
                                              f.new_coedge1, f.new_edge2, f.new_coedge2);
    EXPECT_FALSE(run(no_entity, false));
    EXPECT_EQ(f.old_coedge->previous()->next(), f.old_coedge);
    // This time the entity is present and the loop is missing on new_coedge1 alone. Both
    // directions must refuse, leave the coedge links as they were and write no status text.
    ASSERT_TRUE(api_run([&] { f.new_coedge1->set_loop(nullptr); }).ok());
    insert_vertex_event* no_loop = f.event(f.block);
    EXPECT_FALSE(run(no_loop, false));
    EXPECT_FALSE(run(no_loop, true));
    EXPECT_EQ(f.old_coedge->previous()->next(), f.old_coedge);
    EXPECT_EQ(messages->status_text(), "");
    no_entity->lose();
    no_loop->lose();
}

// The event keeps the pieces out of the loop and brings them through a save.
TEST(TopologyEvents, AnInsertionSavedAndReadBackCanStillBeUndone)
{
    insertion_fixture f;
    insert_vertex_event* e = f.event(f.block);
    // The redo comes before the save, so the old edge and coedge are outside the loop when the
    // text is written, and the body alone would not lead to them.
    ASSERT_TRUE(run(e, false));
    set_file_model_version(160);
    const std::string text = model_test::save_text(e);
    ENTITY_LIST all;
    ASSERT_TRUE(model_test::restore_text(text, 160, all).ok());
    auto* read = model_test::first_of<insert_vertex_event>(all);
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->get_OldCoEdge(), nullptr);
    // A different pointer proves that the event read back refers to its own restored coedge and
    // not to the one in memory.
    ASSERT_NE(read->get_OldCoEdge(), f.old_coedge);
    ASSERT_TRUE(run(read, true));
    // The loop is taken from a new coedge, which still names it after the undo has unlinked it.
    // Four coedges mean that the split is gone.
    LOOP* loop = read->get_NewCoEdge1()->loop();
    EXPECT_EQ(loop_order(loop).size(), 4u);
    EXPECT_EQ(read->get_OldCoEdge()->previous()->next(), read->get_OldCoEdge());
    EXPECT_TRUE(has_edge(read->get_OldEdge()->start(), read->get_OldEdge()));
    e->lose();
    // The restored body is separate from the block of the fixture, whose destructor deletes only
    // its own, so it is deleted here if the text brought one along.
    if (auto* body = model_test::first_of<BODY>(all))
        api_del_entity(body);
}

}  // namespace
