#include "model/history/history_manager.h"

#include <vector>

#include "model/framework/model_links.h"
#include "model/history/event_qvl.h"
#include "model/history/history_step.h"
#include "model/neighbours/panels_neighbour.h"
#include "model/neighbours/shell_neighbour.h"
#include "model/neighbours/tools_neighbour.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/services/messages.h"
#include "platform/services/string_ids.h"

KERNEL_ENTITY_DEF_RECORD(history_manager, "history_manager")

history_manager::history_manager(smpart_manager* owner) : owner_(owner)
{
    if (owner != nullptr)
        owner->set_HistoryManager(this);
}

history_manager::~history_manager() { history_step::forget(this); }

// ---- the two lists ---------------------------------------------------------------

void history_manager::append(list_ends ends, event_qvl* e, bool undo_list)
{
    backup();
    if (ends.last == nullptr) {
        ends.first = e;
        e->set_OlderEvent(nullptr);
    } else {
        ends.last->set_NewerEvent(e);
        e->set_OlderEvent(ends.last);
    }
    e->set_NewerEvent(nullptr);
    ends.last = e;
    e->set_HistoryManager(this);
    e->set_InUndoList(undo_list);
}

void history_manager::unlink(list_ends ends, event_qvl* e)
{
    backup();
    event_qvl* newer = e->get_NewerEvent();
    event_qvl* older = e->get_OlderEvent();
    if (newer != nullptr)
        newer->set_OlderEvent(older);
    if (older != nullptr)
        older->set_NewerEvent(newer);
    if (ends.first == e)
        ends.first = newer;
    if (ends.last == e)
        ends.last = older;
    e->set_NewerEvent(nullptr);
    e->set_OlderEvent(nullptr);
    e->set_HistoryManager(nullptr);
}

void history_manager::add_UndoEvent(event_qvl* e)
{
    if (e == nullptr)
        return;
    append({first_undo_, last_undo_}, e, true);
    // A redo puts events back on the undo list; they were counted when
    // they were recorded.
    if (!is_replaying())
        ++recorded_events_;
}

void history_manager::add_RedoEvent(event_qvl* e)
{
    if (e != nullptr)
        append({first_redo_, last_redo_}, e, false);
}

void history_manager::remove_UndoEvent(event_qvl* e)
{
    if (e == nullptr)
        return;
    unlink({first_undo_, last_undo_}, e);
    // An undo's walk tells once it is done.
    if (!is_replaying())
        tell_history_changed();
}

void history_manager::remove_RedoEvent(event_qvl* e)
{
    if (e != nullptr)
        unlink({first_redo_, last_redo_}, e);
}

void history_manager::erase_UndoEvent(event_qvl* e)
{
    if (e == nullptr)
        return;
    remove_UndoEvent(e);
    e->erase();
}

void history_manager::erase_RedoEvent(event_qvl* e)
{
    if (e == nullptr)
        return;
    remove_RedoEvent(e);
    e->erase();
}

bool history_manager::move_UndoEventAfter(event_qvl* e, event_qvl* after)
{
    if (e == nullptr || after == nullptr || e == after || !holds_undo_event(e) || !holds_undo_event(after))
        return false;
    unlink({first_undo_, last_undo_}, e);
    backup();
    event_qvl* newer = after->get_NewerEvent();
    e->set_OlderEvent(after);
    e->set_NewerEvent(newer);
    after->set_NewerEvent(e);
    if (newer != nullptr)
        newer->set_OlderEvent(e);
    else
        last_undo_ = e;
    e->set_HistoryManager(this);
    e->set_InUndoList(true);
    return true;
}

void history_manager::clear_RedoList() { erase_redo_events_above(nullptr); }

void history_manager::erase_redo_events_above(const event_qvl* kept)
{
    // The events go newest first, as they would have been undone: an entity
    // made in a step goes before the one it was made on (a line before its
    // plane), so an owner's erase never takes along an entity whose own
    // creation event still has to let it go.
    std::vector<event_qvl*> redo_order;
    while (last_redo_ != nullptr && last_redo_ != kept) {
        redo_order.push_back(last_redo_);
        remove_RedoEvent(last_redo_);
    }
    for (auto it = redo_order.rbegin(); it != redo_order.rend(); ++it)
        (*it)->erase();
}

void history_manager::clear_RedoList_for_change()
{
    if (!history_step::defer_redo_clearing(this))
        clear_RedoList();
}

delta_state_event* history_manager::get_LastDeltaState() const
{
    for (event_qvl* e = last_undo_; e != nullptr; e = e->get_OlderEvent()) {
        if (is_delta_state_event(e))
            return static_cast<delta_state_event*>(e);
    }
    return nullptr;
}

std::uint64_t history_manager::recorded_position() const
{
    for (const event_qvl* e = last_undo_; e != nullptr; e = e->get_OlderEvent())
        if (!is_delta_state_event(e))
            return e->serial();
    return 0;
}

void history_manager::tell_history_changed() const { shell_neighbour().history_changed(owner_); }

// ---- undo and redo of a group --------------------------------------------------------

// One step of a group, in the transaction opened by the caller. Stops at
// the first failing event: the transaction then rolls everything back.
namespace {

// Counts itself in while it lives: walks and steps may nest.
class counted_scope {
public:
    explicit counted_scope(int& count) : count_(count) { ++count_; }
    ~counted_scope() { --count_; }
    counted_scope(const counted_scope&) = delete;
    counted_scope& operator=(const counted_scope&) = delete;

private:
    int& count_;
};

int replaying_walks = 0;
int restoring_steps = 0;

}  // namespace

