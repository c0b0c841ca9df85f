/*
 * Moves or turns one picked object by replacing its placement transform. Hovering finds the
 * object, and a click or a press on it selects it. During a drag each step builds working_ from
 * base_ and the pointer's offset from reference_ and places the object there unrecorded; the end
 * of the drag records one change from drag_start_ to working_. Typed moves and menu commands
 * change the placement outside a drag and then bring base_ and working_ into line. redraw() hands
 * the drawing a full copy of the state, so it has to follow the state changes.
 */
#include "tools/transform_tool.h"

#include "display/display_seams.h"
#include "model/history/event_recorders.h"
#include "model/history/placement_events.h"
#include "model/operations/object_moves.h"
#include "model/part/smpart.h"
#include "options/options_holder.h"
#include "platform/kernel/modeling/topology_walk.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/transform.h"
#include "platform/services/command_ids.h"
#include "platform/services/messages.h"
#include "platform/services/string_table.h"
#include "tools/move_constraints.h"
#include "tools/move_object_panel.h"
#include "tools/single_pick.h"
#include "tools/tool_manager.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace ids = services::ids;

namespace {

constexpr int move_tip = 41711;           // "You have activated the Move tool. ..."
constexpr int rotate_tip = 41712;         // "You have activated the Rotate tool. ..."
constexpr int select_prompt = 41713;      // "Click to select an object"
constexpr int move_prompt = 41714;        // "Drag to move the object. (Press SHIFT/CTRL for polar/ortho move)"
constexpr int rotate_prompt = 41715;      // "Drag to rotate the object. (Press CTRL while dragging to set reference)"
constexpr int reference_readout = 61590;  // "Pick a point for reference angle"
// Serves both as the string id of the menu pattern and as the first of four command ids; an item's
// offset from it, 0 to 3, counts the quarter turns added to the edge's angle.
constexpr int polar_angle_item = 33052;   // "Set Polar angle to: %g"
constexpr int polar_angle_last = 33055;

int general_length_precision()
{
    return COptionsHolder::HasGeneral() ? COptionsHolder::GetGeneral().GetLengthPrecision() : 2;
}
int general_angle_precision()
{
    return COptionsHolder::HasGeneral() ? COptionsHolder::GetGeneral().GetAnglePrecision() : 2;
}

// The angle that turns from onto to about +z, in [0, 360).
double degrees_about_z(const SPAvector& from, const SPAvector& to)
{
    // atan2 gives a signed angle, and a negative one gains a full turn: from (1, 0) to (0, -1) the
    // cross product is -1 and the dot product 0, so -90 becomes 270.
    const double cross = from.x() * to.y() - from.y() * to.x();
    const double dot = from.x() * to.x() + from.y() * to.y();
    double a = std::atan2(cross, dot) * 180.0 / std::numbers::pi;
    if (a < 0.0)
        a += 360.0;
    // A tiny negative angle plus 360 can round to exactly 360, which must come out as 0 to stay in
    // the range.
    return a >= 360.0 ? 0.0 : a;
}

// Turning by degrees about the vertical through centre.
SPAtransf rotation_about(const SPAposition& centre, double degrees)
{
    // The product applies from left to right: centre to origin, turn, and back. With centre (2, 0,
    // 0) and 90 degrees, the point (3, 0, 0) goes to (1, 0, 0), (0, 1, 0) and ends at (2, 1, 0).
    const SPAvector to_origin = SPAposition(0, 0, 0) - centre;
    return translate_transf(to_origin) * rotate_transf(degrees * std::numbers::pi / 180.0, SPAvector(0, 0, 1)) *
           translate_transf(-to_origin);
}

std::string formatted(const char* pattern, double a, double b)
{
    // A pattern with one conversion ignores b, as printf allows surplus arguments. Text beyond 127
    // characters is cut.
    char text[128];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

// A command's menu text: its string up to the first line break.
std::string menu_text(int id)
{
    const std::string text = services::load_string(id);
    // Without a line break find returns npos, and substr then keeps the whole string.
    return text.substr(0, text.find('\n'));
}

}  // namespace

int vm_qvl_transform_tool::display_type() const
{
    // The view decides; the picker's display type counts only while there is no view.
    if (manager_ != nullptr && manager_->get_View() != nullptr)
        return manager_->get_View()->display_type();
    return single_pick_ != nullptr ? single_pick_->get_DisplayType() : display_model;
}

IVMView* vm_qvl_transform_tool::view() const
{
    return manager_ != nullptr && manager_->get_View() != nullptr ? manager_->get_View()->visualization_view()
                                                                  : nullptr;
}

vm_qvl_transform_tool::vm_qvl_transform_tool() : drawing_(vm_make<MoveToolDrawing>()) {}

void vm_qvl_transform_tool::redraw()
{
    MoveToolPicture picture;
    // Masking with active_ makes a deactivated tool send an unselected, undragged picture,
    // whatever the flags hold.
    picture.selected = active_ && selected_;
    picture.dragging = active_ && dragging_;
    picture.reference = reference_;
    picture.reference_snapped = reference_snapped_;
    picture.current = current_;
    picture.current_snapped = current_snapped_;
    picture.axis_set = rotate_ && axis_set_;
    picture.axis_point = axis_point_;
    picture.readout = readout_;
    drawing_->show(std::move(picture));
    drawing_->place_in(active_ ? view() : nullptr);
    if (manager_ != nullptr && manager_->get_View() != nullptr)
        manager_->get_View()->redraw();
}

SnappedPoint vm_qvl_transform_tool::snapped(ToolPoint point, bool exclude_own) const
{
    // A drag leaves the moving object out of the snap, since its own points travel with it. A
    // press or a hover may snap to the object, so that it can be gripped at one of its points.
    return snapped_point(single_pick_, view(), point, exclude_own ? &object_ : nullptr, snap_limit_pixels());
}

void vm_qvl_transform_tool::Activate()
{
    active_ = true;
    hovered_ = false;
    object_ = MovedObject{};
    selected_ = dragging_ = false;
    readout_.clear();
    if (manager_ != nullptr && manager_->get_View() != nullptr)
        manager_->get_View()->set_cursor(cursor_id);
    if (!rotate_)
        move_object_panel().show(this);
    redraw();
}

void vm_qvl_transform_tool::Deactivate()
{
    // Cleared before redraw(), which then takes the drawing out of the view. object_ itself is
    // kept, so the transform commands still have a target afterwards.
    active_ = false;
    object_.highlight(false);
    selected_ = dragging_ = false;
    move_object_panel().hide();
    redraw();
}

void vm_qvl_transform_tool::set_rotates(bool rotate)
{
    rotate_ = rotate;
    if (rotate)
        move_object_panel().hide();
    else if (active_)
        move_object_panel().show(this);
    (void)services::show_tip_once(rotate ? "rotate_enable" : "move_enable",
                                  services::load_string(rotate ? rotate_tip : move_tip));
}

bool vm_qvl_transform_tool::OnMouseMove(ToolPoint point)
{
    // While dragging, the object follows OnDrag; a hover here would overwrite reference_, from
    // which the drag is measured.
    if (dragging_ || manager_ == nullptr)
        return false;
    const bool button_held = (manager_->get_ButtonState() & 1) != 0;
    if (!button_held) {
        // Remembered only with the button up, so that press_point() can give the place of the
        // press after the pointer has moved on.
        last_hover_ = point;
        hovered_ = true;
    }
    if (!selected_) {
        // The old object loses its highlight before object_ is replaced, because afterwards
        // nothing here refers to it.
        object_.highlight(false);
        object_ = object_under_cursor(*manager_, display_type());
        if (!object_.empty()) {
            base_ = object_.placement();
            object_.highlight(true);
        }
        return false;
    }
    // A held button means a drag is about to begin from where it was pressed.
    if (button_held)
        return false;
    // With an object selected, the reference point follows the pointer, and OnBeginDrag keeps it
    // as the start of the next drag.
    const SnappedPoint at = snapped(point, false);
    reference_ = at.at;
    reference_snapped_ = at.snapped;
    redraw();
    return false;
}

void vm_qvl_transform_tool::release()
{
    selected_ = false;
    object_.highlight(false);
}

bool vm_qvl_transform_tool::OnClick(ToolPoint point)
{
    bool taken = false;
    if (selected_) {
        // With selected_ cleared, the hover call looks for an object afresh at the click. A click
        // on an object therefore selects it, even the same one again, and a click on empty space
        // leaves nothing selected.
        release();
        (void)OnMouseMove(point);
        redraw();
        taken = true;
    }
    // A first click takes the object that the last hover found and makes no pick of its own.
    if (!object_.empty()) {
        selected_ = true;
        base_ = object_.placement();
        taken = true;
        redraw();
    }
    return taken;
}

bool vm_qvl_transform_tool::OnBeginDrag(ToolPoint point)
{
    if (!selected_ && object_.empty())
        return false;
    if (!selected_) {
        // Dragging an unselected object selects it on the way, so no hover has set the reference
        // point yet; it comes from the press, not from the current point, which is already past
        // it.
        const SnappedPoint at = snapped(press_point(point), false);
        reference_ = at.at;
        reference_snapped_ = at.snapped;
    }
    current_ = reference_;
    // Until Ctrl sets another zero direction, angles count from +x.
    axis_point_ = reference_ + SPAvector(1, 0, 0);
    axis_set_ = false;
    selected_ = dragging_ = true;
    readout_.clear();
    current_snapped_ = false;
    // All three start equal but part later: working_ changes with each step, base_ moves on when
    // Ctrl resets the zero direction, and drag_start_ stays for the undo record.
    drag_start_ = base_ = working_ = object_.placement();
    redraw();
    return true;
}

void vm_qvl_transform_tool::drag_rotation(ToolPoint point)
{
    // Ctrl only points the zero direction and turns nothing. Taking working_ as the new base keeps
    // the turn so far: after 30 degrees, a new zero direction at 30 and a pointer at 75 add 45,
    // which makes 75 in all.
    if (display::key_states().control_down()) {
        const SnappedPoint at = snapped(point, false);
        current_ = axis_point_ = at.at;
        current_snapped_ = at.snapped;
        // A point on the pivot has no direction to normalise, so +x stands in.
        if ((axis_point_ - reference_).len() < 1e-9)
            axis_point_ = reference_ + SPAvector(1, 0, 0);
        readout_ = services::load_string(reference_readout);
        base_ = working_;
        axis_set_ = true;
        return;
    }
    const SnappedPoint at = snapped(point, true);
    current_ = at.at;
    current_snapped_ = at.snapped;
    const SPAvector radius = current_ - reference_;
    // On the pivot the pointer gives no direction: no turn.
    if (radius.len() <= 1.0) {
        working_ = base_;
        readout_.clear();
        return;
    }
    double a = degrees_about_z(normalise(axis_point_ - reference_), normalise(radius));
    // A snapped angle stays exact, while a free one is cut to the set number of decimals: with 2
    // decimals 37.4567 becomes 3745.67, then 3745, then 37.45.
    if (!current_snapped_) {
        const double scale = std::pow(10.0, general_angle_precision());
        // A whole angle computed a hair below itself stays whole.
        a = std::trunc(a * scale + 1e-9) / scale;
    }
    if (display::key_states().shift_down())
        a = move_constraints::snap_to_15_degrees(a);
    const SPAtransf turn = rotation_about(reference_, a);
    // Built from base_ and not from the last working_, so the steps of a drag don't add up.
    working_ = base_ * turn;
    // Moves the drawn point to the adjusted angle at the pointer's distance, so that the picture
    // agrees with the turn applied.
    current_ = reference_ + (normalise(axis_point_ - reference_) * radius.len()) *
                                rotate_transf(a * std::numbers::pi / 180.0, SPAvector(0, 0, 1));
    readout_ = formatted("dA=%g", a, 0.0);
}

void vm_qvl_transform_tool::drag_move(ToolPoint point)
{
    const SnappedPoint at = snapped(point, true);
    current_ = at.at;
    current_snapped_ = at.snapped;
    SPAvector d = current_ - reference_;
    const double step = move_constraints::resolution_step(move_object_panel().resolution());
    const std::string precision = std::to_string(general_length_precision());
    // A snapped point is met exactly: the step, Shift and Ctrl are all passed over.
    if (current_snapped_) {
        readout_ = formatted("dx=%g dy=%g", d.x(), d.y());
        move_object_panel().set_delta(d.x(), d.y());
    } else if (display::key_states().shift_down()) {
        const move_constraints::PolarOffset polar = move_constraints::polar_offset(d.x(), d.y(), step);
        const move_constraints::PlaneOffset offset = move_constraints::to_rectangular(polar);
        // The offset is rebuilt from the adjusted polar values, so the object lands where the
        // readout and the dialog say.
        d = SPAvector(offset.dx, offset.dy, 0.0);
        readout_ = formatted(("%." + precision + "f < %g").c_str(), polar.length, polar.angle_degrees);
        move_object_panel().set_polar(polar.length, polar.angle_degrees);
    } else {
        const move_constraints::PlaneOffset offset =
            move_constraints::rectangular_offset(d.x(), d.y(), step, display::key_states().control_down());
        d = SPAvector(offset.dx, offset.dy, 0.0);
        readout_ = formatted(("dx=%." + precision + "f dy=%." + precision + "f").c_str(), offset.dx, offset.dy);
        move_object_panel().set_delta(offset.dx, offset.dy);
    }
    // A snapped point may lie at another height; dropping z keeps the move in the plane.
    d = SPAvector(d.x(), d.y(), 0.0);
    current_ = reference_ + d;
    // d is the whole offset since the drag began, and base_ stays put during a move, so each step
    // replaces the one before.
    working_ = base_ * translate_transf(d);
}

bool vm_qvl_transform_tool::OnDrag(ToolPoint point)
{
    if (!dragging_)
        return false;
    if (rotate_)
        drag_rotation(point);
    else
        drag_move(point);
    (void)object_.place(working_);
    redraw();
    return true;
}

bool vm_qvl_transform_tool::OnEndDrag(ToolPoint)
{
    if (!dragging_)
        return false;
    (void)object_.place(working_);
    dragging_ = false;
    // The manager opened the step when the drag began; it keeps where the
    // object started, however many steps the drag showed.
    record_object_moved(object_.entity(), object_.kind, drag_start_, working_);
    // The object stays selected, and a further drag starts from the placement and point reached
    // here.
    base_ = working_;
    reference_ = current_;
    reference_snapped_ = current_snapped_;
    redraw();
    return true;
}

bool vm_qvl_transform_tool::GetPrompt(ToolPoint, std::string& text)
{
    text = services::load_string(!selected_ ? select_prompt : rotate_ ? rotate_prompt : move_prompt);
    return true;
}

void vm_qvl_transform_tool::Exit()
{
    if (manager_ != nullptr)
        manager_->ActivateTool(tool_none, true);
}

void vm_qvl_transform_tool::ApplyMove(double dx, double dy)
{
    if (!selected_ || object_.empty()) {
        services::message_box("No object selected.");
        redraw();
        return;
    }
    // Read again from the object, since its placement may have changed since the last drag.
    base_ = object_.placement();
    const SPAtransf moved = base_ * translate_transf(SPAvector(dx, dy, 0.0));
    if (move_object(object_.entity(), object_.kind, moved))
        base_ = working_ = moved;
    redraw();
}

void vm_qvl_transform_tool::ApplyPolarMove(double length, double angle_degrees)
{
    // For example, length 10 at 30 degrees gives dx 8.66 and dy 5.
    const double a = angle_degrees * std::numbers::pi / 180.0;
    ApplyMove(length * std::cos(a), length * std::sin(a));
}

bool vm_qvl_transform_tool::AddContextMenuItems(ToolPoint point, std::vector<ContextMenuItem>& menu)
{
    if (manager_ == nullptr || !manager_->IsToolActive(tool_transform))
        return false;
    if (selected_) {
        menu.emplace_back(menu_text(ids::ID_REMOVE_TRANSFORM), ids::ID_REMOVE_TRANSFORM);
        if (object_.part != nullptr)
            menu.emplace_back(menu_text(ids::ID_SET_TRANSFORM_TO_2D), ids::ID_SET_TRANSFORM_TO_2D);
        return true;
    }
    ENTITY* picked =
        single_pick_ != nullptr && single_pick_->Pick(point, 1, 8) ? single_pick_->get_PickedEntity() : nullptr;
    if (!is_EDGE(picked))
        return false;
    auto* edge = static_cast<EDGE*>(picked);
    // The straight line between the edge's ends gives the direction, and the body's transform then
    // turns it to where the body stands. A closed edge gives a zero vector, for which atan2 yields
    // 0.
    SPAvector direction = edge->end_pos() - edge->start_pos();
    if (const BODY* body = owning_body(edge); body != nullptr && body->transform() != nullptr)
        direction = direction * body->transform()->transform();
    double b = degrees_about_z(SPAvector(1, 0, 0), direction);
    // Folding into [0, 90) makes the edge's sense irrelevant: 210 becomes 120 and then 30, and the
    // menu offers 30, 120, 210 and 300.
    while (b >= 90.0)
        b -= 90.0;
    // Kept because the command brings back only an id, from which OnCommand works out the angle.
    polar_base_ = b;
    const std::string pattern = services::load_string(polar_angle_item);
    for (int step = 0; step < 4; ++step)
        menu.emplace_back(formatted(pattern.c_str(), b + 90.0 * step, 0.0), polar_angle_item + step);
    return true;
}

bool vm_qvl_transform_tool::remove_transform()
{
    if (object_.empty())
        return false;
    // Comes before the first change, so that both of a part's placements fall into the same undo
    // step.
    record_delta_state_event();
    if (object_.part != nullptr) {
        // A part has two placements, and both become the identity whichever one the tool was
        // holding.
        for (placement_kind kind : {placement_kind::part_transform, placement_kind::part_applied_transform}) {
            const SPAtransf before = object_placement(object_.part, kind);
            (void)place_object(object_.part, kind, SPAtransf());
            record_object_moved(object_.part, kind, before, SPAtransf());
        }
    } else {
        const SPAtransf before = object_.placement();
        (void)object_.place(SPAtransf());
        record_object_moved(object_.body, object_.kind, before, SPAtransf());
    }
    base_ = working_ = SPAtransf();
    redraw();
    return true;
}

bool vm_qvl_transform_tool::set_transform_to_2d()
{
    if (object_.part == nullptr)
        return false;
    (void)move_object(object_.part, placement_kind::part_applied_transform, object_.part->get_Transf());
    // The tool's own copies follow only if it holds the placement just changed; otherwise they
    // still match the object.
    if (object_.kind == placement_kind::part_applied_transform)
        base_ = working_ = object_.part->get_Transf();
    redraw();
    return true;
}

bool vm_qvl_transform_tool::OnCommand(int id)
{
    if (id == ids::ID_REMOVE_TRANSFORM) {
        (void)remove_transform();
        // The id counts as handled even when there was nothing to change.
        return true;
    }
    if (id == ids::ID_SET_TRANSFORM_TO_2D) {
        (void)set_transform_to_2d();
        return true;
    }
    if (id >= polar_angle_item && id <= polar_angle_last) {
        // With a base of 30, id 33054 is two quarter turns on and sets 210.
        move_object_panel().set_polar_angle(polar_base_ + 90.0 * (id - polar_angle_item));
        return true;
    }
    return false;
}
