/*
 * Checks how a kernel outcome becomes a services::Result: success carries no text, failure keeps
 * its message, and neither counts as cancelled.
 */
#include "model/framework/outcome_result.h"

#include <gtest/gtest.h>

namespace {

TEST(OutcomeResult, ASuccessStaysASuccessWithoutText)
{
    const services::Result result = services::from_outcome(outcome());
    EXPECT_TRUE(result.ok());
    EXPECT_FALSE(result.failed());
    EXPECT_FALSE(result.was_cancelled());
    EXPECT_EQ(result.message(), "");
}

TEST(OutcomeResult, AFailureKeepsTheOutcomesWholeMessage)
{
    const outcome failed = make_failure(KERN_BAD_ARGUMENT, "the radius must be positive");
    const services::Result result = services::from_outcome(failed);
    EXPECT_TRUE(result.failed());
    EXPECT_FALSE(result.was_cancelled());
    EXPECT_EQ(result.message(), failed.message());
    // Searched for, not compared, because the outcome's message may hold more than the text given.
    EXPECT_NE(result.message().find("the radius must be positive"), std::string::npos) << result.message();
}

}  // namespace
