#pragma once

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace dimensions::test {

constexpr double tol = 1e-9;

inline const SPAposition origin{0, 0, 0};
inline const SPAunit_vector x_axis{1, 0, 0};
inline const SPAunit_vector y_axis{0, 1, 0};

inline double degrees(double d) { return d * std::numbers::pi / 180.0; }

// A point of the XY plane at the given angle (degrees) and distance from the origin.
inline SPAposition polar(double angle_degrees, double r, double z = 0.0)
{
    return {r * std::cos(degrees(angle_degrees)), r * std::sin(degrees(angle_degrees)), z};
}

inline void expect_position(const SPAposition& p, double x, double y, double z)
{
    EXPECT_NEAR(p.x(), x, tol);
    EXPECT_NEAR(p.y(), y, tol);
    EXPECT_NEAR(p.z(), z, tol);
}

}  // namespace dimensions::test
