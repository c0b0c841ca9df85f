// The Window menu's commands that make windows: New Window and Automatic
// Setup.

#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/vm/view/view.h"
#include "shell/frame/child_frame.h"
#include "shell/document/document.h"
#include "shell/view/document_view.h"
#include "shell/frame/main_frame.h"
#include "shell/view/view_camera.h"

using namespace shell;

namespace {

const vm_vec3 top_direction{0, 0, 1};
const vm_vec3 top_up{0, 1, 0};

// Turns the view's camera at once, without animation.
void look_along(CPlakenorView& view, const vm_vec3& direction, const vm_vec3& up)
{
    // The camera's turn asks the window for its paint.
    set_view_direction(view.vis_view().camera(), direction, up, 1, {});
}

}  // namespace

bool CMainFrame::OnWindowNew()
{
    CPlakenorView* active = active_view();
    if (active == nullptr)
        return true;
    const int kind = active->GetDisplayType();
    CPlakenorView* added = add_view(active->shared_document(), kind);
    if (kind == view_flat_pattern)
        look_along(*added, top_direction, top_up);
    added->update_title();
    return true;
}

bool CMainFrame::OnAutomaticSetup()
{
    CPlakenorView* active = active_view();
    if (active == nullptr || active->document().root() == nullptr)
        return true;
    smpart* first = active->document().root()->get_FirstSMPart();
    if (first == nullptr)
        return true;
    vm_vec3 direction;
    vm_vec3 up;
    get_view_direction(active->vis_view().camera(), direction, up);
    const std::shared_ptr<CPlakenorDoc> document = active->shared_document();

    CPlakenorView* view = active;
    for (smpart* part = first; part != nullptr; part = part->get_NextSMPart()) {
        if (part != first)
            view = add_view(document, view_flat_pattern);
        // The part alone: clearing also hides the imported and pipe models.
        view->ClearViewedParts();
        view->AddViewedPart(part);
        view->SetDisplayType(view_flat_pattern);  // refreshes what the window draws
        look_along(*view, top_direction, top_up);
    }
    CPlakenorView* model = add_view(document, view_model);
    look_along(*model, direction, up);
    if (CChildFrame* frame = child_frame_of(model))
        frame->OnTileLeft();
    return true;
}
