/*
 * Passes the dimension system tool's panel calls on to the bar in the main frame. The bar is
 * looked up again for each call and never stored, so no call can reach a bar whose frame has gone.
 */
#include "shell/frame/dimension_system_panel_of_main_frame.h"

#include "dialogs/panels/dimension_system_bar.h"
#include "shell/frame/main_frame.h"

namespace shell {
namespace {

dialogs::CDimensionSystemBar* dimension_system_bar()
{
    CMainFrame* frame = get_main_frame();
    // Null stands for a missing frame, a missing panel or a panel of another class alike; the
    // methods below test only for that.
    return frame == nullptr
               ? nullptr
               : dynamic_cast<dialogs::CDimensionSystemBar*>(frame->GetVariablesPanel(bar_dimension_system));
}

}  // namespace

void DimensionSystemPanelOfMainFrame::show()
{
    if (CMainFrame* frame = get_main_frame())
        frame->ShowVariablesBar(bar_dimension_system);
}

bool DimensionSystemPanelOfMainFrame::is_selecting()
{
    dialogs::CDimensionSystemBar* bar = dimension_system_bar();
    return bar != nullptr && bar->IsSelecting();
}

void DimensionSystemPanelOfMainFrame::set_selecting(bool on)
{
    if (dialogs::CDimensionSystemBar* bar = dimension_system_bar())
        bar->SetSelecting(on);
}

dimensions::dimension_system3d* DimensionSystemPanelOfMainFrame::system()
{
    dialogs::CDimensionSystemBar* bar = dimension_system_bar();
    return bar != nullptr ? bar->GetDimensionSystem() : nullptr;
}

void DimensionSystemPanelOfMainFrame::set_system(dimensions::dimension_system3d* system)
{
    // A null system is passed on to the bar like any other.
    if (dialogs::CDimensionSystemBar* bar = dimension_system_bar())
        bar->SetDimensionSystem(system);
}

}  // namespace shell
