#pragma once
// The seam through which a punch tool's cache has the formed body of a
// formed kind built (dimples, louvers, ball imprint, anchorage,
// countersink). Until the form builders are installed the default answers
// "not available" with no body, and the cache stays without one; it asks
// again at the next request.

#include "platform/services/neighbour_slot.h"

class BODY;

namespace punch {

class punch_tool;

class FormedPunchBodies {
public:
    virtual ~FormedPunchBodies() = default;
    // The body of the tool's form at the sheet thickness, in the form frame,
    // owned by the caller; null when it cannot be built.
    virtual BODY* build_formed_body(const punch_tool& /*tool*/, double /*thickness*/) { return nullptr; }
};

using FormedPunchBodiesSlot = NeighbourSlot<FormedPunchBodies>;

}  // namespace punch
