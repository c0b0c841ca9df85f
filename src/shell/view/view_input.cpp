// The mouse, the keys and the camera of a document window: mouse messages
// become input events for the view's handlers (the tool manager and the
// Zoom, Pan or Zoom Window mode), the view-wide keys run view, tool and
// model commands, and the camera moves of view_camera.h run here with this
// window's redraw.

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "features/display_switches.h"
#include "model/root/smpart_manager.h"
#include "tools/pick_hit_codes.h"
#include "platform/services/command_ids.h"
#include "platform/vm/com/class_factory.h"
#include "platform/vm/gl/gl_widget.h"
#include "platform/vm/gl/qt_input.h"
#include "platform/vm/input/camera_manipulator.h"
#include "platform/vm/input/cursors.h"
#include "platform/vm/input/input_event.h"
#include "platform/vm/view/view.h"
#include "shell/document/document.h"
#include "shell/view/document_view.h"
#include "shell/frame/main_frame.h"
#include "shell/view/view_camera.h"
#include "shell/view/view_document_display.h"
#include "shell/view/view_keys.h"
#include "shell/view/view_tool_tip.h"
#include "tools/camera_zoom_window.h"
#include "tools/tool_modes.h"

namespace {

namespace ids = services::ids;

// These ids are set as the handlers' tags at registration and are how a mode is found or removed
// later, so the three must stay distinct from each other.
constexpr long zoom_handler_id = 131;
constexpr long pan_handler_id = 132;
constexpr long zoom_window_handler_id = 32801;
constexpr int command_flip_chamfer = 33000;
constexpr int command_center_here = 33019;

// Any command other than Zoom and Pan falls through to the Zoom Window id, so callers must pass
// one of the three mode commands.
long handler_id_of(int command)
{
    switch (command) {
    case ids::ID_ZOOM:
        return zoom_handler_id;
    case ids::ID_PAN:
        return pan_handler_id;
    default:
        return zoom_window_handler_id;
    }
}

// The tool manager's items as menu entries; a popup becomes a submenu
// owned by the menu it opens from.
void fill_context_menu(QMenu& menu, const std::vector<ContextMenuItem>& items)
{
    for (const ContextMenuItem& item : items) {
        // The popup test comes first: an item with entries of its own becomes a submenu and is
        // never looked at as a separator or a command.
        if (!item.popup.empty()) {
            fill_context_menu(*menu.addMenu(QString::fromStdString(item.text)), item.popup);
            continue;
        }
        if (item.is_separator()) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromStdString(item.text));
        // The command number travels in the action's data; show_context_menu reads it back from
        // the chosen action.
        action->setData(item.command);
        // An entry is checkable only when it is checked, so an unchecked one is added as a plain
        // entry.
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
    }
}

// Builds the view's own mask of held buttons from Qt's; with left and right down it gives
// view_button_left | view_button_right, and 0 with none of the three.
int held_of(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? view_button_left : 0) | (buttons & Qt::MiddleButton ? view_button_middle : 0) |
           (buttons & Qt::RightButton ? view_button_right : 0);
}

}  // namespace

// ---- camera -----------------------------------------------------------------------------------

int CPlakenorView::view_speed_steps() const { return shell::animation_steps(shell::current_view_speed()); }

void CPlakenorView::GetViewDirection(vm_vec3& direction, vm_vec3& up)
{
    shell::get_view_direction(vis_view().camera(), direction, up);
}

void CPlakenorView::SetViewDirection(const vm_vec3& direction, const vm_vec3& up, bool immediate)
{
    // One step makes the move in a single jump; otherwise the step count follows the current view
    // speed.
    shell::set_view_direction(vis_view().camera(), direction, up, immediate ? 1 : view_speed_steps(),
                              [this] { vis_view().Redraw(); });
}

void CPlakenorView::SetCamera(const vm_vec3& target, const vm_vec3& eye)
{
    vis_view().camera().set_Target(target);
    vis_view().camera().set_Position(eye);
    redraw();
}

