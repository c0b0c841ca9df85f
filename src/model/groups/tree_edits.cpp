/*
 * Carries out renames and drag-and-drop in the group tree and records them in the history. Each
 * edit is checked first, then the old state is read, the change made and the new state recorded
 * behind a delta state event. A refused edit returns false and records nothing.
 */
#include "model/groups/tree_edits.h"

#include "model/design/design_entity.h"
#include "model/design/feature.h"
#include "model/framework/interface_types.h"
#include "model/groups/group.h"
#include "model/history/event_recorders.h"
#include "model/part/smpart.h"

bool is_renamable_in_tree(const ENTITY* entity) { return is_feature(entity) || is_group(entity) || is_smpart(entity); }

bool rename_in_tree(ENTITY* entity, const std::string& name)
{
    if (!is_renamable_in_tree(entity))
        return false;
    auto* named = static_cast<entity_qvl*>(entity);
    const std::string old_name = named->get_StringParameter(PARAMETER_NAME);
    named->set_StringParameter(PARAMETER_NAME, name);
    // Read back so that the event holds the name the entity really reports, which may differ from
    // the one passed in.
    const std::string new_name = named->get_StringParameter(PARAMETER_NAME);
    record_delta_state_event();
    record_change_string_event(entity, PARAMETER_NAME, old_name, new_name);
    return true;
}

bool is_group_within(const group* g, const group* ancestor)
{
    // Starts at g itself, so a group counts as within itself.
    for (const group* at = g; at != nullptr; at = at->get_BaseGroup())
        if (at == ancestor)
            return true;
    return false;
}

bool drop_on_group(ENTITY* dragged, ENTITY* target)
{
    if (dragged == nullptr || dragged == target || !is_group(target))
        return false;
    auto* into = static_cast<group*>(target);
    if (is_group(dragged)) {
        auto* moved = static_cast<group*>(dragged);
        // Dropping a group into its own subtree would close the base chain into a ring.
        if (is_group_within(into, moved))
            return false;
        // Read before the move, which relinks the group.
        group* old_parent = moved->get_BaseGroup();
        group* old_next = moved->get_NextGroup();
        group* former_first = into->get_SubGroup();
        moved->move_to_group(into);
        record_delta_state_event();
        record_move_entity_event(moved, old_parent, old_next, into, former_first);
        return true;
    }
    if (!is_design_entity(dragged))
        return false;
    auto* member = static_cast<design_entity*>(dragged);
    group* old_group = member->get_GroupOwner();
    // add_Feature takes the member out of its old group, so its old position must be read first.
    ENTITY* old_previous = old_group != nullptr ? old_group->get_PreviousFeature(member) : nullptr;
    into->add_Feature(member);
    ENTITY* new_previous = into->get_PreviousFeature(member);
    record_delta_state_event();
    record_move_entity_event(member, old_group, old_previous, into, new_previous);
    return true;
}
