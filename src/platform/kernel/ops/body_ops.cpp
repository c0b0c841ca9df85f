/*
 * Moves, copies, deletes and detaches entities, with each operation run inside api_run so that a
 * refused argument comes back as an outcome. A body's placement is kept in its TRANSFORM: applying
 * a transform to a body changes that and leaves the geometry alone, while api_remove_transf pushes
 * it down into the geometry. Deleting a face and unhooking one both go through unhook_from_shell,
 * which keeps the shell's chain of faces whole. Unhooking also duplicates what the face shares
 * with its neighbours, so that both sides can be changed apart.
 */
#include "platform/kernel/ops/body_ops.h"

#include "platform/kernel/ops/bad_argument.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/entity/pointer_fix.h"
#include "platform/kernel/ops/face_copy.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/link_helpers.h"
#include "platform/kernel/topology/pcurve.h"
#include "platform/kernel/topology/point.h"
#include "platform/kernel/topology/surface_entity.h"
#include "platform/kernel/topology/transform.h"

#include <unordered_map>
#include <unordered_set>

namespace {

// Moves every piece of geometry under ent once.
void transform_geometry(ENTITY* ent, const SPAtransf& t)
{
    std::unordered_set<ENTITY*> done;
    // insert tells whether the pointer is new. Without this, a surface shared by two faces would
    // move twice, and a shift of 5 would become 10.
    auto once = [&](ENTITY* g) { return g != nullptr && done.insert(g).second; };
    ENTITY_LIST faces, edges, vertices, coedges;
    get_faces(ent, faces);
    get_edges(ent, edges);
    get_vertices(ent, vertices);
    get_coedges(ent, coedges);
    for (ENTITY* f : faces)
        if (SURFACE* s = static_cast<FACE*>(f)->geometry(); once(s))
            *s *= t;
    for (ENTITY* e : edges)
        if (CURVE* c = static_cast<EDGE*>(e)->geometry(); once(c))
            *c *= t;
    for (ENTITY* v : vertices)
        if (APOINT* p = static_cast<VERTEX*>(v)->geometry(); once(p))
            *p *= t;
    for (ENTITY* c : coedges)
        if (PCURVE* p = static_cast<COEDGE*>(c)->geometry(); once(p))
            *p *= t;
    // Attributes hear of the move only after all the geometry is in its new place.
    for (ENTITY* x : faces)
        trans_attrib(x, t);
    for (ENTITY* x : edges)
        trans_attrib(x, t);
    for (ENTITY* x : vertices)
        trans_attrib(x, t);
}

// After a mirror image every loop runs the wrong way round its face.
void reverse_loops(BODY* body)
{
    ENTITY_LIST coedges;
    get_coedges(body, coedges);
    for (ENTITY* x : coedges) {
        COEDGE* c = static_cast<COEDGE*>(x);
        // Coedges outside a loop, such as those of a wire, bound no face and keep their direction.
        if (c->loop() == nullptr)
            continue;
        // Held back because set_next overwrites it. A loop A, B, C becomes A, C, B, and the
        // flipped senses make each coedge run its edge the other way.
        COEDGE* next = c->next();
        c->set_next(c->previous());
        c->set_previous(next);
        c->set_sense(reversed_sense(c->sense()));
    }
}

// The faces form a singly linked chain, so the one before f has to be found by walking from the
// head. A free face is left as it is.
void unhook_from_shell(FACE* f)
{
    SHELL* s = f->shell();
    if (s == nullptr)
        return;
    if (s->face() == f) {
        s->set_face(f->next());
    } else {
        for (FACE* x = s->face(); x != nullptr; x = x->next())
            if (x->next() == f) {
                // The chain is closed over f before f's own link is cleared below; the other way
                // round, the faces behind it would be lost.
                x->set_next(f->next());
                break;
            }
    }
    f->set_next(nullptr);
    f->set_shell(nullptr);
}

}  // namespace

outcome api_apply_transf(ENTITY* ent, const SPAtransf& t)
{
    return api_run([&] {
        if (ent == nullptr)
            bad_argument("no entity");
        if (is_BODY(ent)) {
            BODY* b = static_cast<BODY*>(ent);
            // t is multiplied in on the right, as with the geometry's own *=, so it acts after the
            // transform already there.
            if (b->transform() != nullptr)
                b->transform()->set_transform(b->transform()->transform() * t);
            else
                b->set_transform(new TRANSFORM(t));
            trans_attrib(b, t);
            return;
        }
        // These kinds have no transform of their own, so their geometry itself moves, and with it
        // any neighbour that shares that geometry.
        if (!is_FACE(ent) && !is_EDGE(ent) && !is_VERTEX(ent) && !is_WIRE(ent))
            bad_argument(std::string("cannot transform a ") + ent->type_name());
        transform_geometry(ent, t);
    });
}

