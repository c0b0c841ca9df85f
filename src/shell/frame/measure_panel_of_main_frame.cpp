/*
 * Forwards the Measure tool's calls to its panel in the running main frame, and exports the view a
 * callback supplies. No frame or panel pointer is kept between calls, so a request that finds no
 * panel is dropped without telling the caller. Starting, ending and returning to the Part Manager
 * also go through ShowVariablesBar, which shows one panel at a time.
 */
#include "shell/frame/measure_panel_of_main_frame.h"

#include <string>

#include "dialogs/panels/measure_bar.h"
#include "shell/frame/main_frame.h"
#include "shell/output/view_export_commands.h"

namespace shell {
namespace {

// Null without a main frame, or when the dock at bar_measure holds no CMeasureBar, so callers test
// the result.
dialogs::CMeasureBar* measure_bar()
{
    CMainFrame* frame = get_main_frame();
    return frame == nullptr ? nullptr : dynamic_cast<dialogs::CMeasureBar*>(frame->GetVariablesPanel(bar_measure));
}

}  // namespace

void MeasurePanelOfMainFrame::begin_measuring(IQVLMeasureTool* tool, bool select_origin)
{
    CMainFrame* frame = get_main_frame();
    if (frame == nullptr)
        return;
    // Shown before the tool is handed over, so that hiding another panel
    // on the way cannot switch the tool off.
    frame->ShowVariablesBar(bar_measure);
    if (dialogs::CMeasureBar* bar = measure_bar())
        dialogs::MeasurePanelOfBar(*bar).begin_measuring(tool, select_origin);
}

void MeasurePanelOfMainFrame::set_entity(ENTITY* entity)
{
    if (dialogs::CMeasureBar* bar = measure_bar())
        bar->SetEntity(entity);
}

void MeasurePanelOfMainFrame::refresh()
{
    if (dialogs::CMeasureBar* bar = measure_bar())
        bar->Refresh();
}

void MeasurePanelOfMainFrame::set_new_measurement_check(bool checked)
{
    if (dialogs::CMeasureBar* bar = measure_bar())
        bar->SetNewMeasurementCheck(checked);
}

void MeasurePanelOfMainFrame::end_measuring()
{
    // The panel ends measuring while its dock is still in place; only then are the panels hidden.
    if (dialogs::CMeasureBar* bar = measure_bar())
        dialogs::MeasurePanelOfBar(*bar).end_measuring();
    if (CMainFrame* frame = get_main_frame())
        frame->ShowVariablesBar(bar_none);
}

void MeasurePanelOfMainFrame::show_part_manager()
{
    if (CMainFrame* frame = get_main_frame())
        frame->ShowVariablesBar(bar_part_manager);
}

bool DxfExportOfActiveView::export_dxf()
{
    // Calling an empty std::function throws, so the callback is tested first.
    CPlakenorView* view = active_view_ ? active_view_() : nullptr;
    if (view == nullptr)
        return false;
    std::string written;
    // The text put in written is dropped; callers get only the result.
    return ExportDxf(*view, written, 0);
}

}  // namespace shell
