#include "shell/frame/corner_panels_of_main_frame.h"

#include "dialogs/panels/chamfer_variables_bar.h"
#include "dialogs/panels/fillet_variables_bar.h"
#include "features/chamfer_feature.h"
#include "features/fillet_feature.h"
#include "platform/services/application_globals.h"
#include "shell/frame/main_frame.h"
#include "tools/corner_tool.h"
#include "tools/tool_manager.h"

namespace shell {
namespace {

template <class Bar>
Bar* panel_of_main_frame(VariablesBarIndex index)
{
    CMainFrame* frame = get_main_frame();
    return frame == nullptr ? nullptr : dynamic_cast<Bar*>(frame->GetVariablesPanel(index));
}

void show_panel(VariablesBarIndex index)
{
    if (CMainFrame* frame = get_main_frame())
        frame->ShowVariablesBar(index);
}

void new_corner_feature(int tool_id)
{
    auto* tools = dynamic_cast<vm_qvl_tool_manager*>(services::get_active_tool_manager());
    if (tools == nullptr)
        return;
    if (auto* corner = dynamic_cast<vm_qvl_corner_tool*>(tools->tool(tool_id)))
        corner->ResetPreview();
}

}  // namespace

void FilletPanelOfMainFrame::show() { show_panel(bar_fillet); }

feature* FilletPanelOfMainFrame::get_feature()
{
    auto* bar = panel_of_main_frame<dialogs::CFilletVariablesBar>(bar_fillet);
    return bar == nullptr ? nullptr : bar->GetFeature();
}

void FilletPanelOfMainFrame::set_feature(feature* shown)
{
    // A chamfer never lands in the fillet's panel.
    if (shown != nullptr && !is_fillet_feature(shown))
        return;
    if (auto* bar = panel_of_main_frame<dialogs::CFilletVariablesBar>(bar_fillet))
        bar->SetFeature(static_cast<fillet_feature*>(shown));
}

void ChamferPanelOfMainFrame::show() { show_panel(bar_chamfer); }

feature* ChamferPanelOfMainFrame::get_feature()
{
    auto* bar = panel_of_main_frame<dialogs::CChamferVariablesBar>(bar_chamfer);
    return bar == nullptr ? nullptr : bar->GetFeature();
}

void ChamferPanelOfMainFrame::set_feature(feature* shown)
{
    if (shown != nullptr && !is_chamfer_feature(shown))
        return;
    if (auto* bar = panel_of_main_frame<dialogs::CChamferVariablesBar>(bar_chamfer))
        bar->SetFeature(static_cast<chamfer_feature*>(shown));
}

void new_fillet_of_active_document() { new_corner_feature(tool_fillet); }

void new_chamfer_of_active_document() { new_corner_feature(tool_chamfer); }

}  // namespace shell
