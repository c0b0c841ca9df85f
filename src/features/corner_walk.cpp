#include "features/corner_walk.h"

#include "model/operations/model_queries.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/queries/measure.h"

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
            COEDGE* next = c->next();
            // The coedge must run into the corner: in a loop of two edges
            // both pairs share the vertex, but only one turns there.
            if (next != nullptr && c->end() == corner && is_edge_start_vertex(c->edge(), corner, in_start) &&
                is_edge_start_vertex(next->edge(), corner, out_start)) {
                match = c;
                first_start = in_start;
                second_start = out_start;
            }
            c = next;
        } while (c != nullptr && c != start && count < 1'000'000);
        if (match != nullptr) {
            walk.loop = loop;
            walk.first_coedge = match;
            walk.second_coedge = match->next();
            walk.first_edge = match->edge();
            walk.second_edge = match->next()->edge();
            walk.corner_is_first_start = first_start;
            walk.corner_is_second_start = second_start;
            walk.loop_coedges = count;
        }
    }
    return walk.first_coedge != nullptr && walk.first_edge != walk.second_edge;
}

int count_face_edges_at(const CornerWalk& walk, const VERTEX* vertex)
{
    ENTITY_LIST edges;
    if (walk.face == nullptr || !api_get_edges(walk.face, edges).ok())
        return 0;
    int count = 0;
    for (ENTITY* e : edges) {
        const auto* edge = static_cast<const EDGE*>(e);
        if (edge->start() == vertex || edge->end() == vertex)
            ++count;
    }
    return count;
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
