/*
 * Duplicates faces together with everything below them, and wraps a chain of faces in a new body.
 * A copy walks from face to loops, coedges, edges and vertices, and looks up edges, vertices and
 * geometry in maps from original to copy, so what the originals shared is shared again by the
 * copies. The copied faces have no shell until the body builder puts them under one.
 */
#include "platform/kernel/ops/face_copy.h"

#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/link_helpers.h"
#include "platform/kernel/topology/pcurve.h"
#include "platform/kernel/topology/point.h"
#include "platform/kernel/topology/surface_entity.h"

#include <unordered_map>

namespace {

// The maps live as long as the copier, so faces copied by two different copiers have no edge,
// vertex or geometry in common.
class face_copier {
public:
    FACE* copy(FACE* f)
    {
        LOOP* first_loop = nullptr;
        LOOP* last_loop = nullptr;
        for_each_in_ring(f->loop(), [&](LOOP* l) {
            LOOP* nl = copy_loop(l);
            if (last_loop != nullptr)
                last_loop->set_next(nl);
            else
                first_loop = nl;
            last_loop = nl;
        });
        SURFACE* s = f->geometry() != nullptr ? static_cast<SURFACE*>(geometry_copy(f->geometry())) : nullptr;
        FACE* nf = new FACE(first_loop, nullptr, s, f->sense());
        nf->set_sides(f->sides(), f->cont());
        copy_attrib(f, nf);
        return nf;
    }

private:
    LOOP* copy_loop(LOOP* l)
    {
        COEDGE* first = nullptr;
        COEDGE* prev = nullptr;
        for_each_in_ring(l->start(), [&](COEDGE* c) {
            // Each coedge is made with its predecessor, so they must be copied in ring order; only
            // the closing link is left for after the walk.
            COEDGE* nc = new COEDGE(copy_edge(c->edge()), c->sense(), prev, nullptr);
            if (c->geometry() != nullptr)
                nc->set_geometry(static_cast<PCURVE*>(geometry_copy(c->geometry())));
            if (first == nullptr)
                first = nc;
            prev = nc;
        });
        // An open chain, whose first coedge has no previous, stays open in the copy.
        if (first != nullptr && l->start()->previous() != nullptr) {
            prev->set_next(first);
            first->set_previous(prev);
        }
        return new LOOP(first, nullptr);
    }

    EDGE* copy_edge(EDGE* e)
    {
        if (e == nullptr)
            return nullptr;
        if (auto it = edges_.find(e); it != edges_.end())
            return it->second;
        CURVE* c = e->geometry() != nullptr ? static_cast<CURVE*>(geometry_copy(e->geometry())) : nullptr;
        // On a closed edge start and end are the same vertex; the second copy_vertex call finds
        // the first one's result in vertices_, so the copy is closed too.
        EDGE* ne = new EDGE(copy_vertex(e->start()), copy_vertex(e->end()), c, e->sense());
        ne->set_param_range(e->param_range());
        copy_attrib(e, ne);
        edges_[e] = ne;
        return ne;
    }

    VERTEX* copy_vertex(VERTEX* v)
    {
        if (v == nullptr)
            return nullptr;
        if (auto it = vertices_.find(v); it != vertices_.end())
            return it->second;
        VERTEX* nv =
            new VERTEX(v->geometry() != nullptr ? static_cast<APOINT*>(geometry_copy(v->geometry())) : nullptr);
        copy_attrib(v, nv);
        vertices_[v] = nv;
        return nv;
    }

    // Shared geometry stays shared among the copies.
    ENTITY* geometry_copy(ENTITY* g)
    {
        if (auto it = geometry_.find(g); it != geometry_.end())
            return it->second;
        ENTITY* copy = g->make_copy();
        // A fresh copy starts without users; the constructors add them.
        if (is_CURVE(copy))
            static_cast<CURVE*>(copy)->reset_use_count();
        else if (is_SURFACE(copy))
            static_cast<SURFACE*>(copy)->reset_use_count();
        else if (is_APOINT(copy))
            static_cast<APOINT*>(copy)->reset_use_count();
        else if (is_PCURVE(copy))
            static_cast<PCURVE*>(copy)->reset_use_count();
        geometry_[g] = copy;
        return copy;
    }

    std::unordered_map<EDGE*, EDGE*> edges_;
    std::unordered_map<VERTEX*, VERTEX*> vertices_;
    std::unordered_map<ENTITY*, ENTITY*> geometry_;
};

}  // namespace

std::vector<FACE*> copy_faces(const std::vector<FACE*>& faces)
{
    face_copier copier;
    std::vector<FACE*> copies;
    for (FACE* f : faces) {
        FACE* nf = copier.copy(f);
        if (!copies.empty())
            copies.back()->set_next(nf);
        copies.push_back(nf);
    }
    return copies;
}

// Relinks the given faces themselves, not copies of them; an empty vector gives a body whose shell
// has no faces.
BODY* make_body_from_faces(const std::vector<FACE*>& faces)
{
    // Written as i + 1 < size() because size() - 1 would wrap round to a huge value for an empty
    // vector.
    for (std::size_t i = 0; i + 1 < faces.size(); ++i)
        faces[i]->set_next(faces[i + 1]);
    // Cuts any link the last face brought along, or the faces behind it would end up in the new
    // shell: {A, B, C} is linked A to B, B to C, C to nothing.
    if (!faces.empty())
        faces.back()->set_next(nullptr);
    SHELL* shell = new SHELL(faces.empty() ? nullptr : faces.front(), nullptr, nullptr);
    LUMP* lump = new LUMP(shell, nullptr);
    return new BODY(lump);
}
