/*
 * Replays a body leaving or joining the top-level list through the shell, and deletes the body
 * with the event when the event is its only holder.
 */
#include "model/history/body_list_events.h"

#include "model/history/history_manager.h"
#include "model/neighbours/shell_neighbour.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/messages.h"

KERNEL_ENTITY_DEF_RECORD(body_list_event, "body_list_event")

body_list_event::body_list_event(history_manager* m, ENTITY* body, int place, bool removed)
    : event_qvl(m), body_(body), place_(place), removed_(removed)
{}

bool body_list_event::replay(bool remove)
{
    auto* body = dynamic_cast<BODY*>(body_);
    history_manager* manager = get_HistoryManager();
    smpart_manager* root = manager != nullptr ? manager->get_SMPartManager() : nullptr;
    if (body == nullptr || root == nullptr)
        return false;
    ShellNeighbour& shell = shell_neighbour();
    if (remove) {
        if (shell.remove_top_level_body(root, body) < 0)
            return false;
    } else if (!shell.insert_top_level_body(root, body, place_)) {
        return false;
    }
    // Undo passes !removed_ and redo passes removed_, so equality here means a redo.
    services::set_status_text(remove == removed_ ? "Redo: Erase Body" : "Undo: Erase Body");
    return true;
}

// A recorded removal holds the body while in the undo list, a recorded joining while in the redo
// list.
bool body_list_event::holds_body() const { return removed_ == is_in_undo_list(); }

void body_list_event::lose()
{
    if (!is_lost() && holds_body() && body_ != nullptr) {
        ENTITY* body = body_;
        // The backup comes before the member changes, and the link is cleared before the deletion
        // so that the event keeps no pointer to a deleted body.
        backup();
        body_ = nullptr;
        (void)api_del_entity(body);
    }
    event_qvl::lose();
}

bool is_body_list_event(const ENTITY* e) { return is_type<body_list_event>(e); }
