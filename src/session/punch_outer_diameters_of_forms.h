#pragma once

// The flat-pattern exports draw a formed punch by the circle its formed
// region occupies; that circle is the form library's own calculation, so
// the drawing and the formed body can never disagree. Installed by
// start_layers().

#include "export/contours_geo/punch_outer_diameters.h"

namespace session {

class PunchOuterDiametersOfForms final : public PunchOuterDiameters {
public:
    // Refused (no diameter) for an input the dimple builder refuses.
    OuterDiameterAnswer dimple_circular(double diameter, double angle, double depth, double thickness) override;
    // Refused when the diameter or the thickness is below 1e-8.
    OuterDiameterAnswer anchorage(double diameter, double thickness) override;
    // Always computed: the top diameter (at least 0.0001) for an input the
    // builder refuses.
    OuterDiameterAnswer countersink(double first, double second, double angle, double thickness) override;
};

}  // namespace session
