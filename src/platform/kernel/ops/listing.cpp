/*
 * Collects the topology below or around an entity into a caller's list, and climbs from an entity
 * to its topmost owner. The walks build on one another: shells lead to faces, faces to loops and
 * coedges, and edges to vertices, with intermediate results kept in local lists so that the
 * caller's list receives only the kind asked for. Wires are walked after the faces. The api_
 * functions run these walks inside api_run, while code already inside a block calls the plain
 * ones.
 */
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/owner_transform.h"

#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/link_helpers.h"
#include "platform/kernel/topology/transform.h"

namespace {

// Depth first: a subshell's own faces come before those of its children, and both before its next
// sibling's.
void subshell_faces(SUBSHELL* first, ENTITY_LIST& list)
{
    for_each_in_ring(first, [&](SUBSHELL* s) {
        for_each_in_ring(s->face(), [&](FACE* f) { list.add(f); });
        subshell_faces(s->child(), list);
    });
}

void shell_faces(SHELL* s, ENTITY_LIST& list)
{
    for_each_in_ring(s->face(), [&](FACE* f) { list.add(f); });
    subshell_faces(s->subshell(), list);
}

void body_shells(BODY* b, ENTITY_LIST& list)
{
    for_each_in_ring(b->lump(), [&](LUMP* l) { for_each_in_ring(l->shell(), [&](SHELL* s) { list.add(s); }); });
}

// Shells below ent (a body, lump or shell).
void shells_of(ENTITY* ent, ENTITY_LIST& list)
{
    if (is_BODY(ent))
        body_shells(static_cast<BODY*>(ent), list);
    else if (is_LUMP(ent))
        for_each_in_ring(static_cast<LUMP*>(ent)->shell(), [&](SHELL* s) { list.add(s); });
    else if (is_SHELL(ent))
        list.add(ent);
}

// A wire yields itself. A body yields its own wires before those of its shells, and a lump or
// shell yields only shell wires; for other kinds shells_of adds nothing, so the list stays as it
// was.
void wires_of(ENTITY* ent, ENTITY_LIST& list)
{
    if (is_WIRE(ent)) {
        list.add(ent);
        return;
    }
    if (is_BODY(ent))
        for_each_in_ring(static_cast<BODY*>(ent)->wire(), [&](WIRE* w) { list.add(w); });
    ENTITY_LIST shells;
    shells_of(ent, shells);
    for (ENTITY* s : shells)
        for_each_in_ring(static_cast<SHELL*>(s)->wire(), [&](WIRE* w) { list.add(w); });
}

void loop_coedges(LOOP* l, ENTITY_LIST& list)
{
    for_each_in_ring(l->start(), [&](COEDGE* c) { list.add(c); });
}

// Faces around a lower entity: coedge, loop, edge or vertex.
void faces_around(ENTITY* ent, ENTITY_LIST& list)
{
    auto coedge_face = [&](COEDGE* c) {
        if (LOOP* l = c->loop(); l != nullptr && l->face() != nullptr)
            list.add(l->face());
    };
    auto edge_faces = [&](EDGE* e) {
        COEDGE* first = e->coedge();
        // The walk ends in one of three ways: at a null partner, on coming back to first, or by
        // the guard, which stops a partner chain that circles without ever passing first again.
        long long guard = 0;
        for (COEDGE* c = first; c != nullptr && ++guard < 1'000'000;) {
            coedge_face(c);
            c = c->partner();
            if (c == first)
                break;
        }
    };
    if (is_LOOP(ent) && static_cast<LOOP*>(ent)->face() != nullptr)
        list.add(static_cast<LOOP*>(ent)->face());
    else if (is_COEDGE(ent))
        coedge_face(static_cast<COEDGE*>(ent));
    else if (is_EDGE(ent))
        edge_faces(static_cast<EDGE*>(ent));
    else if (is_VERTEX(ent))
        for (int i = 0; i < static_cast<VERTEX*>(ent)->count_edges(); ++i)
            edge_faces(static_cast<VERTEX*>(ent)->edge(i));
}

}  // namespace

