// Speed of a part's regeneration.
//
// RegeneratePart/n: a strip of n flats (10 x 5, sheet 2) joined by n - 1
// right-angle bends, with two holes in every flat (a cut feature after the
// plates). Goal: n = 20 (19 bends, 40 holes) under 150 ms; the time should
// grow linearly with n (run 10, 20, 40).

#include "model/design/feature.h"
#include "model/framework/active_model_root.h"
#include "model/objects/bend_object.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/ops/make_edges.h"

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

namespace {

// Read by the lookup function in make_strip, which captures nothing; it follows the newest strip.
smpart_manager* active_root = nullptr;

// A minimal feature that holds a plain list of flats and bends. Regeneration reaches them through
// get_Objects and the alignment call.
class plate_feature : public feature {
public:
    plate_feature(smpart* part, std::string name) : feature(part, std::move(name)) {}
    void get_Objects(ENTITY_LIST& list) override
    {
        for (ENTITY* o : objects)
            list.add(o);
    }
    regen_status regenerate_alignment() override
    {
        // Objects are aligned in the order they were added, and the first error ends the pass and
        // is returned as it is. The cast relies on the list holding nothing but entity_qvl
        // objects.
        for (ENTITY* o : objects)
            if (const regen_status status = static_cast<entity_qvl*>(o)->regenerate_alignment(); status.is_error())
                return status;
        return {regen_status::DONE, this};
    }
    std::vector<ENTITY*> objects;
};

// Makes a closed loop of four lines in z = 0, counter-clockwise when x0 < x1 and y0 < y1. The
// index (i + 1) % 4 ties the last corner back to the first.
std::vector<EDGE*> rectangle(double x0, double y0, double x1, double y1)
{
    const SPAposition corners[] = {{x0, y0, 0.0}, {x1, y0, 0.0}, {x1, y1, 0.0}, {x0, y1, 0.0}};
    std::vector<EDGE*> edges;
    for (int i = 0; i < 4; ++i) {
        EDGE* e = nullptr;
        api_curve_line(corners[i], corners[(i + 1) % 4], e);
        edges.push_back(e);
    }
    return edges;
}

// plate tells a piece of material (true) from a cut (false). The flat is also added to the owner's
// list, without which the owner's get_Objects would not report it.
flat_object* add_flat(plate_feature* owner, bool plate, double x0, double y0, double x1, double y1)
{
    flat_object* flat = nullptr;
    api_qvl_create_flat_object(owner, 0, plate, nullptr, &flat);
    flat->build_Body1D(rectangle(x0, y0, x1, y1));
    owner->objects.push_back(flat);
    return flat;
}

// With separate features every plate after the second is laid against the
// one before it by the alignment stage.
smpart* make_strip(int flats, bool feature_per_plate = false)
{
    api_qvl_create_smpart_manager(&active_root);
    // Static, since its address is installed and has to outlive this call.
    static ActiveModelRootFunction active_root_lookup([]() -> entity_qvl* { return active_root; });
    NeighbourSlot<ActiveModelRoot>::install(&active_root_lookup);
    smpart* part = nullptr;
    api_qvl_create_smpart(active_root, &part, 2.0, 1.0, "");
    auto* plates = new plate_feature(part, "Plates");
    std::vector<std::array<double, 4>> holes;
    // x is the running position along the unfolded strip: 10 for each flat plus the allowance of
    // each bend.
    double x = 0.0;
    for (int i = 0; i < flats; ++i) {
        add_flat(plates, true, x, 0.0, x + 10.0, 5.0);
        // Holes are only noted here and built after the loop. The first flat gets one from x = 2
        // to 3 and one from 6 to 8, both from y = 2 to 3.
        holes.push_back({x + 2.0, 2.0, x + 3.0, 3.0});
        holes.push_back({x + 6.0, 2.0, x + 8.0, 3.0});
        x += 10.0;
        // No bend follows the last flat, so n flats get n - 1 bends.
        if (i + 1 == flats)
            break;
        // With separate features, three flats give Plates, Bend, Plates, Bend, Plates and then
        // Holes, six features; otherwise there are two.
        if (feature_per_plate)
            plates = new plate_feature(part, "Bend");
        bend_object* bend = nullptr;
        api_qvl_create_bend_object(plates, 0, 90.0, 1.0, nullptr, &bend);
        // Has to precede the allowance query, whose value() depends on this factor.
        bend->set_WantedKFactor(0.5);
        const double allowance = bend->get_BendAllowance().value();  // the wanted K-factor gives one
        // The bend fills the strip from the flat's end to x + allowance, and the next flat starts
        // there. Its axis lies along y at the near edge.
        bend->build_Body1D(rectangle(x, 0.0, x + allowance, 5.0));
        bend->set_BendAxis(SPAposition(x, 0.0, 0.0), SPAunit_vector(0.0, 1.0, 0.0), SPAunit_vector(0.0, 0.0, 1.0));
        plates->objects.push_back(bend);
        if (feature_per_plate)
            plates = new plate_feature(part, "Plates");
        x += allowance;
    }
    // The cuts come after every plate they cut.
    auto* cuts = new plate_feature(part, "Holes");
    for (const auto& h : holes)
        add_flat(cuts, false, h[0], h[1], h[2], h[3]);
    return part;
}

void regenerate_strip(benchmark::State& state, bool feature_per_plate)
{
    smpart* part = make_strip(static_cast<int>(state.range(0)), feature_per_plate);
    for (auto _ : state) {
        // The same part is regenerated each time; building it is not timed.
        const RegenerationResult result = regenerate_part(part);
        benchmark::DoNotOptimize(result.passes);
        if (result.status.is_error())
            state.SkipWithError("the part did not regenerate");
    }
    state.SetComplexityN(state.range(0));
}

void RegeneratePart(benchmark::State& state) { regenerate_strip(state, false); }
// Complexity() without an argument picks the best-fitting growth curve itself, so linear growth is
// a result here and not an assumption.
BENCHMARK(RegeneratePart)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond)->Complexity();

void RegenerateAlignedPart(benchmark::State& state) { regenerate_strip(state, true); }
BENCHMARK(RegenerateAlignedPart)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
