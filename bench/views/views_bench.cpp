// A document window's hover and camera animation: the mouse moving over a
// model of many triangles with 2,000 widgets (pick, single pick, highlight
// through the tool manager), and one step of an animated camera turn drawn
// off-screen. Run the animation under a display: xvfb-run -a views_bench.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bench_meshes.h"
#include "display/display_geometry.h"
#include "display/qvl_display_object.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"
#include "platform/vm/display/display_object.h"
#include "platform/vm/display/entity_registry.h"
#include "platform/vm/draw/recorder.h"
#include "platform/vm/gl/offscreen.h"
#include "platform/vm/input/input_event.h"
#include "platform/vm/pick/pick.h"
#include "platform/vm/start/vm_start_up.h"
#include "platform/vm/view/view.h"
#include "shell/document/document.h"
#include "shell/view/document_view.h"
#include "shell/view/view_camera.h"

namespace {

QApplication* app()
{
    static int argc = 1;
    static char name[] = "views_bench";
    static char* argv[] = {name, nullptr};
    static auto* instance = new QApplication(argc, argv);
    return instance;
}

// A widget: one of the system's display objects at a model point, hit when
// the cursor is within the pick square, as the system's handles are. The
// window asks every such object for its hit test on each move.
class Marker : public vm_qvl_display_object {
public:
    explicit Marker(vm_vec3 at) : at_(at) {}
    vm_box get_Box() override
    {
        vm_box box;
        box.extend(at_);
        return box;
    }
    bool HitTest(IVMInputPosition* position, InterfacePtr<IVMView> view, int, double tolerance,
                 double& distance) override
    {
        vm_view_point p;
        if (position == nullptr || !project_to_view(view.get(), at_, p))
            return false;
        const double dx = std::abs(p.x - position->get_X()), dy = std::abs(p.y - position->get_Y());
        distance = std::hypot(dx, dy);
        return dx <= tolerance * 0.5 && dy <= tolerance * 0.5;
    }

private:
    vm_vec3 at_;
};

// Real kernel faces and edges for the mesh's groups: the manager's pick looks
// up the model entity behind what it picks, so the keys must be entities.
struct KernelKeys {
    std::vector<BODY*> blocks;
    std::vector<ENTITY*> faces, edges;

    explicit KernelKeys(std::size_t faces_needed)
    {
        while (faces.size() < faces_needed) {
            const double z = 1000.0 + 10.0 * static_cast<double>(blocks.size());
            BODY* block = nullptr;
            if (!api_solid_block(SPAposition(0, 0, z), SPAposition(1, 1, z + 1), block).ok())
                break;
            blocks.push_back(block);
            add(block, api_get_faces, faces);
            add(block, api_get_edges, edges);
        }
    }
    ~KernelKeys()
    {
        for (BODY* block : blocks)
            api_del_entity(block);
    }
    static void add(BODY* body, outcome (*list)(ENTITY*, ENTITY_LIST&), std::vector<ENTITY*>& out)
    {
        ENTITY_LIST entities;
        list(body, entities);
        for (ENTITY* e : entities)
            out.push_back(e);
    }
};

// The mesh again with each face and edge group keyed by a kernel entity of
// keys (in order), each face keeping only its own vertices.
vm_mesh with_kernel_keys(const vm_mesh& mesh, const KernelKeys& keys)
{
    vm_mesh keyed;
    for (std::size_t f = 0; f < mesh.faces().size(); ++f) {
        const vm_mesh_face& face = mesh.faces()[f];
        std::unordered_map<std::uint32_t, std::uint32_t> local;
        std::vector<vm_vec3> vertices, normals;
        std::vector<std::uint32_t> triangles;
        const std::size_t first = std::size_t{face.first_triangle} * 3,
                          end = first + std::size_t{face.triangle_count} * 3;
        for (std::size_t i = first; i < end; ++i) {
            const std::uint32_t v = mesh.indices()[i];
            const auto [it, added] = local.emplace(v, static_cast<std::uint32_t>(vertices.size()));
            if (added) {
                vertices.push_back(mesh.positions()[v]);
                normals.push_back(mesh.normals()[v]);
            }
            triangles.push_back(it->second);
        }
        keyed.add_face(keys.faces[f % keys.faces.size()], vertices, normals, triangles);
    }
    for (std::size_t e = 0; e < mesh.edges().size(); ++e)
        keyed.add_edge(keys.edges[e % keys.edges.size()], mesh.edges()[e].points);
    return keyed;
}

struct Window {
    services::ScopedTestProfile profile;
    services::ScopedMessageRecorder messages;
    KernelKeys keys{64};
    std::shared_ptr<CPlakenorDoc> document = std::make_shared<CPlakenorDoc>();
    std::unique_ptr<CPlakenorView> view;
    InterfacePtr<IVMDisplayObject> body;

