/*
 * Walks the links of a body from its lumps down to single coedges, reporting the first fault met,
 * and restores SAT text only when the bodies in it pass that walk. Control goes down level by
 * level, and loops and wires end in the same coedge test. The shape of a chain is tested before
 * the chain is stepped through, because one that runs into itself would never let a plain walk
 * finish. A single string, owned by the caller, carries the fault text, and a false answer unwinds
 * the whole walk at once.
 */
#include "platform/kernel/ops/topology_check.h"

#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/link_helpers.h"

namespace {

// A list ends at null; anything else would be walked for ever.
template <class T>
bool list_ends(const T* first)
{
    return shape_of_chain(first).end == chain_end::open;
}

// Keeps a reference to the caller's string, so it must not outlive it. A method that answers false
// has already set the fault text, and its caller passes the false on without adding to it.
class link_checker {
public:
    explicit link_checker(std::string& fault) : fault_(fault) {}

    bool body(const BODY* b)
    {
        if (!list_ends(b->lump()))
            return fail("the lump chain does not end");
        for (const LUMP* l = b->lump(); l != nullptr; l = l->next()) {
            if (l->body() != b)
                return fail("a lump does not point back to its body");
            if (!list_ends(l->shell()))
                return fail("the shell chain does not end");
            for (const SHELL* s = l->shell(); s != nullptr; s = s->next()) {
                if (s->lump() != l)
                    return fail("a shell does not point back to its lump");
                if (!shell(s))
                    return false;
            }
        }
        if (!list_ends(b->wire()))
            return fail("the wire chain does not end");
        for (const WIRE* w = b->wire(); w != nullptr; w = w->next()) {
            if (w->owner() != b)
                return fail("a wire does not point back to its body");
            if (!wire(w))
                return false;
        }
        return true;
    }

private:
    // The answer is false in every case, so a check can record its fault and leave in one return
    // statement.
    bool fail(const char* what)
    {
        fault_ = what;
        return false;
    }

    bool shell(const SHELL* s)
    {
        if (!list_ends(s->face()))
            return fail("the face chain does not end");
        for (const FACE* f = s->face(); f != nullptr; f = f->next()) {
            if (f->shell() != s)
                return fail("a face does not point back to its shell");
            if (f->geometry() == nullptr)
                return fail("a face has no surface");
            if (!list_ends(f->loop()))
                return fail("the loop chain does not end");
            for (const LOOP* l = f->loop(); l != nullptr; l = l->next()) {
                if (l->face() != f)
                    return fail("a loop does not point back to its face");
                if (!ring(l->start(), l))
                    return false;
            }
        }
        if (!list_ends(s->wire()))
            return fail("the wire chain does not end");
        // Two failures share this branch. If wire() failed, it has already written the more exact
        // text, which is kept; an empty string means the owner test failed. This works only
        // because check_body_links clears the string first.
        for (const WIRE* w = s->wire(); w != nullptr; w = w->next())
            if (w->owner() != s || !wire(w))
                return fault_.empty() ? fail("a wire does not point back to its shell") : false;
        return true;
    }

    // A wire may be open or closed, unlike a loop, so only a broken chain is refused here. The
    // member count bounds the walk as a second stop.
    bool wire(const WIRE* w)
    {
        const chain_shape shape = shape_of_chain(w->coedge());
        if (shape.end == chain_end::broken)
            return fail("the coedges of a wire do not end");
        long long n = 0;
        for (const COEDGE* c = w->coedge(); c != nullptr && n < shape.members; c = c->next(), ++n) {
            if (c->owner() != w)
                return fail("a coedge of a wire does not point back to it");
            if (!coedge(c))
                return false;
            // In a closed wire of three coedges the third one's next is the first, so the walk
            // ends here instead of visiting the first again.
            if (c->next() == w->coedge() || c->next() == c)
                break;
        }
        return true;
    }

    // A loop's coedges form a closed ring with matching back links.
    bool ring(const COEDGE* start, const LOOP* owner)
    {
        if (start == nullptr)
            return fail("a loop has no coedges");
        if (shape_of_chain(start).end != chain_end::closed)
            return fail("the coedges of a loop do not close");
        const COEDGE* c = start;
        // The closed shape established above is what guarantees that this loop comes back to
        // start.
        do {
            if (c->owner() != owner)
                return fail("a coedge does not point back to the loop that lists it");
            if (c->next() == nullptr || c->next()->previous() != c)
                return fail("the coedges of a loop are not linked both ways");
            if (!coedge(c))
                return false;
            c = c->next();
        } while (c != start);
        return true;
    }

    // Run for the coedges of loops and wires alike. It starts from the coedge the edge names, not
    // from c, so it also proves that c can be reached from its edge.
    bool coedge(const COEDGE* c)
    {
        const EDGE* e = c->edge();
        if (e == nullptr)
            return fail("a coedge has no edge");
        if (e->coedge() == nullptr)
            return fail("an edge lists no coedge");
        // The edge's partner ring must close and hold c.
        const COEDGE* p = e->coedge();
        // Makes shape_of_chain follow partner pointers. An open chain is accepted: an edge used
        // once may have a coedge with a null partner, and the walk below stops at that null.
        const auto partner_step = [](const COEDGE* x) { return x->partner(); };
        const chain_end partners = shape_of_chain(p, partner_step).end;
        if (partners == chain_end::broken || partners == chain_end::self_linked)
            return fail("a partner ring does not close");
        bool found = false;
        do {
            if (p->edge() != e)
                return fail("a partner coedge lies on another edge");
            found = found || p == c;
            p = p->partner();
        } while (p != nullptr && p != e->coedge());
        if (!found)
            return fail("a coedge is missing from its edge's partner ring");
        return true;
    }

    std::string& fault_;
};

}  // namespace

bool check_body_links(const BODY* body, std::string& fault)
{
    // Cleared before the null test, so text left from an earlier call cannot be taken for a fault
    // of this body.
    fault.clear();
    if (body == nullptr) {
        fault = "no body";
        return false;
    }
    return link_checker(fault).body(body);
}

outcome api_restore_checked(std::string_view text, ENTITY_LIST& top_level)
{
    sat_restore_report report;
    ENTITY_LIST restored;
    outcome result = api_restore_entity_list_from_text(text, restored, &report);
    if (!result.ok())
        return result;
    // Looks through all restored entities, so a body is checked even if it is not in the top-level
    // list.
    for (ENTITY* e : report.all) {
        if (!is_BODY(e))
            continue;
        std::string fault;
        if (!check_body_links(static_cast<BODY*>(e), fault)) {
            // Nothing of a broken file is kept; the entities are deleted
            // one by one because their links cannot be followed.
            for (ENTITY* x : report.all)
                destroy_entity(x);
            return make_failure(SAT_BAD_DATA, "the file's topology is broken: " + fault);
        }
    }
    // Files name one edge per vertex; the vertices list all of theirs.
    for (ENTITY* e : report.all) {
        if (!is_EDGE(e))
            continue;
        EDGE* edge = static_cast<EDGE*>(e);
        // An edge may lack an end vertex, and a lost vertex is left alone.
        for (VERTEX* v : {edge->start(), edge->end()})
            if (v != nullptr && !v->is_lost())
                v->add_edge(edge);
    }
    // The caller's list is touched only here, after the checks, so a failed restore leaves it as
    // it was.
    top_level.add(restored);
    return result;
}
