/*
 * Turns clicks and mouse moves into one split of a face, with points_ doing the geometry and
 * drawing_ showing the result. A click without a face picks one. Moves then refill candidates_
 * from the edge under the cursor and set the hovered point, and later clicks act on what the last
 * move stored, not on their own position. Changes to this state end in redraw(), which hands the
 * drawing a fresh copy. clear() drops the tool's own state but not the face held by points_, so it
 * is paired with points_.Reset().
 */
#include "tools/split_face_tool.h"

#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/services/string_table.h"
#include "platform/vm/view/view_interface.h"
#include "tools/moved_object.h"
#include "tools/single_pick.h"
#include "tools/tool_manager.h"

#include <cmath>

namespace {

constexpr int select_face_prompt = 61561;   // "Select Face "
constexpr int select_start_prompt = 61562;  // "Select Start Point"
constexpr int select_end_prompt = 61563;    // "Select End Point"
constexpr int select_point_prompt = 61564;  // "Select Point"
constexpr unsigned split_face_filter = 4096;
constexpr unsigned split_edge_filter = 1;
constexpr int split_aperture = 8;

}  // namespace

vm_qvl_split_face_tool::vm_qvl_split_face_tool() : drawing_(vm_make<SplitFaceToolDrawing>()) {}

// Builds the whole picture anew from the members, so it has to run after they are changed. The
// drawing gets a view only while active_ is true; otherwise place_in receives null.
void vm_qvl_split_face_tool::redraw()
{
    SplitFacePicture picture;
    picture.shown = active_ && face_picked_;
    picture.draw_candidates = points_.settings().draw_points;
    for (const SplitCandidate& c : candidates_)
        picture.candidates.push_back(c.point);
    picture.hovered = hovered_;
    picture.hovered_at = hovered_at_;
    picture.start_set = start_set_;
    picture.start = start_;
    picture.end_set = end_set_;
    picture.end = end_;
    drawing_->show(std::move(picture));
    ToolView* window = manager_ != nullptr ? manager_->get_View() : nullptr;
    drawing_->place_in(active_ && window != nullptr ? window->visualization_view() : nullptr);
    if (window != nullptr)
        window->redraw();
}

void vm_qvl_split_face_tool::clear()
{
    candidates_.clear();
    face_picked_ = start_set_ = end_set_ = hovered_ = moved_ = false;
    // Only the picked face's edges are hovered while one is picked.
    if (single_pick_ != nullptr)
        single_pick_->lists().inclusion.clear();
}

void vm_qvl_split_face_tool::Activate()
{
    active_ = true;
    if (manager_ != nullptr && manager_->get_View() != nullptr)
        manager_->get_View()->set_cursor(cursor_id);
    clear();
    points_.Reset();
    // The settings live in points_ and can be edited in place by the dialog, so they are brought
    // into range before any candidates are computed from them.
    points_.settings() = corrected(points_.settings());
    // Suspension stops the manager's PickAt; this tool's own picks go straight to single_pick_ and
    // still work. The previous state is kept for Deactivate to put back.
    if (manager_ != nullptr)
        saved_picking_suspended_ = manager_->SuspendPicking(true);
    if (single_pick_ != nullptr)
        saved_highlighting_ = single_pick_->get_HighlightOn();
    redraw();
}

void vm_qvl_split_face_tool::Deactivate()
{
    // Must precede redraw(), which reads it to hide the picture and withdraw the view.
    active_ = false;
    clear();
    points_.Reset();
    if (single_pick_ != nullptr)
        single_pick_->set_HighlightOn(saved_highlighting_);
    if (manager_ != nullptr)
        (void)manager_->SuspendPicking(saved_picking_suspended_);
    split_face_panel().hide();
    redraw();
}

void vm_qvl_split_face_tool::Restart()
{
    clear();
    points_.Reset();
    if (single_pick_ != nullptr)
        single_pick_->Reset();
    redraw();
}

