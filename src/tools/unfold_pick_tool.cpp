#include "tools/unfold_pick_tool.h"

#include "tools/single_pick.h"

CUnfoldPickTool::CUnfoldPickTool(std::function<UnfoldSheetForTool*()> sheet_of_document)
    : sheet_of_document_(std::move(sheet_of_document))
{}

CUnfoldPickTool::~CUnfoldPickTool()
{
    // Another window's tool may hold the document's sheet by now.
    if (sheet_ != nullptr && sheet_->AttachedPickTool() == this)
        sheet_->AttachPickTool(nullptr);
}

void CUnfoldPickTool::Activate()
{
    sheet_ = sheet_of_document_ ? sheet_of_document_() : nullptr;
    if (sheet_ == nullptr)
        return;
    sheet_->AttachPickTool(this);
    sheet_->ShowSheet(true);
    sheet_->ClearPickFilter();
    sheet_->ShowPage(0);
}

void CUnfoldPickTool::Deactivate()
{
    if (sheet_ == nullptr)
        return;
    sheet_->AnalyseStructure(false);
    sheet_->RestoreUnfoldFaces();
    sheet_->ResetUnfold();
    sheet_->ShowSheet(false);
    selection_.clear();
}

bool CUnfoldPickTool::OnClick(ToolPoint)
{
    return single_pick_ != nullptr && PickEntity(single_pick_->get_PickedEntity());
}

bool CUnfoldPickTool::PickEntity(ENTITY* entity)
{
    if (sheet_ == nullptr || entity == nullptr || !sheet_->IsSheetVisible())
        return false;
    return sheet_->OnFacePicked(entity);
}

unsigned CUnfoldPickTool::PickFilter() const
{
    return sheet_ != nullptr && sheet_->GetPickFilter() ? face_pick_filter : 0u;
}
