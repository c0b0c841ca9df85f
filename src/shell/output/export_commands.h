#pragma once
// The model and view export commands of the File menu (Export..., Export
// STEP..., Export Views...) and the Inventor and SolidWorks send and
// retrieve commands, which only tell that those programs are not available
// here. The application routes these ids here; the main frame lists the
// menu entries.

#include "shell/frame/command_routing.h"

#include <optional>
#include <vector>

class CPlakenorView;
class QWidget;

namespace shell {

// "Exports the model in the active view as a STEP file\nExport STEP".
inline constexpr int ID_EXPORT_STEP = 32928;

struct ExportMenuEntry {
    int id;
    const char* text;
};
const std::vector<ExportMenuEntry>& export_menu_entries();

// Runs the command on the active view; false for ids that are not these.
bool run_export_command(int id, QWidget* parent, CPlakenorView* view);
std::optional<CommandState> export_command_state(int id, const CPlakenorView* view);

}  // namespace shell
