/*
 * Pins the two kernel resolutions and brackets the default tolerance of scalar is_equal between
 * 0.9e-6 and 1.1e-6.
 */
#include <gtest/gtest.h>

#include "platform/kernel/math/tolerances.h"

TEST(Tolerances, KernelResolutions)
{
    EXPECT_DOUBLE_EQ(SPAresabs, 1e-6);
    EXPECT_DOUBLE_EQ(SPAresnor, 1e-10);
}

TEST(Tolerances, ScalarEqualityAtTheBoundary)
{
    EXPECT_TRUE(is_equal(1.0, 1.0 + 0.9e-6));
    EXPECT_FALSE(is_equal(1.0, 1.0 + 1.1e-6));
    EXPECT_TRUE(is_equal(1.0, 1.05, 0.1));
}
