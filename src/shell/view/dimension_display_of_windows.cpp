#include "shell/view/dimension_display_of_windows.h"

#include "display/entity_display_interface.h"
#include "platform/vm/display/display_interfaces.h"
#include "platform/vm/view/view.h"
#include "shell/document/document.h"
#include "shell/frame/application.h"
#include "shell/view/document_view.h"
#include "shell/view/view_document_display.h"

namespace shell {
namespace {

InterfacePtr<IVMDisplayObject> as_drawn(EntityDisplayObject* object)
{
    return InterfacePtr<EntityDisplayObject>(object).query<IVMDisplayObject>();
}

}  // namespace

CPlakenorView* DimensionDisplayOfWindows::window(int view) const
{
    CPlakenorDoc* document = app != nullptr ? app->active_document() : nullptr;
    if (document == nullptr || view < 0)
        return nullptr;
    const std::vector<CPlakenorView*>& windows = document->display().views();
    return view < static_cast<int>(windows.size()) ? windows[static_cast<std::size_t>(view)] : nullptr;
}

int DimensionDisplayOfWindows::view_count()
{
    CPlakenorDoc* document = app != nullptr ? app->active_document() : nullptr;
    return document != nullptr ? static_cast<int>(document->display().views().size()) : 0;
}

bool DimensionDisplayOfWindows::view_lists_dimension(int view, ENTITY* dimension)
{
    CPlakenorView* shown_in = window(view);
    return shown_in != nullptr && dimension != nullptr && shown_in->HasDimension(dimension);
}

void DimensionDisplayOfWindows::add_to_view(int view, ENTITY* owner)
{
    CPlakenorView* shown_in = window(view);
    if (shown_in == nullptr)
        return;
    IVMDisplayObjectHost& held = shown_in->vis_view().host();
    bool changed = false;
    // A hidden object stays out, as the window's own choice of its objects
    // leaves it out.
    for (EntityDisplayObject* object : objects_drawn_for(owner))
        if (object->get_Visible())
            changed = held.AddDisplayObject(as_drawn(object).get()) || changed;
    if (changed)
        shown_in->vis_view().Invalidate();
}

void DimensionDisplayOfWindows::remove_from_view(int view, ENTITY* owner)
{
    CPlakenorView* shown_in = window(view);
    if (shown_in == nullptr)
        return;
    IVMDisplayObjectHost& held = shown_in->vis_view().host();
    bool changed = false;
    for (EntityDisplayObject* object : objects_drawn_for(owner))
        changed = held.RemoveDisplayObject(as_drawn(object).get()) || changed;
    if (changed)
        shown_in->vis_view().Invalidate();
}

}  // namespace shell
