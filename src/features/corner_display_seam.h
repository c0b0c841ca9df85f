#pragma once

// The preview display object of a fillet or chamfer corner (the fillet's
// arc, the chamfer's cut), owned by the corner's data attribute. It is made
// and drawn a floor above (the display), which installs its maker at
// start-up (display::CornerDisplayObjectMaker); until then every call
// answers false and nothing of a corner is drawn. The maker keeps the
// object until the attribute ends for good.

#include "platform/services/neighbour_slot.h"

class ENTITY;

class CornerDisplayObjects {
public:
    virtual ~CornerDisplayObjects() = default;
    // The corner's preview object exists from now on.
    virtual bool create(ENTITY* /*corner*/) { return false; }
    // Filed in (or taken out of) the display list; a shown object draws the
    // corner's preview points as they are now.
    virtual bool set_shown(ENTITY* /*corner*/, bool /*on*/) { return false; }
    // "Show All": the object is no longer hidden by the user.
    virtual bool show_again(ENTITY* /*corner*/) { return false; }
};

inline CornerDisplayObjects& corner_display_objects() { return NeighbourSlot<CornerDisplayObjects>::get(); }
