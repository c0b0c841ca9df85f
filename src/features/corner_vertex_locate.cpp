/*
 * Resolves a corner reference to a vertex and to the cutting flat that holds it. The reference is
 * asked first; if its flat has no operation, the vertex's position is looked up in the flats of
 * earlier features, going backwards one feature at a time.
 */
#include "features/corner_vertex_locate.h"

#include "model/design/feature.h"
#include "model/objects/flat_object.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "platform/kernel/entity/entity_list.h"
#include "model/objects/topology_references.h"
#include "platform/kernel/topology/edge.h"

namespace {

// The flat of an earlier feature that cuts material and holds a vertex at
// the position.
bool find_corner_in_earlier_plates(const feature* from, const SPAposition& at, VERTEX*& vertex, flat_object*& flat)
{
    // Starts with the given feature itself and stops at the first match, so the nearest one wins.
    // The outputs are written only on a match.
    for (const feature* f = from; f != nullptr; f = f->get_PreviousFeature()) {
        ENTITY_LIST objects;
        const_cast<feature*>(f)->get_Objects(objects);
        for (ENTITY* o : objects) {
            if (!is_flat_object(o) || !static_cast<flat_object*>(o)->get_Operation())
                continue;
            VERTEX_REFERENCE found;
            VERTEX* v = nullptr;
            if (find_vertex_reference_at(static_cast<flat_object*>(o), at, found, v) && v != nullptr) {
                vertex = v;
                flat = static_cast<flat_object*>(o);
                return true;
            }
        }
    }
    return false;
}

}  // namespace

VERTEX* locate_corner_vertex(const VERTEX_REFERENCE& reference, const feature* corner_feature, flat_object*& plate)
{
    plate = nullptr;
    VERTEX* vertex = nullptr;
    // A vertex found in any way other than in 2D is treated as not found.
    if (reference.find_vertex(vertex) != VERTEX_REFERENCE::found_in_2d || vertex == nullptr)
        return nullptr;
    flat_object* flat = find_flat_object(vertex);
    if (flat != nullptr && flat->get_Operation()) {
        plate = flat;
        return vertex;
    }
    const feature* from = corner_feature != nullptr ? corner_feature->get_PreviousFeature() : nullptr;
    // Used when there is no corner feature or nothing precedes it; if the flat, its feature or its
    // part is missing too, the search has no start and finds nothing.
    if (from == nullptr && flat != nullptr && flat->get_OwningFeature() != nullptr &&
        flat->get_OwningFeature()->get_SMPart() != nullptr)
        from = flat->get_OwningFeature()->get_SMPart()->get_Feature();
    VERTEX* moved = nullptr;
    // After a failed search plate is still null, which tells the caller that the vertex has no
    // cutting flat.
    if (find_corner_in_earlier_plates(from, vertex->position(), moved, plate))
        return moved;
    return vertex;
}

feature* feature_of_corner_edge(EDGE* edge)
{
    flat_object* flat = find_flat_object(edge);
    return flat != nullptr ? flat->get_OwningFeature() : nullptr;
}
