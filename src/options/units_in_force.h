#pragma once

#include "options/options_general.h"
#include "options/options_holder.h"

namespace options {

// The units the groups' defaults are taken in: the General group's once it is
// loaded, millimetres before.
inline int units_in_force()
{
    return COptionsHolder::HasGeneral() ? COptionsHolder::GetGeneral().GetUnitsType() : units_millimeters;
}

}  // namespace options
