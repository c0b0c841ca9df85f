/*
 * Turns brace lists of points into GePointArray and compares results one coordinate at a time to
 * 1e-9, so that a failure shows which coordinate is off.
 */
#pragma once
// Small builders and checks shared by the geometry helper tests.

#include <gtest/gtest.h>

#include <initializer_list>

#include "platform/kernel/math/spa_position.h"
#include "unfold/geometry/ge_point_array.h"

inline GePointArray points(std::initializer_list<GePoint4> list)
{
    GePointArray a;
    for (const GePoint4& p : list)
        a.Add(p);
    return a;
}

// z defaults to 0, so a flat result is still checked to lie in the plane z = 0.
inline void expect_point(const GePoint4& p, double x, double y, double z = 0.0)
{
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
    EXPECT_NEAR(p.z, z, 1e-9);
}

inline void expect_position(const SPAposition& p, double x, double y, double z)
{
    EXPECT_NEAR(p.x(), x, 1e-9);
    EXPECT_NEAR(p.y(), y, 1e-9);
    EXPECT_NEAR(p.z(), z, 1e-9);
}
