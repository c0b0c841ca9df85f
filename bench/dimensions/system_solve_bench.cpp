// A dimension system stored in a part of 5, 20 and 80 flats drives a
// plate's length through a linear relation (slope 0.5): the solve should
// cost at most three extra regeneration passes, under 4 × one
// regeneration, and grow with the part like one regeneration does.

#include "dimensions/entities/reference_dimension_create_operations.h"
#include "dimensions/systems/dimension_system3d.h"
#include "model/design/feature.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/ops/make_edges.h"
#include "sketch/sketch_create_operations.h"
#include "sketch/sketch_plane.h"
#include "sketch/sketch_plane_answers.h"
#include "sketch/snap_point_kinds.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

// The driven plate: one length value; its corner lies at (length, 0, 0).
class bench_driven_plate : public feature {
    KERNEL_ENTITY_DECL(bench_driven_plate, feature)
public:
    bench_driven_plate() = default;
    bench_driven_plate(smpart* part, std::string name) : feature(part, std::move(name)) {}
    double length = 100.0;
    // Parameter 18 is the length; other ids read as 0.0. The setter and the system's driven
    // parameter use the same id.
    double get_DoubleParameter(ParameterId id) const override { return id == 18 ? length : 0.0; }
    // Reports through taken the value really stored, here the requested one unchanged. For an id
    // other than 18 it returns false and leaves both length and taken as they were.
    bool set_DoubleParameter(ParameterId id, double value, double& taken, int) override
    {
        if (id != 18) return false;
        length = taken = value;
        return true;
    }
};
KERNEL_ENTITY_DEF_NO_FIELDS(bench_driven_plate, "dimensions_bench_driven_plate")

class bench_plate_corner : public snap_point {
    KERNEL_ENTITY_DECL(bench_plate_corner, snap_point)
public:
    bench_plate_corner() = default;
    bench_plate_corner(ENTITY* owner, const bench_driven_plate* plate) : snap_point(owner, nullptr, false), plate_(plate)
    {}
    // Reads the plate's length at the moment of the call, so a solve that sets the length sees the
    // corner move at once, without a regeneration of this point.
    bool get_ModelPosition(SPAposition& p) const override
    {
        p = SPAposition(plate_->length, 0.0, 0.0);
        return true;
    }

private:
    // Not owned. It is null after default construction, so get_ModelPosition may be called only on
    // a corner made with a plate, which must outlive it.
    const bench_driven_plate* plate_ = nullptr;
};
KERNEL_ENTITY_DEF_NO_FIELDS(bench_plate_corner, "dimensions_bench_plate_corner")

namespace {

using namespace dimensions;

// Owns one flat through a plain pointer that is null until api_qvl_create_flat_object fills it.
// Regenerating the part before that would dereference null in regenerate_alignment.
class flat_owner : public feature {
public:
    flat_owner(smpart* part, std::string name) : feature(part, std::move(name)) {}
    void get_Objects(ENTITY_LIST& list) override { list.add(flat); }
    regen_status regenerate_alignment() override { return flat->regenerate_alignment(); }
    flat_object* flat = nullptr;
};

std::vector<EDGE*> rectangle(double x0, double x1)
{
    const SPAposition corners[] = {{x0, 0.0, 0.0}, {x1, 0.0, 0.0}, {x1, 50.0, 0.0}, {x0, 50.0, 0.0}};
    std::vector<EDGE*> edges;
    for (int i = 0; i < 4; ++i) {
        EDGE* e = nullptr;
        (void)api_curve_line(corners[i], corners[(i + 1) % 4], e);
        edges.push_back(e);
    }
    return edges;
}

struct PartWithSystem {
    SketchPlaneAnswers answers;
    // Declared after answers because it keeps that object's address; reverse destruction order
    // removes it first.
    ScopedNeighbour<SketchesNeighbour> installed{&answers};
    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    bench_driven_plate* plate = nullptr;
    dimension_system3d* system = nullptr;

