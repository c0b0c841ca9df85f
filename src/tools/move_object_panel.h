#pragma once
// The Move object dialog as the move tool reaches it: shown while the tool
// moves (hidden while it rotates), filled from a drag, and read for the
// Resolution step. Without the dialog nothing shows and the step is 1.

#include <string>

#include "platform/services/neighbour_slot.h"

class MoveObjectTarget;

class MoveObjectPanel {
public:
    virtual ~MoveObjectPanel() = default;
    // Shows the dialog, whose Apply and Exit then go to target.
    virtual void show(MoveObjectTarget* /*target*/) {}
    virtual void hide() {}
    virtual void set_delta(double /*dx*/, double /*dy*/) {}
    virtual void set_polar(double /*length*/, double /*angle_degrees*/) {}
    virtual void set_polar_angle(double /*angle_degrees*/) {}
    // The Resolution as typed; empty without the dialog.
    virtual std::string resolution() { return {}; }
};

inline MoveObjectPanel& move_object_panel() { return NeighbourSlot<MoveObjectPanel>::get(); }
