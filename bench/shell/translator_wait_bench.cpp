// The program while the translator works on an import or export: the
// longest wait of the event loop between two turns during the run (the
// windows must keep painting: the goal is under 100 ms), and how soon a
// Cancel brings the run back (the goal: well under a second). The translator
// is a stand-in that works for a set time; three run lengths. The tests
// prove the same by events; the figures live here.

#include "bench_application.h"
#include "dialogs/controls/translator_progress.h"
#include "exchange/run/translator_process.h"

#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;

double milliseconds(Clock::duration span)
{
    return std::chrono::duration<double, std::milli>(span).count();
}

// A translator that writes part of its output, works for seconds, then
// completes the output; in a folder of its own for the benchmark's life.
class StandIn {
public:
    explicit StandIn(double seconds)
    {
        folder_ = std::filesystem::temp_directory_path() /
                  ("korvane-translator-wait-" + std::to_string(::getpid()) + "-" + std::to_string(seconds));
        std::filesystem::create_directories(folder_);
        std::ofstream(program()) << "#!/bin/sh\necho partial > \"$2\"\nsleep " << seconds << "\necho done >> \"$2\"\n";
        std::filesystem::permissions(program(), std::filesystem::perms::owner_all);
    }
    ~StandIn() { std::filesystem::remove_all(folder_); }

    services::Result run(const exchange::TranslatorWaiting& waiting) const
    {
        const std::filesystem::path log = folder_ / "run.log", output = folder_ / "out.step";
        return exchange::run_translator_process(program(), {log.string(), output.string()}, log, output, waiting);
    }

private:
    std::filesystem::path program() const { return folder_ / "kvx_trans"; }
    std::filesystem::path folder_;
};

// Notes the longest pause between the ticks of a 10 ms timer while it lives.
class GapWatch {
public:
    GapWatch()
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const Clock::time_point now = Clock::now();
            if (ticked_)
                longest_ = std::max(longest_, now - last_);
            last_ = now;
            ticked_ = true;
        });
        timer_.start();
    }
    Clock::duration longest() const { return longest_; }

private:
    QTimer timer_;
    bool ticked_ = false;
    Clock::time_point last_;
    Clock::duration longest_{};
};

void BM_EventLoopDuringARun(benchmark::State& state)
{
    bench_shell::ensure_application();
    const StandIn stand_in(static_cast<double>(state.range(0)) / 1000.0);
    double longest_gap_ms = 0.0;
    for (auto _ : state) {
        dialogs::TranslatorProgress progress(nullptr, "Exporting part.step ...");
        GapWatch watch;
        if (!stand_in.run([&] { return progress.keep_going(); }).ok())
            throw std::runtime_error("the stand-in translator failed");
        longest_gap_ms = std::max(longest_gap_ms, milliseconds(watch.longest()));
    }
    state.counters["longest_gap_ms"] = longest_gap_ms;
}
BENCHMARK(BM_EventLoopDuringARun)->Arg(500)->Arg(1000)->Arg(2000)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_CancelDuringARun(benchmark::State& state)
{
    bench_shell::ensure_application();
    const StandIn stand_in(30.0);
    double slowest_ms = 0.0;
    for (auto _ : state) {
        dialogs::TranslatorProgress progress(nullptr, "Importing part.step ...");
        Clock::time_point pressed{};
        // Cancel once the window has been up for the given time.
        QTimer press;
        press.setSingleShot(true);
        press.setInterval(static_cast<int>(state.range(0)));
        QObject::connect(&press, &QTimer::timeout, [&] {
            if (!progress.shown()) {
                press.start();
                return;
            }
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QProgressDialog*>(widget); dialog && dialog->isVisible()) {
                    pressed = Clock::now();
                    dialog->findChild<QPushButton*>()->click();
                }
        });
        press.start();
        if (!stand_in.run([&] { return progress.keep_going(); }).was_cancelled())
            throw std::runtime_error("the run was not cancelled");
        slowest_ms = std::max(slowest_ms, milliseconds(Clock::now() - pressed));
    }
    state.counters["cancel_to_return_ms"] = slowest_ms;
}
BENCHMARK(BM_CancelDuringARun)->Arg(400)->Arg(1000)->Arg(2000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // No display is needed: the progress window shows offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
