// The context-menu commands of a group: New Group and Delete Group.

#include "model/groups/group.h"
#include "model/history/event_recorders.h"
#include "model/operations/create_operations.h"
#include "model/neighbours/panels_neighbour.h"
#include "platform/services/command_ids.h"
#include "platform/services/string_ids.h"
#include "platform/services/string_table.h"

namespace ids = services::ids;

// Runs the two tree commands of a group and records each as a move, after a delta state event. A
// new group is added at the front, so its next group is read only after add_SubGroup. Deleting
// takes the group out of the tree without losing the entity; its base and next are read beforehand
// because unlinking clears the next link. Other ids give false.
bool group::on_context_menu_command(IVMDisplayObject* /*object*/, int command_id)
{
    if (command_id == ids::ID_NEW_GROUP) {
        const std::string name = services::load_string(ids::IDS_NEW_GROUP);
        group* created = nullptr;
        if (!api_qvl_create_group(name, &created).ok() || created == nullptr)
            return false;
        add_SubGroup(created);
        record_delta_state_event();
        record_move_entity_event(created, nullptr, nullptr, this, created->get_NextGroup());
        refresh_part_manager_bar();
        return true;
    }
    if (command_id == ids::ID_DELETE_GROUP) {
        group* base = get_BaseGroup();
        group* next = get_NextGroup();
        move_to_group(nullptr);
        record_delta_state_event();
        record_move_entity_event(this, base, next, nullptr, nullptr);
        refresh_part_manager_bar();
        return true;
    }
    return false;
}
