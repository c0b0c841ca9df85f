#pragma once

// The main frame's panels: the Part Manager tree and the feature panels.

#include "platform/services/neighbour_slot.h"

class ENTITY;

class PanelsNeighbour {
public:
    virtual ~PanelsNeighbour() = default;
    // The Part Manager tree shows the model's lists again.
    virtual void refresh_part_manager_bar() {}
    // The history's reset: every feature panel lets go of its entity and the
    // Part Manager is shown.
    virtual void clear_feature_panels() {}
    virtual void show_part_manager_bar() {}
    // The main frame's feature panels by number (4 the Relief panel, 5 the
    // Bend panel, 9 the Dimension System panel with a dimension system, 13
    // the Sketch Plane Definition panel with the part whose coordinate
    // system it edits): shows the panel with the entity in it; false when
    // the panel is not available.
    virtual bool show_feature_panel(int /*panel*/, ENTITY* /*feature*/) { return false; }
    // Gives the panel the feature without showing it (null: none).
    virtual void set_panel_feature(int /*panel*/, ENTITY* /*feature*/) {}
    // The number of the feature panel the main frame shows; 0 none.
    virtual int shown_panel() { return 0; }
    // While held (a refused change being taken back) the panel shown stays
    // shown and no other is brought forward: showing a panel only gives it
    // its entity. Calls nest: each hold is followed by one release.
    virtual void hold_shown_panel(bool /*held*/) {}
};

inline PanelsNeighbour& panels_neighbour() { return NeighbourSlot<PanelsNeighbour>::get(); }

// Short for panels_neighbour().refresh_part_manager_bar(): every list change
// of the model calls it.
inline void refresh_part_manager_bar() { panels_neighbour().refresh_part_manager_bar(); }
