/*
 * Puts an event into its manager's undo list on construction and takes it out of whichever list
 * holds it on erase. The setters serve the manager's list bookkeeping.
 */
#include "model/history/event_qvl.h"

#include <atomic>

#include "model/framework/model_links.h"
#include "model/history/history_manager.h"

KERNEL_ENTITY_DEF_RECORD(event_qvl, "event_qvl")

std::uint64_t take_event_serial()
{
    // Atomic, so two threads cannot draw the same number; the increment comes first, so the first
    // serial is 1.
    static std::atomic<std::uint64_t> last_serial{0};
    return ++last_serial;
}

event_qvl::event_qvl(history_manager* manager) : event_qvl(manager, opening::change) {}

event_qvl::event_qvl(history_manager* manager, opening kind) : manager_(manager)
{
    // Without a manager the event joins no list, although its flag still says undo.
    if (manager != nullptr) {
        if (kind == opening::change)
            manager->clear_RedoList_for_change();
        manager->add_UndoEvent(this);
    }
}

void event_qvl::erase()
{
    // Unlinking comes before the base erase, while the manager and the flag can still be read.
    if (manager_ != nullptr) {
        if (in_undo_list_)
            manager_->remove_UndoEvent(this);
        else
            manager_->remove_RedoEvent(this);
    }
    entity_qvl::erase();
}

void event_qvl::set_HistoryManager(history_manager* manager) { set_field(manager_, manager); }

void event_qvl::set_NewerEvent(event_qvl* e) { set_field(newer_, e); }

void event_qvl::set_OlderEvent(event_qvl* e) { set_field(older_, e); }

void event_qvl::set_InUndoList(bool on) { set_field(in_undo_list_, on); }

bool is_event_qvl(const ENTITY* e) { return is_type<event_qvl>(e); }

// ---- delta_state_event ---------------------------------------------------------

KERNEL_ENTITY_DEF_RECORD(delta_state_event, "delta_state_event")

bool is_delta_state_event(const ENTITY* e) { return is_type<delta_state_event>(e); }
