#pragma once
// Helpers the unfold geometry tests share: comparing points, measuring
// between them and chaining curves into a loop.

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "unfold/geometry/ge_bounded_curve.h"
#include "unfold/geometry/ge_point4.h"

inline void expect_point(const GePoint4& p, double x, double y, double z, double tol = 1e-9)
{
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

inline double dist(const GePoint4& a, const GePoint4& b) { return a.DistanceTo(b); }

inline std::unique_ptr<GeBoundedCurve> loop_of(std::vector<std::unique_ptr<GeCurve>> curves)
{
    auto loop = std::make_unique<GeBoundedCurve>();
    for (auto& c : curves)
        loop->AddCurve(std::move(c));
    return loop;
}
