// Speed of showing a pattern of a punch: a square plate (2 thick) with a
// circular punch of 5 near one corner, repeated by a rectangular pattern on
// an n x n grid 10 apart (n·n − 1 copies). Run at 10, 20 and 40 (99, 399
// and 1,599 copies).
//
// DrawSuppressedCopies/n: the punch's display object drawn once in a
// flat-pattern view and once in a model view while the pattern is
// suppressed, with every copy's outline (24 points, a block of 25 per copy,
// as suppressing the pattern computed them): the reader's conversion and the
// drawing into the recorder.
// ReadSuppressedCopies/n: only the reader one draw makes over the punch,
// its patterns' outlines converted (the reading share of a draw).
// ShowPatternDimensions/n: the pattern's display objects hidden and shown
// again, which places its eight dimensions in both view types.

#include "display/punch_display_object.h"
#include "display/punch_owner_source.h"
#include "display/register_display_classes.h"
#include "display/draw_options.h"
#include "features/feature_create_operations.h"
#include "features/flat_feature.h"
#include "features/pattern_create_operations.h"
#include "features/rectangular_array_feature.h"
#include "model/framework/active_model_root.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/services/neighbour_slot.h"
#include "platform/vm/com/class_factory.h"
#include "platform/vm/com/com_object.h"
#include "platform/vm/draw/recorder.h"
#include "platform/vm/camera/camera.h"
#include "punch/punch_feature_circular.h"
#include "punch/punch_feature_create_operations.h"
#include "punch/punch_pattern_frames.h"
#include "sketch/snap_point_kinds.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Edge i runs from corner i to corner (i + 1) % 4, so the fourth edge returns to (x0, y0) and
// closes the outline.
std::vector<EDGE*> square(double x0, double y0, double x1, double y1)
{
    const SPAposition corners[] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    std::vector<EDGE*> edges;
    for (int i = 0; i < 4; ++i) {
        EDGE* e = nullptr;
        api_curve_line(corners[i], corners[(i + 1) % 4], e);
        edges.push_back(e);
    }
    return edges;
}

// Passes one display-type name.
class view_kind : public vm_com_object<IVMDisplayObjectFilter> {
public:
    // The name has to match exactly in PassesName; the numeric tests refuse everything, so the
    // name alone selects the view type.
    explicit view_kind(std::string name) : name_(std::move(name)) {}
    bool Passes(int) override { return false; }
    bool Excludes(int) override { return false; }
    bool PassesName(const std::string& name) override { return name == name_; }
    bool PassesObject(IVMDisplayObject*) override { return true; }
    void AddDisplayObject(IVMDisplayObject*) override {}
    void RemoveDisplayObject(IVMDisplayObject*) override {}
    bool HasDisplayObject(IVMDisplayObject*) override { return false; }
    std::vector<InterfacePtr<IVMDisplayObject>> get_DisplayObjects() override { return {}; }

private:
    std::string name_;
};

// Plain pointers into the model that make_patterned_punch built; the struct frees nothing.
struct patterned_punch {
    punch_feature_circular* punch = nullptr;
    rectangular_array_feature* pattern = nullptr;
};

// Builds plate, punch and pattern in that order, because each step refers to the one before: the
// punch is measured from a plate corner and the pattern repeats the punch. Each call makes a new
// root, and the installed lookup follows it.
patterned_punch make_patterned_punch(int n)
{
    // Static since the lookup below reads this variable each time it is asked, long after this
    // function has returned. A later call overwrites it, and the lookup then yields the new
    // model's root.
    static smpart_manager* root = nullptr;
    register_punch_feature_classes();
    // The slot is given only an address, so the object has to live on after this function; the
    // same holds for lookup.
    static PunchPatternFrames pattern_frames;
    NeighbourSlot<PatternSourceFrames>::install(&pattern_frames);
    api_qvl_create_smpart_manager(&root);
    static ActiveModelRootFunction lookup([]() -> entity_qvl* { return root; });
    NeighbourSlot<ActiveModelRoot>::install(&lookup);
    smpart* part = nullptr;
    api_qvl_create_smpart(root, &part, 2.0, 3.0, "");
    flat_feature* plate = nullptr;
    api_qvl_create_flat_feature(part, &plate);
    plate->create_FlatObject({}, {}, 0, true, nullptr);
    // The side is 10n + 10. For n = 10 it is 110, while the grid of centres runs from 10 to 10 + 9
    // * 10 = 100, which leaves 10 to the far edges as well as to the near ones.
    plate->get_FlatObject()->build_Body1D(square(0, 0, 10.0 * n + 10.0, 10.0 * n + 10.0));
    regenerate_part(part);

    patterned_punch made;
    api_qvl_create_punch_feature_circular(part, &made.punch);
    double taken = 0.0;
    made.punch->set_DoubleParameter(20, 5.0, taken, 0);
    VERTEX_REFERENCE corner;
    VERTEX* vertex = nullptr;
    // Looks up the plate's corner at the origin, so the outline must start there and the plate
    // must be built already. The reference found is what ties the punch to the plate.
    find_vertex_reference_at(plate->get_FlatObject(), SPAposition(0, 0, 0), corner, vertex);
    made.punch->set_MeasureOriginSnapPoint(new snap_point_vertex(made.punch, made.punch, true, corner));
    // Distances are counted from the corner set just above, so the origin snap point is given
    // first and the outline is updated after both.
    made.punch->set_Distances(10.0, 10.0);
    (void)made.punch->update_Outline();
    // Brings the punch up to date in the part before the pattern takes it as its source.
    regenerate_part(part);

    ENTITY_LIST sources;
    sources.add(made.punch);
    // Rows and columns are both n with a spacing of 10. The source punch takes one place of the
    // grid, which leaves n * n - 1 copies.
    api_qvl_create_rectangular_array_feature(part, sources, n, n, 10.0, 10.0, 0.0, 90.0, false, false,
                                             &made.pattern);
    return made;
}

