#pragma once
// What the move and rotate tools work on: a whole part or a loose body,
// found behind the tool manager's last pick, with the transform a move of
// it changes (a part's flat-pattern transform, its solid's applied
// transform in the 3D model view, or a body's own transform). Also the
// cursor's point on the plane z = 0, snapped to the ends and middle of the
// edge under it, or to the centre of an arc or circle edge.

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_transf.h"
#include "tools/tool.h"

class BODY;
class ENTITY;
class IVMView;
class smpart;
class vm_qvl_single_pick;
class vm_qvl_tool_manager;
enum class placement_kind : int;

struct MovedObject {
    smpart* part = nullptr;
    BODY* body = nullptr;
    placement_kind kind{};

    bool empty() const { return part == nullptr && body == nullptr; }
    ENTITY* entity() const;
    // The transform a move changes, as it is now.
    SPAtransf placement() const;
    // Shows the object at t (the preview of a drag and its end alike).
    bool place(const SPAtransf& t) const;
    // Whether body is one of the bodies that move with the object.
    bool owns(const ENTITY* body) const;
    void highlight(bool on) const;
};

// The object behind the manager's last pick: the picked flat edge, bend
// face, entity without a type code or bend line's entity, in that order; a
// feature's part, else the entity's body. display_type 3 (the 3D model)
// moves a part's solid, any other its flat pattern.
MovedObject object_under_cursor(const vm_qvl_tool_manager& manager, int display_type);

struct SnappedPoint {
    SPAposition at;
    bool snapped = false;
};

// The cursor's point on z = 0; false when the view's ray runs parallel to it.
bool point_on_ground(IVMView* view, ToolPoint point, SPAposition& at);

// That point taken to the start, end or middle of the edge under the cursor
// when one is within limit pixels of it (later ones win), or to the centre
// of an arc or circle edge wherever the cursor touches it; edges of the
// excluded object are passed over, so a dragged object never snaps to
// itself.
SnappedPoint snapped_point(vm_qvl_single_pick* pick, IVMView* view, ToolPoint point, const MovedObject* excluded,
                           double limit_pixels);

// The point size of the General options (the snap distance in pixels).
double snap_limit_pixels();
