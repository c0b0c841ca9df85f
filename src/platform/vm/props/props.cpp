#include "platform/vm/props/props.h"

#include <algorithm>

void vm_material_props::set_Transparency(double opacity)
{
    // Out-of-range values would make the blend undefined; keep them in 0..1.
    opacity_ = std::clamp(opacity, 0.0, 1.0);
}
