#include "tools/view_placed_drawing.h"

void move_drawing_to_view(vm_display_object* drawing, IVMView*& drawn_in, IVMView* view)
{
    if (drawn_in != nullptr) {
        if (InterfacePtr<IVMDisplayObjectHost> host = drawn_in->get_DisplayObjectHost())
            host->RemoveDisplayObject(drawing);
        drawn_in = nullptr;
    }
    if (view != nullptr)
        if (InterfacePtr<IVMDisplayObjectHost> host = view->get_DisplayObjectHost()) {
            host->AddDisplayObject(drawing);
            drawn_in = view;
        }
}

// A view that rebuilt its objects has dropped the drawing: putting it in
// again is harmless where it is still held.
void ViewPlacedDrawing::place_in(IVMView* view) { move_drawing_to_view(this, view_, view); }
