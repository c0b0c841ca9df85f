#pragma once

// A drag of one of the widgets of a reference dimension's end point or
// plane onto a point of the model. While it lasts the dragged item follows
// the cursor: onto the edge point under it (an arc's centre, a straight
// edge's start, middle or end, as the tools snap), else onto the point where
// the pick ray meets the dimension's plane. The release commits only onto a
// model point: its snap point is replaced as one undo step.

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

#include <vector>

class ENTITY;
class entity_qvl;
class snap_point;
class IVMInputPosition;

namespace dimensions {

struct DimensionWidgetDrag {
    bool dragging = false;
    int widget = 0;
    // The model entity under the cursor at the last move; null over nothing.
    ENTITY* picked = nullptr;
    SPAposition start{0.0, 0.0, 0.0};
    SPAposition candidate{0.0, 0.0, 0.0};

    void begin(int widget_id, const SPAposition& at);
    void clear();
    // Follows the cursor of event (see above); false, nothing changed,
    // without a tool manager or when the ray misses the plane too.
    bool follow(IVMInputPosition* event, const SPAposition& plane_origin, const SPAunit_vector& plane_normal);
};

// Replaces owner's snap point `widget_id` by a new one on picked at `at`, as
// one undo step; the old one goes to `replaced` (kept for the undo). False,
// nothing changed, when no snap point can be made there.
bool replace_dragged_snap_point(entity_qvl& owner, int widget_id, ENTITY* picked, const SPAposition& at,
                                std::vector<snap_point*>& replaced);

}  // namespace dimensions
