/*
 * Hands the clicked punch a pattern command chosen by circular_, through the punch's own context
 * menu handler, then returns to the pick tool. OnClick and GetCursor share punch_under_cursor,
 * which lets through just the two punch types; the static casts in OnClick depend on that.
 */
#include "tools/punch_pattern_tool.h"

#include "punch/punch_feature.h"
#include "punch/punch_feature_base.h"
#include "tools/tool_manager.h"

void vm_qvl_punch_pattern_tool::Activate() { picked_ = nullptr; }

ENTITY* vm_qvl_punch_pattern_tool::punch_under_cursor() const
{
    if (manager_ == nullptr)
        return nullptr;
    // The display object is consulted only when no feature is picked, so a picked feature that is
    // no punch gives null at once.
    ENTITY* picked = manager_->get_PickedFeature();
    if (picked == nullptr)
        if (EntityDisplayObject* object = manager_->get_PickedDisplayObject())
            picked = object->get_Entity();
    return picked != nullptr && (is_punch_feature(picked) || is_punch_feature_ver2(picked)) ? picked : nullptr;
}

bool vm_qvl_punch_pattern_tool::OnClick(ToolPoint)
{
    picked_ = nullptr;
    ENTITY* punch = punch_under_cursor();
    if (punch == nullptr)
        return false;
    picked_ = punch;
    const int command = circular_ ? circular_pattern_command : rectangular_pattern_command;
    if (is_punch_feature(punch))
        (void)static_cast<punch_feature*>(punch)->on_context_menu_command(nullptr, command);
    else
        (void)static_cast<punch_feature_ver2*>(punch)->on_context_menu_command(nullptr, command);
    // One pattern a start: the pick tool takes over again.
    if (manager_ != nullptr)
        (void)manager_->ActivateTool(tool_none, true);
    return true;
}

bool vm_qvl_punch_pattern_tool::GetPrompt(ToolPoint, std::string& text)
{
    text = "Select a punch feature to pattern";
    return true;
}

int vm_qvl_punch_pattern_tool::GetCursor()
{
    // Newer punches and empty space both get the base tool's cursor.
    ENTITY* punch = punch_under_cursor();
    return punch != nullptr && is_punch_feature(punch) ? older_punch_cursor : vm_qvl_tool::GetCursor();
}
