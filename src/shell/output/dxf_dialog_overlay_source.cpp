#include "shell/output/dxf_dialog_overlay_source.h"

#include "tools/tool_manager.h"

namespace shell {

bool DxfDialogOverlaySource::origin(SPAposition& at) const
{
    const dialogs::ExportDxfViewAids shown = aids();
    if (shown.has_origin)
        at = shown.origin;
    return shown.has_origin;
}

OverlayHoldsDxfDialog::OverlayHoldsDxfDialog(vm_qvl_tool_manager& tools, DxfDialogOverlaySource::AidsReader read)
    : source_(std::move(read))
{
    // A tool that is not active draws nowhere (an unfold pick kept its own
    // tool): it is left alone.
    if (!tools.IsToolActive(tool_plane_overlay))
        return;
    overlay_ = dynamic_cast<vm_qvl_plane_overlay_tool*>(tools.tool(tool_plane_overlay));
    if (overlay_ == nullptr)
        return;
    before_ = overlay_->get_ExportDialog();
    overlay_->set_ExportDialog(&source_);
}

OverlayHoldsDxfDialog::~OverlayHoldsDxfDialog()
{
    if (overlay_ != nullptr && overlay_->get_ExportDialog() == &source_)
        overlay_->set_ExportDialog(before_);
}

}  // namespace shell
