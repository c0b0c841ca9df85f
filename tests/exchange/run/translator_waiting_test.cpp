// Running the translator with a "while waiting" callback: it is asked
// repeatedly while the program runs, a stop kills the program before it ends
// and leaves neither output nor log, and a run it lets finish succeeds as
// before. The stand-in program works until the test releases it, so what
// happens is decided by the callbacks, never by a clock.

#include "exchange/run/translator_process.h"

#include "unique_temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class TranslatorWaiting : public ::testing::Test {
protected:
    void SetUp() override { folder_ = unique_temp_folder("translator-waiting"); }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // A translator that writes its log and part of its output, waits until
    // the release file exists, then completes the output, marks that it got
    // to its end, and ends well. Nobody releasing it, it gives up at last.
    std::filesystem::path slow_translator()
    {
        const std::filesystem::path program = folder_ / "slow trans";
        std::ofstream(program) << "#!/bin/sh\n"
                                  "echo 'reading' > \"$1\"\n"
                                  "echo partial > \"$2\"\n"
                                  "tries=0\n"
                                  "while [ ! -e '"
                               << release().string()
                               << "' ] && [ $tries -lt 2400 ]; do tries=$((tries + 1)); sleep 0.05; done\n"
                                  "echo done >> \"$2\"\n"
                                  "echo ended > '"
                               << ended().string() << "'\n";
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        return program;
    }
    void let_it_finish() const { std::ofstream(release()) << "go\n"; }

    services::Result run(const std::filesystem::path& program, const exchange::TranslatorWaiting& waiting)
    {
        return exchange::run_translator_process(program, {log().string(), output().string()}, log(), output(), waiting);
    }

    std::filesystem::path log() const { return folder_ / "run.log"; }
    std::filesystem::path output() const { return folder_ / "out file.sat"; }
    std::filesystem::path release() const { return folder_ / "release"; }
    std::filesystem::path ended() const { return folder_ / "ended"; }

    std::filesystem::path folder_;
};

TEST_F(TranslatorWaiting, TheCallbackIsAskedRepeatedlyAndTheRunSucceeds)
{
    int calls = 0;
    const services::Result result = run(slow_translator(), [&] {
        if (++calls == 3)
            let_it_finish();
        return true;
    });
    EXPECT_TRUE(result.ok()) << result.message();
    EXPECT_FALSE(result.was_cancelled());
    EXPECT_GE(calls, 3);
    std::ifstream in(output());
    std::string first, second;
    in >> first >> second;
    EXPECT_EQ(first + " " + second, "partial done");
}

TEST_F(TranslatorWaiting, AStopKillsTheProgramBeforeItEndsAndLeavesNoFiles)
{
    int calls = 0;
    const services::Result result = run(slow_translator(), [&] { return ++calls < 3; });
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.was_cancelled());
    // A stop is no failure: there is nothing to tell the user.
    EXPECT_EQ(result.message(), "");
    EXPECT_EQ(calls, 3);
    // Killed while it waited: the run returned without waiting for its end.
    EXPECT_FALSE(std::filesystem::exists(ended()));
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