void CPlakenorView::OnZoomExtents()
{
    // ZoomExtentsImmediate comes through here as well, so an active sketch tool holds back both
    // ways of zooming to the extents.
    if (tool_manager().IsToolActive(tool_sketch))
        return;
    shell::zoom_extents(vis_view(), zoom_immediate_ ? 1 : view_speed_steps(), [this] { vis_view().Redraw(); });
}

void CPlakenorView::ZoomExtentsImmediate(bool immediate)
{
    // The flag holds for this one call only. It is lowered again afterwards, so that the next
    // plain OnZoomExtents is animated.
    zoom_immediate_ = immediate;
    OnZoomExtents();
    zoom_immediate_ = false;
}

void CPlakenorView::RefreshCamera()
{
    shell::refresh_camera(vis_view().camera(), [this] { redraw(); });
}

void CPlakenorView::SetPerspective(bool on)
{
    perspective_ = on;
    shell::set_perspective(vis_view().camera(), on, [this] { redraw(); });
}

void CPlakenorView::ApplyPreset(int number)
{
    const shell::PresetView* preset = shell::preset_of_number(number);
    // An unknown number leaves the camera and the remembered preset as they were, and nobody is
    // notified.
    if (preset == nullptr)
        return;
    SetViewDirection(preset->direction, preset->up, false);
    // The number is stored after the camera move and before the callback, so a listener finds both
    // the view and its preset number up to date.
    preset_view_ = number;
    if (preset_view_changed)
        preset_view_changed(this, number);
}

// ---- the Zoom, Pan and Zoom Window modes ------------------------------------------------------

bool CPlakenorView::IsViewModeOn(int command) { return bool(vis_view().FindInputHandler(handler_id_of(command))); }

bool CPlakenorView::view_modes_on()
{
    return IsViewModeOn(ids::ID_ZOOM) || IsViewModeOn(ids::ID_PAN) || IsViewModeOn(ids::ID_ZOOM_WINDOW);
}

void CPlakenorView::EndViewModes()
{
    for (int command : {ids::ID_ZOOM_WINDOW, ids::ID_ZOOM, ids::ID_PAN})
        vis_view().RemoveInputHandler(handler_id_of(command));
    // Each mode's handler carries its own cursor, so the window's cursor is read anew once the
    // handlers are gone.
    update_cursor();
}

// Keeps at most one of the three modes on. With Pan on, ID_ZOOM first removes the pan handler,
// finds no zoom handler to remove and registers one; a second ID_ZOOM removes that one and
// returns.
void CPlakenorView::ToggleViewMode(int command)
{
    vm_view& view = vis_view();
    for (int other : {ids::ID_ZOOM, ids::ID_PAN, ids::ID_ZOOM_WINDOW})
        if (other != command)
            view.RemoveInputHandler(handler_id_of(other));
    // The removal doubles as the test: it succeeds only if the mode was on, and then switching it
    // off is all there is to do.
    if (view.RemoveInputHandler(handler_id_of(command))) {
        update_cursor();
        return;
    }
    try {
        InterfacePtr<IVMInputEventHandler> handler;
        if (command == ids::ID_ZOOM_WINDOW) {
            // The Zoom Window class is registered before the instance is asked for by its class
            // id.
            register_camera_classes();
            handler = vm_create_instance<IVMInputEventHandler>(CLSID_qvl_zoom_window);
            handler->set_Cursor(vm_cursor_zoom_window);
            if (auto zoom_window = handler.query<IQVLZoomWindow>())
                zoom_window->set_View(&view);
        } else {
            handler = vm_create_instance<IVMInputEventHandler>(CLSID_vm_camera_manipulator);
            if (auto settings = handler.query<IVMCameraManipulationSettings>()) {
                settings->set_Mode(command == ids::ID_ZOOM ? vm_mode_zoom : vm_mode_pan);
                settings->set_View(&view);
            }
            handler->set_Cursor(command == ids::ID_ZOOM ? vm_cursor_zoom : vm_cursor_pan);
        }
        // Without this tag neither IsViewModeOn nor the removals could find the handler again.
        handler->set_Tag(handler_id_of(command));
        view.RegisterInputHandler(handler.get());
    } catch (const std::exception& error) {
        // A failure ends here with no mode on, since the other modes were already removed above;
        // the cursor is still brought up to date below.
        vm_debug_output(error.what());
    }
    update_cursor();
}

