#pragma once

// The press-brake tool builders' windows: the tool body is shown alone in a
// "Korvane Create Tools View" on the active document, its picture is drawn
// from that view, and the view closes again afterwards. The body never joins
// the document's bodies, so it is neither saved with the user's model nor
// shown in the user's own windows.

#include "press_brake_tools/tool_profile_views.h"

#include <QPointer>

#include <functional>
#include <memory>

class CMainFrame;
class CPlakenorDoc;
class CPlakenorView;

namespace shell {

class ToolProfileViewsOfWindows : public press_brake_tools::ToolProfileViews {
public:
    // The main window (the application's; null while none is up).
    std::function<CMainFrame*()> main_frame;

    bool show_tool_body(BODY* body) override;
    bool save_tool_picture(const std::filesystem::path& path, int width, int height) override;
    void remove_tool_body(BODY* body) override;
    // The dimension leaves the model without a trace, its points and plane
    // with it: the build is no step of the user's and recorded nothing
    // (model/history/history_step.h, unrecorded_work), so nothing in the
    // history refers to it.
    void erase_reference_dimension(ENTITY* dimension) override;
    void close_tools_view() override;

private:
    // Guarded: the user or a closing document may take the windows away.
    QPointer<CPlakenorView> tools_view_;
    QPointer<CPlakenorView> previous_view_;
};

}  // namespace shell