bool vm_qvl_split_face_tool::pick_face(ToolPoint point)
{
    ENTITY* picked = single_pick_ != nullptr && single_pick_->Pick(point, split_face_filter, split_aperture)
                         ? single_pick_->get_PickedEntity()
                         : nullptr;
    // picked is null without a hit or a picker, so the type test has to come before the cast. A
    // face that SetFace refuses leaves the tool waiting for another click.
    if (!is_FACE(picked) || !points_.SetFace(static_cast<FACE*>(picked)))
        return false;
    face_picked_ = true;
    for (const EDGE* edge : points_.edges())
        single_pick_->lists().inclusion.insert(edge);
    // The dialog receives a reference to the settings inside points_, so its edits reach the next
    // EdgeSplitPoints call without being copied back.
    split_face_panel().show(points_.settings(), points_.CanSnapCenter(), this);
    return true;
}

// Handles three states: no face yet, a plane still without a start, and a line with both ends set.
// If SplitFace fails, face and points stay as they are and the user can click again.
bool vm_qvl_split_face_tool::OnClick(ToolPoint point)
{
    if (!face_picked_) {
        (void)pick_face(point);
    } else if (points_.IsTwoPointMode() && !start_set_) {
        if (hovered_) {
            start_ = hovered_at_;
            start_set_ = true;
            // The start now marks this point; the hover returns with the next move over an edge.
            hovered_ = false;
        }
    } else if (start_set_ && end_set_ && points_.SplitFace(start_, end_)) {
        clear();
        points_.Reset();
        split_face_panel().hide();
    }
    redraw();
    return true;
}

void vm_qvl_split_face_tool::SettingsChanged()
{
    // Replays the last move under the new settings. Without moved_ it would use the default
    // position 0,0 before any move had been made on this face.
    if (face_picked_ && moved_)
        (void)OnMouseMove(last_move_);
    redraw();
}

bool vm_qvl_split_face_tool::OnMouseMove(ToolPoint point)
{
    if (!face_picked_ || single_pick_ == nullptr || (manager_ != nullptr && (manager_->get_ButtonState() & 1) != 0))
        return false;
    last_move_ = point;
    moved_ = true;
    IVMView* view =
        manager_ != nullptr && manager_->get_View() != nullptr ? manager_->get_View()->visualization_view() : nullptr;
    ENTITY* picked =
        single_pick_->Pick(point, split_edge_filter, split_aperture) ? single_pick_->get_PickedEntity() : nullptr;
    // Off the edges the earlier candidates and hovered point stay, so a click still uses the last
    // point offered.
    if (!is_EDGE(picked) || view == nullptr)
        return false;
    SPAposition cursor;
    const bool on_ground = point_on_ground(view, point, cursor);
    // Without a ground point the cursor is passed as null, and no perpendicular foot can be added.
    candidates_ = points_.EdgeSplitPoints(static_cast<EDGE*>(picked), on_ground ? &cursor : nullptr);
    // The candidate nearest the cursor on screen; the first of equals wins.
    double best = 1e12;
    // Points into candidates_, which must not change until the winner has been read below.
    const SplitCandidate* winner = nullptr;
    for (const SplitCandidate& c : candidates_) {
        const vm_view_point p = view->project_to_view({c.point.x(), c.point.y(), c.point.z()});
        const double distance = std::hypot(p.x - point.x, p.y - point.y);
        if (distance < best) {
            best = distance;
            winner = &c;
        }
    }
    if (winner == nullptr)
        return false;
    hovered_ = true;
    hovered_at_ = winner->point;
    if (points_.IsTwoPointMode()) {
        // Hovering the start itself leaves the end as it was, so the line never gets zero length.
        // With the start at (0,0,0), a hover at (5,0,0) sets the end.
        if (start_set_ && (hovered_at_ - start_).len() > 1e-9) {
            end_ = hovered_at_;
            end_set_ = true;
        }
    } else {
        start_ = winner->first_end;
        end_ = winner->second_end;
        start_set_ = end_set_ = true;
    }
    redraw();
    return false;
}

bool vm_qvl_split_face_tool::GetPrompt(ToolPoint, std::string& text)
{
    int id = select_face_prompt;
    if (face_picked_)
        id = !points_.IsTwoPointMode() ? select_point_prompt : start_set_ ? select_end_prompt : select_start_prompt;
    text = services::load_string(id);
    return true;
}
