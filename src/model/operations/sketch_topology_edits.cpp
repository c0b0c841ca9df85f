#include "model/operations/sketch_topology_edits.h"

#include <cmath>
#include <vector>

#include "model/objects/mapping_attribs.h"
#include "model/operations/attribute_removal.h"
#include "model/operations/feature_attribute_finders.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/point.h"
#include "platform/kernel/topology/surface_entity.h"

namespace {

// The one face of the sheet body that owns the entity; null when the owner
// is not a body or has more or fewer faces. The checks before an edit read
// the topology without a transaction of their own: the edit's transaction
// is the one that succeeds or fails.
FACE* single_profile_face(ENTITY* entity)
{
    ENTITY* owner = get_owner(entity);
    if (owner == nullptr || !is_BODY(owner))
        return nullptr;
    ENTITY_LIST faces;
    get_faces(owner, faces);
    return faces.count() == 1 ? static_cast<FACE*>(faces[0]) : nullptr;
}

// The coedge of the edge in the face's loops; null when the edge is not in
// them. A ring that never closes is given up after as many steps as the
// body could hold.
COEDGE* profile_coedge_of(const FACE* face, const EDGE* edge)
{
    for (LOOP* loop = face->loop(); loop != nullptr; loop = loop->next()) {
        COEDGE* coedge = loop->start();
        for (int steps = 0; coedge != nullptr && steps < 1000000; ++steps) {
            if (coedge->edge() == edge)
                return coedge;
            coedge = coedge->next();
            if (coedge == loop->start())
                break;
        }
    }
    return nullptr;
}

// The new coedges take the old one's place between its neighbours, in loop
// order; the loop starts at the first of them when it started at the old one.
void link_in_place_of(COEDGE* old_coedge, const std::vector<COEDGE*>& in_loop_order)
{
    LOOP* loop = old_coedge->loop();
    COEDGE* previous = old_coedge->previous();
    COEDGE* next = old_coedge->next();
    COEDGE* before = previous;
    for (COEDGE* coedge : in_loop_order) {
        coedge->set_previous(before);
        if (before != nullptr)
            before->set_next(coedge);
        coedge->set_loop(loop);
        before = coedge;
    }
    before->set_next(next);
    if (next != nullptr)
        next->set_previous(before);
    if (loop != nullptr) {
        if (loop->start() == old_coedge)
            loop->set_start(in_loop_order.front());
        loop->set_face(loop->face());
    }
}

// A straight curve from one vertex position to the other, running the way
// an edge of the given sense runs its curve.
STRAIGHT* straight_between(const SPAposition& from, const SPAposition& to, REVBIT sense)
{
    if (sense == REVERSED)
        return new STRAIGHT(to, normalise(from - to));
    return new STRAIGHT(from, normalise(to - from));
}

// Attributes of the old edge move to the new one; its edge map names the new edge.
void move_edge_attributes(EDGE* from, EDGE* to)
{
    std::vector<ATTRIB*> attributes;
    for (ATTRIB* a = from->attrib(); a != nullptr; a = a->next())
        attributes.push_back(a);
    for (ATTRIB* a : attributes) {
        a->move(to);
        if (is_edgemap(a))
            static_cast<edgemap*>(a)->set_Edge1D(to);
    }
}

VERTEX* far_end(const EDGE* edge, const VERTEX* from) { return edge->start() == from ? edge->end() : edge->start(); }

}  // namespace

std::string sketch_edge_curve_kind(const EDGE* edge)
{
    const CURVE* curve = edge != nullptr ? edge->geometry() : nullptr;
    if (curve == nullptr)
        return {};
    if (is_STRAIGHT(curve))
        return "LINE";
    if (is_ELLIPSE(curve))
        return std::fabs(static_cast<const ELLIPSE*>(curve)->radius_ratio() - 1.0) <= 1e-8 ? "ARC" : "ELLIPTICAL_ARC";
    if (is_INTCURVE(curve))
        return "SPLINE_CURVE";
    return {};
}