void get_faces(ENTITY* ent, ENTITY_LIST& list)
{
    if (ent == nullptr)
        return;
    if (is_FACE(ent)) {
        list.add(ent);
        return;
    }
    if (is_BODY(ent) || is_LUMP(ent) || is_SHELL(ent)) {
        ENTITY_LIST shells;
        shells_of(ent, shells);
        for (ENTITY* s : shells)
            shell_faces(static_cast<SHELL*>(s), list);
        return;
    }
    // The remaining kinds look upwards for their faces; a wire matches no test there and adds
    // none.
    faces_around(ent, list);
}

void get_coedges(ENTITY* ent, ENTITY_LIST& list)
{
    if (ent == nullptr)
        return;
    if (is_COEDGE(ent)) {
        list.add(ent);
        return;
    }
    if (is_LOOP(ent)) {
        loop_coedges(static_cast<LOOP*>(ent), list);
        return;
    }
    if (is_EDGE(ent)) {
        EDGE* e = static_cast<EDGE*>(ent);
        COEDGE* first = e->coedge();
        long long guard = 0;
        // The same partner walk as in faces_around, but a coedge is listed even if it has no face.
        for (COEDGE* c = first; c != nullptr && ++guard < 1'000'000;) {
            list.add(c);
            c = c->partner();
            if (c == first)
                break;
        }
        return;
    }
    if (is_FACE(ent) || is_BODY(ent) || is_LUMP(ent) || is_SHELL(ent)) {
        ENTITY_LIST faces;
        get_faces(ent, faces);
        for (ENTITY* f : faces)
            for_each_in_ring(static_cast<FACE*>(f)->loop(), [&](LOOP* l) { loop_coedges(l, list); });
    }
    // Reached by wires themselves as well as by bodies, lumps and shells after their faces; a face
    // gets here too but has no wires to add.
    ENTITY_LIST wires;
    wires_of(ent, wires);
    for (ENTITY* w : wires)
        for_each_in_ring(static_cast<WIRE*>(w)->coedge(), [&](COEDGE* c) { list.add(c); });
}

// Repeats are not tested for here: the promise that each edge is listed once rests on list.add.
// The face from api_cylinder_sheet_between_planes, for example, has four coedges but three edges,
// since its loop passes the seam twice.
void get_edges(ENTITY* ent, ENTITY_LIST& list)
{
    if (ent == nullptr)
        return;
    if (is_EDGE(ent)) {
        list.add(ent);
        return;
    }
    if (is_VERTEX(ent)) {
        for (int i = 0; i < static_cast<VERTEX*>(ent)->count_edges(); ++i)
            list.add(static_cast<VERTEX*>(ent)->edge(i));
        return;
    }
    if (is_FACE(ent) || is_BODY(ent) || is_LUMP(ent) || is_SHELL(ent)) {
        // Straight through faces, loops and coedges: the same order as the
        // coedge list without building it.
        ENTITY_LIST faces;
        get_faces(ent, faces);
        for (ENTITY* f : faces)
            for_each_in_ring(static_cast<FACE*>(f)->loop(), [&](LOOP* l) {
                for_each_in_ring(l->start(), [&](COEDGE* c) {
                    if (c->edge() != nullptr)
                        list.add(c->edge());
                });
            });
        ENTITY_LIST wires;
        wires_of(ent, wires);
        for (ENTITY* w : wires)
            for_each_in_ring(static_cast<WIRE*>(w)->coedge(), [&](COEDGE* c) {
                if (c->edge() != nullptr)
                    list.add(c->edge());
            });
        return;
    }
    ENTITY_LIST coedges;
    get_coedges(ent, coedges);
    for (ENTITY* c : coedges)
        if (EDGE* e = static_cast<COEDGE*>(c)->edge())
            list.add(e);
}

void get_vertices(ENTITY* ent, ENTITY_LIST& list)
{
    if (ent == nullptr)
        return;
    if (is_VERTEX(ent)) {
        list.add(ent);
        return;
    }
    // Vertices follow the edge order, start before end, so a shared vertex takes its place from
    // the first edge that uses it.
    ENTITY_LIST edges;
    get_edges(ent, edges);
    for (ENTITY* x : edges) {
        EDGE* e = static_cast<EDGE*>(x);
        if (e->start() != nullptr)
            list.add(e->start());
        if (e->end() != nullptr)
            list.add(e->end());
    }
}

