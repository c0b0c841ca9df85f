#pragma once

// The sketch features: they keep per-vertex data of their profile that must
// follow when undo or redo relinks the profile's topology. Each call answers
// false when the entity is not a sketch feature (or sketches are not
// available).

#include "model/neighbours/neighbour_slot.h"

class ENTITY;

class SketchesNeighbour {
public:
    virtual ~SketchesNeighbour() = default;
    // Vertices have left the profile's wire.
    virtual bool on_vertex_removed(ENTITY* /*sketch*/) { return false; }
    // Vertices have come into the profile's wire.
    virtual bool on_vertex_inserted(ENTITY* /*sketch*/) { return false; }
    // An edge was replaced: the segment data and the drawing arrays are read
    // again for the profile's number of vertices.
    virtual bool refresh_segments(ENTITY* /*sketch*/) { return false; }
};

inline SketchesNeighbour& sketches_neighbour() { return NeighbourSlot<SketchesNeighbour>::get(); }
