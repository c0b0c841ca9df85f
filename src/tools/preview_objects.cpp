#include "tools/preview_objects.h"

#include "display/dimension_display_object.h"
#include "display/entity_display_interface.h"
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
        // A dimension draws only while it is visible, and a visible one
        // belongs to the document's list (every view of the document shows
        // it, each view only the dimensions of its own kind). The tool owns
        // these: they measure no entity of a part.
        for (const auto& dimension : dimensions) {
            dimension->set_Entity(tool_owned_marker);
            dimension->set_Visible(true);
        }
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
