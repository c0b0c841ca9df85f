#pragma once
// What the punch placement tool needs of the Punch panel (the main frame's
// panel 14): showing the punch being placed, the "Sketch" and "Origin"
// insertion-point toggles and the "Insert Multiple" check. Until the
// application installs a panel through NeighbourSlot none is shown: the
// tool keeps the toggles itself, so placing still works from the view.

#include "platform/services/neighbour_slot.h"

class punch_feature_ver2;

class PunchPanel {
public:
    virtual ~PunchPanel() = default;
    // Shows the panel with the punch (null none).
    virtual void show_feature(punch_feature_ver2* /*punch*/) {}
    virtual void set_toggles(bool /*sketch_enabled*/, bool /*sketch_checked*/, bool /*origin_enabled*/,
                             bool /*origin_checked*/)
    {
    }
    virtual bool insert_multiple() const { return false; }
};

inline PunchPanel& punch_panel() { return NeighbourSlot<PunchPanel>::get(); }
