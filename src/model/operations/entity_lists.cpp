/*
 * Works through entity lists one entity at a time: adds one list to another, flags the model
 * entities in a mixed list, or empties a list taken by value.
 */
#include "model/operations/entity_lists.h"

#include "model/framework/entity_qvl.h"

void append_entity_list(ENTITY_LIST& target, const ENTITY_LIST& source)
{
    for (ENTITY* e : source)
        target.add(e);
}

void set_invalid_on_list(const ENTITY_LIST& entities, bool invalid)
{
    for (ENTITY* e : entities)
        if (is_entity_qvl(e))
            static_cast<entity_qvl*>(e)->set_Invalid(invalid);
}

void discard_entity_list_and_text(ENTITY_LIST entities, std::string text)
{
    entities.clear();
    text.clear();
}
