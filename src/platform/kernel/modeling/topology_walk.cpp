/*
 * Finds the body above a face through its shell and lump, or above another entity through
 * get_owner, with null where the chain breaks off.
 */
#include "platform/kernel/modeling/topology_walk.h"

#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"

BODY* owning_body(const FACE* face)
{
    if (face == nullptr || face->shell() == nullptr || face->shell()->lump() == nullptr)
        return nullptr;
    return face->shell()->lump()->body();
}

BODY* owning_body(ENTITY* e)
{
    ENTITY* owner = get_owner(e);
    return is_BODY(owner) ? static_cast<BODY*>(owner) : nullptr;
}