void DrawSuppressedCopies(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    // Local to this benchmark, so the slot is set back to null at the end, before the options go
    // out of scope.
    display::FixedDrawOptions options{display::DrawOptions{}};
    NeighbourSlot<display::DrawOptionsSource>::install(&options);
    register_display_object_classes();
    const patterned_punch made = make_patterned_punch(n);
    // Suppressing is what computes the preview outlines that get drawn. The count tested next
    // excludes the punch itself: 99 for n = 10.
    made.pattern->set_Suppressed(true);
    if (made.pattern->get_Preview().get_InstanceCount() != n * n - 1)
        state.SkipWithError("the suppressed pattern kept no preview");
    auto object = vm_create_instance<EntityDisplayObject>(CLSID_qvl_punch);
    object->set_Entity(made.punch);
    object->set_Visible(true);
    auto drawn = object.query<IVMDisplayObject>();
    auto flat = vm_make<view_kind>("Korvane_2D");
    auto model = vm_make<view_kind>("Korvane_3D");
    auto camera = vm_make<vm_camera>();
    camera->set_PositionTargetUp({0, 0, 1000}, {0, 0, 0}, {0, 1, 0});
    camera->set_Field(500, 400);
    std::size_t primitives = 0;
    for (auto _ : state) {
        // Starts empty in each iteration, so the number of primitives read below belongs to one
        // flat and one model draw.
        vm_draw_recorder recorder(*camera, 800, 600);
        recorder.set_CurrentObject(drawn.get());
        drawn->Draw(&recorder, &recorder, &recorder, flat.get(), nullptr);
        drawn->Draw(&recorder, &recorder, &recorder, model.get(), nullptr);
        // Kept outside the loop for the check that follows. For n = 10 there are 100 outlines,
        // drawn once flat and twice in the model view: 100 + 200 = 300.
        primitives = recorder.primitives().size();
        benchmark::DoNotOptimize(primitives);
    }
    // The punch's outline and each copy's: once flat, twice in the model.
    if (primitives != 3u * static_cast<std::size_t>(n * n))
        state.SkipWithError("not every copy was drawn");
    // The display object lets go of the punch before the function ends, while the punch still
    // exists.
    object->set_Entity(nullptr);
    NeighbourSlot<display::DrawOptionsSource>::install(nullptr);
    state.counters["copies"] = n * n - 1;
    // The size given to the fit is the number of copies, not n: 99, 399 and 1599. Complexity()
    // without an argument lets the library choose the best fitting curve.
    state.SetComplexityN(n * n - 1);
}
BENCHMARK(DrawSuppressedCopies)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMicrosecond)->Complexity();

// Leaves out display object and recorder, so comparing its time with DrawSuppressedCopies shows
// how much of a draw goes into reading.
void ReadSuppressedCopies(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const patterned_punch made = make_patterned_punch(n);
    made.pattern->set_Suppressed(true);
    if (made.pattern->get_Preview().get_InstanceCount() != n * n - 1)
        state.SkipWithError("the suppressed pattern kept no preview");
    for (auto _ : state) {
        // Made anew in each iteration, so the conversion is repeated instead of being found ready
        // in the readers. It also has to stay in scope while source is used.
        display::PunchReaders readers;
        const display::PunchSource* source = display::punch_source(made.punch, readers);
        // front() needs at least one pattern on the punch; make_patterned_punch creates exactly
        // one.
        benchmark::DoNotOptimize(source->patterns().front()->copy_count());
    }
    state.SetComplexityN(n * n - 1);
}
BENCHMARK(ReadSuppressedCopies)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMicrosecond)->Complexity();

// The pattern stays unsuppressed here, unlike in the other two benchmarks, as its own dimensions
// are measured and not its copies.
void ShowPatternDimensions(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const patterned_punch made = make_patterned_punch(n);
    for (auto _ : state) {
        // Hiding first gives the following call a real change to act on. The loop ends with the
        // dimensions shown, which the check after it depends on.
        made.pattern->set_ShowDisplayObjects(false);
        made.pattern->set_ShowDisplayObjects(true);
        benchmark::DoNotOptimize(made.pattern->get_DimensionRows().placed_count());
    }
    if (made.pattern->get_DimensionRows().placed_count() != 8)
        state.SkipWithError("the dimensions were not placed");
    // Eight dimensions are placed whatever n is, so fitting the time against the number of copies
    // shows whether showing them depends on the size of the pattern.
    state.SetComplexityN(n * n - 1);
}
BENCHMARK(ShowPatternDimensions)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace
