#pragma once
// The stored settings of one pipe dialog apart from its window: what the
// Options' unit switch works on. The switch makes one for each of the twelve
// classic kinds, loads the new unit system's defaults, writes them and clears
// the stored position; the transition and spiral kinds are not registered,
// so their values and positions survive a switch.

#include "dialogs/pipes/pipe_values.h"
#include "options/resettable_settings.h"

namespace pipe_dialogs {

// The Options' unit system, as the dialogs choose their defaults by it.
PipeUnits pipe_units_in_force();

class PipeDialogSettings : public options::ResettableSettings {
public:
    explicit PipeDialogSettings(const PipeKind& kind);

    void LoadSettings(bool defaults_only) override;
    void SaveSettings() override;
    // Without a window only the reset has anything to write.
    void SaveWindowPosition(bool reset) override;

    const PipeValues& values() const { return values_; }

private:
    PipeValues values_;
};

// Puts the twelve classic kinds' settings behind the unit switch, or with
// remove takes them away again (the switch then only clears their positions).
void register_pipe_dialog_resets(bool remove = false);

}  // namespace pipe_dialogs
