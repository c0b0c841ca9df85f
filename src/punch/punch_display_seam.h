#pragma once

// The display objects of a punch feature: the one that draws its outline and
// its measure-origin marker, and its two Origin widgets. They are made and
// drawn a floor above (the display), which installs its maker at start-up
// (display::PunchDisplayObjectMaker); until then every call answers false
// and nothing of a punch is drawn or dragged. Each call names the owning
// punch; the maker keeps its objects until the punch ends for good.

#include "model/framework/interface_types.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"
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

    // The Origin widgets: drag handles of the punch's position (its Origin
    // parameter), one for the flat-pattern views (view type 2, sketch
    // coordinates) and one for the model views (3, model coordinates), each
    // standing at the punch centre on the plane's normal. Made on first use.
    virtual bool place_origin_widget(ENTITY* /*punch*/, int /*view_type*/, const SPAposition& /*centre*/,
                                     const SPAvector& /*normal*/)
    {
        return false;
    }
    virtual bool set_origin_widgets_shown(ENTITY* /*punch*/, bool /*on*/) { return false; }
    // Whether the object is one of the punch's Origin widgets.
    virtual bool is_origin_widget(ENTITY* /*punch*/, IVMDisplayObject* /*object*/) { return false; }
    // The older punch's handles: its coordinate-system objects before the
    // Origin widget (punch_feature::get_Handles), one row per view type,
    // each dragging its parameter as a length away from the punch. They
    // stand where the punch last placed them; a slot the punch leaves
    // unplaced stays hidden. Made on first use.
    virtual bool place_handles(ENTITY* /*punch*/) { return false; }
    virtual bool set_handles_shown(ENTITY* /*punch*/, bool /*on*/) { return false; }
    // "Show All": neither the Origin widgets, the handles nor the punch's
    // display object stay hidden by the user.
    virtual bool clear_hidden_by_user(ENTITY* /*punch*/) { return false; }
    // The parameter the punch's handle shows (25 for its position handle);
    // 0 for an object that is not one of the punch's handles.
    virtual int parameter_of(ENTITY* /*punch*/, IVMDisplayObject* /*object*/) { return 0; }
};

inline PunchDisplayObjects& punch_display_objects() { return NeighbourSlot<PunchDisplayObjects>::get(); }
