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
        host->AddDisplayObject(drawing);
        for (const auto& dimension : dimensions)
            host->AddDisplayObject(dimension.get());
        shown_in = v;
    } else if (!on && shown_in != nullptr) {
        host->RemoveDisplayObject(drawing);
        for (const auto& dimension : dimensions) {
            dimension->set_Suppressed(true);
            host->RemoveDisplayObject(dimension.get());
        }
        shown_in = nullptr;
    }
    return v;
}