outcome api_remove_transf(BODY* body)
{
    return api_run([&] {
        if (!is_BODY(body))
            bad_argument("no body");
        TRANSFORM* tr = body->transform();
        // A body without a transform is already in the wanted state, so this counts as success.
        if (tr == nullptr)
            return;
        const SPAtransf t = tr->transform();
        transform_geometry(body, t);
        // Only a mirroring transform turns the loops round; rotations and shifts keep their
        // direction.
        if (t.reflect())
            reverse_loops(body);
        // The geometry now holds the transform, so leaving it on the body would apply it twice.
        body->set_transform(nullptr);
    });
}

// Replaces the body's transform instead of combining with it, and unlike api_apply_transf does not
// notify attributes. The value is copied into a new TRANSFORM, so new_transf itself is not
// attached to the body. A null new_transf clears the transform, whatever negate says.
outcome api_change_body_trans(BODY* body, TRANSFORM* new_transf, bool negate)
{
    return api_run([&] {
        if (!is_BODY(body))
            bad_argument("no body");
        if (new_transf == nullptr) {
            body->set_transform(nullptr);
            return;
        }
        const SPAtransf t = negate ? new_transf->transform().inverse() : new_transf->transform();
        body->set_transform(new TRANSFORM(t));
    });
}

outcome api_copy_body(BODY* body, BODY*& copy)
{
    return api_run([&] {
        if (!is_BODY(body))
            bad_argument("no body");
        ENTITY_LIST from, copies;
        from.add(body);
        copy_entity_list(from, copies);
        copy = static_cast<BODY*>(copies[0]);
    });
}

// The kind of entity decides how deep the copy goes: a body or face is handed to its own copier,
// an edge gets new end vertices and a new curve, and geometry is copied by itself. Parts such as
// loops and coedges are refused, as they mean nothing without their owner.
outcome api_copy_entity(ENTITY* ent, ENTITY*& copy)
{
    return api_run([&] {
        if (ent == nullptr)
            bad_argument("no entity");
        if (is_BODY(ent)) {
            ENTITY_LIST from, copies;
            from.add(ent);
            copy_entity_list(from, copies);
            copy = copies[0];
        } else if (is_FACE(ent)) {
            copy = copy_faces({static_cast<FACE*>(ent)}).front();
        } else if (is_EDGE(ent)) {
            const EDGE* e = static_cast<EDGE*>(ent);
            auto vcopy = [](VERTEX* v) -> VERTEX* {
                return v == nullptr ? nullptr : new VERTEX(new APOINT(v->position()));
            };
            VERTEX* v0 = vcopy(e->start());
            // A closed edge has one vertex at both ends. Reusing v0 keeps the copy closed instead
            // of giving it two vertices in one place.
            VERTEX* v1 = e->end() == e->start() ? v0 : vcopy(e->end());
            CURVE* c = nullptr;
            if (e->geometry() != nullptr) {
                c = static_cast<CURVE*>(e->geometry()->make_copy());
                // Nothing uses the copy yet, so its count starts afresh before the new edge takes
                // it.
                c->reset_use_count();
            }
            EDGE* ne = new EDGE(v0, v1, c, e->sense());
            ne->set_param_range(e->param_range());
            copy_attrib(e, ne);
            copy = ne;
        } else if (is_VERTEX(ent)) {
            VERTEX* nv = new VERTEX(new APOINT(static_cast<VERTEX*>(ent)->position()));
            copy_attrib(ent, nv);
            copy = nv;
        } else if (is_CURVE(ent) || is_SURFACE(ent) || is_APOINT(ent) || is_PCURVE(ent) || is_TRANSFORM(ent)) {
            ENTITY* c = ent->make_copy();
            if (is_CURVE(c))
                static_cast<CURVE*>(c)->reset_use_count();
            else if (is_SURFACE(c))
                static_cast<SURFACE*>(c)->reset_use_count();
            else if (is_APOINT(c))
                static_cast<APOINT*>(c)->reset_use_count();
            else if (is_PCURVE(c))
                static_cast<PCURVE*>(c)->reset_use_count();
            copy = c;
        } else {
            bad_argument(std::string("cannot copy a ") + ent->type_name() + " on its own");
        }
    });
}

outcome api_copy_entity_contents(ENTITY* in, ENTITY*& out) { return api_copy_entity(in, out); }

outcome api_delent(ENTITY* ent)
{
    return api_run([&] {
        if (ent == nullptr)
            bad_argument("no entity");
        // A face can go by itself once its shell no longer links to it. The kinds refused below
        // are still linked from their neighbours or owner, and an edge may go only when no coedge
        // uses it.
        if (is_FACE(ent))
            unhook_from_shell(static_cast<FACE*>(ent));
        else if (is_COEDGE(ent) || is_LOOP(ent) || is_SHELL(ent) || is_LUMP(ent))
            bad_argument(std::string("a ") + ent->type_name() + " is deleted with its owner");
        else if (is_EDGE(ent) && static_cast<EDGE*>(ent)->coedge() != nullptr)
            bad_argument("an edge in use is deleted with its owner");
        ent->lose();
    });
}

