// Frames drawn and processor time per user action in the running program
// (the application's main window, OpenGL document windows; one process):
// the program left alone, one mouse move over the part, one step of a drag
// that turns the camera, Zoom Extents and Top to ISO Right, each from the
// input (the view's own mouse messages, the main window's commands) until
// the windows have drawn all it asked for. Documents of 1, 10 and 100
// plates (one part each: a 100 x 60 plate through Create Sketch and squares
// of 20 sketched beside it), each in a window of its own.
//
// Counters per action: "frames" drawn by every document window, "cpu_ms"
// of the whole process (the OpenGL driver's threads included). Resting
// must draw 0 frames at every size; a move or a drag step at most one; the
// animations their steps (10 at the shipped view speed). IdleTenSeconds
// rests 10 s once per size.
//
// Run under a display, with the xcb platform:
//   QT_QPA_PLATFORM=xcb xvfb-run -a build/bench/shell/resting_bench

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTimer>

#include <map>

#include "plates_document.h"
#include "platform/vm/gl/gl_widget.h"
#include "platform/vm/view/view.h"
#include "shell/frame/main_frame.h"
#include "shell/frame/ui_idle_watch.h"

namespace {

// The running application, made once for the process, and a document for
// each size asked.
struct RestingRoad {
    bench_shell::PlatesDocument program;
    bool started = false;
    std::map<int, CPlakenorView*> views;

    // The window of the document with plates plates, made the active one;
    // null when it could not be made.
    CPlakenorView* window_of(int plates)
    {
        if (!views.contains(plates)) {
            const bool made = started ? program.open_another(plates) : program.start(plates);
            started = true;
            views[plates] = made && program.view->gl_widget() != nullptr ? program.view : nullptr;
        }
        CPlakenorView* view = views[plates];
        if (view != nullptr)
            if (auto* frame = qobject_cast<QMdiSubWindow*>(view->parentWidget()))
                program.app.main_frame()->mdi_area()->setActiveSubWindow(frame);
        return view;
    }
};

RestingRoad& road()
{
    static auto* made = new RestingRoad;  // kept to the end: Qt's statics outlive it
    return *made;
}

bool animating()
{
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* view = dynamic_cast<vm_gl_widget*>(widget); view != nullptr && view->steps_to_show() > 0)
            return true;
    return false;
}

// Runs the event loop until the windows have drawn what was asked: no
// animation step left, and ten rounds of the loop without a new frame.
void settle()
{
    long last = shell::frames_drawn_by_views();
    for (int quiet = 0; quiet < 10;) {
        QApplication::sendPostedEvents();
        QApplication::processEvents(QEventLoop::AllEvents);
        const long now = shell::frames_drawn_by_views();
        quiet = now == last && !animating() ? quiet + 1 : 0;
        last = now;
    }
}

double processor_ms() { return 1000.0 * shell::processor_seconds(); }

// What one benchmark counts: frames and processor time of the timed actions.
class ActionCounts {
public:
    void begin()
    {
        frames_at_begin_ = shell::frames_drawn_by_views();
        cpu_at_begin_ = processor_ms();
    }
    void end()
    {
        frames_ += shell::frames_drawn_by_views() - frames_at_begin_;
        cpu_ms_ += processor_ms() - cpu_at_begin_;
    }
    void report(benchmark::State& state) const
    {
        state.counters["frames"] = benchmark::Counter(static_cast<double>(frames_), benchmark::Counter::kAvgIterations);
        state.counters["cpu_ms"] = benchmark::Counter(cpu_ms_, benchmark::Counter::kAvgIterations);
        state.counters["plates"] = static_cast<double>(state.range(0));
    }

private:
    long frames_at_begin_ = 0;
    double cpu_at_begin_ = 0;
    long frames_ = 0;
    double cpu_ms_ = 0;
};

