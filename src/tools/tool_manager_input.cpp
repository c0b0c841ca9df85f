// The tool manager as the input handler of its document's windows: mouse
// events go to the active tool first; what it leaves goes to the display
// object under the press (drag, click, double click, tip), else to the model
// entity under it (widget drag, select, cursor, menu), or becomes a camera
// drag, a click that ends the tool, Zoom Extents on a double click,
// or the context menu of a right click.

#include "tools/tool_manager.h"

#include <optional>

#include "model/framework/context_menu.h"
#include "model/design/feature.h"
#include "model/framework/entity_qvl.h"
#include "platform/services/messages.h"
#include "platform/vm/input/input_event.h"
#include "display/display_geometry.h"
#include "model/history/history_step.h"
#include "tools/edge_point_pick.h"

namespace {

constexpr int command_exit_tool = 32853;
constexpr int command_center_here = 33019;
constexpr int camera_turn = 2;
constexpr int camera_zoom = 5;

enum LastEvent : int { event_press = 1, event_move = 2, event_release = 3 };

// The view's event for a display object, or one made of the point.
InterfacePtr<IVMInputPosition> event_of(const ToolMouse& mouse)
{
    if (mouse.position != nullptr)
        return InterfacePtr<IVMInputPosition>(mouse.position);
    const int button = mouse.left ? vm_button_left : mouse.right ? vm_button_right : vm_button_none;
    return vm_make_input_event(nullptr, mouse.point.x, mouse.point.y, button, 0, mouse.left, mouse.right);
}

// The window's cursor id of a model entity's cursor.
int cursor_id(qvl_cursor cursor) { return static_cast<int>(cursor); }

}  // namespace

void vm_qvl_tool_manager::SetText(bool show, const std::string& text)
{
    tip_shown_ = show;
    tip_text_ = text;
}

void vm_qvl_tool_manager::show_tip(const std::string& text)
{
    if (tooltip_ != nullptr)
        tooltip_->SetText(text);
}

InterfacePtr<IVMInputPosition> vm_qvl_tool_manager::context_event() const
{
    return event_of({context_point_, false, false});
}

EntityDisplayObject* vm_qvl_tool_manager::gesture_object() const
{
    return widgets_suspended_ ? nullptr : gesture_object_.get();
}

void vm_qvl_tool_manager::take_gesture_targets()
{
    gesture_object_.Assign(get_PickedDisplayObject());
    picked_.take_gesture_targets();
}

void vm_qvl_tool_manager::clear_gesture_targets()
{
    gesture_object_ = nullptr;
    picked_.clear_gesture_targets();
}

bool vm_qvl_tool_manager::SuspendWidgets(bool suspend)
{
    const bool previous = widgets_suspended_;
    widgets_suspended_ = suspend;
    return previous;
}

bool vm_qvl_tool_manager::pick_at(ToolPoint point)
{
    if (view_ == nullptr)
        return false;
    return PickAt(view_->pick_input(point), view_->display_type());
}

flat_object* vm_qvl_tool_manager::PickFlatAt(IVMInputPosition* event)
{
    if (event == nullptr || view_ == nullptr)
        return nullptr;
    PickInput input = view_->pick_input(ToolPoint{event->get_X(), event->get_Y()});
    // The dragged widget follows the cursor; what counts is the flat beneath.
    input.widgets.clear();
    (void)PickAt(input, view_->display_type());
    return get_PickedFlatObject();
}

bool vm_qvl_tool_manager::PickPointOnPlane(IVMInputPosition* event, const SPAposition& origin,
                                           const SPAunit_vector& normal, SPAposition& out)
{
    vm_vec3 at;
    if (!pick_point_on_plane(event, vm_vec3{origin.x(), origin.y(), origin.z()},
                             vm_vec3{normal.x(), normal.y(), normal.z()}, at))
        return false;
    out = SPAposition(at.x, at.y, at.z);
    return true;
}

