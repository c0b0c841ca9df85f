#pragma once

// The display objects of an older flange (its outline preview and its
// eighteen drag handles). They are made and drawn a floor above (the
// display), which installs its maker at start-up
// (display::FlangeDisplayObjectMaker); until then every call answers false
// and nothing of the flange's preview or handles is drawn. Each call names
// the owning flange; the maker keeps its objects until the flange ends for
// good.

#include "platform/services/neighbour_slot.h"

class ENTITY;

class FlangeDisplayObjects {
public:
    virtual ~FlangeDisplayObjects() = default;
    // The objects are filed in (or taken out of) the display list of the
    // flange's document; made on first use.
    virtual bool set_shown(ENTITY* /*flange*/, bool /*on*/) { return false; }
    // The handles placed again where the flange's handle list says and the
    // outline redrawn, when they are shown.
    virtual bool refresh(ENTITY* /*flange*/) { return false; }
    // "Show All": no handle and not the outline stays hidden by the user.
    virtual bool show_all(ENTITY* /*flange*/) { return false; }
};

inline FlangeDisplayObjects& flange_display_objects() { return NeighbourSlot<FlangeDisplayObjects>::get(); }
