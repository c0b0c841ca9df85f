/*
 * Keeps one pipe dialog's stored values without its window, and gives the Options' unit switch a
 * factory for each kind flagged for reset.
 */
#include "dialogs/pipes/pipe_dialog_settings.h"

#include "options/option_values.h"
#include "options/units_in_force.h"

#include <memory>

namespace pipe_dialogs {

PipeUnits pipe_units_in_force()
{
    return options::units_in_force() == options::units_millimeters ? PipeUnits::millimetres : PipeUnits::inches;
}

PipeDialogSettings::PipeDialogSettings(const PipeKind& kind) : values_(kind, pipe_units_in_force()) {}

void PipeDialogSettings::LoadSettings(bool defaults_only)
{
    // The unit system is asked for again on every load, so after a switch the values follow the
    // new one, not the one in force at construction.
    values_ = load_pipe_values(values_.kind(), pipe_units_in_force(), defaults_only);
}

void PipeDialogSettings::SaveSettings() { save_pipe_values(values_); }

void PipeDialogSettings::SaveWindowPosition(bool reset)
{
    if (reset)
        clear_pipe_dialog_position(values_.kind());
}

void register_pipe_dialog_resets(bool remove)
{
    for (const PipeKind& kind : pipe_kinds()) {
        if (!kind.reset_on_unit_change)
            continue;
        options::ResettableSettingsFactory factory;
        // An empty factory takes the registration away. The captured reference stays valid because
        // pipe_kinds() returns a static table.
        if (!remove)
            factory = [&kind] { return std::make_unique<PipeDialogSettings>(kind); };
        options::register_resettable_settings(kind.class_name, std::move(factory));
    }
}

}  // namespace pipe_dialogs
