#pragma once

// The display object that draws a punch feature (its outline and its
// measure-origin marker). It is made and drawn a floor above (the display),
// which installs its maker at start-up (display::PunchDisplayObjectMaker);
// until then every call answers false and nothing of a punch is drawn. Each
// call names the owning punch; the maker keeps its object until the punch
// ends for good.

#include "platform/services/neighbour_slot.h"

class ENTITY;

class PunchDisplayObjects {
public:
    virtual ~PunchDisplayObjects() = default;
    // The punch's display object exists from now on.
    virtual bool create(ENTITY* /*punch*/) { return false; }
    // Filed in (or taken out of) the display list of the punch's document;
    // a shown object draws the punch's point arrays as they are now.
    virtual bool set_shown(ENTITY* /*punch*/, bool /*on*/) { return false; }
};

inline PunchDisplayObjects& punch_display_objects() { return NeighbourSlot<PunchDisplayObjects>::get(); }