ENTITY* vm_qvl_tool_manager::PickEdgePoint(IVMInputPosition* event, SPAposition& out)
{
    if (event == nullptr || view_ == nullptr)
        return nullptr;
    // The pick starts afresh, which forgets what a press picked; the drag
    // asking goes on with its targets.
    const InterfacePtr<EntityDisplayObject> object = gesture_object_;
    entity_qvl* entity = picked_.gesture_entity();
    flat_object* flat = picked_.gesture_flat();
    ENTITY* found = pick_edge_point(event, out, view_->display_type());
    gesture_object_ = object;
    picked_.restore_gesture_targets(entity, flat);
    return found;
}

bool vm_qvl_tool_manager::EditWithTool(int kind, ENTITY* entity)
{
    if (entity == nullptr || tool(kind) == nullptr)
        return false;
    if (active_ != kind)
        (void)ActivateTool(kind, true);
    vm_qvl_tool* current = GetCurrentTool();
    return active_ == kind && current != nullptr && current->Edit(entity);
}

bool vm_qvl_tool_manager::ProcessMouseEvent(int kind, const ToolMouse& mouse)
{
    // What a press, release or drag move leads to (a tool's click, a
    // dialog it opens, a refusal taken back) leaves the redo list unless a
    // change stands; a move with no button changes nothing.
    std::optional<history_step> event_step;
    if (mouse.left || mouse.right || kind != 0)
        event_step.emplace(history_step::kind::keeps_redo);
    bool handled = false;
    int last = last_event_;
    if (mouse.left) {
        switch (kind) {
        case 1:
            handled = on_left_down(mouse), last = event_press;
            break;
        case 2:
            handled = on_left_up(mouse), last = event_release;
            break;
        case 3:
            handled = on_left_double(mouse), last = event_release;
            break;
        default:
            handled = on_left_drag(mouse), last = event_move;
            break;
        }
    } else if (mouse.right) {
        switch (kind) {
        case 1:
            handled = on_right_down(mouse), last = event_press;
            break;
        case 2:
            handled = on_right_up(mouse), last = event_release;
            break;
        case 0:
            handled = on_right_drag(mouse), last = event_move;
            break;
        default:
            return false;
        }
    } else if (kind == 0) {
        handled = on_hover(mouse), last = event_move;
    } else {
        return false;
    }
    // Set after the handler, so that each handler sees the event before it.
    last_event_ = last;
    return handled;
}

bool vm_qvl_tool_manager::on_left_down(const ToolMouse& mouse)
{
    // A drag whose release never came (the window lost the mouse) ends here.
    drag_step_.reset();
    left_press_ = mouse.point;
    left_press_event_ = press_event_of(mouse);
    gesture_ = gesture_none;
    press_found_ = false;
    picked_object_ = nullptr;
    picked_.clear();
    clear_gesture_targets();
    pick_.Reset();
    // A tool that takes the press itself leaves no drag target to the manager.
    if (vm_qvl_tool* tool = GetCurrentTool(); tool != nullptr && tool->OnLeftButtonDown(mouse.point))
        return true;
    press_found_ = pick_at(mouse.point);
    if (press_found_)
        take_gesture_targets();
    return true;
}

// The first move 4 pixels from the press starts one gesture: the tool's
// drag, else the display object's under the press, else the model entity's
// under it, else the camera's. The drag is one step of its own group from
// here to the release (history_step.h), whoever takes it; a camera drag
// changes nothing and its step goes. Every drag begins at the press, not
// at the move that crossed the threshold: what it changes is measured from
// where the user took hold.
bool vm_qvl_tool_manager::begin_left_gesture(vm_qvl_tool* tool, const ToolMouse& mouse)
{
    drag_step_ = std::make_unique<history_step>();
    if (tool != nullptr && tool->OnBeginDrag(left_press_) && tool->OnDrag(mouse.point)) {
        gesture_ = gesture_tool;
        return true;
    }
    if (EntityDisplayObject* object = gesture_object()) {
        if (object->OnBeginDrag(left_press_event_.get())) {
            gesture_ = gesture_display_object;
            return true;
        }
    }
    if (entity_qvl* entity = picked_.gesture_entity()) {
        if (entity->on_widget_press(left_press_event_.get(), nullptr)) {
            gesture_ = gesture_entity;
            return true;
        }
    }
    gesture_ = gesture_camera;
    drag_step_.reset();
    if (view_ != nullptr)
        view_->camera_drag(1, left_press_, camera_turn);
    return true;
}

