#include "shell/view/reference_dimension_views_of_document.h"

#include "model/root/active_smpart_manager.h"
#include "shell/view/document_view.h"
#include "shell/view/view_document_display.h"

namespace shell {

bool ReferenceDimensionViewsOfDocument::set_shaded_as_transparency(bool on)
{
    // Every window of the active model, so that the plane shows through the
    // model whichever window the user looks at.
    if (DocumentDisplay* display = DocumentDisplay::of_root(get_active_smpart_manager())) {
        for (CPlakenorView* view : display->views())
            view->SetShadedAsTransparency(on);
        return !display->views().empty();
    }
    CPlakenorView* view = active_view_ ? active_view_() : nullptr;
    if (view == nullptr)
        return false;
    view->SetShadedAsTransparency(on);
    return true;
}

bool ReferenceDimensionViewsOfDocument::shades_as_transparency_only()
{
    const CPlakenorView* view = active_view_ ? active_view_() : nullptr;
    return view != nullptr && view->GetShadedAsTransparency() && view->GetShadeType() == 0;
}

}  // namespace shell
