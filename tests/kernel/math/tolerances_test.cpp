#include <gtest/gtest.h>

#include "platform/kernel/math/tolerances.h"

TEST(Tolerances, KernelResolutions)
{
    EXPECT_DOUBLE_EQ(SPAresabs, 1e-6);
    EXPECT_DOUBLE_EQ(SPAresnor, 1e-10);
}
