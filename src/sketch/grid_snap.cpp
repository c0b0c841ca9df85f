#include "sketch/grid_snap.h"

#include <cmath>

double limited_spacing(double requested, double limit)
{
    if (!(requested > limit))
        return limit;
    return requested;
}

double round_to_grid(double value, double spacing)
{
    if (!(spacing > 0.0) || !std::isfinite(value))
        return value;
    // std::round rounds halves away from zero, in double.
    return std::round(value / spacing) * spacing;
}
