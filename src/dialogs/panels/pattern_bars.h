#pragma once
// The Circular Pattern panel (panel 10) and the Rectangular Pattern panel
// (panel 11): a pattern's counts, steps, angles and switches. The
// rectangular pattern's distances snap to the sketch grid when snapping is
// on.

#include "dialogs/panels/feature_parameters_bar.h"

namespace dialogs {

class CCircularPatternBar : public CFeatureParametersBar {
public:
    explicit CCircularPatternBar(QWidget* parent = nullptr);

protected:
    bool accepts(const feature* shown) const override;
};

class CRectangularPatternBar : public CFeatureParametersBar {
public:
    explicit CRectangularPatternBar(QWidget* parent = nullptr);

protected:
    bool accepts(const feature* shown) const override;
};

}  // namespace dialogs