outcome api_del_entity(ENTITY* ent) { return api_delent(ent); }

// Splits a face off into a body of its own. Vertices and edges it shares with other faces are
// duplicated for it, while those it alone uses go along as they are.
outcome api_unhook_face(FACE* face, BODY*& new_body)
{
    return api_run([&] {
        if (!is_FACE(face) || face->shell() == nullptr)
            bad_argument("only a face of a body can be unhooked");
        ENTITY_LIST own_coedges, own_edges, own_vertices;
        get_coedges(face, own_coedges);
        get_edges(face, own_edges);
        get_vertices(face, own_vertices);

        // Vertices also used by the body's other faces get a copy for the face.
        std::unordered_set<ENTITY*> used_elsewhere;
        ENTITY_LIST body_faces;
        get_faces(face->shell(), body_faces);
        for (ENTITY* f : body_faces) {
            if (f == face)
                continue;
            ENTITY_LIST vs;
            get_vertices(f, vs);
            for (ENTITY* v : vs)
                used_elsewhere.insert(v);
        }
        std::unordered_map<VERTEX*, VERTEX*> vertex_copy;
        for (ENTITY* x : own_vertices)
            if (used_elsewhere.count(x) != 0)
                vertex_copy[static_cast<VERTEX*>(x)] = new VERTEX(new APOINT(static_cast<VERTEX*>(x)->position()));
        // A vertex without a copy maps to itself, so callers need not ask whether it was shared.
        auto mapped = [&](VERTEX* v) {
            auto it = vertex_copy.find(v);
            return it == vertex_copy.end() ? v : it->second;
        };
        for (ENTITY* x : own_edges) {
            EDGE* e = static_cast<EDGE*>(x);
            ENTITY_LIST users;
            get_coedges(e, users);
            // One coedge outside the face is enough. A seam edge, used twice by this face and by
            // no other, is not shared and is kept.
            bool shared = false;
            for (ENTITY* c : users)
                shared = shared || !own_coedges.contains(c);
            if (!shared) {
                // The face keeps the edge; only shared vertices are swapped.
                for (VERTEX* v : {e->start(), e->end()}) {
                    VERTEX* nv = mapped(v);
                    if (nv == v)
                        continue;
                    if (e->start() == v)
                        e->set_start(nv);
                    if (e->end() == v)
                        e->set_end(nv);
                    // Vertices record their edges, so the edge has to leave the old vertex's
                    // record and enter the new one's.
                    v->delete_edge(e);
                    nv->add_edge(e);
                }
                continue;
            }
            // A new edge for the face's coedges on e.
            CURVE* c = nullptr;
            if (e->geometry() != nullptr) {
                c = static_cast<CURVE*>(e->geometry()->make_copy());
                c->reset_use_count();
            }
            // e stays with the neighbours. The face's edge gets its own curve, with the same
            // sense, range and attributes, and ends on the copied vertices where there are any.
            EDGE* ne = new EDGE(mapped(e->start()), mapped(e->end()), c, e->sense());
            ne->set_param_range(e->param_range());
            copy_attrib(e, ne);
            for (ENTITY* x2 : users) {
                COEDGE* co = static_cast<COEDGE*>(x2);
                if (!own_coedges.contains(co))
                    continue;
                // Leave e's partner ring.
                COEDGE* before = co->partner();
                // Walks the ring to the coedge that points at co. In the ring A, co, B it stops at
                // A, which is then linked to B. In a ring of two, the one left has no partner any
                // more.
                while (before != nullptr && before->partner() != co)
                    before = before->partner();
                if (before != nullptr)
                    before->set_partner(co->partner() == before ? nullptr : co->partner());
                // e must not keep pointing at a coedge that has left it, so it is handed one that
                // remains in its ring.
                if (e->coedge() == co)
                    e->set_coedge(before);
                co->set_partner(nullptr);
                co->set_edge(ne);
                if (ne->coedge() == nullptr) {
                    ne->set_coedge(co);
                } else {
                    // A further coedge of the face on the same edge is put in right behind the
                    // first. With two, each becomes the other's partner, and the ring stays
                    // closed.
                    COEDGE* first = ne->coedge();
                    co->set_partner(first->partner() != nullptr ? first->partner() : first);
                    first->set_partner(co);
                }
            }
        }
        // The old shell has to let go first, since the new body sets up the face's shell and chain
        // links afresh.
        unhook_from_shell(face);
        new_body = make_body_from_faces({face});
    });
}
