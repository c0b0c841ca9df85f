/*
 * Forwards the corner tools' panel calls to the main frame's fillet and chamfer bars, looked up by
 * index at each call. Showing goes through the frame, while reading or setting the feature needs
 * the bar itself and does nothing, or gives null, when it isn't found. The tint calls and the
 * new-feature buttons pass straight on to the views and to the active document's corner tool.
 */
#include "shell/frame/corner_panels_of_main_frame.h"

#include "dialogs/panels/chamfer_variables_bar.h"
#include "dialogs/panels/fillet_variables_bar.h"
#include "features/chamfer_feature.h"
#include "features/fillet_feature.h"
#include "shell/frame/main_frame.h"
#include "shell/view/highlight_operations.h"
#include "tools/corner_tool.h"

namespace shell {
namespace {

template <class Bar>
Bar* panel_of_main_frame(VariablesBarIndex index)
{
    CMainFrame* frame = get_main_frame();
    // The dynamic_cast also gives null when the frame has no panel at this index or one of another
    // class, so callers need a single null check for every case.
    return frame == nullptr ? nullptr : dynamic_cast<Bar*>(frame->GetVariablesPanel(index));
}

void show_panel(VariablesBarIndex index)
{
    if (CMainFrame* frame = get_main_frame())
        frame->ShowVariablesBar(index);
}

void new_corner_feature(vm_qvl_corner_tool::Kind kind)
{
    if (vm_qvl_corner_tool* corner = corner_tool_of_active_document(kind))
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
    // Null passes the kind check above and reaches the bar, and for anything else that check is
    // what makes the static_cast valid.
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

bool DependentFeatureTintOfViews::tint(const std::vector<feature*>& features)
{
    tint_feature_bodies(features);
    // The answer is true whatever the list holds, even when it is empty.
    return true;
}

bool DependentFeatureTintOfViews::untint(const std::vector<feature*>& features)
{
    untint_feature_bodies(features);
    return true;
}

void new_fillet_of_active_document() { new_corner_feature(vm_qvl_corner_tool::Kind::fillet); }

void new_chamfer_of_active_document() { new_corner_feature(vm_qvl_corner_tool::Kind::chamfer); }

}  // namespace shell
