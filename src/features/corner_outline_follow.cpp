/*
 * Keeps fillet and chamfer corners attached when a flat's outline body is replaced. One observer,
 * registered on first use, lists the vertices of both outlines, then goes through the part's
 * features and points each affected corner at its successor. It has to run while the old outline
 * can still be read, because matching uses the old vertices' positions.
 */
#include "features/corner_outline_follow.h"

#include "features/chamfer_attributes.h"
#include "features/chamfer_feature.h"
#include "features/fillet_attributes.h"
#include "features/fillet_feature.h"
#include "model/objects/flat_object.h"
#include "model/objects/outline_replaced_observers.h"
#include "model/part/smpart.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"

namespace {

struct OutlineVertices {
    ENTITY_LIST old_vertices;
    ENTITY_LIST new_vertices;

    // The new outline's vertex that takes the old one's place; null when
    // none does.
    VERTEX* successor(const ENTITY* old_vertex) const
    {
        // Finding the vertex in the old outline's list is what makes the cast and the position
        // read below valid.
        const int index = old_vertices.lookup(old_vertex);
        if (index < 0)
            return nullptr;
        const SPAposition at = static_cast<const VERTEX*>(old_vertex)->position();
        for (ENTITY* v : new_vertices)
            if (is_equal(static_cast<VERTEX*>(v)->position(), at))
                return static_cast<VERTEX*>(v);
        // Reached only when no position matches. If a plate grows from 100 to 120 wide, the corner
        // at (100, 0) with index 1 finds nothing there and takes new vertex 1.
        if (new_vertices.count() == old_vertices.count())
            return static_cast<VERTEX*>(new_vertices[index]);
        return nullptr;
    }
};

template <class Corner>
void move_corner(Corner* corner, const OutlineVertices& outline)
{
    // The stored pointer is only compared. A corner on another flat's outline is not in the list
    // and stays as it is.
    const ENTITY* named = corner->get_CornerEntity();
    if (named != nullptr && outline.old_vertices.lookup(named) >= 0)
        corner->set_CornerVertex(outline.successor(named));
}

void move_corners_to_new_outline(flat_object& flat, BODY* old_outline, BODY* new_outline)
{
    smpart* part = flat.get_Part();
    if (part == nullptr || old_outline == nullptr)
        return;
    OutlineVertices outline;
    if (!api_get_vertices(old_outline, outline.old_vertices).ok() || outline.old_vertices.count() == 0)
        return;
    // Without a new outline this list stays empty, so no successor is found and each corner on the
    // old outline is set to null.
    if (new_outline != nullptr)
        (void)api_get_vertices(new_outline, outline.new_vertices);
    for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature()) {
        if (is_fillet_feature(f))
            for (ATTRIB_FILLETDATA* c = find_ATTRIB_FILLETDATA(f); c != nullptr; c = find_next_ATTRIB_FILLETDATA(c))
                move_corner(c, outline);
        else if (is_chamfer_feature(f))
            for (ATTRIB_CHAMFERDATA* c = find_ATTRIB_CHAMFERDATA(f); c != nullptr; c = find_next_ATTRIB_CHAMFERDATA(c))
                move_corner(c, outline);
    }
}

}  // namespace

void follow_corners_into_new_outlines()
{
    // The static's initializer runs once, however many corner attributes are made, so the observer
    // is added a single time.
    static const bool registered = [] {
        add_outline_replaced_observer(&move_corners_to_new_outline);
        return true;
    }();
    (void)registered;
}
