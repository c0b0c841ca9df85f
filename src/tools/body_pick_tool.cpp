/*
 * Lets the user hover over and click a body that belongs to no feature, and merges the faces of
 * the clicked body. Mouse moves keep hovered_ and its highlight in step through hover(), and a
 * click acts on that body without picking again. Activate saves the picking and highlighting
 * states that Deactivate puts back, so the two must be paired.
 */
#include "tools/body_pick_tool.h"

#include "model/operations/imported_body_edits.h"
#include "model/operations/model_queries.h"
#include "platform/kernel/modeling/topology_walk.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/messages.h"
#include "platform/services/string_table.h"
#include "tools/part_or_body_highlight.h"
#include "tools/single_pick.h"
#include "tools/tool_manager.h"

namespace {

constexpr int select_body_prompt = 61566;  // "Select BODY"
constexpr unsigned faces_without_code = 4096;
constexpr int aperture = 8;

}  // namespace

void vm_qvl_body_pick_tool::Activate()
{
    // Forgotten without switching off a highlight, so a pointer left from an earlier use is not
    // touched.
    hovered_ = nullptr;
    // The manager's own picking would light whole parts; this tool picks
    // bodies itself.
    if (manager_ != nullptr)
        saved_picking_suspended_ = manager_->SuspendPicking(true);
    if (single_pick_ != nullptr)
        saved_highlighting_ = single_pick_->get_HighlightOn();
}

void vm_qvl_body_pick_tool::Deactivate()
{
    if (single_pick_ != nullptr)
        single_pick_->set_HighlightOn(saved_highlighting_);
    if (manager_ != nullptr)
        (void)manager_->SuspendPicking(saved_picking_suspended_);
    // Otherwise the last body would stay lit after the tool has gone.
    hover(nullptr);
}

void vm_qvl_body_pick_tool::hover(BODY* body)
{
    // The old body goes dark before the pointer to it is overwritten.
    if (hovered_ != nullptr && hovered_ != body)
        highlight_part_or_body(nullptr, hovered_, false);
    hovered_ = body;
    if (hovered_ != nullptr)
        highlight_part_or_body(nullptr, hovered_, true);
}

bool vm_qvl_body_pick_tool::OnMouseMove(ToolPoint point)
{
    // While this button bit is set, the hovered body stays as it was.
    if (manager_ != nullptr && (manager_->get_ButtonState() & 1) != 0)
        return false;
    ENTITY* picked = single_pick_ != nullptr && single_pick_->Pick(point, faces_without_code, aperture)
                         ? single_pick_->get_PickedEntity()
                         : nullptr;
    // An entity tied to a feature counts as no hit, which also clears the present highlight.
    BODY* body = picked != nullptr && find_owner_feature(picked) == nullptr && find_picked_feature(picked) == nullptr
                     ? owning_body(picked)
                     : nullptr;
    hover(body);
    return false;
}

bool vm_qvl_body_pick_tool::OnClick(ToolPoint)
{
    if (hovered_ == nullptr)
        return false;
    // Copied first, because hover(nullptr) clears hovered_; the highlight goes off before the
    // merge changes the body's faces.
    BODY* body = hovered_;
    hover(nullptr);
    services::WaitCursor wait;
    (void)merge_imported_body_faces(body);
    return true;
}

bool vm_qvl_body_pick_tool::GetPrompt(ToolPoint, std::string& text)
{
    text = services::load_string(select_body_prompt);
    return true;
}