void CPlakenorView::update_cursor()
{
    if (gl_ != nullptr)
        gl_->setCursor(vm_qt_cursor(vm_cursor_shape_of(vis_view().get_CurrentCursor())));
}

// ---- mouse ------------------------------------------------------------------------------------

void CPlakenorView::dispatch(int kind, int button, int x, int y, int modifiers, bool left_held, bool right_held)
{
    vm_view& view = vis_view();
    InterfacePtr<IVMInputPosition> position =
        vm_make_input_event(&view, x, y, button, modifiers, left_held, right_held);
    if (gl_ != nullptr)
        position->set_Window(gl_);
    // Only moves are remembered; presses, releases and double clicks leave the last move in place.
    if (kind == vm_mouse_move)
        last_move_ = position;
    view.DispatchMouseEvent(kind, position.get());
    // A handler may have been given another cursor or dropped its own while it took the event, so
    // the cursor is read after the dispatch.
    update_cursor();
}

void CPlakenorView::OnMouse(int kind, int button, int x, int y, int held, int modifiers)
{
    // Kept for the keys that act at the mouse: Space centres and Enter double-clicks at this
    // position.
    mouse_x_ = x;
    mouse_y_ = y;
    mouse_flags_ = held;
    if (kind == vm_mouse_press) {
        down_x_ = x;
        down_y_ = y;
    }
    // The tip hears every move, press and release; double clicks pass it by.
    if (kind != vm_mouse_double)
        tool_tip_->RelayEvent(kind, QPoint(x, y));
    vm_qvl_tool_manager& tools = tool_manager();
    // The tool manager is pointed at this window before anything is dispatched, so that tools
    // answering the event work here.
    tools.set_View(this);
    tools.set_ToolTip(tool_tip_);
    // Changes one button's bit and keeps the rest: with left held, pressing right gives both bits,
    // and releasing left then leaves right alone.
    auto set_bit = [&](int bit, bool on) {
        tools.set_ButtonState(on ? tools.get_ButtonState() | bit : tools.get_ButtonState() & ~bit);
    };
    switch (kind) {
    case vm_mouse_move: {
        // The middle button pans as a held left button.
        const bool left = held & (view_button_left | view_button_middle);
        // Left wins over right: with both held the move goes out as a left drag, and right is
        // reported as not held.
        const int moving = left ? vm_button_left : held & view_button_right ? vm_button_right : vm_button_none;
        dispatch(vm_mouse_move, moving, x, y, modifiers, left, !left && (held & view_button_right));
        break;
    }
    case vm_mouse_press:
        if (button == vm_button_middle) {
            // The bit is set before the dispatch, so a tool that asks for the button state during
            // the press already finds the button down.
            set_bit(view_button_middle, true);
            // When Pan was off, this registers its handler before the press goes out, so that the
            // handler gets the press that starts its drag.
            ToggleViewMode(ids::ID_PAN);
            dispatch(vm_mouse_press, vm_button_left, x, y, modifiers, true, false);
        } else if (button == vm_button_left) {
            set_bit(view_button_left, true);
            dispatch(vm_mouse_press, vm_button_left, x, y, modifiers, true, false);
        } else if (button == vm_button_right) {
            set_bit(view_button_right, true);
            dispatch(vm_mouse_press, vm_button_right, x, y, modifiers, false, true);
        }
        break;
    case vm_mouse_release:
        if (button == vm_button_middle) {
            set_bit(view_button_middle, false);
            // The pan handler must still be registered here to see its drag end; only then is it
            // removed. As with the other buttons, the release event itself still reports the
            // button as held.
            dispatch(vm_mouse_release, vm_button_left, x, y, modifiers, true, false);
            vis_view().RemoveInputHandler(pan_handler_id);
            update_cursor();
        } else if (button == vm_button_left) {
            set_bit(view_button_left, false);
            dispatch(vm_mouse_release, vm_button_left, x, y, modifiers, true, false);
            // Zoom Window zooms once.
            if (vis_view().RemoveInputHandler(zoom_window_handler_id)) {
                // Reached only if the mode was on. The release was dispatched first, so the
                // handler has had the end of its rectangle before it goes.
                update_cursor();
                RefreshCamera();
            }
        } else if (button == vm_button_right) {
            set_bit(view_button_right, false);
            dispatch(vm_mouse_release, vm_button_right, x, y, modifiers, false, true);
        }
        break;
    case vm_mouse_double:
        // Qt sends a double click in place of the second press, so no button bit is set here; the
        // release that follows clears a bit that is normally clear already.
        if (button == vm_button_left)
            dispatch(vm_mouse_double, vm_button_left, x, y, modifiers, true, false);
        break;
    default:
        break;
    }
    // The tools change their drawings and highlights as the mouse goes: every
    // message is drawn once, when the window gets to it.
    redraw();
}

