/*
 * Passes a non-null face to the lookup that NeighbourSlot holds.
 */
#include "unfold/conical/wanted_bend.h"

std::optional<WantedBend> find_wanted_bend(FACE* face)
{
    if (face == nullptr)
        return std::nullopt;
    return NeighbourSlot<WantedBendLookup>::get().wanted_bend(face);
}