bool convert_sketch_edge(EDGE* edge, EDGE*& old_edge, COEDGE*& old_coedge, EDGE*& new_edge, COEDGE*& new_coedge)
{
    if (edge == nullptr)
        return false;
    FACE* face = single_profile_face(edge);
    if (face == nullptr || !is_PLANE(face->geometry()))
        return false;
    SPAvector normal = static_cast<const PLANE*>(face->geometry())->normal();
    if (face->sense() == REVERSED)
        normal = -normal;
    COEDGE* coedge = profile_coedge_of(face, edge);
    if (coedge == nullptr)
        return false;
    const SPAposition S = edge->start_pos();
    const SPAposition E = edge->end_pos();
    if (is_equal(S, E))
        return false;
    const std::string kind = sketch_edge_curve_kind(edge);
    if (kind != "LINE" && kind != "ARC")
        return false;

    EDGE* made_edge = nullptr;
    COEDGE* made_coedge = nullptr;
    const outcome done = api_run([&] {
        VERTEX* start = edge->start();
        VERTEX* end = edge->end();
        // The curve runs from the vertex where the old curve started.
        const bool forward = edge->sense() == FORWARD;
        const SPAposition from = forward ? S : E;
        const SPAposition to = forward ? E : S;
        CURVE* curve = nullptr;
        if (kind == "LINE") {
            const SPAposition centre = from + (to - from) / 2.0;
            curve = new ELLIPSE(centre, normalise(normal), from - centre, 1.0);
        } else {
            curve = new STRAIGHT(from, normalise(to - from));
        }
        made_edge = new EDGE(start, end, curve, edge->sense());
        // The new edge takes the old one's place at its vertices, where undo
        // puts the old one back.
        start->replace_edge(edge, made_edge);
        end->replace_edge(edge, made_edge);
        made_coedge = new COEDGE(made_edge, coedge->sense(), nullptr, nullptr);
        link_in_place_of(coedge, {made_coedge});
        move_edge_attributes(edge, made_edge);
        remove_snap_points(start);
        remove_snap_points(end);
    });
    if (!done.ok())
        return false;
    old_edge = edge;
    old_coedge = coedge;
    new_edge = made_edge;
    new_coedge = made_coedge;
    return true;
}

bool insert_sketch_vertex(EDGE* edge, EDGE*& old_edge, COEDGE*& old_coedge, VERTEX*& new_vertex, EDGE*& new_edge1,
                          COEDGE*& new_coedge1, EDGE*& new_edge2, COEDGE*& new_coedge2)
{
    if (edge == nullptr)
        return false;
    FACE* face = single_profile_face(edge);
    COEDGE* coedge = face != nullptr ? profile_coedge_of(face, edge) : nullptr;
    if (coedge == nullptr)
        return false;
    const SPAposition S = edge->start()->position();
    const SPAposition E = edge->end()->position();
    if (is_equal(S, E))
        return false;

    VERTEX* made_vertex = nullptr;
    EDGE* first = nullptr;
    EDGE* second = nullptr;
    COEDGE* first_coedge = nullptr;
    COEDGE* second_coedge = nullptr;
    const outcome done = api_run([&] {
        VERTEX* start = edge->start();
        VERTEX* end = edge->end();
        // A quarter of the half chord, turned a quarter turn clockwise about
        // z: the vertex stands off the chord so that both new edges show.
        const SPAposition middle = S + 0.5 * (E - S);
        const SPAvector offset = 0.25 * (middle - S);
        const SPAposition V = middle + SPAvector(offset.y(), -offset.x(), offset.z());
        made_vertex = new VERTEX(new APOINT(V));
        first = new EDGE(start, made_vertex, straight_between(S, V, edge->sense()), edge->sense());
        second = new EDGE(made_vertex, end, straight_between(V, E, edge->sense()), edge->sense());
        start->replace_edge(edge, first);
        end->replace_edge(edge, second);
        first_coedge = new COEDGE(first, coedge->sense(), nullptr, nullptr);
        second_coedge = new COEDGE(second, coedge->sense(), nullptr, nullptr);
        // A reversed coedge walks the old edge from its end: the second
        // piece comes first in the loop.
        if (coedge->sense() == REVERSED)
            link_in_place_of(coedge, {second_coedge, first_coedge});
        else
            link_in_place_of(coedge, {first_coedge, second_coedge});
        new vertexmap(made_vertex, made_vertex, 0, 0);
        new edgemap(first, first, 0, 0);
        new edgemap(second, second, 0, 0);
        remove_all_attributes(edge);
        (void)update_references_after_insert(end, made_vertex);
    });
    if (!done.ok())
        return false;
    old_edge = edge;
    old_coedge = coedge;
    new_vertex = made_vertex;
    new_edge1 = first;
    new_coedge1 = first_coedge;
    new_edge2 = second;
    new_coedge2 = second_coedge;
    return true;
}

