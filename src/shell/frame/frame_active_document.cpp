// The main window follows the active document: the window activated last
// decides which document the tools, the panels and the Part Manager work
// in, whichever road activated it. The document left behind winds down the
// way a click into another document's window always made it: nothing of it
// stays at work or drawn for a document the user has left.

#include <memory>

#include "features/display_switches.h"
#include "platform/vm/view/view.h"
#include "shell/document/document.h"
#include "shell/frame/main_frame.h"
#include "shell/view/document_view.h"
#include "shell/view/view_document_display.h"
#include "tools/tool_manager.h"

using namespace shell;

void CMainFrame::FollowActiveDocument()
{
    // None active (the main window itself lost the activation): the last
    // one stays the document at work. While a document winds down, a window
    // it activates on the way is no new choice of the user's.
    if (standing_in_ != nullptr)
        return;
    CPlakenorView* view = active_view();
    if (view == nullptr)
        return;
    const std::shared_ptr<CPlakenorDoc> now = view->shared_document();
    const std::shared_ptr<CPlakenorDoc> before = active_document_.lock();
    active_document_ = now;
    if (before != nullptr && before != now)
        leave_document(*before);
}

void CMainFrame::leave_document(CPlakenorDoc& left)
{
    // A document closing has let go of everything already (its clear()).
    CPlakenorView* window_of_left = nullptr;
    for (CPlakenorView* view : views())
        if (&view->document() == &left)
            window_of_left = view;
    smpart_manager* root = left.root();
    if (window_of_left == nullptr || root == nullptr)
        return;
    {
        // What the tool's end and the parts do on the way happens in the
        // document left, as if its window were still the active one.
        CPlakenorView* const active = standing_in_;
        standing_in_ = window_of_left;
        left.display().tool_manager().ActivateTool(tool_none, true);
        (void)set_all_display_objects(false);
        standing_in_ = active;
    }
    ReleasePanelsOf(root);
    redraw_windows_of(root);
    ShowVariablesBar(bar_part_manager);
}

void CMainFrame::redraw_windows_of(const smpart_manager* root)
{
    if (root == nullptr)
        return;
    for (CPlakenorView* view : views())
        if (view->document().root() == root)
            view->vis_view().Invalidate();
}
