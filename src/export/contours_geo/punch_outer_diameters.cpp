/*
 * Each calculation ignores its arguments and returns a default answer, whose status is
 * not_available, until an installed calculator overrides it.
 */
#include "export/contours_geo/punch_outer_diameters.h"

OuterDiameterAnswer PunchOuterDiameters::dimple_circular(double, double, double, double) { return {}; }
OuterDiameterAnswer PunchOuterDiameters::anchorage(double, double) { return {}; }
OuterDiameterAnswer PunchOuterDiameters::countersink(double, double, double, double) { return {}; }

PunchOuterDiameters& punch_outer_diameters() { return NeighbourSlot<PunchOuterDiameters>::get(); }
