#include "export/contours_geo/punch_outer_diameters.h"

namespace {

PunchOuterDiameters* installed = nullptr;

}  // namespace

OuterDiameterAnswer PunchOuterDiameters::dimple_circular(double, double, double, double) { return {}; }
OuterDiameterAnswer PunchOuterDiameters::anchorage(double, double) { return {}; }
OuterDiameterAnswer PunchOuterDiameters::countersink(double, double, double, double) { return {}; }

PunchOuterDiameters* install_punch_outer_diameters(PunchOuterDiameters* calculator)
{
    PunchOuterDiameters* previous = installed;
    installed = calculator;
    return previous;
}

PunchOuterDiameters& punch_outer_diameters()
{
    static PunchOuterDiameters none;
    return installed != nullptr ? *installed : none;
}
