#pragma once

// The walls standing over flange bends: a flange's rectangle whose base
// spans its bend's far edge. The sketches that make them live floors above
// the model; a regeneration inside a user's edit notes them before its pass
// and has them fitted after it, so that a wall keeps spanning its bend when
// the pass changed the bend's length (model/objects/walls_over_bends_edit.h).

#include <memory>
#include <string>
#include <vector>

#include "platform/services/neighbour_slot.h"

class smpart;

// What fitting the walls came to.
struct WallsFitted {
    // Empty when every noted wall stands over its bend; otherwise why one
    // cannot (its bend left no length, a flange left no straight wall), for
    // the caller to take the edit back.
    std::string refusal;
    // What the regenerations where walls moved met, each text once: the
    // edit tells them with its own, as a redo of its step would.
    std::vector<std::string> messages;
};

// The walls of one part as they stood when noted.
class NotedWalls {
public:
    virtual ~NotedWalls() = default;
    // Every noted wall whose bend's far edge is now longer or shorter takes
    // its new length (each move recorded into the undo step being
    // recorded) and the part is regenerated where walls moved.
    virtual WallsFitted fit() = 0;
};

class WallsOverBendsNeighbour {
public:
    virtual ~WallsOverBendsNeighbour() = default;
    // The part's walls over bends as they stand now; none while walls are
    // not available (nothing is then fitted).
    virtual std::unique_ptr<NotedWalls> note_walls(smpart*) { return nullptr; }
};

inline WallsOverBendsNeighbour& walls_over_bends_neighbour() { return NeighbourSlot<WallsOverBendsNeighbour>::get(); }
