// From start to the first painted main window with its toolbars, panels and
// document windows: the application starts every subsystem, builds the full
// frame and opens 0, 1 or 4 saved models given on the command line (each of
// 20 parts). Run offscreen: QT_QPA_PLATFORM=offscreen.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <filesystem>

#include "bench_application.h"
#include "model/operations/create_operations.h"
#include "shell/frame/application.h"
#include "shell/document/document.h"
#include "shell/frame/main_frame.h"

namespace {

// Notes the first paint inside the main window.
struct FirstPaint : QObject {
    bool painted = false;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->window() == get_main_frame())
                painted = true;
        return QObject::eventFilter(watched, event);
    }
};

std::filesystem::path saved_model(const std::filesystem::path& folder, int number)
{
    const std::filesystem::path path = folder / ("Model" + std::to_string(number) + ".krv");
    CPlakenorDoc document;
    document.OnNewDocument("Model");
    for (int i = 0; i < 20; ++i) {
        smpart* part = nullptr;
        api_qvl_create_smpart(document.root(), &part, 2.0, 3.0, "Mild Steel");
    }
    document.OnSaveDocument(path);
    return path;
}

void BM_StartToFirstPaintedFrame(benchmark::State& state)
{
    const bench_shell::ApplicationSetting setting;
    QStringList arguments;
    for (int i = 0; i < state.range(0); ++i)
        arguments << QString::fromStdString(saved_model(setting.folders.user_folder(), i).string());
    for (auto _ : state) {
        CPlakenorApp app;
        FirstPaint watcher;
        QApplication::instance()->installEventFilter(&watcher);
        if (!app.InitInstance(arguments)) {
            state.SkipWithError("the start failed");
            break;
        }
        while (!watcher.painted)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        QApplication::instance()->removeEventFilter(&watcher);
        state.PauseTiming();
        app.ExitInstance();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstPaintedFrame)->Arg(0)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
