#pragma once
// Dialogs that keep settings take part in the unit switch through this
// interface: the switch makes each one, resets it to the defaults of the new
// unit system, writes them, clears its stored position and drops it again.
// A dialog takes part once its factory is registered: the layers' start
// registers those of the DXF and GEO exports and the materials, the
// composition root those of the pipe dialogs. For a listed dialog with no
// factory registered the switch clears only its stored position.

#include <functional>
#include <memory>
#include <span>
#include <string_view>

namespace options {

class ResettableSettings {
public:
    virtual ~ResettableSettings() = default;
    // Defaults only: the built-in values of the unit system in force, no profile read.
    virtual void LoadSettings(bool defaults_only) = 0;
    virtual void SaveSettings() = 0;
    // With reset: writes -100000 to both of its "Dlg position" values.
    virtual void SaveWindowPosition(bool reset) = 0;
};

using ResettableSettingsFactory = std::function<std::unique_ptr<ResettableSettings>()>;

// The dialogs the switch resets, in reset order.
struct ResettableDialog {
    std::string_view dialog_class;      // e.g. "CDialogExportDXF"
    std::string_view settings_section;  // empty when it keeps only a position
    std::string_view position_name;     // "lng" + this + "X" / "Y" in "Dlg position"
};
std::span<const ResettableDialog> resettable_dialogs();

// Registers (or with an empty factory removes) the factory of one listed dialog.
// False for a class that is not in the list.
bool register_resettable_settings(std::string_view dialog_class, ResettableSettingsFactory factory);

// Resets every listed dialog in order: a registered one through its
// factory, an unregistered one by clearing its stored position.
void reset_resettable_dialogs();

// The dialogs whose stored position the switch clears, when one is stored.
std::span<const std::string_view> reset_position_names();

}  // namespace options
