/*
 * Implements the event object handed to mouse handlers: it holds a counted reference to its view,
 * from which it gets the pick ray.
 */
#include "platform/vm/input/input_event.h"

#include "platform/vm/view/view_interface.h"

vm_input_event::~vm_input_event()
{
    // Gives back the reference set_View took.
    if (view_)
        view_->Release();
}

InterfacePtr<IVMView> vm_input_event::get_View() { return InterfacePtr<IVMView>(view_); }

void vm_input_event::set_View(IVMView* view)
{
    if (view == view_)
        return;
    // Taken before the old view is released, in case that release would end the new one too.
    if (view)
        view->AddRef();
    if (view_)
        view_->Release();
    view_ = view;
}

bool vm_input_event::get_PickRay(vm_ray* ray)
{
    // On false, ray is left unwritten.
    if (!view_ || !ray)
        return false;
    *ray = view_->GetPickRay(x_, y_);
    return true;
}

InterfacePtr<IVMInputPosition> vm_make_input_event(IVMView* view, int x, int y, int button, int modifiers,
                                                   bool left_held, bool right_held)
{
    auto event = vm_make<vm_input_event>();
    event->set_View(view);
    event->set_Position(x, y);
    event->set_Button(button);
    event->set_Modifiers(modifiers);
    event->set_ButtonsHeld(left_held, right_held);
    return InterfacePtr<IVMInputPosition>(event.get());
}
