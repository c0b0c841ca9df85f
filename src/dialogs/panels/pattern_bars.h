#pragma once
// The Circular Pattern panel (panel 10) and the Rectangular Pattern panel
// (panel 11): a pattern's counts, steps, angles and switches, each number
// with spin arrows (counts from 1, lengths and angles from 0). The
// rectangular pattern's distances snap to the sketch grid when snapping is
// on. The circular panel enables only the fields its switches use.

#include "dialogs/panels/feature_parameters_bar.h"

namespace dialogs {

// Which circular pattern fields are in use: a grid has no fill angle,
// element count or full circle but a hex symmetry; a full circle has no
// fill angle; a single ring that is no grid has neither ring distance nor
// start angle.
struct CircularPatternEnabling {
    bool fill_angle = true;
    bool elements_and_full_circle = true;
    bool hex_symmetry = true;
    bool distance_and_start_angle = true;
};
CircularPatternEnabling circular_pattern_enabling(bool grid_on, bool full_circle, int rings);

class CCircularPatternBar : public CFeatureParametersBar {
public:
    explicit CCircularPatternBar(QWidget* parent = nullptr);

protected:
    bool accepts(const feature* shown) const override;
    void refresh_enabling() override;
};

class CRectangularPatternBar : public CFeatureParametersBar {
public:
    explicit CRectangularPatternBar(QWidget* parent = nullptr);

protected:
    bool accepts(const feature* shown) const override;
};

}  // namespace dialogs