void CPlakenorView::OnWheel(int delta)
{
    const double factor = shell::wheel_zoom_factor(delta);
    // A factor of zero or less leaves the camera alone.
    if (factor > 0)
        vis_view().camera().Zoom(factor);
    redraw();
}

bool CPlakenorView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != gl_)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        // The cast holds because all four event types listed above are delivered as QMouseEvent.
        auto* mouse = static_cast<QMouseEvent*>(event);
        const int kind = event->type() == QEvent::MouseMove            ? vm_mouse_move
                         : event->type() == QEvent::MouseButtonPress   ? vm_mouse_press
                         : event->type() == QEvent::MouseButtonRelease ? vm_mouse_release
                                                                       : vm_mouse_double;
        const QPoint p = mouse->position().toPoint();
        // Qt's buttons() tells what is down after the event, so at a release the mask no longer
        // has the button that button() names.
        OnMouse(kind, vm_button_of(mouse->button()), p.x(), p.y(), held_of(mouse->buttons()),
                vm_modifier_bits(mouse->modifiers()));
        // Returning true ends the event here, so the GL widget does not handle the same message a
        // second time.
        return true;
    }
    case QEvent::Wheel:
        OnWheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
        return true;
    case QEvent::Leave:
        tool_tip_->Hide();
        return QWidget::eventFilter(watched, event);
    default:
        return QWidget::eventFilter(watched, event);
    }
}

// ---- keys -------------------------------------------------------------------------------------

bool CPlakenorView::OnViewKey(int key, Qt::KeyboardModifiers modifiers)
{
    // The action has at most one field set, so the chain below chooses a branch and does not rank
    // them.
    const shell::ViewKeyAction action = shell::view_key_action(key, modifiers);
    bool handled = true;
    if (action.preset != 0) {
        ApplyPreset(action.preset);
    } else if (action.command != 0) {
        on_command(action.command);
    } else if (action.tool != 0) {
        tool_manager().ActivateTool(action.tool, true);
    } else if (action.center_here) {
        tool_manager().OnCommandFrom({mouse_x_, mouse_y_}, command_center_here);
    } else if (action.double_click) {
        // No button is really down; the held mask only makes the stored mouse flags look like
        // those of a left double click.
        OnMouse(vm_mouse_double, vm_button_left, mouse_x_, mouse_y_, view_button_left);
    } else if (action.regenerate) {
        // The model is regenerated before its display is rebuilt, as the drawings are made from
        // the new bodies. Without a root the key still counts as handled.
        if (smpart_manager* root = document_->root()) {
            root->regenerate(nullptr);
            display().rebuild_all();
        }
    } else {
        handled = run_tool_key(action);
    }
    // Checked after any key.
    if (key == Qt::Key_F && tool_manager().IsToolActive(tool_chamfer)) {
        // F has no action of its own, so until here it counts as not handled. Modifiers are not
        // looked at: Ctrl+F flips the chamfer too.
        tool_manager().OnCommand(command_flip_chamfer);
        handled = true;
    }
    return handled;
}

