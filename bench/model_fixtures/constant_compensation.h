#pragma once
// Constant compensation (K = 0.5) in a settings profile of the benchmark's
// own, for as long as it lives: the flange bends a benchmark makes need a
// bend allowance to have a zone.

#include "options/options_compensation.h"
#include "options/options_holder.h"
#include "platform/services/settings_profile.h"

namespace bench_models {

struct ConstantCompensation {
    ConstantCompensation()
    {
        COptionsHolder::Create();
        COptionsHolder::GetCompensation().m_intCompensationMethod = compensation_constant;
        COptionsHolder::GetCompensation().m_intConstantKFactor = 50;
    }
    ~ConstantCompensation() { COptionsHolder::Destroy(); }
    ConstantCompensation(const ConstantCompensation&) = delete;
    ConstantCompensation& operator=(const ConstantCompensation&) = delete;
    services::ScopedTestProfile profile;
};

}  // namespace bench_models
