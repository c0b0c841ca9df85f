/*
 * Passes the punch tool's panel calls on to the Punch bar of the main frame. No pointer to the bar
 * is kept between calls, so there is none to go stale.
 */
#include "shell/frame/punch_panel_of_main_frame.h"

#include "dialogs/panels/punch_bar.h"
#include "shell/frame/main_frame.h"

namespace shell {
namespace {

// The cast also yields null when the frame's panel is of another type, so callers need just one
// null test.
dialogs::CPunchBar* punch_bar()
{
    CMainFrame* frame = get_main_frame();
    return frame == nullptr ? nullptr : dynamic_cast<dialogs::CPunchBar*>(frame->GetVariablesPanel(bar_punch));
}

}  // namespace

void PunchPanelOfMainFrame::show_feature(punch_feature_ver2* punch)
{
    CMainFrame* frame = get_main_frame();
    if (frame == nullptr)
        return;
    // The panel is brought up before the bar is looked up and given its feature.
    frame->ShowVariablesBar(bar_punch);
    if (dialogs::CPunchBar* bar = punch_bar())
        bar->SetFeature(punch);
}

void PunchPanelOfMainFrame::set_toggles(bool sketch_enabled, bool sketch_checked, bool origin_enabled,
                                        bool origin_checked)
{
    dialogs::CPunchBar* bar = punch_bar();
    if (bar == nullptr)
        return;
    bar->EnableSketch(sketch_enabled);
    bar->SetCheckSketch(sketch_checked);
    bar->EnableOrigin(origin_enabled);
    bar->SetCheckOrigin(origin_checked);
}

bool PunchPanelOfMainFrame::insert_multiple() const
{
    const dialogs::CPunchBar* bar = punch_bar();
    return bar != nullptr && bar->IsInsertMultiple();
}

}  // namespace shell
