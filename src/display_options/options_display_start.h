#pragma once
// The options' start-up and exit on the display side: the groups' materials,
// drawing styles, textures and markers become the visualization manager's
// components. The program calls these instead of the options' own start-up
// and shut-down.

#include "options/options_holder.h"

namespace options {

// Installs the manager's objects and camera source (vm_visual_objects.h)
// unless some are installed already (a test's), then runs the options'
// start-up, so every group's materials are made by its first load.
void start_up_options_with_display(const StartUpSteps& steps);
// Saves every group, then takes off only what the start-up installed.
void shut_down_options_with_display();

}  // namespace options
