/*
 * Looks up the labels, parameter ids and spin ranges for a dimensioning mode; it keeps no state.
 */
#include "dialogs/panels/dimension_mode_fields.h"

namespace dialogs {

DimensionModeFields dimension_mode_fields(int mode, const ZoneParameterIds& ids)
{
    switch (mode) {
    case 0:
        return {"Distance", "Width", ids.distance1, ids.width, 0.0, 999999.0, 0.0001, 999999.0};
    case 1:
        return {"Width", "", ids.width, 0, 0.0001, 999999.0, 0.0, 0.0};
    case 2:
        // The width's minimum stays above zero in whichever field it stands, while the distance
        // beside it may be 0.
        return {"Width", "Distance", ids.width, ids.distance2, 0.0001, 999999.0, 0.0, 999999.0};
    case 3:
        return {"Distance 1", "Distance 2", ids.distance1, ids.distance2, -999999.0, 999999.0, -999999.0, 999999.0};
    default:
        return {"", "", 0, 0, -999999.0, 999999.0, -999999.0, 9999999.0};
    }
}

}  // namespace dialogs