// The window of the size, shown and drawn; skips the benchmark without one.
CPlakenorView* ready_window(benchmark::State& state)
{
    CPlakenorView* view = road().window_of(static_cast<int>(state.range(0)));
    if (view == nullptr) {
        state.SkipWithError("no OpenGL document window: run under a display with QT_QPA_PLATFORM=xcb");
        return nullptr;
    }
    settle();
    return view;
}

// The pixel where a model point of the first plate shows in the window.
QPointF place_of(CPlakenorView& view, const vm_vec3& point)
{
    const vm_view_point seen = view.vis_view().project_to_view(point);
    return {seen.x, seen.y};
}

void send_mouse(CPlakenorView& view, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held)
{
    vm_gl_widget* widget = view.gl_widget();
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void rest(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

void run_rest(benchmark::State& state, int ms)
{
    if (ready_window(state) == nullptr)
        return;
    ActionCounts counts;
    for (auto _ : state) {
        counts.begin();
        rest(ms);
        counts.end();
    }
    counts.report(state);
}

void Idle(benchmark::State& state) { run_rest(state, 1000); }
void IdleTenSeconds(benchmark::State& state) { run_rest(state, 10000); }

void MouseMoveOverThePart(benchmark::State& state)
{
    CPlakenorView* view = ready_window(state);
    if (view == nullptr)
        return;
    const QPointF places[] = {place_of(*view, {30, 30, 2}), place_of(*view, {70, 30, 2})};
    ActionCounts counts;
    int move = 0;
    for (auto _ : state) {
        counts.begin();
        send_mouse(*view, QEvent::MouseMove, places[move++ % 2], Qt::NoButton, Qt::NoButton);
        settle();
        counts.end();
    }
    counts.report(state);
}

void DragStep(benchmark::State& state)
{
    CPlakenorView* view = ready_window(state);
    if (view == nullptr)
        return;
    const QPointF start = place_of(*view, {50, 30, 2});
    send_mouse(*view, QEvent::MouseMove, start, Qt::NoButton, Qt::NoButton);
    send_mouse(*view, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    settle();
    ActionCounts counts;
    int step = 0;
    for (auto _ : state) {
        // Back and forth across the start, ten pixels a step: the camera turns.
        const double offset = (step++ % 2 == 0 ? 10.0 : -10.0);
        counts.begin();
        send_mouse(*view, QEvent::MouseMove, start + QPointF(offset, 0), Qt::NoButton, Qt::LeftButton);
        settle();
        counts.end();
    }
    send_mouse(*view, QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
    settle();
    counts.report(state);
}

void ZoomExtents(benchmark::State& state)
{
    CPlakenorView* view = ready_window(state);
    if (view == nullptr)
        return;
    CMainFrame* frame = road().program.app.main_frame();
    ActionCounts counts;
    for (auto _ : state) {
        // Zoomed in first, so that there is a way to go back.
        state.PauseTiming();
        view->vis_view().camera().Zoom(3.0);
        settle();
        state.ResumeTiming();
        counts.begin();
        frame->run_command(services::ids::ID_ZOOM_EXTENTS);
        settle();
        counts.end();
    }
    counts.report(state);
}

void TopToIso(benchmark::State& state)
{
    if (ready_window(state) == nullptr)
        return;
    CMainFrame* frame = road().program.app.main_frame();
    ActionCounts counts;
    for (auto _ : state) {
        state.PauseTiming();
        frame->run_command(services::ids::ID_VIEW_TOP);
        settle();
        state.ResumeTiming();
        counts.begin();
        frame->run_command(services::ids::ID_VIEW_ISO_RIGHT);
        settle();
        counts.end();
    }
    counts.report(state);
}

}  // namespace

BENCHMARK(Idle)->Arg(1)->Arg(10)->Arg(100)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(IdleTenSeconds)->Arg(1)->Arg(10)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MouseMoveOverThePart)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DragStep)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ZoomExtents)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TopToIso)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
