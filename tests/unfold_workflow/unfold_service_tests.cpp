// The unfold service as the unfold sheet uses it.

#include <gtest/gtest.h>

#include "unfold_workflow/unfold_service.h"

namespace {

using namespace unfold_workflow;

TEST(UnfoldService, WithoutAPickNothingRunsAndNothingIsBuilt)
{
    UnfoldService service;
    const UnfoldBuildResult result = service.Unfold();
    EXPECT_EQ(result.part, nullptr);
    EXPECT_FALSE(result.error.empty());
}

}  // namespace
