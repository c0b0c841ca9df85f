#pragma once
// The Edit Bend tool (tool 14): while it is active the Edit Bend dialog is
// on screen and a face clicked in a view goes to the dialog. The tool knows
// the dialog only through EditBendDialogForTool, so the tools stay free of
// widgets; the dialog reaches the tool's single pick and manager through
// EditBendToolLink.

#include <functional>
#include <memory>

#include "tools/tool.h"

class ENTITY;

// What the dialog asks of the tool that shows it.
class EditBendToolLink {
public:
    virtual ~EditBendToolLink() = default;
    virtual vm_qvl_single_pick* GetSinglePick() = 0;
    virtual vm_qvl_tool_manager* GetToolManager() = 0;
};

// What the tool asks of its dialog.
class EditBendDialogForTool {
public:
    virtual ~EditBendDialogForTool() = default;
    virtual void SetTool(EditBendToolLink* tool) = 0;
    virtual void ShowDialog(bool show) = 0;
    virtual bool IsDialogVisible() const = 0;
    // False when the dialog did nothing with the face.
    virtual bool PickFace(ENTITY* face) = 0;
};

class CEditBendTool : public vm_qvl_tool, public EditBendToolLink {
public:
    // make_dialog: called on the first activation; the tool owns the dialog.
    explicit CEditBendTool(std::function<std::unique_ptr<EditBendDialogForTool>()> make_dialog);
    ~CEditBendTool() override;

    void Activate() override;
    void Deactivate() override;
    // A click hands the face the view's pick chose to the dialog.
    bool OnClick(ToolPoint point) override;
    bool PickEntity(ENTITY* entity);

    vm_qvl_single_pick* GetSinglePick() override { return single_pick_; }
    vm_qvl_tool_manager* GetToolManager() override { return manager_; }
    EditBendDialogForTool* dialog() const { return dialog_.get(); }

private:
    std::function<std::unique_ptr<EditBendDialogForTool>()> make_dialog_;
    std::unique_ptr<EditBendDialogForTool> dialog_;
};
