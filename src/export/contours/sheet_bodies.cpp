/*
 * Copies edges, joins the copies into a wire body, places it, and on request covers it into a
 * planar sheet. Ownership moves along with these steps, so each failure deletes whatever holds the
 * copies at that point.
 */
#include "export/contours/sheet_bodies.h"

#include <vector>

#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "unfold/faces/face_queries.h"

namespace {

void delete_all(const std::vector<EDGE*>& edges)
{
    for (EDGE* e : edges)
        api_delent(e);
}

}  // namespace

BODY* make_wire_from_edge_copies(const ENTITY_LIST& edges)
{
    std::vector<EDGE*> copies;
    const EDGE* first = nullptr;
    for (ENTITY* e : edges) {
        if (!is_EDGE(e))
            continue;
        ENTITY* copy = nullptr;
        if (!api_copy_entity(e, copy).ok() || copy == nullptr) {
            // Until a wire exists the copies belong to nobody and must be deleted one by one.
            delete_all(copies);
            return nullptr;
        }
        if (first == nullptr)
            first = static_cast<const EDGE*>(e);
        copies.push_back(static_cast<EDGE*>(copy));
    }
    if (copies.empty())
        return nullptr;
    BODY* wire = nullptr;
    if (!api_make_ewire(static_cast<int>(copies.size()), copies.data(), wire).ok() || wire == nullptr) {
        delete_all(copies);
        return nullptr;
    }
    // Copies lose their link to the owning body, so the placement is read from the original first
    // edge; the list's edges should therefore share one owner.
    const SPAtransf placement = get_owner_transform(first);
    if (!is_equal(placement, SPAtransf()) && !api_apply_transf(wire, placement).ok()) {
        // The wire now owns the copies, so deleting it frees them too.
        api_delent(wire);
        return nullptr;
    }
    return wire;
}

bool make_planar_sheet_from_edges(const ENTITY_LIST& edges, BODY*& body)
{
    body = make_wire_from_edge_copies(edges);
    if (body == nullptr)
        return false;
    ENTITY_LIST faces;
    if (!api_cover_wires(body, nullptr, faces).ok() || !api_body_to_2d(body).ok()) {
        api_delent(body);
        body = nullptr;
        return false;
    }
    return true;
}