// The keys of single tools and panels; a key whose tool is not active (or
// whose panel is not there) does nothing.
bool CPlakenorView::run_tool_key(const shell::ViewKeyAction& action)
{
    vm_qvl_tool_manager& tools = tool_manager();
    if (action.flip_move_rotate) {
        auto* modes = dynamic_cast<MoveRotateToolModes*>(tools.tool(tool_transform));
        // Both are needed: the tool must offer the mode switch and be the active one. False lets
        // the key go on to the base widget.
        if (modes == nullptr || !tools.IsToolActive(tool_transform))
            return false;
        modes->set_rotates(!modes->rotates());
        return true;
    }
    if (action.new_reference_dimension) {
        auto* dialog = dynamic_cast<ReferenceDimensionToolKeys*>(tools.tool(tool_reference_dimension));
        return dialog != nullptr && tools.IsToolActive(tool_reference_dimension) && dialog->press_new_button();
    }
    if (action.sketch_panel_key != 0)
        return shell::run_sketch_panel_key(action.sketch_panel_key);
    return false;
}

void CPlakenorView::keyPressEvent(QKeyEvent* event)
{
    // The base class ignores a key it has no use for, which lets Qt offer it to the parent widget.
    if (!OnViewKey(event->key(), event->modifiers()))
        QWidget::keyPressEvent(event);
    // As after a mouse message: what the key changed is drawn once.
    redraw();
}

void CPlakenorView::keyReleaseEvent(QKeyEvent* event)
{
    // Key releases go to the tool manager (Escape ends modes and tools).
    const int key = event->key() == Qt::Key_Escape ? key_escape : event->key();
    tool_manager().set_View(this);
    // Escape alone is translated to the tool manager's own code; other keys arrive with their Qt
    // values.
    if (!tool_manager().OnKeyDown(key))
        QWidget::keyReleaseEvent(event);
    redraw();
}

// View, tip and active view are switched together; otherwise a tool could work in one window and
// show its tip in another.
void CPlakenorView::hand_tools_this_window()
{
    tool_manager().set_View(this);
    tool_manager().set_ToolTip(tool_tip_);
    vm_set_active_view(&vis_view());
}

void CPlakenorView::focusInEvent(QFocusEvent* event)
{
    // The tools work in the window that has the focus.
    hand_tools_this_window();
    QWidget::focusInEvent(event);
}

// ---- what the tool manager asks of the window -------------------------------------------------

IVMView* CPlakenorView::visualization_view() { return &vis_view(); }

