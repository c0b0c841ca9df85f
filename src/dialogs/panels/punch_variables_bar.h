#pragma once
// The Punch Variables panel (panel 3) of the older punch: its kind, its
// diameter or sizes, its distances from the measure origin, rotation,
// insertion point and whether its dimensions show ("Dim"). A circular punch
// takes only its diameter of the sizes, the others only the rest.

#include "dialogs/panels/feature_parameters_bar.h"

namespace dialogs {

class CPunchVariablesBar : public CFeatureParametersBar {
public:
    explicit CPunchVariablesBar(QWidget* parent = nullptr);

protected:
    bool accepts(const feature* shown) const override;
    // "Dim" is the punch's dimension display switch, which its boolean
    // getter does not answer.
    bool flag_value(int parameter) const override;
    void refresh_enabling() override;
    std::string caption() const override;
};

}  // namespace dialogs
