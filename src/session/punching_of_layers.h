#pragma once

// Punching as the documents reach it: each document's punch tool library,
// read from the unit system's library file when the document gets its
// model root. Installed by start_layers().

#include "model/neighbours/punching_neighbour.h"

namespace session {

class PunchingOfLayers final : public PunchingNeighbour {
public:
    // A new library entity (punch/punch_tool_library_entity.h); null when
    // it could not be made.
    ENTITY* create_punch_tool_library() override;
};

}  // namespace session
