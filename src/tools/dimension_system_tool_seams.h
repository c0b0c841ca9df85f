#pragma once
// The Dimension System panel as the dimension system tool (ToolId 7) drives
// it. The panel lives in the dialogs above the tools; until the application
// installs it through NeighbourSlot it is absent: it shows nothing, its
// "Select >>" reads off (so clicks fall through to the manager) and it
// holds no dimension system.

#include "platform/services/neighbour_slot.h"

namespace dimensions {
class dimension_system3d;
}

class DimensionSystemPanel {
public:
    virtual ~DimensionSystemPanel() = default;
    // Shows the panel (the main frame's panel 9).
    virtual void show() {}
    // The "Select >>" toggle: a click picks the dimension to drive.
    virtual bool is_selecting() { return false; }
    // Switches "Select >>" and loads the controls again.
    virtual void set_selecting(bool /*on*/) {}
    // The dimension system the panel shows and drives; null none.
    virtual dimensions::dimension_system3d* system() { return nullptr; }
    virtual void set_system(dimensions::dimension_system3d* /*system*/) {}
};

inline DimensionSystemPanel& dimension_system_panel() { return NeighbourSlot<DimensionSystemPanel>::get(); }
