/*
 * Writes the last used fillet and chamfer values to the Designer options, each through its own
 * setter. Every value passes through one helper that compares it with the stored one first.
 */
#include "features/corner_designer_defaults.h"

#include "options/options_designer.h"
#include "options/options_holder.h"

#include <cmath>

namespace {

COptionsDesigner* designer_sheet()
{
    // GetDesigner is reached only once a sheet is known to exist; callers take null as nothing to
    // write.
    return COptionsHolder::GetSheet() != nullptr ? &COptionsHolder::GetDesigner() : nullptr;
}

template <class Value, class Setter>
void write_if_changed(COptionsDesigner& designer, const Value& stored, Value value, Setter setter)
{
    // A NaN differs from everything, itself included, so the comparison below would write it every
    // time. The integer mode skips this test at compile time.
    if constexpr (std::is_floating_point_v<Value>) {
        if (!std::isfinite(value))
            return;
    }
    if (stored != value)
        (designer.*setter)(value);
}

}  // namespace

void remember_fillet_radius(double radius)
{
    if (COptionsDesigner* d = designer_sheet())
        write_if_changed(*d, d->m_dblFilletRadius, radius, &COptionsDesigner::SetFilletRadius);
}

void remember_chamfer_values(double distance1, double distance2, double angle_degrees, int mode)
{
    COptionsDesigner* d = designer_sheet();
    if (d == nullptr)
        return;
    write_if_changed(*d, d->m_dblChamferDistance1, distance1, &COptionsDesigner::SetChamferDistance1);
    write_if_changed(*d, d->m_dblChamferDistance2, distance2, &COptionsDesigner::SetChamferDistance2);
    write_if_changed(*d, d->m_dblChamferAngleDegrees, angle_degrees, &COptionsDesigner::SetChamferAngleDegrees);
    write_if_changed(*d, d->m_intChamferMode, mode, &COptionsDesigner::SetChamferMode);
}
