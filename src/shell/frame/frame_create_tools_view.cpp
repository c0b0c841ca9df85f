// The window in which the press-brake tool builders draw their tools: a 3D
// window on the active document with nothing of the model in it.

#include "shell/frame/child_frame.h"
#include "shell/frame/main_frame.h"
#include "shell/view/document_view.h"
#include "shell/view/view_kinds.h"

namespace {

constexpr const char* create_tools_view_title = "Korvane Create Tools View";

}  // namespace

CPlakenorView* CMainFrame::OpenCreateToolsView()
{
    CPlakenorView* active = active_view();
    if (active == nullptr)
        return nullptr;
    CPlakenorView* added = add_view(active->shared_document(), shell::view_model);
    // No part, and clearing also hides the imported and pipe models; the
    // tools' own objects are all it shows.
    added->ClearViewedParts();
    added->ClearDimensions();
    added->SetShowToolObjects(true);
    added->UpdateDisplayedObjects();
    if (CChildFrame* frame = child_frame_of(added))
        frame->SetCustomTitle(QString::fromLatin1(create_tools_view_title));
    return added;
}
