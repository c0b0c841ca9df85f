#include "tools/preview_objects.h"

#include "display/dimension_display_object.h"
#include "platform/vm/display/display_interfaces.h"
#include "platform/vm/view/view_interface.h"

IVMView* show_preview_objects(bool on, IVMView* view, IVMView*& shown_in, IVMDisplayObject* drawing,
                              std::span<const InterfacePtr<vm_qvl_dimension_display_object>> dimensions)
{
    IVMView* v = on ? view : shown_in;
    if (v == nullptr)
        return nullptr;
    InterfacePtr<IVMDisplayObjectHost> host = v->get_DisplayObjectHost();
    if (on && shown_in == nullptr) {
        // A dimension draws only while it is visible, and a visible one
        // belongs to the active document's list (every view of the document
        // shows it, each view only the dimensions of its own kind). These
        // measure no entity of a part, so they have no owner. Making them
        // visible may refill the views from the document's lists, so the
        // drawing, which lives in this view alone, is added after.
        for (const auto& dimension : dimensions) {
            dimension->set_Entity(nullptr);
            dimension->set_Visible(true);
        }
        host->AddDisplayObject(drawing);
        shown_in = v;
    } else if (!on && shown_in != nullptr) {
        host->RemoveDisplayObject(drawing);
        for (const auto& dimension : dimensions) {
            dimension->set_Suppressed(true);
            dimension->set_Visible(false);
        }
        shown_in = nullptr;
    }
    return v;
}

void show_preview_in_list(bool on, IVMDisplayObjectHost* list, InterfacePtr<IVMDisplayObjectHost>& shown_in,
                          IVMDisplayObject* drawing,
                          std::span<const InterfacePtr<vm_qvl_dimension_display_object>> dimensions)
{
    if (on && !shown_in && list != nullptr) {
        // These measure no entity of a part, so they have no owner.
        for (const auto& dimension : dimensions) {
            dimension->set_Entity(nullptr);
            dimension->set_Visible(true);
        }
        // Every window picks its objects anew when the list changes, and so
        // takes the drawing in.
        shown_in = InterfacePtr<IVMDisplayObjectHost>(list);
        shown_in->AddDisplayObject(drawing);
    } else if (!on && shown_in) {
        shown_in->RemoveDisplayObject(drawing);
        for (const auto& dimension : dimensions) {
            dimension->set_Suppressed(true);
            dimension->set_Visible(false);
        }
        shown_in.reset();
    }
}