bool remove_sketch_vertex(VERTEX* vertex, VERTEX*& old_vertex, EDGE*& old_edge1, COEDGE*& old_coedge1, EDGE*& old_edge2,
                          COEDGE*& old_coedge2, EDGE*& new_edge, COEDGE*& new_coedge)
{
    if (vertex == nullptr)
        return false;
    ENTITY_LIST edges;
    get_edges(vertex, edges);
    if (edges.count() != 2)
        return false;
    auto* first = static_cast<EDGE*>(edges[0]);
    auto* second = static_cast<EDGE*>(edges[1]);
    FACE* face = single_profile_face(vertex);
    if (face == nullptr)
        return false;
    COEDGE* first_coedge = profile_coedge_of(face, first);
    COEDGE* second_coedge = profile_coedge_of(face, second);
    if (first_coedge == nullptr || second_coedge == nullptr)
        return false;
    // The first edge is the one the loop walks before the vertex.
    if (first_coedge->next() != second_coedge) {
        std::swap(first, second);
        std::swap(first_coedge, second_coedge);
    }
    if (first_coedge->next() != second_coedge)
        return false;
    VERTEX* A = far_end(first, vertex);
    VERTEX* B = far_end(second, vertex);
    // Two edges between the same two vertices would leave a closed edge.
    if (A == B || is_equal(A->position(), B->position()))
        return false;
    COEDGE* previous = first_coedge->previous();
    COEDGE* next = second_coedge->next();
    LOOP* loop = first_coedge->loop();

    EDGE* made_edge = nullptr;
    COEDGE* made_coedge = nullptr;
    const outcome done = api_run([&] {
        // Inside the transaction: a failed edit takes the references back too.
        (void)update_references_after_remove(vertex, B);
        // The new edge runs the way the loop walks, from A to B, in the
        // places the old edges had at A and B.
        made_edge = new EDGE(A, B, straight_between(A->position(), B->position(), FORWARD), FORWARD);
        A->replace_edge(first, made_edge);
        B->replace_edge(second, made_edge);
        made_coedge = new COEDGE(made_edge, FORWARD, previous, next);
        made_coedge->set_loop(loop);
        if (loop != nullptr) {
            // The vertices left keep their order: where the loop started at
            // the vertex taken out it starts at the one after it, else at
            // the vertex before it, which the new edge starts at.
            if (loop->start() == second_coedge)
                loop->set_start(next);
            else if (loop->start() == first_coedge)
                loop->set_start(made_coedge);
            loop->set_face(loop->face());
        }
        new edgemap(made_edge, made_edge, 0, 0);
        remove_all_attributes(first);
        remove_all_attributes(second);
        remove_all_attributes(vertex);
    });
    if (!done.ok())
        return false;
    old_vertex = vertex;
    old_edge1 = first;
    old_coedge1 = first_coedge;
    old_edge2 = second;
    old_coedge2 = second_coedge;
    new_edge = made_edge;
    new_coedge = made_coedge;
    return true;
}

bool start_outline_at(VERTEX* first)
{
    if (first == nullptr)
        return false;
    FACE* face = single_profile_face(first);
    if (face == nullptr)
        return false;
    for (LOOP* loop = face->loop(); loop != nullptr; loop = loop->next()) {
        COEDGE* coedge = loop->start();
        for (int steps = 0; coedge != nullptr && steps < 1000000; ++steps) {
            const EDGE* edge = coedge->edge();
            if (edge != nullptr && edge->start() == first) {
                if (loop->start() != coedge)
                    loop->set_start(coedge);
                return true;
            }
            coedge = coedge->next();
            if (coedge == loop->start())
                break;
        }
    }
    return false;
}
