#pragma once
// Comparing the directions the face code hands back, shared by the face
// tests.

#include <gtest/gtest.h>

#include "unfold/geometry/ge_vector3.h"

inline void expect_vector(const GeVector3& v, double x, double y, double z, double tol = 1e-9)
{
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
}
