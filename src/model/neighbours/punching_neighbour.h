#pragma once

// Punching as the documents see it: each document holds one punch tool
// library, made when the document gets its model root.

#include "platform/services/neighbour_slot.h"

class ENTITY;

class PunchingNeighbour {
public:
    virtual ~PunchingNeighbour() = default;
    // A new punch tool library, which reads the library file; null while
    // punching is not available. The document owns it.
    virtual ENTITY* create_punch_tool_library() { return nullptr; }
};

inline PunchingNeighbour& punching_neighbour() { return NeighbourSlot<PunchingNeighbour>::get(); }
