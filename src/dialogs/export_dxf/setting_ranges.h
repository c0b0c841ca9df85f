#pragma once
// The ranges the DXF export dialogs allow. Values that come from a presets
// file, the profile or a model's copy were not typed into those dialogs and
// may lie outside them (an old or hand-edited file); such a value reads as
// the built-in default of the unit system, so a setting the dialogs could
// never produce never reaches the drawing.

#include "model/root/export_dxf_settings.h"

#include <string>
#include <vector>

namespace dialogs {

// Puts every out-of-range setting back to its default for units; returns
// the member names of the settings it changed.
std::vector<std::string> reset_out_of_range_settings(ExportDxfSettings& settings, int units);

}  // namespace dialogs
