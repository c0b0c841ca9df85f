#pragma once

// The dimensions: the reference dimensions a model root keeps.

#include "platform/services/neighbour_slot.h"

class ENTITY;

class DimensionsNeighbour {
public:
    virtual ~DimensionsNeighbour() = default;
    // Rebuilds the reference dimensions held by the manager; true when done.
    virtual bool rebuild_reference_dimensions(ENTITY* /*manager*/) { return false; }
    virtual bool is_reference_dimension(const ENTITY*) { return false; }
    // The entity a reference dimension is erased from and put back into.
    virtual ENTITY* reference_dimension_owner(ENTITY*) { return nullptr; }
};

inline DimensionsNeighbour& dimensions_neighbour() { return NeighbourSlot<DimensionsNeighbour>::get(); }
