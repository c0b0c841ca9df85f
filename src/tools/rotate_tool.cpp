/*
 * Turns hover, click and drag events into a rotation of one object about a vertical axis. Hovering
 * keeps the object under the cursor in object_ and its placement in base_; once it is selected,
 * hovering moves the centre instead. OnBeginDrag stores the starting placement, OnDrag works out
 * working_ afresh from base_ at each move, and OnEndDrag records the change and makes the result
 * the next base_. The handlers set their state first and call redraw last, since redraw copies
 * that state into the picture.
 */
#include "tools/rotate_tool.h"

#include "model/operations/object_moves.h"
#include "platform/services/messages.h"
#include "platform/vm/view/view_interface.h"
#include "tools/tool_manager.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// The centre is pressed, not hovered: it snaps from three point sizes away.
constexpr double snap_reach = 3.0;

}  // namespace

const char* vm_qvl_rotate_tool::tip_text()
{
    return "You have activated the Rotate tool.\n\nPoint and Click to select object to rotate.\nClick and Drag to "
           "rotate the object.\n\nDrag tips:\nTouch edges to snap to end- and midpoints.\n\nExit this tool with "
           "<ESCAPE>";
}

int vm_qvl_rotate_tool::display_type() const
{
    return manager_ != nullptr && manager_->get_View() != nullptr ? manager_->get_View()->display_type()
                                                                  : display_model;
}

IVMView* vm_qvl_rotate_tool::view() const
{
    return manager_ != nullptr && manager_->get_View() != nullptr ? manager_->get_View()->visualization_view()
                                                                  : nullptr;
}

SnappedPoint vm_qvl_rotate_tool::snapped(ToolPoint point) const
{
    return snapped_point(single_pick_, view(), point, nullptr, snap_reach * snap_limit_pixels());
}

vm_qvl_rotate_tool::vm_qvl_rotate_tool() : drawing_(vm_make<MoveToolDrawing>()) {}

void vm_qvl_rotate_tool::redraw()
{
    // Selection and dragging are masked by active_, so a redraw after Deactivate shows neither,
    // whatever the other fields still hold.
    MoveToolPicture picture;
    picture.selected = active_ && selected_;
    picture.dragging = active_ && dragging_;
    picture.reference = centre_;
    picture.reference_snapped = centre_snapped_;
    // The turned point is never snapped: it follows the cursor freely.
    picture.current = current_;
    picture.readout = readout_;
    picture.readout_offset = SPAvector(0, 0, 2);
    drawing_->show(std::move(picture));
    drawing_->place_in(active_ ? view() : nullptr);
    if (manager_ != nullptr && manager_->get_View() != nullptr)
        manager_->get_View()->redraw();
}

void vm_qvl_rotate_tool::Activate()
{
    active_ = true;
    object_ = MovedObject{};
    hovered_ = false;
    selected_ = dragging_ = false;
    readout_.clear();
    if (manager_ != nullptr && manager_->get_View() != nullptr)
        manager_->get_View()->set_cursor(cursor_id);
    (void)services::show_tip_once("rotate_enable", tip_text());
    redraw();
}

void vm_qvl_rotate_tool::Deactivate()
{
    active_ = false;
    object_.highlight(false);
    selected_ = dragging_ = false;
    redraw();
}

bool vm_qvl_rotate_tool::OnMouseMove(ToolPoint point)
{
    // A move with the button down must not reach last_hover_, which press_point later hands out as
    // the place of the press.
    if (dragging_ || manager_ == nullptr || (manager_->get_ButtonState() & 1) != 0)
        return false;
    last_hover_ = point;
    hovered_ = true;
    if (selected_) {
        const SnappedPoint at = snapped(point);
        centre_ = at.at;
        centre_snapped_ = at.snapped;
        redraw();
        return false;
    }
    // The old object loses its highlight before object_ is overwritten, as afterwards nothing here
    // could reach it.
    object_.highlight(false);
    object_ = object_under_cursor(*manager_, display_type());
    if (!object_.empty()) {
        base_ = object_.placement();
        object_.highlight(true);
    }
    return false;
}

bool vm_qvl_rotate_tool::OnClick(ToolPoint point)
{
    bool taken = false;
    if (selected_) {
        // Cleared before OnMouseMove, which would otherwise only move the centre and not look for
        // an object. A click on another object thus selects that one, and a click on empty ground
        // leaves nothing selected.
        selected_ = false;
        object_.highlight(false);
        (void)OnMouseMove(point);
        redraw();
        taken = true;
    }
    if (!object_.empty()) {
        selected_ = true;
        taken = true;
        redraw();
    }
    return taken;
}

bool vm_qvl_rotate_tool::OnBeginDrag(ToolPoint point)
{
    // An object merely hovered is enough, so press and drag work without a click first.
    if (!selected_ && object_.empty())
        return false;
    const SnappedPoint at = snapped(press_point(point));
    centre_ = current_ = at.at;
    centre_snapped_ = at.snapped;
    selected_ = dragging_ = true;
    readout_.clear();
    drag_start_ = base_ = working_ = object_.placement();
    redraw();
    return true;
}

bool vm_qvl_rotate_tool::OnDrag(ToolPoint point)
{
    if (!dragging_)
        return false;
    // With no ground point under the cursor the object stays as last placed, but the drag still
    // counts as handled.
    if (!point_on_ground(view(), point, current_))
        return true;
    const SPAvector radius = current_ - centre_;
    if (radius.len() > 1.0) {
        double a = std::atan2(radius.y(), radius.x()) * 180.0 / std::numbers::pi;
        if (a < 0.0)
            a += 360.0;
        // The small addition keeps a whole angle that came out a hair low, such as 89.9999999999,
        // from being cut to 89. A cursor at (-10, -10) from the centre gives -135, then 225.
        a = std::trunc(a + 1e-9);
        const SPAvector to_origin = SPAposition(0, 0, 0) - centre_;
        // Factors apply left to right: the start placement, centre to origin, turn, and back.
        // Starting from base_ rather than working_ keeps successive moves from adding up their
        // angles.
        working_ = base_ * translate_transf(to_origin) *
                   rotate_transf(a * std::numbers::pi / 180.0, SPAvector(0, 0, 1)) * translate_transf(-to_origin);
        char text[32];
        std::snprintf(text, sizeof text, "dA=%g", a);
        readout_ = text;
    } else {
        // On the pivot the pointer gives no direction: no turn.
        working_ = base_;
        readout_.clear();
    }
    (void)object_.place(working_);
    redraw();
    return true;
}

bool vm_qvl_rotate_tool::OnEndDrag(ToolPoint)
{
    if (!dragging_)
        return false;
    (void)object_.place(working_);
    dragging_ = false;
    // Uses drag_start_, so all the moves of a drag become one step.
    record_object_moved(object_.entity(), object_.kind, drag_start_, working_);
    base_ = working_;
    redraw();
    return true;
}

bool vm_qvl_rotate_tool::GetPrompt(ToolPoint, std::string& text)
{
    text = selected_ ? "Drag to rotate the object." : "Click to select an object to rotate";
    return true;
}
