// A drag of one of a sketch's handles (a corner, an arc's middle or centre,
// a radius) or of a corner's dimension, as one step of the outline gate
// (sketch_outline_gate.h). Each step of the drag is judged as it comes
// (take_JudgedStep); when the handle is let go the outline is judged whole
// against the outline at the press, and either recorded as the outline
// before and after, in place of what the handle recorded of its value, or
// put back exactly as it was at the press.

#include "sketch/sketch_feature.h"

#include <cstdint>

#include "model/history/change_value_events.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/services/messages.h"
#include "sketch/sketch_outline_gate.h"
#include "sketch/sketch_vertex_dimensions.h"

namespace {

// Whether the event records a value of the sketch or of one of its
// corners' dimensions: what a handle or a dimension records when it is let
// go, replayed on undo through the edit's own checks.
bool handle_recorded_value_of(const event_qvl* e, const sketch_feature& sketch)
{
    const auto* change = dynamic_cast<const change_value_event*>(e);
    if (change == nullptr)
        return false;
    const ENTITY* entity = change->get_Entity();
    if (entity == &sketch)
        return true;
    const auto* dimensions = dynamic_cast<const sketch_vertex_dimensions*>(entity);
    return dimensions != nullptr && dimensions->get_Sketch() == &sketch;
}

// Whether the event was recorded since the press: the press's newest event
// itself, or one made after it (events take rising serials).
bool recorded_since(const event_qvl* e, const event_qvl* pressed, std::uint64_t pressed_serial)
{
    return e != nullptr && (e == pressed || e->serial() > pressed_serial);
}

// The newest group marker recorded since the press, or none.
event_qvl* drag_marker_since(const history_manager& history, const event_qvl* pressed, std::uint64_t pressed_serial)
{
    for (event_qvl* e = history.get_LastAddedUndoEvent(); recorded_since(e, pressed, pressed_serial);
         e = e->get_OlderEvent()) {
        if (is_delta_state_event(e))
            return e;
        if (e == pressed)
            break;
    }
    return nullptr;
}

}  // namespace

void sketch_feature::begin_OutlineDrag()
{
    // One gesture at a time: values typed but not applied go when a handle
    // is pressed.
    if (outline_at_press_ != nullptr)
        cancel_OutlineDrag();
    outline_at_press_ = std::make_shared<const SketchOutline>(get_Outline());
    const history_manager* history = get_active_history_manager();
    newest_event_at_press_ = history != nullptr ? history->get_LastAddedUndoEvent() : nullptr;
    newest_serial_at_press_ = newest_event_at_press_ != nullptr ? newest_event_at_press_->serial() : 0;
}

OutlineChangeResult sketch_feature::finish_OutlineDrag(const std::string& what, bool handle_decides)
{
    const std::shared_ptr<const SketchOutline> before = std::move(outline_at_press_);
    outline_at_press_.reset();
    history_manager* history = get_active_history_manager();
    if (before == nullptr || history == nullptr)
        return {commit_Edit(), {}, {}};
    // What the handle recorded of its value goes: the outline stands for it.
    bool handle_took = !handle_decides;
    while (handle_recorded_value_of(history->get_LastAddedUndoEvent(), *this) &&
           history->get_LastAddedUndoEvent() != newest_event_at_press_ &&
           recorded_since(history->get_LastAddedUndoEvent(), newest_event_at_press_, newest_serial_at_press_)) {
        history->erase_UndoEvent(history->get_LastAddedUndoEvent());
        handle_took = true;
    }
    // The drag's group: opened at the press, or (none recorded since) in
    // the transaction below, which takes it back with everything else when
    // it fails.
    event_qvl* const marker = drag_marker_since(*history, newest_event_at_press_, newest_serial_at_press_);
    std::string refusal;
    std::vector<std::string> met;
    if (handle_took && !same_shape(get_Outline(), *before)) {
        const outcome taken = api_run([&] {
            event_qvl* group = marker;
            if (group == nullptr) {
                record_delta_state_event();
                group = history->get_LastAddedUndoEvent();
            }
            if (const std::optional<std::string> why = judge_Profile(before->profile())) {
                refusal = refusal_words(what, *why);
                sys_error(KERN_BAD_ARGUMENT, refusal);
            }
            // The corners' dimensions measure the outline as dragged: the
            // regeneration, which may solve them, keeps it.
            update_VertexDimensions();
            // The part's regeneration tells the user why it fails.
            if (!commit_Edit(false, &met))
                sys_error(KERN_BAD_ARGUMENT, "the part could not be regenerated");
            // The outline as the regeneration left it is the one a redo
            // puts back.
            record_outline_change(*this, *before, group);
        });
        if (taken.ok())
            return {true, {}, met};
        refresh_Handles();
    }
    put_back_Outline(*before, marker);
    return {false, refusal, {}};
}

void sketch_feature::cancel_OutlineDrag()
{
    const std::shared_ptr<const SketchOutline> before = std::move(outline_at_press_);
    outline_at_press_.reset();
    const history_manager* history = get_active_history_manager();
    if (before != nullptr)
        put_back_Outline(*before, history != nullptr
                                      ? drag_marker_since(*history, newest_event_at_press_, newest_serial_at_press_)
                                      : nullptr);
}

// Refused, or nothing moved: the outline goes back as it was at the press,
// every number, and the drag leaves no step. Sides the steps made arcs or
// straight are relinked back first by taking back their events.
void sketch_feature::put_back_Outline(const SketchOutline& before, event_qvl* marker)
{
    history_manager* history = get_active_history_manager();
    if (history != nullptr && marker != nullptr) {
        if (history->get_LastAddedUndoEvent() == marker)
            history->erase_UndoEvent(marker);
        else
            (void)history->take_back_last_group();
    }
    if (same_outline(get_Outline(), before))
        return;
    (void)api_run([&] {
        if (!set_Outline(before))
            sys_error(KERN_BAD_ARGUMENT, "the outline could not be put back");
    });
    (void)commit_Edit();
}
