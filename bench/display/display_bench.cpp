/*
 * Times hit-testing and drawing of a scene in which dimensions, construction lines and drag
 * handles take turns. A scene creates the display objects by class id, ties each to an owner
 * entity of its own and sets up a view looking down on the sheet. Hit tests and recorder draws go
 * through the objects one by one, while the OpenGL run hands them to the view's host inside a
 * single wrapper object. Objects must let go of their owners before the owners are lost, which the
 * scene's destructor takes care of.
 */
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "display/coordinate_system_display_object.h"
#include "display/dimension_display_object.h"
#include "display/owner_sources.h"
#include "display/register_display_classes.h"
#include "model/framework/entity_qvl.h"
#include "platform/vm/com/class_factory.h"
#include "platform/vm/draw/recorder.h"
#include "platform/vm/gl/offscreen.h"
#include "platform/vm/input/input_event.h"
#include "platform/vm/view/view.h"

// Every mouse move hit-tests every display object of the view, and every
// frame draws them: both over a mix of dimensions, construction lines and
// drag handles spread over a sheet, at three sizes. The OpenGL figure needs
// a display: QT_QPA_PLATFORM=xcb xvfb-run -a display_bench.
namespace {

// Serves as the entity behind every display object in the scene, though only construction lines
// get their end points set. The visible ends equal the real ends, so a line is shown at full
// length.
class line_owner : public entity_qvl, public display::ConstructionLineSource {
public:
    vm_vec3 a, b;
    vm_vec3 start_position() const override { return a; }
    vm_vec3 end_position() const override { return b; }
    vm_vec3 visible_start() const override { return a; }
    vm_vec3 visible_end() const override { return b; }
    ENTITY* sketch_plane() const override { return nullptr; }
    bool is_dynamic() const override { return false; }
};

// Passes the model view's display type only.
class model_view_filter : public vm_com_object<IVMDisplayObjectFilter> {
public:
    bool Passes(int) override { return false; }
    bool Excludes(int) override { return false; }
    bool PassesName(const std::string& name) override { return name == "Korvane_3D"; }
    bool PassesObject(IVMDisplayObject*) override { return true; }
    void AddDisplayObject(IVMDisplayObject*) override {}
    void RemoveDisplayObject(IVMDisplayObject*) override {}
    bool HasDisplayObject(IVMDisplayObject*) override { return false; }
    std::vector<InterfacePtr<IVMDisplayObject>> get_DisplayObjects() override { return {}; }
};

// Draws all objects as the model view does (so that a view's own filter
// need not know the system's display types).
class scene_object : public vm_display_object {
public:
    std::vector<InterfacePtr<IVMDisplayObject>> objects;
    // Handed on by Draw in place of the filter that the caller passes, which is ignored. The
    // contained objects are thus always asked to draw for the model view.
    InterfacePtr<model_view_filter> filter = vm_make<model_view_filter>();
    void Draw(IVMDraw3D* d, IVMDraw2D* d2, IVMDrawContext* context, IVMDisplayObjectFilter*,
              IVMDisplayObjectHost* host) override
    {
        for (auto& o : objects)
            o->Draw(d, d2, context, filter.get(), host);
    }
};

struct scene {
    std::vector<InterfacePtr<EntityDisplayObject>> objects;
    // Runs parallel to objects: owners[i] is the entity of objects[i].
    std::vector<entity_qvl*> owners;
    InterfacePtr<vm_view> view = vm_make<vm_view>();

