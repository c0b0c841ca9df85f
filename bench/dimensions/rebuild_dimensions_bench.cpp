// The rebuild that follows every regeneration: each reference dimension of
// the model re-reads the vertex or edge snap points of its ends and is
// measured again. A part of 20 plates carries 100, 500 and 2,000
// dimensions; the time should grow linearly with their number.

#include "dimensions/entities/reference_dimension.h"
#include "dimensions/entities/reference_dimension_create_operations.h"
#include "dimensions/entities/reference_dimension_manager.h"
#include "dimensions/entities/reference_dimension_plane.h"
#include "dimensions/entities/reference_dimension_point.h"
#include "model/design/feature.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/body.h"
#include "sketch/snap_point.h"
#include "platform/kernel/topology/edge.h"
#include "sketch/sketch_create_operations.h"
#include "sketch/sketch_plane.h"
#include "sketch/sketch_plane_answers.h"
#include "sketch/snap_references.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace dimensions;

// A feature owning plate flats, as the feature kinds do.
class plate_feature : public feature {
public:
    plate_feature(smpart* part, std::string name) : feature(part, std::move(name)) {}
    void get_Objects(ENTITY_LIST& list) override
    {
        for (ENTITY* o : objects)
            list.add(o);
    }
    // Goes through the objects in order and stops at the first that reports an error, whose status
    // is then returned. With no objects the initial DONE status comes back.
    regen_status regenerate_alignment() override
    {
        regen_status status(regen_status::DONE, this);
        for (ENTITY* o : objects)
            if (status = static_cast<entity_qvl*>(o)->regenerate_alignment(); status.is_error())
                break;
        return status;
    }
    // Filled after construction. Each entry must be an entity_qvl, because regenerate_alignment
    // casts it to that type with a static_cast.
    std::vector<ENTITY*> objects;
};

// Edges run from (x0, y0) along the bottom, up the right side, back along the top and down the
// left. The end corner (i + 1) % 4 takes edge 3 back to corner 0, which closes the outline.
std::vector<EDGE*> rectangle(double x0, double y0, double x1, double y1)
{
    const SPAposition corners[] = {{x0, y0, 0.0}, {x1, y0, 0.0}, {x1, y1, 0.0}, {x0, y1, 0.0}};
    std::vector<EDGE*> edges;
    for (int i = 0; i < 4; ++i) {
        EDGE* e = nullptr;
        (void)api_curve_line(corners[i], corners[(i + 1) % 4], e);
        edges.push_back(e);
    }
    return edges;
}

// The model: 20 plates 100 x 50 side by side, and `count` horizontal
// dimensions, half between two corners of a plate (vertex snap points),
// half between the middles of a plate's edges (edge snap points).
struct DimensionedPlates {
    SketchPlaneAnswers answers;
    // Holds the address of answers, so it must be declared after it: members are destroyed in
    // reverse order, and this one goes while answers still exists. Both outlast the root->lose()
    // in the destructor body.
    ScopedNeighbour<SketchesNeighbour> installed{&answers};
    smpart_manager* root = nullptr;
    reference_dimension_manager* manager = nullptr;

