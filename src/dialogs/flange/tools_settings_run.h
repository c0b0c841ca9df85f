#pragma once
// Tools Settings run for a tooling: given the present values (or none, to
// start from the options' default tooling), answers how it ended and, after
// OK, the six values chosen. Callers take a runner so that tests answer
// without a window.

#include <functional>

#include "dialogs/flange/tooling_undo.h"

class QWidget;

namespace dialogs {

enum class ToolsSettingsAnswer { cancelled, accepted, deleted };

// values: in, the present tooling (used when has_tooling); out after
// accepted, the six values the user chose.
using ToolsSettingsRunner =
    std::function<ToolsSettingsAnswer(QWidget* parent, ToolingValues& values, bool has_tooling)>;

// The program's Tools Settings dialog, modal, not at its stored position.
ToolsSettingsAnswer run_program_tools_settings(QWidget* parent, ToolingValues& values, bool has_tooling);

}  // namespace dialogs