// Collects what lies under the point in two lists: the display objects with their own hit tests,
// then the faces and edges of the drawn model, ordered so that the nearest choice is the wanted
// one.
PickInput CPlakenorView::pick_input(ToolPoint point)
{
    constexpr int aperture = 8;
    PickInput input;
    // The system's display objects answer for themselves, in the order the
    // window holds them.
    vm_view& view = vis_view();
    const InterfacePtr<IVMInputPosition> position =
        vm_make_input_event(&view, point.x, point.y, vm_button_none, 0, false, false);
    for (std::size_t i = 0; i < view.host().get_Count(); ++i) {
        auto object = view.host().get_DisplayObject(i).query<EntityDisplayObject>();
        if (!object)
            continue;
        WidgetHit widget{.object = object};
        // The result is stored even for a miss, so whoever reads the list must look at hit and
        // over_text and not take an entry as a hit.
        widget.hit =
            object->HitTest(position.get(), InterfacePtr<IVMView>(&view), content_.kind, aperture, widget.distance);
        widget.over_text = object->HitTestText(position.get(), content_.kind, aperture);
        input.widgets.push_back(std::move(widget));
    }
    // The model's faces and edges from what is drawn.
    vm_pick_filter filter;
    // Display objects were already asked above, so the pick leaves them out.
    filter.objects = false;
    const vm_hit_list hits = view.Pick(point.x, point.y, aperture, filter);
    // These point into hits, which must therefore stay alive and unchanged until the last loop is
    // done.
    std::vector<const vm_hit*> kept;
    for (const vm_hit& hit : hits)
        if (hit.kind == vm_hit_kind::edge || hit.kind == vm_hit_kind::face)
            kept.push_back(&hit);
    // Seen square on, a flat pattern's edges all lie at one depth: of those
    // the one nearest the cursor comes first, so that the line under the
    // cursor wins over an outline edge at the aperture's rim. Only the edges
    // trade places: a face's hit point is the cursor itself, and letting it
    // jump ahead would take a plate's side edge away from the tools that
    // pick edges where an edge and its face meet at one depth.
    auto pixels_from_cursor = [&](const vm_hit* hit) {
        const vm_view_point seen = view.project_to_view(hit->point);
        return std::hypot(seen.x - point.x, seen.y - point.y);
    };
    auto same_depth = [](double a, double b) {
        // The tolerance grows with the depth but has a floor: at depth 500 it is 5e-7, and at 1 or
        // below it is 1e-9.
        return std::abs(a - b) <= 1e-9 * std::max({1.0, std::abs(a), std::abs(b)});
    };
    for (std::size_t first = 0; first < kept.size();) {
        std::size_t last = first + 1;
        // Each hit is compared with the first of its run, not with its neighbour, so small
        // differences cannot add up to a long run. Only neighbours are grouped, which relies on
        // the hits coming in order of depth.
        while (last < kept.size() && same_depth(kept[last]->depth, kept[first]->depth))
            ++last;
        std::vector<std::size_t> edge_slots;
        std::vector<const vm_hit*> edges;
        for (std::size_t i = first; i < last; ++i)
            if (kept[i]->kind == vm_hit_kind::edge) {
                edge_slots.push_back(i);
                edges.push_back(kept[i]);
            }
        std::stable_sort(edges.begin(), edges.end(), [&](const vm_hit* a, const vm_hit* b) {
            return pixels_from_cursor(a) < pixels_from_cursor(b);
        });
        // The sorted edges go back into the slots that edges held. A run of edge A at 6 pixels, a
        // face and edge B at 2 pixels has edge slots 0 and 2 and becomes B, face, A.
        for (std::size_t k = 0; k < edges.size(); ++k)
            kept[edge_slots[k]] = edges[k];
        first = last;
    }
    // A run of equal depths is given its first depth, so that the pick's
    // choice of the nearest follows this order.
    double run_depth = 0.0;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        // Depths 10 and 10.000000001, met in that order, are both handed on as 10; left apart, the
        // tiny difference could overrule the order made above.
        if (i == 0 || !same_depth(kept[i]->depth, run_depth))
            run_depth = kept[i]->depth;
        input.hits.push_back(
            pick_hit_of(kept[i]->entity, kept[i]->kind == vm_hit_kind::edge, run_depth, kept[i]->top_entity));
    }
    return input;
}

