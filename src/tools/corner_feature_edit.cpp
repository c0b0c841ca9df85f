#include "tools/corner_feature_edit.h"

#include "features/chamfer_feature.h"
#include "features/fillet_feature.h"
#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"
#include "tools/corner_tool.h"

namespace corner_feature_edit {
namespace {

// The tool that edits the feature; null for the tool's own preview, for
// other kinds of feature and without a document.
vm_qvl_corner_tool* tool_editing(feature* shown)
{
    if (shown == nullptr)
        return nullptr;
    vm_qvl_corner_tool* tool = nullptr;
    if (is_fillet_feature(shown))
        tool = corner_tool_of_active_document(vm_qvl_corner_tool::Kind::fillet);
    else if (is_chamfer_feature(shown))
        tool = corner_tool_of_active_document(vm_qvl_corner_tool::Kind::chamfer);
    if (tool == nullptr || tool->get_PreviewFeature() == shown)
        return nullptr;
    return tool;
}

}  // namespace

void begin(feature* shown)
{
    if (vm_qvl_corner_tool* tool = tool_editing(shown))
        (void)tool->BeginEdit(shown);
}

void end(feature* shown)
{
    // Asked of the tools first: a hidden panel may hold a feature gone
    // since, which is then looked at no further.
    for (const auto kind : {vm_qvl_corner_tool::Kind::fillet, vm_qvl_corner_tool::Kind::chamfer})
        if (vm_qvl_corner_tool* tool = corner_tool_of_active_document(kind);
            tool != nullptr && shown != nullptr && tool->edited() == shown)
            tool->EndEdit(shown);
}

bool commit(feature* shown)
{
    smpart* part = shown != nullptr ? shown->get_SMPart() : nullptr;
    if (part == nullptr)
        return false;
    vm_qvl_corner_tool* tool = tool_editing(shown);
    if (tool == nullptr)
        return !regenerate_part(part).status.is_error();
    if (!tool->editing())
        (void)tool->BeginEdit(shown);
    const bool committed = tool->Commit(shown);
    // The panel still shows the feature: the edit goes on, and the rebuilt
    // dependents take the tint again.
    (void)tool->BeginEdit(shown);
    return committed;
}

}  // namespace corner_feature_edit
