#pragma once

// The dimension lines of a dimension system: dX, dY, dZ of the measure
// point in the system's frame and its distance L from the origin (ids 31 to
// 34). They are made and drawn a floor above (the display), which installs
// its maker at start-up (display::SystemDisplayObjectMaker); until then
// every call answers false and no line is drawn. Each call names the owning
// system; the maker keeps its lines until the system ends for good.

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"
#include "platform/services/neighbour_slot.h"

class BODY;
class ENTITY;
class IVMDisplayObject;

namespace dimensions {

// Where one dimension line stands, in model coordinates: the measured ends,
// the side its line is offset to, the plane it lies in (a point and the
// plane's second direction) and the point and direction a drag measures from.
struct SystemDimensionLine {
    SPAposition start;
    SPAposition end;
    SPAvector offset_direction;
    SPAposition plane_point;
    SPAvector second_direction;
    SPAposition reference_point;
    SPAvector direction;
};

// The text kinds of the lines: their value follows "dX = ", "dY = ",
// "dZ = " or "L = "; 0 shows the value alone.
inline constexpr int axis_text_x = 128;
inline constexpr int axis_text_y = 256;
inline constexpr int axis_text_z = 512;
inline constexpr int axis_text_length = 1024;

class SystemDisplayObjects {
public:
    virtual ~SystemDisplayObjects() = default;
    // Places the system's line `id` (31 to 34) in the model views; the line
    // is made on first use.
    virtual bool place_dimension(ENTITY* /*system*/, int /*id*/, const SystemDimensionLine& /*line*/) { return false; }
    // Shows or hides the line with its text kind.
    virtual bool set_dimension_shown(ENTITY* /*system*/, int /*id*/, bool /*on*/, int /*text_kind*/) { return false; }
    // "Show All": no line or widget stays hidden by the user.
    virtual bool clear_hidden_by_user(ENTITY* /*system*/) { return false; }

    // The bodies of a shown system (its arrows and balls) are drawn in the
    // model views of the system's document from their making until they are
    // deleted or the system ends. They are never among the document's
    // top-level bodies, so neither saved beside the model nor exported.
    virtual bool add_system_body(ENTITY* /*system*/, BODY* /*body*/) { return false; }
    virtual bool remove_system_body(BODY* /*body*/) { return false; }
    // The body was carried to a new place: its drawing follows.
    virtual bool system_body_moved(BODY* /*body*/) { return false; }
    // A system's display objects switched on or off (undone, redone,
    // erased): its bodies are drawn only while they are on.
    virtual bool set_system_bodies_shown(ENTITY* /*system*/, bool /*on*/) { return false; }
    // Lights the body (a system whose reference is dragged) or puts its
    // own colour back; lighting a lit body changes nothing.
    virtual bool highlight_system_body(BODY* /*body*/, bool /*on*/) { return false; }

    // A reference widget (25 to 30) of a system at its position, the normal
    // of the frame's plane, shown; or hidden. Made on first use.
    virtual bool place_widget(ENTITY* /*system*/, int /*id*/, const SPAposition& /*at*/, const SPAvector& /*normal*/)
    {
        return false;
    }
    virtual bool hide_widget(ENTITY* /*system*/, int /*id*/) { return false; }
    // The reference id of one of the systems' widgets; 0 for any other
    // display object.
    virtual int widget_id(IVMDisplayObject* /*object*/) { return 0; }
    // The id (31 to 34) of one of the systems' dimension lines; 0 for any
    // other display object.
    virtual int line_id(IVMDisplayObject* /*object*/) { return 0; }
};

inline SystemDisplayObjects& system_display_objects() { return NeighbourSlot<SystemDisplayObjects>::get(); }

}  // namespace dimensions
