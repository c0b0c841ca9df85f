#pragma once
// The one start of the layers below the shell: the model's and the
// features' classes registered for restore, the settings profile, the
// first-run defaults, the compensation and the options loaded, and where the
// translator is. It installs every seam the layers answer themselves: the
// model's questions about features, sketches, patterns, punching and
// dimensions, the punches' centres, formed bodies and tool library, the
// exports' punch collection and outer diameters, the unfold's wanted bends
// and pipe thicknesses, the parts' material, and (through
// compensation::start_up_compensation) the K-factor tables and materials.
// Two seams may be answered before the layers start: the punch tool library
// (the application's composition root, which runs first, answers with each
// document's own) and the formed punch bodies (a test's own). The layers
// install theirs only where nothing is installed yet, so the earlier answer
// stays. stop_layers() takes off exactly what start_layers put in.
// The application calls it at start-up; a test, a benchmark or a batch
// program calls it instead of building that list itself. Windows, dialogs
// and the display stay the application's own (shell::CompositionRoot).
// docs/seams.md lists every seam and who installs it.

#include <filesystem>
#include <functional>

#include "platform/services/result.h"

namespace session {

struct StartOptions {
    // The INI file the layers read and write their settings in until
    // stop_layers(); empty: the user's own profile (the application's).
    std::filesystem::path settings_profile;
    // The translator program (kvx_trans); empty: the one beside the running
    // program, as the application finds it.
    std::filesystem::path translator_program;
    // The "Units type" question of a first run (0 inches, 1 millimetres);
    // without it a first run takes millimetres.
    std::function<int()> ask_units_type;
    // Shift held at start-up: the options start from their defaults.
    bool shift_down = false;
};

// Starts the layers once; a second call while they run changes nothing (its
// options are not applied) and succeeds.
services::Result start_layers(const StartOptions& options = {});
// Saves the options to the profile in use, shuts the compensation down,
// takes off what start_layers installed and gives the user's profile back.
// Nothing happens when the layers are not started.
void stop_layers();
bool layers_started();

}  // namespace session