    explicit Window(int triangles)
    {
        app();
        vm_start_up();
        document->OnNewDocument("Bench");
        view = std::make_unique<CPlakenorView>(document, shell::view_model);
        vm_view& v = view->vis_view();
        v.set_Size(1024, 768);
        body = vm_create_entity_display_object(bench_entity(7), with_kernel_keys(wavy_sheet(triangles, 64, 100), keys));
        v.host().AddDisplayObject(body.get());
        for (int i = 0; i < 2000; ++i) {
            const double x = (i % 50) * 2.0 + 1, y = (i / 50) * 2.5 + 1;
            auto marker = vm_make<Marker>(vm_vec3{x, y, 3});
            v.host().AddDisplayObject(marker.get());
        }
        v.camera().set_PositionTargetUp({50, -80, 90}, {50, 50, 0}, {0, 0, 1});
        v.FitToAll();
    }
    ~Window()
    {
        view.reset();
        vm_entity_lost(bench_entity(7));
        body = nullptr;
    }
};

// One step of a turn to the next preset: the camera moves and the window is
// drawn once (the turn's closing redraw of the same picture is left out).
template <class Draw>
void animation_step(vm_view& view, int& n, Draw draw)
{
    const shell::PresetView* preset = shell::preset_of_number(1 + n++ % 10);
    bool drawn = false;
    shell::set_view_direction(view.camera(), preset->direction, preset->up, 1, [&] {
        if (!std::exchange(drawn, true))
            draw();
    });
}

}  // namespace

// One mouse move without a button: the manager's pick (faces, edges and the
// 2,000 widgets under an 8-pixel square), the single pick's choice and the
// highlight of what it found.
static void BM_HoverOverModelWithWidgets(benchmark::State& state)
{
    Window window(static_cast<int>(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        const int x = 200 + (i * 37) % 600, y = 150 + (i * 53) % 450;
        window.view->OnMouse(0, 0, x, y, 0);
        ++i;
    }
    state.counters["size"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_HoverOverModelWithWidgets)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One step of an animated turn: the camera moves by a step and the window
// is drawn (off-screen, 1024 x 768).
static void BM_AnimationStep(benchmark::State& state)
{
    Window window(static_cast<int>(state.range(0)));
    vm_offscreen_renderer renderer;
    std::string why;
    vm_view& view = window.view->vis_view();
    if (!renderer.render_only(view, 1024, 768, &why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    int n = 0;
    for (auto _ : state)
        animation_step(view, n, [&] { renderer.render_only(view, 1024, 768, &why); });
    state.counters["size"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_AnimationStep)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same step drawn through the recorder: the window's and the layer's own
// cost without the rasteriser.
static void BM_AnimationStepRecorded(benchmark::State& state)
{
    Window window(static_cast<int>(state.range(0)));
    vm_view& view = window.view->vis_view();
    vm_draw_recorder recorder(view.camera(), 1024, 768);
    int n = 0;
    for (auto _ : state)
        animation_step(view, n, [&] { view.Render(recorder); });
    state.counters["size"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_AnimationStepRecorded)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
