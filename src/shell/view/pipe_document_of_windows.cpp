#include "shell/view/pipe_document_of_windows.h"

#include "display/model_display_helpers.h"
#include "pipes/pipe_entities.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/command_ids.h"
#include "shell/document/document.h"
#include "shell/view/document_view.h"
#include "shell/view/view_document_display.h"

namespace shell {

int PipeDocumentOfWindows::active_view_display_type()
{
    CPlakenorView* view = active_view ? active_view() : nullptr;
    return view != nullptr ? view->GetDisplayType() : 0;
}

bool PipeDocumentOfWindows::add_to_active_part(ENTITY* entity)
{
    CPlakenorView* view = active_view ? active_view() : nullptr;
    if (view == nullptr || entity == nullptr)
        return false;
    // A pipe is saved through the entity maps of its bodies; the bodies are
    // the document's top-level entities.
    if (pipes::is_pipe(entity))
        return true;
    auto* body = dynamic_cast<BODY*>(entity);
    if (body == nullptr)
        return false;
    view->document().AddTopLevelBody(body);
    view->document().set_modified(true);
    return true;
}

std::vector<ENTITY*> PipeDocumentOfWindows::active_part_entities()
{
    CPlakenorView* view = active_view ? active_view() : nullptr;
    if (view == nullptr)
        return {};
    const std::vector<BODY*> bodies = view->document().GetPipeBodies();
    return {bodies.begin(), bodies.end()};
}

void PipeDocumentOfWindows::remove_from_active_part(ENTITY* entity)
{
    CPlakenorView* view = active_view ? active_view() : nullptr;
    auto* body = dynamic_cast<BODY*>(entity);
    if (view == nullptr || body == nullptr)
        return;
    view->document().RemoveTopLevelBody(body);
    view->document().set_modified(true);
}

void PipeDocumentOfWindows::apply_model_material(const ENTITY_LIST& bodies)
{
    (void)display::apply_model_material(bodies, false);
}

void PipeDocumentOfWindows::rebuild_views()
{
    if (CPlakenorView* active = active_view ? active_view() : nullptr)
        active->document().display().rebuild_all();
}

void PipeDocumentOfWindows::refresh_views_after_build()
{
    CPlakenorView* active = active_view ? active_view() : nullptr;
    if (active == nullptr)
        return;
    // The new pipe bodies get their display objects here: the document only
    // listed them, so without the rebuild the windows would draw the pipe's
    // dimensions and not the pipe.
    active->document().display().rebuild_all();
    (void)active->on_command(services::ids::ID_VIEW_ISO_RIGHT);
    active->OnZoomExtents();
}

}  // namespace shell