InterfacePtr<IVMInputPosition> vm_qvl_tool_manager::press_event_of(const ToolMouse& mouse)
{
    // A copy: the view may hand the same event object out again, moved.
    if (mouse.position == nullptr)
        return event_of(mouse);
    IVMInputPosition& p = *mouse.position;
    InterfacePtr<IVMInputPosition> press =
        vm_make_input_event(p.get_View().get(), p.get_X(), p.get_Y(), p.get_Button(), p.get_Modifiers(),
                            p.get_LeftButton(), p.get_RightButton());
    press->set_Window(p.get_Window());
    return press;
}

bool vm_qvl_tool_manager::drag_under_way() const { return drag_step_ != nullptr; }

bool vm_qvl_tool_manager::on_left_drag(const ToolMouse& mouse)
{
    vm_qvl_tool* tool = GetCurrentTool();
    if (tool != nullptr && tool->OnMouseMove(mouse.point))
        return true;
    if (gesture_ == gesture_none && starts_drag(left_press_, mouse.point)) {
        begin_left_gesture(tool, mouse);
        if (view_ != nullptr)
            view_->redraw();
    }
    // The gesture goes on, also on the move that started it.
    if (gesture_ == gesture_tool && tool != nullptr) {
        tool->OnDrag(mouse.point);
    } else if (gesture_ == gesture_display_object) {
        if (EntityDisplayObject* object = gesture_object())
            object->OnDrag(event_of(mouse).get());
    } else if (gesture_ == gesture_entity) {
        if (entity_qvl* entity = picked_.gesture_entity())
            entity->on_widget_release(event_of(mouse).get(), nullptr);
    } else if (gesture_ == gesture_camera && view_ != nullptr) {
        view_->camera_drag(0, mouse.point, camera_turn);
    }
    // A drag shows what the tool or the display object says of it.
    show_tip(tip_text_);
    if (view_ != nullptr)
        view_->redraw();
    return true;
}

bool vm_qvl_tool_manager::on_left_up(const ToolMouse& mouse)
{
    vm_qvl_tool* tool = GetCurrentTool();
    // The gesture stays as it is until the next press.
    if (tool != nullptr && tool->OnLeftButtonUp(mouse.point))
        return true;
    if (gesture_ != gesture_none) {
        if (gesture_ == gesture_tool && tool != nullptr && tool->OnDrag(mouse.point))
            tool->OnEndDrag(mouse.point);
        if (gesture_ == gesture_display_object) {
            if (EntityDisplayObject* object = gesture_object()) {
                const InterfacePtr<IVMInputPosition> position = event_of(mouse);
                // A drag its object ends as nothing (let go over nothing)
                // recorded nothing: its step goes with it below.
                if (object->OnDrag(position.get()))
                    (void)object->OnEndDrag(position.get());
            }
        }
        if (gesture_ == gesture_entity) {
            if (entity_qvl* entity = picked_.gesture_entity()) {
                const InterfacePtr<IVMInputPosition> position = event_of(mouse);
                if (entity->on_widget_release(position.get(), nullptr))
                    entity->on_widget_drag(position.get(), nullptr);
            }
        }
        if (gesture_ == gesture_camera && view_ != nullptr) {
            view_->camera_drag(0, mouse.point, camera_turn);
            view_->camera_drag(2, mouse.point, camera_turn);
        }
        gesture_ = gesture_none;
        // The drag's step ends: one undo step when a change stands, none
        // when it changed nothing (let go where it was pressed, refused).
        drag_step_.reset();
        if (view_ != nullptr)
            view_->redraw();
        SetText(false, "");
        show_tip("");
        return true;
    }
    if (flat_object* flat = picked_.gesture_flat())
        picked_.set_last_clicked_flat(flat);
    if (tool != nullptr && tool->OnClick(mouse.point)) {
        SetText(false, "");
        return true;
    }
    if (EntityDisplayObject* object = gesture_object()) {
        object->OnClick(event_of(mouse).get());
        if (view_ != nullptr)
            view_->select_in_part_tree(object->get_Entity());
        SetText(false, "");
    } else if (entity_qvl* entity = picked_.gesture_entity()) {
        entity->on_display_object_select(event_of(mouse).get(), nullptr);
        // Off and on again: the entity's handles show afresh.
        entity->set_ShowDisplayObjects(false);
        entity->set_ShowDisplayObjects(true);
        if (view_ != nullptr) {
            view_->select_in_part_tree(entity);
            view_->redraw();
        }
    } else if (!press_found_) {
        // A click on empty space lets go of everything.
        if (view_ != nullptr)
            view_->deselect_all();
        if (active_ != tool_unfold_pick)
            ActivateTool(tool_none, true);
    }
    return true;
}

