/*
 * Passes the entity under a click to a dialog shown while the tool is active. If the factory is
 * empty or returns null, the tool runs without a dialog and clicks return false.
 */
#include "tools/edit_bend_tool.h"

#include "tools/single_pick.h"

CEditBendTool::CEditBendTool(std::function<std::unique_ptr<EditBendDialogForTool>()> make_dialog)
    : make_dialog_(std::move(make_dialog))
{}

CEditBendTool::~CEditBendTool()
{
    // The dialog was given a pointer to this tool, so it is cleared before the tool's members are
    // destroyed.
    if (dialog_ != nullptr)
        dialog_->SetTool(nullptr);
}

void CEditBendTool::Activate()
{
    // The dialog is made once and only shown and hidden afterwards.
    if (dialog_ == nullptr && make_dialog_) {
        dialog_ = make_dialog_();
        if (dialog_ != nullptr)
            dialog_->SetTool(this);
    }
    if (dialog_ != nullptr)
        dialog_->ShowDialog(true);
}

void CEditBendTool::Deactivate()
{
    if (dialog_ != nullptr)
        dialog_->ShowDialog(false);
}

bool CEditBendTool::OnClick(ToolPoint)
{
    return single_pick_ != nullptr && PickEntity(single_pick_->get_PickedEntity());
}

bool CEditBendTool::PickEntity(ENTITY* entity)
{
    if (dialog_ == nullptr || entity == nullptr || !dialog_->IsDialogVisible())
        return false;
    return dialog_->PickFace(entity);
}
