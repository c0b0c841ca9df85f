/*
 * Brackets the options' start-up and shut-down in mirrored order, so the display objects go in
 * first and come off last.
 */
#include "display_options/options_display_start.h"

#include "display_options/vm_visual_objects.h"

namespace options {

void start_up_options_with_display(const StartUpSteps& steps)
{
    provide_vm_visual_objects();
    start_up_options(steps);
}

void shut_down_options_with_display()
{
    shut_down_options();
    remove_vm_visual_objects();
}

}  // namespace options
