#pragma once
// Whether the compensation is switched off, which the automatic and the
// manual unfold of the service both ask before they take a thickness.

#include "options/options_compensation.h"
#include "options/options_holder.h"

namespace unfold_workflow {

// Without compensation the unfold works without thickness.
inline bool compensation_off()
{
    return COptionsHolder::HasGeneral() &&
           COptionsHolder::GetCompensation().m_intCompensationMethod == compensation_none_template;
}

}  // namespace unfold_workflow
