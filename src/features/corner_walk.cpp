#include "features/corner_walk.h"

#include "features/corner_face_index.h"
#include "model/operations/model_queries.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/queries/measure.h"

#include <algorithm>
#include <vector>

namespace {

// Whether the coedge runs into the corner and the next one leaves it, and
// at which ends of their edges the corner sits. In a loop of two edges both
// pairs share the vertex, but only one turns there.
bool turns_at(const COEDGE* c, const VERTEX* corner, bool& first_start, bool& second_start)
{
    const COEDGE* next = c->next();
    return next != nullptr && c->end() == corner && is_edge_start_vertex(c->edge(), corner, first_start) &&
           is_edge_start_vertex(next->edge(), corner, second_start);
}

void take_corner(CornerWalk& walk, COEDGE* match, bool first_start, bool second_start, int loop_coedges)
{
    walk.loop = match->loop();
    walk.first_coedge = match;
    walk.second_coedge = match->next();
    walk.first_edge = match->edge();
    walk.second_edge = match->next()->edge();
    walk.corner_is_first_start = first_start;
    walk.corner_is_second_start = second_start;
    walk.loop_coedges = std::min(loop_coedges, counted_loop_coedges);
}

// Every loop of the face walked from its start.
void walk_face(VERTEX* corner, CornerWalk& walk)
{
    for (LOOP* loop = walk.face->loop(); loop != nullptr; loop = loop->next()) {
        COEDGE* start = loop->start();
        if (start == nullptr)
            continue;
        int count = 0;
        COEDGE* match = nullptr;
        bool first_start = false;
        bool second_start = false;
        COEDGE* c = start;
        do {
            ++count;
            bool in_start = false;
            bool out_start = false;
            if (turns_at(c, corner, in_start, out_start)) {
                match = c;
                first_start = in_start;
                second_start = out_start;
            }
            c = c->next();
        } while (c != nullptr && c != start && count < most_coedges_walked_in_a_loop);
        if (match != nullptr) {
            take_corner(walk, match, first_start, second_start, count);
            walk.loop = loop;
        }
    }
}

// The coedges of the ring through the coedge, counted up to the limit, as
// walking the loop from its start counts them: false when that is not sure
// (an open ring, or a short ring the loop's start is not on).
bool count_ring(COEDGE* from, const COEDGE* loop_start, int& count)
{
    bool start_met = false;
    int n = 0;
    COEDGE* c = from;
    do {
        ++n;
        start_met = start_met || c == loop_start;
        c = c->next();
    } while (c != nullptr && c != from && n < counted_loop_coedges);
    if (c == nullptr)
        return false;
    if (c == from && !start_met)
        return false;
    // Back at the coedge: the whole ring, which the walk from the start
    // goes round too. Not back within the limit: the walk counts at least
    // as many.
    count = n;
    return true;
}

// The corner read from the open index; false when it gives no sure answer.
// It answers only where one coedge of the face ends at the corner, so that
// no order of loops or coedges can decide between several.
bool walk_by_index(VERTEX* corner, CornerWalk& walk)
{
    std::vector<COEDGE*> ending;
    if (!indexed_coedges_ending_at(walk.face, corner, ending) || ending.size() != 1)
        return false;
    COEDGE* c = ending.front();
    bool first_start = false;
    bool second_start = false;
    if (!turns_at(c, corner, first_start, second_start))
        return true;
    int count = 0;
    if (!count_ring(c, c->loop()->start(), count))
        return false;
    take_corner(walk, c, first_start, second_start, count);
    return true;
}

}  // namespace

bool find_corner_walk(VERTEX* corner, CornerWalk& walk)
{
    walk = CornerWalk{};
    if (corner == nullptr)
        return false;
    ENTITY* owner = nullptr;
    if (!api_get_owner(corner, owner).ok() || !is_BODY(owner))
        return false;
    ENTITY_LIST faces;
    if (!api_get_faces(corner, faces).ok() || faces.count() != 1)
        return false;
    walk.body = static_cast<BODY*>(owner);
    walk.face = static_cast<FACE*>(faces[0]);
    if (!walk_by_index(corner, walk))
        walk_face(corner, walk);
    return walk.first_coedge != nullptr && walk.first_edge != walk.second_edge;
}

int count_face_edges_at(const CornerWalk& walk, const VERTEX* vertex)
{
    if (walk.face == nullptr)
        return 0;
    int count = 0;
    if (indexed_edge_count_at(walk.face, vertex, count))
        return count;
    ENTITY_LIST edges;
    if (!api_get_edges(walk.face, edges).ok())
        return 0;
    for (ENTITY* e : edges) {
        const auto* edge = static_cast<const EDGE*>(e);
        if (edge->start() == vertex || edge->end() == vertex)
            ++count;
    }
    return count;
}

bool face_edges_meeting_box(FACE* face, const SPAbox& box, std::vector<EDGE*>& edges)
{
    edges.clear();
    if (!indexed_edges_near(face, box, edges)) {
        ENTITY_LIST listed;
        if (face == nullptr || !api_get_edges(face, listed).ok())
            return false;
        for (ENTITY* e : listed)
            edges.push_back(static_cast<EDGE*>(e));
    }
    std::erase_if(edges, [&](const EDGE* edge) { return !overlap(quick_edge_box(edge), box, 0.0); });
    return true;
}

VERTEX* far_vertex(const EDGE* edge, bool corner_is_start) { return corner_is_start ? edge->end() : edge->start(); }

void move_corner_end(EDGE* edge, bool corner_is_start, VERTEX* corner, VERTEX* replacement)
{
    if (corner_is_start)
        edge->set_start(replacement);
    else
        edge->set_end(replacement);
    corner->delete_edge(edge);
    replacement->add_edge(edge);
    edge->recompute_param_range();
}

SPAbox quick_edge_box(const EDGE* edge)
{
    if (edge == nullptr || edge->geometry() == nullptr)
        return SPAbox();
    if (is_STRAIGHT(edge->geometry()))
        return SPAbox(edge->start_pos(), edge->end_pos());
    if (is_ELLIPSE(edge->geometry())) {
        const ellipse& e = static_cast<const ELLIPSE*>(edge->geometry())->def();
        const double reach = e.major_radius();
        return SPAbox(e.centre - SPAvector(reach, reach, reach), e.centre + SPAvector(reach, reach, reach));
    }
    return get_entity_box(edge);
}
