/*
 * Lets nested pieces of one user action share an undo group and puts off emptying the redo list
 * until the outermost of them closes. Opening a step notes the history's position and, for the
 * kind that opens a group, puts down a marker unless an open step already has one there. Changes
 * made meanwhile reach defer_redo_clearing through the history manager, which notes the history as
 * pending. Closing drops a group that holds only markers, and the last close empties the pending
 * redo lists whose position has moved.
 */
#include "model/history/history_step.h"

#include <algorithm>
#include <vector>

#include "model/history/event_qvl.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/root/active_smpart_manager.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/bb/api_block.h"

namespace {

// A history a change reached while a step was open, and where it stood
// before that first change.
struct PendingRedo {
    history_manager* history;
    std::uint64_t position_before;
};

// The steps open now, oldest first, and the histories whose redo lists wait
// for the outermost step to close. One user-interface thread: no lock.
struct OpenSteps {
    std::vector<history_step*> steps;
    std::vector<PendingRedo> pending;
};

OpenSteps& open_steps()
{
    static OpenSteps open;
    return open;
}

// The event of the undo list with the serial; null when the list holds none.
event_qvl* undo_event_of_serial(const history_manager* history, std::uint64_t serial)
{
    // Zero stands for no marker here, and recorded_position also gives 0 for a list without
    // changes, so it must never match an event.
    if (history == nullptr || serial == 0)
        return nullptr;
    for (event_qvl* e = history->get_LastAddedUndoEvent(); e != nullptr; e = e->get_OlderEvent())
        if (e->serial() == serial)
            return e;
    return nullptr;
}

}  // namespace

history_step::history_step(kind k)
{
    // Only a step that opens a group may create the history, since it needs somewhere to put its
    // marker.
    if (k == kind::opens_group) {
        history_ = get_active_history_manager();
    } else if (const smpart_manager* root = get_active_smpart_manager()) {
        // Only kept, not written: a model without a history needs none yet.
        history_ = root->get_HistoryManager();
    }
    open(k);
}

history_step::history_step(history_manager* history, kind k) : history_(history) { open(k); }

history_step::~history_step() { close(); }

void history_step::open(kind k)
{
    // Markers do not count in recorded_position, so the marker added below leaves this value valid
    // for holds_change.
    position_before_ = history_ != nullptr ? history_->recorded_position() : 0;
    if (k == kind::opens_group && history_ != nullptr && !joins_open_group(history_)) {
        history_manager* history = history_;
        (void)api_run([&] {
            // A marker already on top is taken over as this step's own, so two markers never open
            // the same group.
            if (!is_delta_state_event(history->get_LastAddedUndoEvent()))
                new delta_state_event(history);
        });
        history->tell_history_changed();
        // Looked at again after the transaction, whose outcome is ignored: if it failed, the
        // newest event may be a change and must not be taken for the marker.
        if (const event_qvl* marker = history->get_LastAddedUndoEvent(); is_delta_state_event(marker))
            marker_serial_ = marker->serial();
    }
    opens_group_ = k == kind::opens_group && history_ != nullptr;
    open_ = true;
    open_steps().steps.push_back(this);
}

void history_step::close()
{
    if (!open_)
        return;
    open_ = false;
    OpenSteps& open = open_steps();
    // Removed by value and not popped, so steps need not close in the reverse order of opening.
    open.steps.erase(std::remove(open.steps.begin(), open.steps.end(), this), open.steps.end());
    drop_empty_group();
    if (!open.steps.empty())
        return;
    // The outermost step: a change that stands empties its history's redo
    // list now, as it would have at once without a step.
    const std::vector<PendingRedo> pending = std::move(open.pending);
    open.pending.clear();
    for (const PendingRedo& p : pending) {
        // Compares positions, not whether something was recorded: from 7, a change with serial 8
        // that was taken back leaves 7 again, and the redo list survives.
        if (p.history->recorded_position() == p.position_before)
            continue;
        (void)api_run([&] { p.history->clear_RedoList(); });
        p.history->tell_history_changed();
    }
}

