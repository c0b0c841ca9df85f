#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

// Component-wise comparison of points and vectors, shared by the curve and
// surface tests so that each failure names the coordinate that is off.
inline void expect_near(const SPAvector& a, const SPAvector& b, double tol, const std::string& what = "")
{
    EXPECT_NEAR(a.x(), b.x(), tol) << what;
    EXPECT_NEAR(a.y(), b.y(), tol) << what;
    EXPECT_NEAR(a.z(), b.z(), tol) << what;
}

inline void expect_near(const SPAposition& a, const SPAposition& b, double tol, const std::string& what = "")
{
    EXPECT_NEAR(a.x(), b.x(), tol) << what;
    EXPECT_NEAR(a.y(), b.y(), tol) << what;
    EXPECT_NEAR(a.z(), b.z(), tol) << what;
}
