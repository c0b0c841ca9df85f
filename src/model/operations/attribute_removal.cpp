/*
 * Loses the attributes of an entity that a predicate accepts. The four public functions pair one
 * of two walks (the entity alone, or its faces, edges and vertices and then itself) with one of
 * two predicates (everything, or is_attrib_qvl). A null entity is ignored.
 */
#include "model/operations/attribute_removal.h"

#include "model/framework/attrib_qvl.h"
#include "platform/kernel/entity/attrib.h"
#include "platform/kernel/ops/listing.h"

#include <vector>

namespace {

template <class Which>
void remove_attributes(ENTITY* entity, Which which)
{
    if (entity == nullptr)
        return;
    // Collected first: losing an attribute changes the chain being walked.
    std::vector<ATTRIB*> attributes;
    for (ATTRIB* a = entity->attrib(); a != nullptr; a = a->next())
        if (which(a))
            attributes.push_back(a);
    for (ATTRIB* a : attributes)
        a->lose();
}

template <class Which>
void strip(ENTITY* entity, Which which)
{
    if (entity == nullptr)
        return;
    // The listing outcomes are dropped on purpose of reach: a listing that fails stops neither the
    // others nor the removal on the entity itself.
    ENTITY_LIST pieces;
    (void)api_get_faces(entity, pieces);
    (void)api_get_edges(entity, pieces);
    (void)api_get_vertices(entity, pieces);
    for (ENTITY* piece : pieces)
        remove_attributes(piece, which);
    remove_attributes(entity, which);
}

bool any(const ATTRIB*) { return true; }

}  // namespace

void remove_all_attributes(ENTITY* entity) { remove_attributes(entity, any); }
void remove_attrib_qvl_attributes(ENTITY* entity) { remove_attributes(entity, is_attrib_qvl); }
void strip_all_attributes(ENTITY* entity) { strip(entity, any); }
void strip_attrib_qvl(ENTITY* entity) { strip(entity, is_attrib_qvl); }