bool vm_qvl_tool_manager::on_left_double(const ToolMouse& mouse)
{
    vm_qvl_tool* tool = GetCurrentTool();
    if (tool != nullptr && tool->OnDoubleClick(mouse.point))
        return true;
    if (gesture_ != gesture_none || press_found_) {
        EntityDisplayObject* object = gesture_object();
        return object != nullptr && object->OnDoubleClick(event_of(mouse).get());
    }
    if (view_ != nullptr)
        view_->zoom_extents();
    return true;
}

bool vm_qvl_tool_manager::on_right_down(const ToolMouse& mouse)
{
    right_press_ = mouse.point;
    gesture_ = gesture_none;
    clear_gesture_targets();
    if (!pick_at(mouse.point))
        return false;
    take_gesture_targets();
    return true;
}

bool vm_qvl_tool_manager::on_right_drag(const ToolMouse& mouse)
{
    vm_qvl_tool* tool = GetCurrentTool();
    if (tool != nullptr && tool->OnMouseMove(mouse.point))
        return true;
    if (view_ == nullptr)
        return false;
    // A right drag zooms from its first move, with no threshold.
    if (last_event_ == event_press) {
        view_->camera_drag(1, right_press_, camera_zoom);
        view_->camera_drag(0, mouse.point, camera_zoom);
        gesture_ = gesture_camera;
    } else if (gesture_ == gesture_camera) {
        view_->camera_drag(0, mouse.point, camera_zoom);
    } else {
        return false;
    }
    return true;
}

bool vm_qvl_tool_manager::on_right_up(const ToolMouse& mouse)
{
    int previous = last_event_;
    if (is_context_menu_click(right_press_, mouse.point)) {
        if (gesture_ == gesture_camera && view_ != nullptr)
            view_->camera_drag(2, mouse.point, camera_zoom);
        gesture_ = gesture_none;
        previous = event_press;
    }
    if (gesture_ == gesture_camera) {
        if (view_ != nullptr) {
            view_->camera_drag(0, mouse.point, camera_zoom);
            view_->camera_drag(2, mouse.point, camera_zoom);
        }
        gesture_ = gesture_none;
        return true;
    }
    if (previous != event_press)
        return false;
    if (view_ != nullptr) {
        // What the menu is about is selected in the Part Manager tree first.
        if (EntityDisplayObject* object = gesture_object())
            view_->select_in_part_tree(object->get_Entity());
        if (entity_qvl* entity = picked_.gesture_entity())
            view_->select_in_part_tree(entity);
        view_->show_context_menu(mouse.point, context_menu_items(mouse.point));
    }
    return true;
}

bool vm_qvl_tool_manager::on_hover(const ToolMouse& mouse)
{
    vm_qvl_tool* tool = GetCurrentTool();
    if (tool != nullptr) {
        if (pick_at(mouse.point))
            take_gesture_targets();
        if (tool->OnMouseMove(mouse.point))
            return true;
    }
    // The active tool's cursor and prompt; the cursor shows only while the
    // pick finds something under it. With no tool the model entity under the
    // cursor gives the cursor and names itself; over a display object its
    // own cursor and text win.
    std::string tip;
    int cursor = 0;
    if (tool != nullptr) {
        cursor = tool->GetCursor();
        tool->GetPrompt(mouse.point, tip);
    }
    if (!pick_at(mouse.point)) {
        cursor = 0;
    } else {
        take_gesture_targets();
        if (entity_qvl* entity = picked_.gesture_entity(); entity != nullptr && tool == nullptr) {
            cursor = cursor_id(entity->get_Cursor());
            if (is_feature(entity))
                services::set_status_text(static_cast<feature*>(entity)->get_FeatureName());
        }
        if (EntityDisplayObject* object = gesture_object()) {
            cursor = object->GetCursor();
            if (const auto* owner = dynamic_cast<const feature*>(object->get_Entity()))
                services::set_status_text(owner->get_FeatureName());
            object->GetDisplayText(event_of(mouse).get(), tip);
        }
    }
    if (view_ != nullptr && !view_->view_modes_on())
        view_->set_cursor(cursor);
    show_tip(tip_shown_ ? tip_text_ : tip);
    return false;
}