    explicit scene(int count)
    {
        // Comes before the loop, which creates objects through the class ids registered here.
        register_display_object_classes();
        view->set_Size(1024, 768);
        // The eye is 2000 above the middle of the sheet. A field of 1100 around 500 reaches from
        // -50 to 1050, a margin around positions 0 to 999, and the plane z = 0 lies well within
        // the clip range.
        view->camera().set_PositionTargetUp({500, 500, 2000}, {500, 500, 0}, {0, 1, 0});
        view->camera().set_Field(1100, 1100);
        view->camera().set_clip_range(1, 5000);
        const vm_vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
        for (int i = 0; i < count; ++i) {
            // Scatters the objects over whole-number positions: i = 30 gives 1110 % 1000 = 110 and
            // 1590 % 1000 = 590. Positions repeat after 1000 objects, but 1000 % 3 is 1, so the
            // next object at the same place is of another kind.
            const double px = (i * 37) % 1000, py = (i * 53) % 1000;
            const vm_vec3 p{px, py, 0};
            auto* owner = new line_owner;
            owner->set_ShowDisplayObjects(true);
            owners.push_back(owner);
            InterfacePtr<EntityDisplayObject> object;
            switch (i % 3) {
            case 0: {
                auto dimension = vm_create_instance<IQVLDimension>(CLSID_qvl_dimension);
                dimension->SetLinear(p, p + x * 40, y, p, z, &p, &x, 7, 0, 3);
                object = dimension.query<EntityDisplayObject>();
                break;
            }
            case 1:
                owner->a = p;
                owner->b = p + vm_vec3{30, 20, 0};
                object = vm_create_instance<EntityDisplayObject>(CLSID_qvl_construction_line);
                break;
            default: {
                auto widget = vm_create_instance<IQVLWidget>(CLSID_qvl_coordinate_system);
                widget->SetDragFrame(p, y, 1.0, 7, widget_drag_length, 3);
                object = widget.query<EntityDisplayObject>();
                break;
            }
            }
            object->set_Entity(owner);
            object->set_Visible(true);
            objects.push_back(object);
        }
    }
    // Detaches every display object first, so that none still refers to an entity when that entity
    // is lost.
    ~scene()
    {
        for (auto& o : objects)
            o->set_Entity(nullptr);
        for (entity_qvl* e : owners)
            e->lose();
    }
};

void BM_HitTestAll(benchmark::State& state)
{
    scene s(static_cast<int>(state.range(0)));
    // One fixed cursor position near the middle of the 1024 x 768 view is used for all tests, so a
    // single iteration stands for one mouse move over the whole scene.
    auto position = vm_make_input_event(s.view.get(), 500, 400, vm_button_none, 0, false, false);
    int hits = 0;
    for (auto _ : state) {
        for (auto& o : s.objects) {
            double distance = 0;
            hits += o->HitTest(position.get(), InterfacePtr<IVMView>(s.view.get()), 3, 5, distance);
        }
    }
    benchmark::DoNotOptimize(hits);
    state.counters["objects"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_HitTestAll)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_DrawIntoRecorder(benchmark::State& state)
{
    scene s(static_cast<int>(state.range(0)));
    auto filter = vm_make<model_view_filter>();
    for (auto _ : state) {
        // A new recorder for each iteration keeps the primitives of earlier frames from piling up
        // and slowing later ones. It serves as 3D target, 2D target and context at once.
        vm_draw_recorder recorder(s.view->camera(), 1024, 768);
        for (auto& o : s.objects)
            o.query<IVMDisplayObject>()->Draw(&recorder, &recorder, &recorder, filter.get(), nullptr);
        benchmark::DoNotOptimize(recorder.primitives().size());
    }
    state.counters["objects"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_DrawIntoRecorder)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

// Creates the application on the first call and returns the same one afterwards, as Qt allows only
// one at a time. Only the OpenGL benchmark calls it, so the others need no display.
QGuiApplication* app()
{
    // Static because QGuiApplication keeps referring to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "display_bench";
    static char* argv[] = {name, nullptr};
    static auto* instance = new QGuiApplication(argc, argv);
    return instance;
}

void BM_DrawWithOpenGL(benchmark::State& state)
{
    app();
    scene s(static_cast<int>(state.range(0)));
    auto all = vm_make<scene_object>();
    for (auto& o : s.objects)
        all->objects.push_back(o.query<IVMDisplayObject>());
    s.view->host().AddDisplayObject(all.get());
    vm_offscreen_renderer renderer;
    std::string why;
    // A trial frame outside the timing: if rendering is not possible here, the benchmark ends with
    // the renderer's reason. It also keeps first-frame costs out of the measured loop.
    if (!renderer.render_only(*s.view, 1024, 768, &why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    for (auto _ : state)
        if (!renderer.render_only(*s.view, 1024, 768, &why))
            state.SkipWithError(why.c_str());
    // Takes the wrapper out of the host before the local objects go out of scope.
    s.view->host().RemoveAllDisplayObjects();
    state.counters["objects"] = static_cast<double>(state.range(0));
}
// Wall time is used because waiting for the graphics driver would not show up as CPU time of this
// thread.
BENCHMARK(BM_DrawWithOpenGL)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
