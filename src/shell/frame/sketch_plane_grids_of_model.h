#pragma once

// The Designer page's Apply reaches the sketch planes of the active model.

#include "dialogs/options/options_designer_page.h"

namespace shell {

class SketchPlaneGridsOfActiveModel : public dialogs::SketchPlaneGrids {
public:
    // False when no model is active.
    bool Apply(bool grid, double grid_spacing, bool snap, double snap_spacing) override;
};

}  // namespace shell
