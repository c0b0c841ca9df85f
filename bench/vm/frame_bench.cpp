#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cmath>
#include <string>

#include "bench_meshes.h"
#include "platform/vm/display/entity_registry.h"
#include "platform/vm/draw/recorder.h"
#include "platform/vm/gl/offscreen.h"
#include "platform/vm/props/props.h"
#include "platform/vm/view/view.h"

// Frame times with the OpenGL backend into an off-screen framebuffer (Mesa's
// software renderer on machines without a GPU). Run under a display, e.g.
// QT_QPA_PLATFORM=xcb xvfb-run -a vm_bench.
namespace {
QGuiApplication* app()
{
    static int argc = 1;
    static char name[] = "vm_bench";
    static char* argv[] = {name, nullptr};
    static auto* instance = new QGuiApplication(argc, argv);
    return instance;
}

void frames(benchmark::State& state, vm_view& view)
{
    app();
    vm_offscreen_renderer renderer;
    std::string why;
    if (!renderer.render_only(view, 1024, 768, &why)) {  // first frame uploads the meshes
        state.SkipWithError(why.c_str());
        return;
    }
    for (auto _ : state)
        if (!renderer.render_only(view, 1024, 768, &why))
            state.SkipWithError(why.c_str());
}
}  // namespace

static void BM_FrameMillionTriangles(benchmark::State& state)
{
    auto view = vm_make<vm_view>();
    view->camera().set_PositionTargetUp({50, -80, 90}, {50, 50, 0}, {0, 0, 1});
    auto body = vm_create_entity_display_object(bench_entity(3), wavy_sheet(1000000, 16, 100));
    view->host().AddDisplayObject(body.get());
    view->FitToAll();
    frames(state, *view);
    state.counters["triangles"] = static_cast<double>(1000000);
    vm_entity_lost(bench_entity(3));
}
BENCHMARK(BM_FrameMillionTriangles)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_FrameTenThousandObjects(benchmark::State& state)
{
    auto view = vm_make<vm_view>();
    view->camera().set_PositionTargetUp({50, -80, 90}, {50, 50, 0}, {0, 0, 1});
    auto material = vm_make<vm_material_props>();
    material->set_BaseColor({0.6, 0.7, 0.8});
    for (int i = 0; i < 10000; ++i) {
        auto o = vm_create_entity_display_object(bench_entity(5000 + i),
                                                 small_box(5000 + i, (i % 100) * 2.0, (i / 100) * 2.0, 1.2));
        o->PushMaterialProps(material.get());
        view->host().AddDisplayObject(o.get());
    }
    view->FitToAll();
    frames(state, *view);
    for (int i = 0; i < 10000; ++i)
        vm_entity_lost(bench_entity(5000 + i));
}
BENCHMARK(BM_FrameTenThousandObjects)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same 10,000 objects through the recorder: the layer's own cost per frame.
static void BM_RecordTenThousandObjects(benchmark::State& state)
{
    auto view = vm_make<vm_view>();
    for (int i = 0; i < 10000; ++i) {
        auto o = vm_create_entity_display_object(bench_entity(5000 + i),
                                                 small_box(5000 + i, (i % 100) * 2.0, (i / 100) * 2.0, 1.2));
        view->host().AddDisplayObject(o.get());
    }
    view->FitToAll();
    vm_draw_recorder recorder(view->camera(), 1024, 768);
    for (auto _ : state)
        view->Render(recorder);
    for (int i = 0; i < 10000; ++i)
        vm_entity_lost(bench_entity(5000 + i));
}
BENCHMARK(BM_RecordTenThousandObjects)->Unit(benchmark::kMillisecond);

// One step of an animated camera turn over a wavy sheet of 10k, 25k and 100k
// triangles at 1024 x 768: the camera circles the target by 4.5 degrees a
// step (an 80-step turn), so every step sees the sheet alike.
static void BM_CameraTurnStep(benchmark::State& state)
{
    const int triangles = static_cast<int>(state.range(0));
    auto view = vm_make<vm_view>();
    view->camera().set_PositionTargetUp({50, -80, 90}, {50, 50, 0}, {0, 0, 1});
    auto body = vm_create_entity_display_object(bench_entity(4), wavy_sheet(triangles, 64, 100));
    view->host().AddDisplayObject(body.get());
    view->FitToAll();
    app();
    vm_offscreen_renderer renderer;
    std::string why;
    if (!renderer.render_only(*view, 1024, 768, &why)) {  // first frame uploads the mesh
        state.SkipWithError(why.c_str());
        return;
    }
    vm_camera& camera = view->camera();
    const vm_vec3 target = camera.get_Target();
    const vm_vec3 offset = camera.get_Position() - target;
    const double radius = std::hypot(offset.x, offset.y), step = 4.5 * 3.14159265358979 / 180;
    double angle = std::atan2(offset.y, offset.x);
    for (auto _ : state) {
        angle += step;
        camera.set_PositionTargetUp(target + vm_vec3{radius * std::cos(angle), radius * std::sin(angle), offset.z},
                                    target, {0, 0, 1});
        if (!renderer.render_only(*view, 1024, 768, &why))
            state.SkipWithError(why.c_str());
    }
    state.counters["size"] = triangles;
    vm_entity_lost(bench_entity(4));
}
BENCHMARK(BM_CameraTurnStep)->Arg(10000)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
