/*
 * Copies a picked feature, with features that depend on it, onto edges clicked afterwards. source_
 * decides what a click does: while it is null the click runs pick_feature, which fills source_ and
 * features_; after that each click runs place_copy, which builds a duplicate from features_ on the
 * picked edge, regenerates the part and moves the copy into a group of its own. Placing does not
 * clear source_, so one pick can serve several copies until Activate resets it.
 */
#include "tools/duplicate_tool.h"

#include "features/duplicate_feature.h"
#include "features/pattern_create_operations.h"
#include "model/design/feature.h"
#include "model/groups/group.h"
#include "model/groups/group_manager.h"
#include "model/history/event_recorders.h"
#include "model/neighbours/shell_neighbour.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/operations/erase_entities.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/messages.h"
#include "tools/tool_manager.h"

void vm_qvl_duplicate_tool::Activate()
{
    source_ = nullptr;
    last_copy_ = nullptr;
    features_.clear();
    if (manager_ != nullptr && manager_->get_View() != nullptr)
        manager_->get_View()->set_cursor(cursor_id);
    (void)services::show_tip_once("duplicate_tool_enable",
                                  "You have activated the duplicate tool.\nSelect a feature to copy and then select a\n"
                                  "sheet metal edge to place the copy.\n\nYou will then be able to mirror and swap\n"
                                  "the copy.\n\nExit this tool with <ESCAPE>");
}

void vm_qvl_duplicate_tool::Deactivate()
{
    // This needs features_ as it was when lit, so the list is not emptied here but at the next
    // Activate.
    highlight(false);
    (void)services::show_tip_once("duplicate_tool_disable", "You have disabled the duplicate tool.");
}

void vm_qvl_duplicate_tool::highlight(bool on)
{
    if (features_.count() == 0)
        return;
    // The bodies are looked up now: a rebuild since the pick (the copy's
    // Mirror or Swap, an undo) replaces the bodies, never the features.
    (void)shell_neighbour().highlight_entities(features_, on);
    if (manager_ != nullptr && manager_->get_View() != nullptr)
        manager_->get_View()->redraw();
}

bool vm_qvl_duplicate_tool::GetPrompt(ToolPoint, std::string& text)
{
    text = source_ != nullptr ? "Select a sheet-metal edge to place the copy" : "Select a feature to duplicate";
    return true;
}

bool vm_qvl_duplicate_tool::OnClick(ToolPoint)
{
    if (source_ != nullptr) {
        (void)OnCommand(place_copy_command);
        // The click goes on to what lies under it, as any click does.
        return false;
    }
    (void)OnCommand(pick_feature_command);
    // The chosen features stay lit while the tool waits for edges.
    highlight(true);
    // pick_feature leaves the features unlit, hence the call above. After a first click on nothing
    // the list is empty and that call does nothing; the click is consumed either way.
    return true;
}

// Both steps can also be run as commands; a pick made that way does not leave the features lit,
// since OnClick does that.
bool vm_qvl_duplicate_tool::OnCommand(int id)
{
    if (id == pick_feature_command)
        return pick_feature();
    if (id == place_copy_command)
        return place_copy();
    return false;
}

bool vm_qvl_duplicate_tool::pick_feature()
{
    feature* picked = manager_ != nullptr ? manager_->get_PickedFeature() : nullptr;
    if (picked == nullptr)
        return true;
    smpart* part = picked->get_SMPart();
    smpart_manager* root = part != nullptr ? part->get_SMPartManager() : nullptr;
    // Up to here nothing has changed, so a pick that fails keeps the earlier source and its
    // features.
    if (root == nullptr)
        return true;
    // The old features go dark before features_ is replaced; afterwards the tool no longer knows
    // which ones were lit.
    highlight(false);
    source_ = picked;
    features_ = root->get_DependentFeatures(source_, 0);
    // A negative lookup means the source is not in its own dependents' list. It is added so that
    // the copy holds the picked feature too.
    if (features_.lookup(source_) < 0)
        features_.add(source_);
    (void)ask_include_dependent_features(features_);
    highlight(true);
    (void)services::show_tip_once("duplicate_tool_1",
                                  "Feature <" + source_->get_FeatureName() + "> placed into clipboard.");
    highlight(false);
    return true;
}

bool vm_qvl_duplicate_tool::place_copy()
{
    // Cleared first, so that after a refused placement last_copy_ is null and not the copy before.
    last_copy_ = nullptr;
    if (source_ == nullptr || manager_ == nullptr)
        return false;
    EDGE* edge = manager_->get_PickedEdge();
    // A curved edge, or one without geometry, is refused; geometry is tested for null before its
    // kind is asked.
    if (edge == nullptr || edge->geometry() == nullptr || !is_STRAIGHT(edge->geometry()))
        return false;
    // An edge whose ends carry no vertex maps gives no references to place
    // the copy on: refused, nothing changes.
    VERTEX_REFERENCE start, end;
    if (!get_edge_vertex_references(edge, start, end))
        return false;
    // The copy is made in the source's part; the edge gives just the start and end references.
    smpart* part = source_->get_SMPart();
    smpart_manager* root = part != nullptr ? part->get_SMPartManager() : nullptr;
    if (root == nullptr || root->get_GroupManager() == nullptr)
        return false;
    duplicate_feature* made = nullptr;
    if (!api_qvl_create_duplicate_feature(part, features_, start, end, false, false, &made).ok() || made == nullptr) {
        services::message_box("The duplicate could not be made.");
        return false;
    }
    (void)regenerate_part(part, made);
    record_delta_state_event();
    record_create_entity_event(made);
    // Without a group the copy stays where it was created and the placement still succeeds.
    group* made_group = nullptr;
    if (api_qvl_create_group("Duplicate", &made_group).ok() && made_group != nullptr) {
        root->get_GroupManager()->add_SubGroup(made_group);
        // The old group and the feature before the copy are read ahead of add_Feature, which
        // changes the owner. The move event needs both to describe where the copy came from; with
        // no old group both are null.
        group* from = made->get_GroupOwner();
        ENTITY* before = from == nullptr ? nullptr : from->get_PreviousFeature(made);
        made_group->add_Feature(made);
        record_create_entity_event(made_group);
        record_move_entity_event(made, from, before, made_group, nullptr);
    }
    last_copy_ = made;
    (void)made->edit(0);
    return true;
}