void history_step::drop_empty_group()
{
    // The marker is searched by serial because an undo or take-back during the step may have
    // removed it, and a kept pointer could then dangle.
    event_qvl* marker = undo_event_of_serial(history_, marker_serial_);
    marker_serial_ = 0;
    if (marker == nullptr)
        return;
    for (const event_qvl* e = history_->get_LastAddedUndoEvent(); e != marker; e = e->get_OlderEvent())
        if (!is_delta_state_event(e))
            return;
    // Only markers from the step's own to the newest: the group changed
    // nothing, and goes without a trace.
    history_manager* history = history_;
    (void)api_run([&] {
        while (history->get_LastAddedUndoEvent() != marker)
            history->erase_UndoEvent(history->get_LastAddedUndoEvent());
        history->erase_UndoEvent(marker);
    });
}

event_qvl* history_step::group_marker() const
{
    if (history_ == nullptr)
        return nullptr;
    if (event_qvl* own = undo_event_of_serial(history_, marker_serial_))
        return own;
    // A step that joined a group has no marker of its own, so the oldest open step's surviving
    // marker on this history counts. Taking back through it also undoes what the outer step
    // recorded.
    for (const history_step* step : open_steps().steps)
        if (step->history_ == history_ && step->marker_serial_ != 0)
            if (event_qvl* outer = undo_event_of_serial(history_, step->marker_serial_))
                return outer;
    return nullptr;
}

bool history_step::take_back()
{
    // Nothing standing counts as success, and an empty group is left for close to drop.
    if (history_ == nullptr || !holds_change())
        return true;
    if (const event_qvl* marker = group_marker())
        return history_->take_back_through(marker);
    return history_->take_back_last_group();
}

bool history_step::holds_change() const
{
    return history_ != nullptr && history_->recorded_position() != position_before_;
}

bool history_step::is_open_on(const history_manager* history)
{
    if (history == nullptr)
        return false;
    const std::vector<history_step*>& steps = open_steps().steps;
    return std::any_of(steps.begin(), steps.end(),
                       [history](const history_step* step) { return step->opens_group_ && step->history_ == history; });
}

bool history_step::any_open() { return !open_steps().steps.empty(); }

bool history_step::joins_open_group(const history_manager* history)
{
    if (history == nullptr)
        return false;
    // A step whose marker has left the undo list no longer offers a group, so the next one to open
    // puts down a fresh marker.
    for (const history_step* step : open_steps().steps)
        if (step->history_ == history && undo_event_of_serial(history, step->marker_serial_) != nullptr)
            return true;
    return false;
}

bool history_step::defer_redo_clearing(history_manager* history)
{
    OpenSteps& open = open_steps();
    if (open.steps.empty() || history == nullptr)
        return false;
    const bool noted = std::any_of(open.pending.begin(), open.pending.end(),
                                   [history](const PendingRedo& p) { return p.history == history; });
    // Only the first change notes the position: if it was 5 then and 6 at the second change, 5
    // must stay as the value close compares with.
    if (!noted)
        open.pending.push_back({history, history->recorded_position()});
    return true;
}

void history_step::forget(const history_manager* history)
{
    OpenSteps& open = open_steps();
    open.pending.erase(std::remove_if(open.pending.begin(), open.pending.end(),
                                      [history](const PendingRedo& p) { return p.history == history; }),
                       open.pending.end());
    // Steps on a dying history stay open but lose their link, so their later close or take_back
    // finds no history and does nothing to it.
    for (history_step* step : open.steps)
        if (step->history_ == history) {
            step->history_ = nullptr;
            step->marker_serial_ = 0;
            step->opens_group_ = false;
        }
}

namespace {
// A count and not a flag, so an inner scope's end does not switch off the outer one.
int unrecorded_depth = 0;
}  // namespace

unrecorded_work::unrecorded_work() { ++unrecorded_depth; }

unrecorded_work::~unrecorded_work() { --unrecorded_depth; }

bool unrecorded_work::active() { return unrecorded_depth > 0; }