bool vm_qvl_tool_manager::OnKeyDown(int key)
{
    if (key != key_escape)
        return false;
    const history_step key_step(history_step::kind::keeps_redo);
    if (view_ != nullptr && view_->view_modes_on()) {
        view_->end_view_modes();
        return true;
    }
    if (active_ == tool_none && view_ != nullptr)
        view_->deselect_all();
    pick_.Reset();
    ExitTool();
    return true;
}

bool vm_qvl_tool_manager::OnCommandFrom(ToolPoint position, int id)
{
    context_point_ = position;
    if (id == command_center_here) {
        // Handled even when the camera cannot move.
        if (view_ != nullptr)
            view_->center_here(position);
        return true;
    }
    return OnCommand(id);
}

namespace {

// The entity's menu as the view's items; an empty popup is left out, since
// the view could show it only as a dead entry.
void append_menu_items(const context_menu& menu, std::vector<ContextMenuItem>& items)
{
    for (const context_menu::item& item : menu.items()) {
        if (!item.popup) {
            items.push_back({item.text, item.command, item.checked, {}});
            continue;
        }
        ContextMenuItem popup{item.text, 0, false, {}};
        append_menu_items(*item.popup, popup.popup);
        if (!popup.popup.empty())
            items.push_back(std::move(popup));
    }
}

}  // namespace

std::vector<ContextMenuItem> vm_qvl_tool_manager::context_menu_items(ToolPoint position)
{
    context_point_ = position;
    std::vector<ContextMenuItem> items;
    const bool modes_on = view_ != nullptr && view_->view_modes_on();
    if (active_ != tool_none || modes_on) {
        items.push_back({"Exit", command_exit_tool});
        items.push_back({});
    }
    // The display object under the click offers its own items first (else
    // the model entity under it), closed by a separator.
    context_menu own;
    if (EntityDisplayObject* object = gesture_object())
        object->AppendContextMenu(context_event().get(), &own);
    else if (entity_qvl* entity = get_PickedModelEntity())
        entity->append_context_menu(nullptr, &own, 0);
    append_menu_items(own, items);
    if (!own.items().empty())
        items.push_back({});
    // The tools' own items, in groups each closed by a separator.
    if (view_ == nullptr || view_->display_type() != display_bend_simulator) {
        static const std::vector<std::vector<int>> groups{
            {5, 6, 2, 1, 3, 4, 7, 23, 25, 15, 16, 17}, {8, 14, 20, 21, 9, 10}, {11}, {12}, {13}, {18}, {19}, {24}};
        for (const std::vector<int>& group : groups) {
            bool added = false;
            for (int kind : group)
                if (vm_qvl_tool* t = tool(kind))
                    added = t->AddContextMenuItems(position, items) || added;
            if (added)
                items.push_back({});
        }
    }
    items.push_back({"Zoom Extents", 32778});
    if (view_ != nullptr && view_->can_center_here(position))
        items.push_back({"Center here\tSPACE", command_center_here});
    items.push_back({"Zoom Window", 32801});
    items.push_back({"Zoom", 32782});
    items.push_back({"Pan", 32783});
    items.push_back({"Top View", 32773});
    items.push_back({"View ISO Left", 32774});
    items.push_back({"View ISO Right", 32775});
    items.push_back({"Perspective View", 32779, view_ != nullptr && view_->is_perspective()});
    items.push_back({});
    items.push_back({"Korvane Help", 57667});
    return items;
}
