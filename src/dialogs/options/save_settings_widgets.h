#pragma once
// The option sets' Save Settings question on screen: the General page's
// "Save..." asks it through the SaveSettingsDialog seam the shell installs.

#include "dialogs/options/options_general_page.h"

class QWidget;

namespace dialogs {

class SaveSettingsDialogWidgets : public SaveSettingsDialog {
public:
    Answer Run(const std::vector<std::string>& names, const std::string& current,
               bool save_to_current_allowed) override;
};

}  // namespace dialogs
