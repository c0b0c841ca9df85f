/*
 * Trims one pipe with another after the user has picked both. Clicks reach take_pick(), which
 * fills choice_ with the source, the pick ray that hit it and then the cutter; trim() uses up that
 * choice, cuts the source and keeps the piece the ray meets first. The undo ring must hold a saved
 * state before the cut, and the save is withdrawn if the model ends up unchanged. The callbacks
 * are optional and tested before each call.
 */
#include "tools/trim_objects_tool.h"

#include "pipes/pipe_document_neighbour.h"
#include "pipes/pipe_entities.h"
#include "pipes/ring/pipe_undo_ring.h"
#include "pipes/trim/pipe_trim.h"
#include "platform/services/messages.h"
#include "platform/vm/view/view_interface.h"
#include "tools/tool_manager.h"

#include <vector>

namespace {

TrimHighlights& no_highlights()
{
    // Takes the highlight calls when no highlighter is set, so callers need no null test.
    static TrimHighlights none;
    return none;
}

void erase_pipe(pipes::pipe* p)
{
    // The pipe is erased last, because its list of bodies is needed first.
    pipes::PipeDocumentNeighbour& document = pipes::pipe_document_neighbour();
    for (ENTITY* body : p->get_Bodies())
        document.remove_from_active_part(body);
    document.remove_from_active_part(p);
    p->erase();
}

}  // namespace

vm_qvl_trim_tool::vm_qvl_trim_tool() = default;

// A ring set on the tool takes precedence over the shared one.
pipes::PipeUndoRing& vm_qvl_trim_tool::ring() { return ring_ != nullptr ? *ring_ : pipes::pipe_undo_ring(); }

void vm_qvl_trim_tool::changed()
{
    if (on_changed)
        on_changed();
}

void vm_qvl_trim_tool::reset()
{
    TrimHighlights& h = highlights_ != nullptr ? *highlights_ : no_highlights();
    // Highlights go off before choice_ is cleared, as it is the tool's only record of which
    // entities are lit.
    if (choice_.source != nullptr)
        h.show(choice_.source, TrimRole::source, false);
    if (choice_.cutter != nullptr)
        h.show(choice_.cutter, TrimRole::cutter, false);
    choice_ = TrimObjectsChoice{};
    changed();
}

void vm_qvl_trim_tool::Activate()
{
    reset();
    if (show_dialog)
        show_dialog(true);
}

void vm_qvl_trim_tool::Deactivate()
{
    reset();
    if (show_dialog)
        show_dialog(false);
}

bool vm_qvl_trim_tool::OnClick(ToolPoint point)
{
    ENTITY* picked = single_pick_ != nullptr ? single_pick_->PickEntityAt(point) : nullptr;
    TrimPickRay ray;
    ToolView* view = manager_ != nullptr ? manager_->get_View() : nullptr;
    IVMView* vm = view != nullptr ? view->visualization_view() : nullptr;
    if (vm != nullptr) {
        const vm_ray r = vm->GetPickRay(point.x, point.y);
        ray = {{r.origin.x, r.origin.y, r.origin.z}, {r.direction.x, r.direction.y, r.direction.z}};
    }
    take_pick(picked, ray);
    // The click is taken even when it hits nothing or take_pick() ignores it.
    return true;
}

void vm_qvl_trim_tool::take_pick(ENTITY* entity, const TrimPickRay& ray)
{
    if (entity == nullptr)
        return;
    TrimHighlights& h = highlights_ != nullptr ? *highlights_ : no_highlights();
    // The checked flags say which slot the next pick fills. A source pick passes the turn to the
    // cutter, and a cutter pick ends the sequence, so later picks are ignored until a flag is set
    // again.
    if (choice_.source_checked) {
        if (choice_.source != nullptr)
            h.show(choice_.source, TrimRole::source, false);
        choice_.source = entity;
        // Only the source's ray is kept, since it decides which piece survives.
        choice_.source_ray = ray;
        h.show(entity, TrimRole::source, true);
        choice_.source_checked = false;
        choice_.cutter_checked = true;
    } else if (choice_.cutter_checked) {
        if (choice_.cutter != nullptr)
            h.show(choice_.cutter, TrimRole::cutter, false);
        choice_.cutter = entity;
        h.show(entity, TrimRole::cutter, true);
        choice_.cutter_checked = false;
        choice_.trim_enabled = true;
    } else {
        return;
    }
    changed();
    if (repaint)
        repaint();
}

bool vm_qvl_trim_tool::trim()
{
    // Both pipes and the ray are read out before reset() empties the choice. The choice is
    // therefore gone even when the trim is refused.
    pipes::pipe* source = pipes::find_pipe_of(choice_.source);
    pipes::pipe* cutter = pipes::find_pipe_of(choice_.cutter);
    const TrimPickRay ray = choice_.source_ray;
    reset();
    if (source == nullptr || cutter == nullptr || source == cutter)
        return false;
    // Without a saved state the trim could not be undone.
    if (!ring().save())
        return false;
    std::vector<pipes::pipe*> pieces;
    if (!pipes::trim_pipe_with_pipe(source, cutter, pieces)) {
        // Nothing changed: the state saved for it would only push an older
        // one out of the ring.
        ring().withdraw_last_save();
        return false;
    }
    const SPAposition from(ray.origin[0], ray.origin[1], ray.origin[2]);
    const SPAunit_vector along(ray.direction[0], ray.direction[1], ray.direction[2]);
    // If the ray meets the second of three pieces first, the first and third are erased and then
    // the source, leaving the second in its place. With no hit, kept is null, so the loop erases
    // all the pieces and the source stays.
    pipes::pipe* kept = pipes::piece_hit_first(from, along, pieces);
    // A pick ray that meets no piece keeps the source whole.
    for (pipes::pipe* piece : pieces)
        if (piece != kept)
            erase_pipe(piece);
    if (kept == nullptr) {
        ring().withdraw_last_save();
        services::message_box(trim_missed_text);
    } else {
        erase_pipe(source);
    }
    if (redraw)
        redraw();
    return kept != nullptr;
}

bool vm_qvl_trim_tool::undo()
{
    // The choice holds plain entity pointers, so it is dropped before the ring brings back an
    // earlier state.
    reset();
    const bool undone = ring().undo();
    if (undone && redraw)
        redraw();
    return undone;
}

void vm_qvl_trim_tool::close()
{
    reset();
    // The dialog is hidden directly only when this is not the manager's active tool; otherwise the
    // manager is switched to no tool.
    if (manager_ != nullptr && manager_->get_ActiveToolKind() == tool_trim_objects)
        manager_->ActivateTool(tool_none, true);
    else if (show_dialog)
        show_dialog(false);
}
