#include "model/operations/interactive_hidden_line.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/modeling/modeling_options.h"
#include "platform/services/application_globals.h"
#include "platform/services/messages.h"

#include <gtest/gtest.h>

namespace {

// A kernel that counts its calls and fails where told to.
struct CountingKernel {
    int starts = 0;
    int stops = 0;
    bool start_fails = false;
    bool stop_fails = false;

    // The lambdas hold a pointer to this object, so it must outlive them. They read the failure
    // switches when called, not when created.
    HiddenLineKernelCalls calls()
    {
        return {[this] {
                    ++starts;
                    return start_fails ? make_failure(API_FAILED, "no start") : outcome{};
                },
                [this] {
                    ++stops;
                    return stop_fails ? make_failure(API_FAILED, "no stop") : outcome{};
                }};
    }
};

class InteractiveHiddenLineTest : public ::testing::Test {
protected:
    // The flag outlives a test object, so it is cleared on both sides to keep one test's state out
    // of the next.
    void SetUp() override { services::set_hidden_line_initialized(false); }
    void TearDown() override { services::set_hidden_line_initialized(false); }

    services::ScopedMessageRecorder messages;
    CountingKernel kernel;
};

TEST_F(InteractiveHiddenLineTest, StartingTwiceAsksTheKernelOnce)
{
    EXPECT_EQ(initialize_interactive_hidden_line(kernel.calls()), 1);
    EXPECT_EQ(initialize_interactive_hidden_line(kernel.calls()), 1);
    EXPECT_EQ(kernel.starts, 1);
    EXPECT_TRUE(services::is_hidden_line_initialized());
    EXPECT_EQ(messages->message_box_count(), 0u);
}

TEST_F(InteractiveHiddenLineTest, StoppingWithoutAStartAsksNothing)
{
    EXPECT_EQ(terminate_interactive_hidden_line(kernel.calls()), 1);
    EXPECT_EQ(kernel.stops, 0);
}

TEST_F(InteractiveHiddenLineTest, AStartedComponentIsStoppedOnce)
{
    ASSERT_EQ(initialize_interactive_hidden_line(kernel.calls()), 1);
    EXPECT_EQ(terminate_interactive_hidden_line(kernel.calls()), 1);
    EXPECT_EQ(terminate_interactive_hidden_line(kernel.calls()), 1);
    EXPECT_EQ(kernel.stops, 1);
    EXPECT_FALSE(services::is_hidden_line_initialized());
}

TEST_F(InteractiveHiddenLineTest, AFailedStartShowsTheMessageAndLeavesNothingToStop)
{
    kernel.start_fails = true;
    EXPECT_EQ(initialize_interactive_hidden_line(kernel.calls()), 0);
    EXPECT_FALSE(services::is_hidden_line_initialized());
    const auto boxes = messages->message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "ACIS Error: api_initialize_interactive_hidden_line() failed.");
    EXPECT_EQ(boxes[0].buttons, services::MessageButtons::ok);

    // The failed start left the flag clear, so stopping succeeds without reaching the kernel.
    EXPECT_EQ(terminate_interactive_hidden_line(kernel.calls()), 1);
    EXPECT_EQ(kernel.stops, 0);
}

TEST_F(InteractiveHiddenLineTest, AFailedStopStillCountsAsStoppedSoTheNextStartAsksAgain)
{
    ASSERT_EQ(initialize_interactive_hidden_line(kernel.calls()), 1);
    kernel.stop_fails = true;
    // The failure shows in the return value alone; unlike a failed start it brings up no message
    // box.
    EXPECT_EQ(terminate_interactive_hidden_line(kernel.calls()), 0);
    EXPECT_FALSE(services::is_hidden_line_initialized());
    EXPECT_EQ(messages->message_box_count(), 0u);

    EXPECT_EQ(initialize_interactive_hidden_line(kernel.calls()), 1);
    EXPECT_EQ(kernel.starts, 2);
}

TEST_F(InteractiveHiddenLineTest, TheKernelsOwnCallsStartAndStopItsComponent)
{
    EXPECT_EQ(initialize_interactive_hidden_line(), 1);
    // The leading :: picks the global query instead of the one in services that the other tests
    // read.
    EXPECT_TRUE(::is_hidden_line_initialized());
    EXPECT_EQ(terminate_interactive_hidden_line(), 1);
    EXPECT_FALSE(::is_hidden_line_initialized());
}

}  // namespace
