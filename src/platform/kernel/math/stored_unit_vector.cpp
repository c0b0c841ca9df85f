#include "platform/kernel/math/stored_unit_vector.h"

#include <cmath>

SPAunit_vector stored_unit_vector(const SPAvector& v)
{
    // A normalised double vector is unit to a few units in the last place;
    // anything that close is as good a direction as normalising would give.
    constexpr double unit_within_rounding = 1e-12;
    if (!(std::fabs(v.len_sq() - 1.0) <= unit_within_rounding))
        return normalise(v);
    // Every constructor of a unit vector normalises: the components are
    // copied in through its vector part instead.
    SPAunit_vector kept;
    static_cast<SPAvector&>(kept) = v;
    return kept;
}
