#include "tools/view_placed_drawing.h"

void ViewPlacedDrawing::place_in(IVMView* view)
{
    if (view_ != nullptr && view_ != view)
        if (InterfacePtr<IVMDisplayObjectHost> host = view_->get_DisplayObjectHost())
            host->RemoveDisplayObject(this);
    view_ = view;
    // A view that rebuilt its objects has dropped the drawing: adding it
    // again is harmless where it is still held.
    if (view_ != nullptr)
        if (InterfacePtr<IVMDisplayObjectHost> host = view_->get_DisplayObjectHost())
            host->AddDisplayObject(this);
}
