// From opening the 2,000-feature model (50 parts of 40 features in groups,
// 10,000 events in its history; the model of the model file benchmarks) to
// its first painted frame: the application's own open of a saved file (the
// pre-scan, the read, the stored views, the materials check), the window and
// its first paint, which regenerates every part. Sizes 500, 1,000 and 2,000
// features (10, 20 and 40 features a part; the events grow alike). Goal:
// 2,000 features under 1 s. Run offscreen (QT_QPA_PLATFORM=offscreen) or,
// for the OpenGL paint, under a display (xvfb-run -a open_bench).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QObject>
#include <QWidget>

#include <chrono>
#include <filesystem>

#include "bench_application.h"
#include "feature_model.h"
#include "model/framework/active_model_root.h"
#include "model/root/smpart_manager.h"
#include "shell/frame/application.h"
#include "shell/document/document.h"
#include "shell/view/document_view.h"
#include "shell/frame/main_frame.h"

namespace {

constexpr int parts = 50;

smpart_manager* filled_root = nullptr;

std::filesystem::path saved_feature_model(const std::filesystem::path& folder, int features)
{
    const std::filesystem::path path = folder / ("Features" + std::to_string(features) + ".krv");
    CPlakenorDoc document;
    document.OnNewDocument("Features");
    filled_root = document.root();
    static ActiveModelRootFunction active_root_lookup([]() -> entity_qvl* { return filled_root; });
    NeighbourSlot<ActiveModelRoot>::install(&active_root_lookup);
    bench_models::FeatureModelSize size;
    size.parts = parts;
    size.features_per_part = features / parts;
    size.events = features * 5;
    size.material = "Mild Steel";  // in the shipped table: no Materials dialog on open
    bench_models::fill_feature_model(document.root(), size);
    document.OnSaveDocument(path);
    NeighbourSlot<ActiveModelRoot>::install(nullptr);
    return path;
}

// Notes a paint of a document window or of anything inside one.
struct FirstPaint : QObject {
    bool painted = false;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            for (auto* widget = qobject_cast<QWidget*>(watched); widget != nullptr && !painted;
                 widget = widget->parentWidget())
                painted = dynamic_cast<CPlakenorView*>(widget) != nullptr;
        return QObject::eventFilter(watched, event);
    }
};

void close_document_windows(CPlakenorApp& app)
{
    app.main_frame()->mdi_area()->closeAllSubWindows();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

void BM_OpenToFirstPaintedFrame(benchmark::State& state)
{
    const bench_shell::ApplicationSetting setting;
    const int features = static_cast<int>(state.range(0));
    const std::filesystem::path path = saved_feature_model(setting.folders.user_folder(), features);
    CPlakenorApp app;
    if (!app.InitInstance({})) {
        state.SkipWithError("the start failed");
        return;
    }
    close_document_windows(app);
    using Clock = std::chrono::steady_clock;
    Clock::duration opening{};
    Clock::duration painting{};
    for (auto _ : state) {
        FirstPaint watcher;
        const Clock::time_point start = Clock::now();
        if (app.OpenDocumentFile(path) == nullptr) {
            state.SkipWithError("the model did not open");
            break;
        }
        // A paint while the window is put together does not count: the
        // first frame of the opened model comes after.
        QApplication::instance()->installEventFilter(&watcher);
        const Clock::time_point opened = Clock::now();
        while (!watcher.painted)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        opening += opened - start;
        painting += Clock::now() - opened;
        QApplication::instance()->removeEventFilter(&watcher);
        state.PauseTiming();
        close_document_windows(app);
        state.ResumeTiming();
    }
    state.counters["size"] = features;
    // The two halves: the open with its window, then the wait for the first paint.
    const auto mean_ms = [&](Clock::duration total) {
        return std::chrono::duration<double, std::milli>(total).count() / static_cast<double>(state.iterations());
    };
    state.counters["open_ms"] = mean_ms(opening);
    state.counters["paint_ms"] = mean_ms(painting);
    app.ExitInstance();
    QApplication::processEvents();
}
BENCHMARK(BM_OpenToFirstPaintedFrame)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