    explicit DimensionedPlates(int count)
    {
        register_dimension_classes();
        smpart* part = nullptr;
        sketch_plane* plane = nullptr;
        (void)api_qvl_create_smpart_manager(&root);
        (void)api_qvl_create_smpart(root, &part, 2.0, 2.0, "");
        (void)api_qvl_create_sketch_plane(part, {}, {}, 0, &plane);
        // One list per plate, indexed by plate number. They are filled before regenerate_part and
        // read after it, so the dimension loop relies on the Body1D vertices and edges staying the
        // same entities.
        std::vector<ENTITY_LIST> vertices(20), edges(20);
        for (int i = 0; i < 20; ++i) {
            auto* owner = new plate_feature(part, "Plate " + std::to_string(i));
            flat_object* flat = nullptr;
            (void)api_qvl_create_flat_object(owner, 0, true, plane, &flat);
            (void)flat->build_Body1D(rectangle(150.0 * i, 0.0, 150.0 * i + 100.0, 50.0));
            // The flat has to be listed before regenerate_part runs, since the owner's get_Objects
            // and regenerate_alignment reach only what is in this list.
            owner->objects.push_back(flat);
            get_vertices(flat->get_Body1D(), vertices[static_cast<std::size_t>(i)]);
            get_edges(flat->get_Body1D(), edges[static_cast<std::size_t>(i)]);
        }
        (void)regenerate_part(part);
        (void)api_qvl_create_reference_dimension_manager(root, &manager);
        // Dimensions are dealt round the plates, so a count of 100 puts five on each. As 20 is
        // even, k and its plate number have the same parity: even plates get the horizontal
        // dimensions, odd plates the vertical ones.
        for (int k = 0; k < count; ++k) {
            const auto plate = static_cast<std::size_t>(k % 20);
            ENTITY* a = nullptr;
            ENTITY* b = nullptr;
            SPAposition pa, pb;
            if (k % 2 == 0) {
                // Entries 0 and 2 have to be opposite corners, on plate 0 (0, 0) and (100, 50),
                // which are 100 apart horizontally. This rests on the listing order of
                // get_vertices; the benchmark checks it through the first dimension's value.
                a = vertices[plate][0];
                b = vertices[plate][2];
                pa = static_cast<VERTEX*>(a)->position();
                pb = static_cast<VERTEX*>(b)->position();
            } else {
                // On plate 1 the middles of the bottom and top edges are (200, 0) and (200, 50).
                // Their horizontal distance is 0, so this kind is measured vertically and gives
                // 50.
                a = edges[plate][0];
                b = edges[plate][2];
                pa = static_cast<EDGE*>(a)->mid_pos();
                pb = static_cast<EDGE*>(b)->mid_pos();
            }
            add_dimension(a, pa, b, pb, k % 2 == 0 ? horizontal_dimension : vertical_dimension);
        }
    }
    ~DimensionedPlates() { root->lose(); }

    // Needs manager to be set, so the constructor calls it only after creating the manager. The
    // positions pa and pb must lie on a and b, as they go into the snap points together.
    void add_dimension(ENTITY* a, const SPAposition& pa, ENTITY* b, const SPAposition& pb, int type)
    {
        reference_dimension* d = nullptr;
        reference_dimension_point* start = nullptr;
        reference_dimension_point* end = nullptr;
        reference_dimension_coordinat_system* plane = nullptr;
        (void)api_qvl_create_reference_dimension(manager, &d);
        (void)api_qvl_create_reference_dimension_point(d, &start);
        (void)api_qvl_create_reference_dimension_point(d, &end);
        (void)api_qvl_create_reference_dimension_coordinat_system(d, &plane);
        start->set_SnapPointParameter(parameter::snap_point_1, make_snap_point(a, pa, start), 0);
        end->set_SnapPointParameter(parameter::snap_point_1, make_snap_point(b, pb, end), 0);
        d->set_StartPoint(start);
        d->set_EndPoint(end);
        d->set_Plane(plane);
        d->set_Type(type);
        d->set_Location(interpolate(0.5, pa, pb));
        d->set_ShowDisplayObjects(true);
    }
};

void BM_RebuildDimensions(benchmark::State& state)
{
    DimensionedPlates model(static_cast<int>(state.range(0)));
    // One rebuild before timing gives the dimensions their values for the check below.
    model.manager->rebuild_dimensions();
    reference_dimension* first = model.manager->get_FirstReferenceDimension();
    reference_dimension* second = first->get_Next();
    // The sign depends on the direction from start to end, so absolute values are compared. The
    // check needs at least two dimensions; a failure here makes the timed loop run zero times.
    if (std::abs(first->compute_Value()) != 100.0 || std::abs(second->compute_Value()) != 50.0)
        state.SkipWithError("the dimensions do not measure the plates");
    for (auto _ : state) {
        model.manager->rebuild_dimensions();
        benchmark::DoNotOptimize(model.manager->get_LastReferenceDimension()->compute_Value());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RebuildDimensions)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