// Follows one upward link per pass, so a shared edge or vertex climbs only through the one coedge
// or edge it points to. A face without a shell, such as one fresh from copy_faces, is returned as
// its own owner, and null gives null.
ENTITY* get_owner(ENTITY* ent)
{
    ENTITY* cur = ent;
    // From a vertex in a face the climb is edge, coedge, loop, face, shell, lump, body: seven
    // moves, then an eighth pass that finds nothing above the body. The limit of 16 leaves room
    // for that and ends the climb if owner links run in a circle.
    for (int steps = 0; cur != nullptr && steps < 16; ++steps) {
        ENTITY* up = nullptr;
        if (is_LUMP(cur))
            up = static_cast<LUMP*>(cur)->body();
        else if (is_SHELL(cur))
            up = static_cast<SHELL*>(cur)->lump();
        else if (is_FACE(cur))
            up = static_cast<FACE*>(cur)->shell();
        else if (is_LOOP(cur))
            up = static_cast<LOOP*>(cur)->face();
        else if (is_COEDGE(cur))
            up = static_cast<COEDGE*>(cur)->owner();
        else if (is_EDGE(cur))
            up = static_cast<EDGE*>(cur)->coedge();
        else if (is_VERTEX(cur))
            up = static_cast<VERTEX*>(cur)->edge();
        else if (is_WIRE(cur))
            up = static_cast<WIRE*>(cur)->owner();
        if (up == nullptr)
            return cur;
        cur = up;
    }
    return cur;
}

outcome api_get_lumps(ENTITY* ent, ENTITY_LIST& list)
{
    return api_run([&] {
        if (is_BODY(ent))
            for_each_in_ring(static_cast<BODY*>(ent)->lump(), [&](LUMP* l) { list.add(l); });
        else if (is_LUMP(ent))
            list.add(ent);
    });
}

outcome api_get_shells(ENTITY* ent, ENTITY_LIST& list)
{
    return api_run([&] { shells_of(ent, list); });
}

outcome api_get_faces(ENTITY* ent, ENTITY_LIST& list)
{
    return api_run([&] { get_faces(ent, list); });
}

outcome api_get_loops(ENTITY* ent, ENTITY_LIST& list)
{
    return api_run([&] {
        if (is_LOOP(ent)) {
            list.add(ent);
            return;
        }
        // Goes by way of the faces, so an edge or vertex gets every loop of the faces around it,
        // including loops it does not lie on.
        ENTITY_LIST faces;
        get_faces(ent, faces);
        for (ENTITY* f : faces)
            for_each_in_ring(static_cast<FACE*>(f)->loop(), [&](LOOP* l) { list.add(l); });
    });
}

outcome api_get_coedges(ENTITY* ent, ENTITY_LIST& list)
{
    return api_run([&] { get_coedges(ent, list); });
}

outcome api_get_edges(ENTITY* ent, ENTITY_LIST& list)
{
    return api_run([&] { get_edges(ent, list); });
}

outcome api_get_vertices(ENTITY* ent, ENTITY_LIST& list)
{
    return api_run([&] { get_vertices(ent, list); });
}

outcome api_get_wires(ENTITY* ent, ENTITY_LIST& list)
{
    return api_run([&] { wires_of(ent, list); });
}

outcome api_get_owner(ENTITY* ent, ENTITY*& owner)
{
    // Null is refused before api_run is entered, and owner keeps its old value.
    if (ent == nullptr)
        return make_failure(KERN_BAD_ARGUMENT, "no entity");
    return api_run([&] { owner = get_owner(ent); });
}

// A default SPAtransf comes back for a null entity, for a topmost owner that is not a body and for
// a body without a transform; the caller cannot tell these cases apart.
SPAtransf get_owner_body_transf(const ENTITY* entity)
{
    if (entity == nullptr)
        return SPAtransf();
    // Reading the owner chain changes nothing, so the entity may be const.
    ENTITY* owner = get_owner(const_cast<ENTITY*>(entity));
    if (owner == nullptr || !is_BODY(owner))
        return SPAtransf();
    const TRANSFORM* t = static_cast<const BODY*>(owner)->transform();
    return t != nullptr ? t->transform() : SPAtransf();
}
