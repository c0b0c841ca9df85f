#include "model/operations/attribute_removal.h"

#include "platform/kernel/entity/attrib.h"
#include "platform/kernel/ops/listing.h"

#include <vector>

void remove_all_attributes(ENTITY* entity)
{
    if (entity == nullptr)
        return;
    // Collected first: losing an attribute changes the chain being walked.
    std::vector<ATTRIB*> attributes;
    for (ATTRIB* a = entity->attrib(); a != nullptr; a = a->next())
        attributes.push_back(a);
    for (ATTRIB* a : attributes)
        a->lose();
}

void strip_all_attributes(ENTITY* entity)
{
    if (entity == nullptr)
        return;
    ENTITY_LIST pieces;
    (void)api_get_faces(entity, pieces);
    (void)api_get_edges(entity, pieces);
    (void)api_get_vertices(entity, pieces);
    for (ENTITY* piece : pieces)
        remove_all_attributes(piece);
    remove_all_attributes(entity);
}
