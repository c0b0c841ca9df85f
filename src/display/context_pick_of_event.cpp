/*
 * Collects from an input event what a context menu pick needs: the model ray, the pointer's place
 * in the view and a function projecting model points into that view. Without a finite pick ray the
 * result stays at its defaults, view position included.
 */
#include "display/context_pick_of_event.h"

#include "display/display_geometry.h"
#include "platform/vm/input/input_event.h"
#include "platform/vm/math/spa_convert.h"
#include "platform/vm/view/view_interface.h"

namespace display {

context_pick context_pick_of(IVMInputPosition* event)
{
    context_pick pick;
    vm_ray ray;
    if (event == nullptr || !event->get_PickRay(&ray) || !is_finite(ray.origin) || !is_finite(ray.direction))
        return pick;
    pick.has_ray = true;
    pick.ray_origin = vm_to_position(ray.origin);
    pick.ray_direction = vm_to_vector(ray.direction);
    // The view is held by the mapping, so it answers after the event is gone.
    InterfacePtr<IVMView> view = event->get_View();
    pick.in_view = SPAposition(event->get_X(), event->get_Y(), 0.0);
    if (view)
        pick.to_view = [view](const SPAposition& model, SPAposition& in_view) {
            // A failed projection answers false and leaves in_view as the caller passed it.
            vm_view_point p;
            if (!project_to_view(view.get(), vm_from_spa(model), p))
                return false;
            in_view = SPAposition(p.x, p.y, 0.0);
            return true;
        };
    return pick;
}

}  // namespace display
