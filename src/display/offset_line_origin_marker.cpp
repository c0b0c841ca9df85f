// The origin marker of a flange's offset line, kept by the sketch display
// object maker: a coordinate-system widget at the user-chosen origin that
// the line drags onto another flat's edge or vertex.

#include "display/sketch_display_object_maker.h"

#include "display/coordinate_system_display_object.h"
#include "display/display_ids.h"
#include "platform/vm/com/class_factory.h"
#include "platform/vm/math/spa_convert.h"
#include "sketch/offset_line_bend_xy.h"

namespace display {
namespace {

// The marker's drawing mode of the visualization components.
constexpr int origin_marker_mode = 2;
constexpr double origin_marker_scale = 1.0;
constexpr int origin_marker_drag_kind = 1;

}  // namespace

bool SketchDisplayObjectMaker::place_origin_marker(ENTITY* line, const SPAposition& origin, const SPAvector& normal)
{
    if (!is_offset_line_bend_xy(line))
        return false;
    // The kind test above runs first, so an entity that is no offset line gets no map entry.
    // Indexing adds an empty entry for a line met for the first time, and the reference lets the
    // creation below fill that entry in place.
    InterfacePtr<EntityDisplayObject>& marker = origin_markers_[line];
    if (!marker) {
        marker = vm_create_instance<EntityDisplayObject>(CLSID_qvl_coordinate_system);
        marker->set_Entity(line);
        marker->set_DisplayKind(display_kind_model);
        if (InterfacePtr<IQVLWidget> widget = marker.query<IQVLWidget>())
            widget->set_Mode(origin_marker_mode);
    }
    // The frame is set on each call, not just at creation, so a second call for the same line
    // moves its marker instead of making another.
    if (InterfacePtr<IQVLWidget> widget = marker.query<IQVLWidget>())
        widget->SetDragFrame(vm_from_spa(origin), vm_from_spa(normal), origin_marker_scale,
                             offset_line_bend_xy::origin_snap_point_parameter, origin_marker_drag_kind,
                             display_kind_model);
    // A hidden marker takes its new frame without a redraw; set_origin_marker_shown refreshes it
    // when it is turned on.
    if (marker->get_Visible())
        marker->Refresh();
    return true;
}

bool SketchDisplayObjectMaker::set_origin_marker_shown(ENTITY* line, bool on)
{
    // A plain lookup: showing or hiding does not create a marker, so place_origin_marker has to
    // come first for the line, otherwise the answer is false.
    const auto it = origin_markers_.find(line);
    if (it == origin_markers_.end())
        return false;
    it->second->set_Visible(on);
    if (on)
        it->second->Refresh();
    return true;
}

bool SketchDisplayObjectMaker::is_origin_marker_of(ENTITY* line, IVMDisplayObject* object)
{
    // Both sides are compared as IVMDisplayObject pointers, because two interfaces of one COM
    // object may have different addresses.
    const auto it = origin_markers_.find(line);
    return it != origin_markers_.end() && object != nullptr &&
           it->second.query<IVMDisplayObject>().get() == object;
}

EntityDisplayObject* SketchDisplayObjectMaker::origin_marker_of(const ENTITY* line) const
{
    // The pointer is borrowed: the map entry keeps the reference, and a caller that wants to hold
    // the marker longer must take its own.
    const auto it = origin_markers_.find(line);
    return it == origin_markers_.end() ? nullptr : it->second.get();
}

}  // namespace display