    // Builds the same model for both benchmarks, including the system and its snap points. With
    // stored false the system is not stored in the part, so regeneration has nothing to solve and
    // serves as the baseline.
    PartWithSystem(int flats, bool stored)
    {
        register_dimension_classes();
        sketch_plane* plane = nullptr;
        (void)api_qvl_create_smpart_manager(&root);
        (void)api_qvl_create_smpart(root, &part, 2.0, 2.0, "");
        (void)api_qvl_create_sketch_plane(part, {}, {}, 0, &plane);
        for (int i = 0; i < flats; ++i) {
            auto* owner = new flat_owner(part, "Plate " + std::to_string(i));
            (void)api_qvl_create_flat_object(owner, 0, true, plane, &owner->flat);
            (void)owner->flat->build_Body1D(rectangle(150.0 * i, 150.0 * i + 100.0));
        }
        plate = new bench_driven_plate(part, "Driven");
        system = new dimension_system3d(dimension_system_name);
        // The major axis is turned 60 degrees from x, so the corner (length, 0, 0) has the
        // coordinate length * cos(60°) = 0.5 * length along it. That is the slope of the relation:
        // a length of 100 measures 50.
        const double angle = std::numbers::pi / 3.0;
        const auto place = [this](ParameterId id, const SPAposition& p) {
            system->set_SnapPointParameter(id, new snap_point_position(system, nullptr, false, p), 0);
        };
        place(system_origin, SPAposition(0.0, 0.0, 0.0));
        place(system_major_start, SPAposition(0.0, 0.0, 0.0));
        // The major axis ends at (0.5, 0.866, 0) and the minor one at (-0.866, 0.5, 0): unit
        // vectors at right angles, both starting at the origin.
        place(system_major_end, SPAposition(std::cos(angle), std::sin(angle), 0.0));
        place(system_minor_start, SPAposition(0.0, 0.0, 0.0));
        place(system_minor_end, SPAposition(-std::sin(angle), std::cos(angle), 0.0));
        // The measured point depends on the same plate that is driven below. Without that link,
        // changing the length would not move the measured value and the solve could not converge.
        system->set_SnapPointParameter(system_measure_point, new bench_plate_corner(system, plate), 0);
        system->set_DrivenEntity(plate, 18);
        // Wanting 30 along the major axis means 0.5 * length = 30, so the length must become 60.
        // The solving benchmark checks for exactly this result.
        system->set_WantedValue(30.0);
        if (stored) (void)system->store_Constraint();
        (void)regenerate_part(part);
    }
    ~PartWithSystem() { root->lose(); }
};

void BM_RegenerateWithoutSystem(benchmark::State& state)
{
    PartWithSystem model(static_cast<int>(state.range(0)), false);
    int passes = 0;
    for (auto _ : state) {
        // Nothing changes the length in this benchmark, but the assignment keeps the loop body the
        // same as in the solving one, so the two times can be compared.
        model.plate->length = 100.0;
        passes = regenerate_part(model.part).passes;
    }
    // Shows the pass count of the last iteration, to be set against the other benchmark's count
    // for the extra passes a solve costs.
    state.counters["passes"] = passes;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RegenerateWithoutSystem)->Arg(5)->Arg(20)->Arg(80)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

void BM_RegenerateSolvingStoredSystem(benchmark::State& state)
{
    // The constructor's own regeneration already solves the stored system, leaving the length at
    // 60. The loop therefore puts it back to 100 each time; otherwise later iterations would start
    // from a solved system.
    PartWithSystem model(static_cast<int>(state.range(0)), true);
    int passes = 0;
    for (auto _ : state) {
        // The part's regeneration begins the stored system's solve itself.
        model.plate->length = 100.0;
        passes = regenerate_part(model.part).passes;
    }
    // Checked once after the loop, so it covers the last iteration. The tolerance allows for
    // rounding in the cosine and in the solve.
    if (std::abs(model.plate->length - 60.0) > 1e-9) state.SkipWithError("the solve did not reach the wanted value");
    state.counters["passes"] = passes;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RegenerateSolvingStoredSystem)
    ->Arg(5)
    ->Arg(20)
    ->Arg(80)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

}  // namespace