void CPlakenorView::camera_drag(int kind, ToolPoint point, int mode)
{
    if (!rotate_handler_)
        return;
    // The mode is set at every event of the drag, so the caller must pass the same one from press
    // to release.
    if (auto settings = rotate_handler_.query<IVMCameraManipulationSettings>())
        settings->set_Mode(mode);
    // The handler takes every drag as one of the left button.
    InterfacePtr<IVMInputPosition> position =
        vm_make_input_event(&vis_view(), point.x, point.y, vm_button_left, 0, true, false);
    // Kind 1 is the press, 2 the release, and anything else a move.
    const int event = kind == 1 ? vm_mouse_press : kind == 2 ? vm_mouse_release : vm_mouse_move;
    rotate_handler_->ProcessMouseEvent(event, position.get());
    // The handler is kept between drags, so after another mode it is put back to rotating; this
    // waits until the release has been processed.
    if (kind == 2 && mode != vm_mode_rotate)
        if (auto settings = rotate_handler_.query<IVMCameraManipulationSettings>())
            settings->set_Mode(vm_mode_rotate);
}

void CPlakenorView::SetToolTipText(const std::string& text) { tool_tip_->SetText(text); }

// Takes the first face in the order the pick returns them; out is left untouched when there is
// none.
bool CPlakenorView::pick_face_point(ToolPoint point, vm_vec3& out)
{
    vm_pick_filter filter;
    filter.edges = false;
    filter.objects = false;
    for (const vm_hit& hit : vis_view().Pick(point.x, point.y, 8, filter))
        if (hit.kind == vm_hit_kind::face) {
            out = hit.point;
            return true;
        }
    return false;
}

bool CPlakenorView::can_center_here(ToolPoint point)
{
    vm_vec3 on_face;
    // The same pick as in center_here, so the question and the command agree on what counts as a
    // face.
    return pick_face_point(point, on_face);
}

bool CPlakenorView::center_here(ToolPoint point)
{
    vm_vec3 on_face;
    if (!pick_face_point(point, on_face))
        return false;
    vm_camera& camera = vis_view().camera();
    const int n = view_speed_steps();
    // Worked out once, before the target starts to move. From target (0,0,0) to a face point
    // (10,0,0) in 5 steps it is (2,0,0). The count is a divisor and must be at least 1.
    const vm_vec3 step = (on_face - camera.get_Target()) / n;
    for (int i = 0; i < n; ++i) {
        // Eye and target move by the same step, so the viewing direction and distance stay as they
        // are and only the centre shifts.
        camera.set_PositionTargetUp(camera.get_Position() + step, camera.get_Target() + step, camera.get_UpVector());
        vis_view().Redraw();
    }
    return true;
}

void CPlakenorView::show_context_menu(ToolPoint point, const std::vector<ContextMenuItem>& items)
{
    QMenu menu(this);
    fill_context_menu(menu, items);
    // The point is in the GL widget's coordinates, so that widget maps it to the screen when it
    // exists.
    QWidget* area = gl_ != nullptr ? static_cast<QWidget*>(gl_) : this;
    QAction* chosen = menu.exec(area->mapToGlobal(QPoint(point.x, point.y)));
    // The menu was closed without a choice.
    if (chosen == nullptr)
        return;
    const int command = chosen->data().toInt();
    // "Center here" needs the point where the menu was opened; by now the mouse has moved to the
    // menu entry.
    if (command == command_center_here) {
        tool_manager().OnCommandFrom(point, command);
    } else if (auto* frame = dynamic_cast<CMainFrame*>(window())) {
        frame->run_command(command);
    } else {
        // A view whose top-level window is not the main frame runs the command itself.
        on_command(command);
    }
}

void CPlakenorView::select_in_part_tree(ENTITY* entity)
{
    if (CMainFrame* frame = get_main_frame())
        frame->SelectInPartManager(entity);
}

void CPlakenorView::deselect_all()
{
    // What was selected lets go of its handles and dimensions, and the Part
    // Manager comes back also after the user closed the panel shown last.
    (void)set_all_display_objects(false);
    if (CMainFrame* frame = get_main_frame())
        frame->ShowVariablesBar(shell::bar_part_manager);
}
