#include "tools/preview_objects.h"

#include "display/dimension_display_object.h"
#include "display/display_seams.h"
#include "platform/vm/display/display_interfaces.h"
#include "platform/vm/view/view_interface.h"

void show_preview_in_list(bool on, ENTITY* owner, IVMView* own_view, InterfacePtr<IVMDisplayObjectHost>& shown_in,
                          IVMDisplayObject* drawing,
                          std::span<const InterfacePtr<vm_qvl_dimension_display_object>> dimensions)
{
    InterfacePtr<IVMDisplayObjectHost> list;
    if (on && !shown_in) {
        list = InterfacePtr<IVMDisplayObjectHost>(display::document_lists().display_list_of(owner));
        if (!list && own_view != nullptr)
            list = own_view->get_DisplayObjectHost();
    }
    if (on && !shown_in && list) {
        // These measure no entity of a part, so they have no owner; they are
        // drawn where the drawing is, in the windows that show owner's part.
        for (const auto& dimension : dimensions) {
            dimension->set_Entity(nullptr);
            dimension->set_ShownWithPartOf(owner);
            dimension->set_Visible(true);
        }
        // Every window picks its objects anew when the list changes, and so
        // takes the drawing in.
        shown_in = list;
        shown_in->AddDisplayObject(drawing);
    } else if (!on && shown_in) {
        shown_in->RemoveDisplayObject(drawing);
        for (const auto& dimension : dimensions) {
            dimension->set_Suppressed(true);
            dimension->set_Visible(false);
            dimension->set_ShownWithPartOf(nullptr);
        }
        shown_in.reset();
    }
}
