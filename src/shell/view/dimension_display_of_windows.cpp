/*
 * Connects window indexes to the display objects of a dimension or other entity. window() turns an
 * index into a window of the active document, objects_for_window picks the objects that belong
 * there, and change_window adds or removes them through one shared path. The index is looked up
 * again on each call, so it means the same window only as long as the active document and its
 * windows stay the same.
 */
#include "shell/view/dimension_display_of_windows.h"

#include "dimensions/entities/reference_dimension.h"
#include "display/entity_display_interface.h"
#include "platform/kernel/topology/edge.h"
#include "platform/vm/display/display_interfaces.h"
#include "platform/vm/display/entity_registry.h"
#include "platform/vm/view/view.h"
#include "shell/document/document.h"
#include "shell/frame/application.h"
#include "shell/view/document_view.h"
#include "shell/view/view_displayed_objects.h"
#include "shell/view/view_document_display.h"

namespace shell {

CPlakenorView* DimensionDisplayOfWindows::window(int view) const
{
    CPlakenorDoc* document = app != nullptr ? app->active_document() : nullptr;
    // A negative index is turned away here, before the cast to size_t below would make it a huge
    // one.
    if (document == nullptr || view < 0)
        return nullptr;
    const std::vector<CPlakenorView*>& windows = document->display().views();
    return view < static_cast<int>(windows.size()) ? windows[static_cast<std::size_t>(view)] : nullptr;
}

std::vector<InterfacePtr<IVMDisplayObject>> DimensionDisplayOfWindows::objects_for_window(CPlakenorView& window,
                                                                                          ENTITY* owner) const
{
    // For a reference dimension the intersection edge comes last; other entities fail the cast and
    // get only their drawn objects.
    std::vector<InterfacePtr<IVMDisplayObject>> objects;
    // A hidden object stays out, as the window's own choice of its objects
    // leaves it out.
    for (EntityDisplayObject* object : objects_drawn_for(owner))
        if (object->get_Visible())
            objects.push_back(InterfacePtr<EntityDisplayObject>(object).query<IVMDisplayObject>());
    // An intersection line's edge, in the kinds of window it belongs to.
    if (const auto* dimension = dynamic_cast<const dimensions::reference_dimension*>(owner))
        if (InterfacePtr<IVMDisplayObject> edge = GetTopDOFromEntity(dimension->get_IntersectionEdge());
            edge && view_draws_kind(window.GetDisplayType(), object_view_kind(edge.get())))
            objects.push_back(edge);
    return objects;
}

int DimensionDisplayOfWindows::view_count()
{
    CPlakenorDoc* document = app != nullptr ? app->active_document() : nullptr;
    return document != nullptr ? static_cast<int>(document->display().views().size()) : 0;
}

bool DimensionDisplayOfWindows::view_lists_dimension(int view, ENTITY* dimension)
{
    CPlakenorView* shown_in = window(view);
    // The answer comes from the window's own list, not from what its view holds at the moment.
    return shown_in != nullptr && dimension != nullptr && shown_in->HasDimension(dimension);
}

void DimensionDisplayOfWindows::add_to_view(int view, ENTITY* owner)
{
    change_window(view, owner, &IVMDisplayObjectHost::AddDisplayObject);
}

void DimensionDisplayOfWindows::remove_from_view(int view, ENTITY* owner)
{
    change_window(view, owner, &IVMDisplayObjectHost::RemoveDisplayObject);
}

void DimensionDisplayOfWindows::change_window(int view, ENTITY* owner,
                                              bool (IVMDisplayObjectHost::*change)(IVMDisplayObject*))
{
    CPlakenorView* shown_in = window(view);
    if (shown_in == nullptr)
        return;
    IVMDisplayObjectHost& held = shown_in->vis_view().host();
    bool changed = false;
    // The call stands left of the ||, so it runs for each object even after one has already
    // changed; the other way round, the first success would skip the rest.
    for (const InterfacePtr<IVMDisplayObject>& object : objects_for_window(*shown_in, owner))
        changed = (held.*change)(object.get()) || changed;
    // With nothing added or removed, no repaint is asked for.
    if (changed)
        shown_in->vis_view().Invalidate();
}

}  // namespace shell
