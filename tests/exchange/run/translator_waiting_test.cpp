// Running the translator with a "while waiting" callback: it is asked
// repeatedly while the program runs, a stop kills the program at once and
// leaves neither output nor log, and a run it lets finish succeeds as before.

#include "exchange/run/translator_process.h"

#include "unique_temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

namespace {

using Clock = std::chrono::steady_clock;

class TranslatorWaiting : public ::testing::Test {
protected:
    void SetUp() override { folder_ = unique_temp_folder("translator-waiting"); }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // A translator that writes its log and part of its output, sleeps for
    // seconds, then completes the output and ends well.
    std::filesystem::path slow_translator(const std::string& seconds)
    {
        const std::filesystem::path program = folder_ / "slow trans";
        std::ofstream(program) << "#!/bin/sh\n"
                                  "echo 'reading' > \"$1\"\n"
                                  "echo partial > \"$2\"\n"
                                  "sleep "
                               << seconds
                               << "\n"
                                  "echo done >> \"$2\"\n";
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        return program;
    }

    services::Result run(const std::filesystem::path& program, const exchange::TranslatorWaiting& waiting)
    {
        return exchange::run_translator_process(program, {log().string(), output().string()}, log(), output(), waiting);
    }

    std::filesystem::path log() const { return folder_ / "run.log"; }
    std::filesystem::path output() const { return folder_ / "out file.sat"; }

    std::filesystem::path folder_;
};

TEST_F(TranslatorWaiting, TheCallbackIsAskedRepeatedlyAndTheRunSucceeds)
{
    int calls = 0;
    const services::Result result = run(slow_translator("0.5"), [&] {
        ++calls;
        return true;
    });
    EXPECT_TRUE(result.ok()) << result.message();
    EXPECT_FALSE(result.was_cancelled());
    // About every 50 ms over half a second; a loose floor keeps a busy machine green.
    EXPECT_GE(calls, 3);
    std::ifstream in(output());
    std::string first, second;
    in >> first >> second;
    EXPECT_EQ(first + " " + second, "partial done");
}

TEST_F(TranslatorWaiting, AStopKillsTheProgramAtOnceAndLeavesNoFiles)
{
    int calls = 0;
    const Clock::time_point start = Clock::now();
    const services::Result result = run(slow_translator("30"), [&] { return ++calls < 3; });
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.was_cancelled());
    // A stop is no failure: there is nothing to tell the user.
    EXPECT_EQ(result.message(), "");
    EXPECT_EQ(calls, 3);
    EXPECT_LT(took.count(), 5000);  // far below the program's 30 s
    EXPECT_FALSE(std::filesystem::exists(output()));
    EXPECT_FALSE(std::filesystem::exists(log()));
}

TEST_F(TranslatorWaiting, AFailingRunKeepsItsReasonWithACallback)
{
    const std::filesystem::path program = folder_ / "failing";
    std::ofstream(program) << "#!/bin/sh\nsleep 0.2\necho 'ERROR: no shape' > \"$1\"\nexit 4\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    const services::Result result = run(program, [] { return true; });
    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(result.was_cancelled());
    EXPECT_EQ(result.message(), "ERROR: no shape");
}

}  // namespace
