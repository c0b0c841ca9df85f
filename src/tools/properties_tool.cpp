/*
 * Resolves what lies under the cursor to either a designed part or an imported body, highlights it
 * as the mouse moves, and on a click passes the part to the installed dialog. Pick leaves its
 * result in part_ and body_, at most one of them set, and highlight and ShowPartProperties work
 * from there. Because Pick overwrites both, the old highlight has to be switched off before each
 * new pick.
 */
#include "tools/properties_tool.h"

#include "model/design/feature.h"
#include "model/neighbours/regeneration_neighbour.h"
#include "model/neighbours/shell_neighbour.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/modeling/topology_walk.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/services/messages.h"
#include "platform/services/string_table.h"
#include "tools/part_or_body_highlight.h"
#include "tools/tool_manager.h"

namespace {

constexpr int properties_prompt_text = 41497;  // "Pick a model to edit Properties"

}  // namespace

void vm_qvl_properties_tool::Activate()
{
    body_ = nullptr;
    part_ = nullptr;
}

// Relies on part_ and body_ still naming what the last mouse move lit up.
void vm_qvl_properties_tool::Deactivate() { highlight(false); }

bool vm_qvl_properties_tool::Pick()
{
    body_ = nullptr;
    part_ = nullptr;
    if (manager_ == nullptr)
        return false;
    // An edge wins; the bend face is asked for only when no edge is picked.
    ENTITY* entity = manager_->get_PickedEdge();
    if (entity == nullptr)
        entity = manager_->get_PickedBendFace();
    if (entity == nullptr)
        return false;
    // An entity with an owner feature never falls back to its body: if that feature has no part,
    // both pointers stay null and the pick fails.
    if (feature* owner = find_owner_feature(entity))
        part_ = owner->get_SMPart();
    else
        body_ = owning_body(entity);
    return part_ != nullptr || body_ != nullptr;
}

void vm_qvl_properties_tool::highlight(bool on) { highlight_part_or_body(part_, body_, on); }

bool vm_qvl_properties_tool::OnMouseMove(ToolPoint)
{
    highlight(false);
    if (Pick())
        highlight(true);
    return false;
}

bool vm_qvl_properties_tool::ShowPartProperties()
{
    if (part_ != nullptr) {
        switch (NeighbourSlot<PartPropertiesDialog>::get().run(*part_)) {
        case PartPropertiesAnswer::ok:
            return true;
        case PartPropertiesAnswer::cancelled:
            return false;
        case PartPropertiesAnswer::not_available:
            services::message_box("The Part Properties dialog is not available in this version.");
            return false;
        }
    }
    if (body_ != nullptr)
        services::message_box(services::load_string(41500));  // "No properties available on imported bodies."
    return false;
}

bool vm_qvl_properties_tool::OnClick(ToolPoint)
{
    highlight(false);
    if (!Pick())
        return false;
    // A cancelled dialog skips the regeneration, yet the click still counts as handled because
    // something was picked.
    if (ShowPartProperties() && part_ != nullptr)
        regeneration_neighbour().regenerate_part(part_);
    return true;
}

bool vm_qvl_properties_tool::AddContextMenuItems(ToolPoint, std::vector<ContextMenuItem>& menu)
{
    if (!Pick() || part_ == nullptr)
        return false;
    menu.emplace_back("Edit Properties", edit_properties_command);
    return true;
}

bool vm_qvl_properties_tool::OnCommand(int id)
{
    if (id != edit_properties_command)
        return false;
    // An empty point will do, since Pick asks the manager for the picked entity and never reads
    // coordinates.
    OnClick({});
    return true;
}

bool vm_qvl_properties_tool::GetPrompt(ToolPoint, std::string& text)
{
    text = services::load_string(properties_prompt_text);
    return true;
}