bool history_manager::is_replaying() { return replaying_walks > 0; }

bool history_manager::is_restoring() { return restoring_steps > 0; }

bool history_manager::walk_group(bool undoing)
{
    const counted_scope walking(replaying_walks);
    event_qvl*& top = undoing ? last_undo_ : last_redo_;
    auto take = [&](event_qvl* e) {
        if (undoing) {
            remove_UndoEvent(e);
            add_RedoEvent(e);
        } else {
            remove_RedoEvent(e);
            add_UndoEvent(e);
        }
    };

    if (undoing) {
        // Markers with nothing recorded after them are dropped.
        while (last_undo_ != nullptr && is_delta_state_event(last_undo_))
            erase_UndoEvent(last_undo_);
    } else {
        // Events with no marker above them cannot be repeated as a group.
        while (last_redo_ != nullptr && !is_delta_state_event(last_redo_))
            erase_RedoEvent(last_redo_);
        if (last_redo_ != nullptr)
            take(last_redo_);  // the marker opens the group again
    }

    while (top != nullptr && !is_delta_state_event(top)) {
        event_qvl* e = top;
        const bool done = undoing ? e->undo() : e->redo();
        if (!done)
            return false;
        take(e);
    }
    if (undoing && top != nullptr)
        take(top);  // the group's marker goes last onto the redo list
    return true;
}

void history_manager::regenerate_model()
{
    if (owner_ != nullptr)
        owner_->regenerate(nullptr);
}

bool history_manager::undo_last_group()
{
    reset_tools_for_history();
    if (last_undo_ == nullptr) {
        services::message_box(services::ids::IDS_NOTHING_TO_UNDO);
        return false;
    }
    const counted_scope restoring(restoring_steps);
    const outcome result = api_run([&] {
        if (!walk_group(true))
            sys_error(API_FAILED, "an event of the group could not be undone");
    });
    if (!result.ok()) {
        services::message_box("Undo failed: an event of the group could not be undone. The model is unchanged.",
                              "Korvane", services::MessageButtons::ok, services::MessageIcon::warning);
        return false;
    }
    tell_history_changed();
    regenerate_model();
    return true;
}

bool history_manager::redo_last_group()
{
    reset_tools_for_history();
    if (last_redo_ == nullptr) {
        services::message_box(services::ids::IDS_NOTHING_TO_REDO);
        return false;
    }
    const counted_scope restoring(restoring_steps);
    const outcome result = api_run([&] {
        if (!walk_group(false))
            sys_error(API_FAILED, "an event of the group could not be redone");
    });
    if (!result.ok()) {
        services::message_box("Redo failed: an event of the group could not be redone. The model is unchanged.",
                              "Korvane", services::MessageButtons::ok, services::MessageIcon::warning);
        return false;
    }
    tell_history_changed();
    regenerate_model();
    return true;
}

const delta_state_event* history_manager::newest_group_marker() const { return get_LastDeltaState(); }

bool history_manager::drop_newest_marker()
{
    event_qvl* marker = last_undo_;
    return api_run([&] { erase_UndoEvent(marker); }).ok();
}

bool history_manager::holds_undo_event(const event_qvl* wanted) const
{
    for (const event_qvl* e = last_undo_; e != nullptr; e = e->get_OlderEvent())
        if (e == wanted)
            return true;
    return false;
}

namespace {

// A take-back belongs to the step being made: the tool, the panel or the
// dialog that makes it is still at work on the call stack and goes on
// after it (the Duplicate tool's copy cancelled waits for the next edge).
// While a take-back lives, the undo it walks by leaves the active tool
// and the panel shown as they are; only the user's Undo and Redo end them.
int taking_back = 0;

class TakeBackScope {
public:
    TakeBackScope() : counted_(taking_back) { panels_neighbour().hold_shown_panel(true); }
    ~TakeBackScope() { panels_neighbour().hold_shown_panel(false); }
    TakeBackScope(const TakeBackScope&) = delete;
    TakeBackScope& operator=(const TakeBackScope&) = delete;

private:
    counted_scope counted_;
};

}  // namespace

bool history_manager::take_back_last_group()
{
    // Without a marker take_back_through takes the newest group alone.
    return take_back_through(newest_group_marker());
}

bool history_manager::take_back_through(const event_qvl* marker)
{
    if (last_undo_ == nullptr || (marker != nullptr && !holds_undo_event(marker)))
        return false;
    bool complete = true;
    int undone = 0;
    // What was to redo before the change stays; only what the walk moves
    // onto the redo list goes again.
    const event_qvl* redo_before = last_redo_;
    {
        const TakeBackScope within_the_step;
        // Without a marker the newest group is the change.
        do {
            // A group that recorded nothing changed nothing: its marker
            // goes, and the group before it is not this change's to take.
            if (is_delta_state_event(last_undo_)) {
                if (!drop_newest_marker()) {
                    complete = false;
                    break;
                }
                continue;
            }
            if (!undo_last_group()) {
                complete = false;
                break;
            }
            ++undone;
        } while (marker != nullptr && holds_undo_event(marker));
    }
    if (undone == 0)
        return complete;
    (void)api_run([&] { erase_redo_events_above(redo_before); });
    return complete;
}

bool is_history_manager(const ENTITY* e) { return is_type<history_manager>(e); }

void reset_tools_for_history()
{
    if (taking_back == 0)
        tools_neighbour().activate_pick_tool();
    panels_neighbour().clear_feature_panels();
    panels_neighbour().show_part_manager_bar();
}
