#pragma once
// Angles between vectors of the flat pattern, as the build's analyses
// measure them.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/kernel/math/spa_vector.h"

namespace unfold_workflow {

// The angle (0 to pi) between two vectors; pi/2 for a zero vector, which
// is then parallel to nothing.
inline double angle_between(const SPAvector& a, const SPAvector& b)
{
    const double la = a.len();
    const double lb = b.len();
    if (la <= 0.0 || lb <= 0.0)
        return std::numbers::pi / 2.0;
    return std::acos(std::clamp((a % b) / (la * lb), -1.0, 1.0));
}

}  // namespace unfold_workflow
