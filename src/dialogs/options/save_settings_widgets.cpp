/*
 * Puts the Save Settings question as a modal dialog over the active window and turns its result
 * into an Answer the caller can act on.
 */
#include "dialogs/options/save_settings_widgets.h"

#include <QApplication>

#include "dialogs/shell/dialog_save_settings.h"

namespace dialogs {

SaveSettingsDialogWidgets::Answer SaveSettingsDialogWidgets::Run(const std::vector<std::string>& names,
                                                                 const std::string& current,
                                                                 bool save_to_current_allowed)
{
    CDialogSaveSettings dialog(QApplication::activeWindow(), names, current, save_to_current_allowed);
    dialog.exec();
    switch (dialog.Result()) {
    case CDialogSaveSettings::save_to_current:
        return {Choice::save_to_current, current};
    case CDialogSaveSettings::create_new:
        return {Choice::create_new, dialog.Name()};
    // Any other result returns a value-initialised Answer, so Answer's own defaults stand for it.
    default:
        return {};
    }
}

}  // namespace dialogs
