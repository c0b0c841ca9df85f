#pragma once

// A part whose sketch profile rounds a circle of radius 100 with the given
// vertex count, ten of its sides arcs bulging outwards: the profile the
// sketch benchmarks drag and draw; and the timed steps of a handle drag.

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "model/objects/flat_object.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/bb/api_block.h"
#include "sketch/register_sketch_classes.h"
#include "sketch/sketch_create_operations.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"

namespace sketch_bench {

struct SketchedPart {
    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    sketch_feature* sketch = nullptr;
};

inline SketchedPart make_part(int vertices)
{
    register_sketch_classes();
    SketchedPart made;
    (void)api_qvl_create_smpart_manager(&made.root);
    (void)api_qvl_create_smpart(made.root, &made.part, 2.0, 2.0, "");
    sketch_plane* plane = nullptr;
    (void)api_qvl_create_sketch_plane(made.part, {}, {}, 0, &plane);
    (void)api_qvl_create_sketch_feature(made.part, plane, &made.sketch);
    sketch_feature* sketch = made.sketch;
    const double radius = 100.0;
    (void)api_run([&] {
        sketch->reset_Vertices();
        sketch->set_VertexCount(vertices);
        for (int i = 0; i < vertices; ++i) {
            const double a = 2.0 * std::numbers::pi * i / vertices;
            sketch->move_Vertex(i, {radius * std::cos(a), radius * std::sin(a), 0.0});
        }
        const int step = vertices / 10;
        for (int i = step / 2; i < vertices; i += step) {
            const SPAposition a = sketch->get_VertexPosition(i);
            const SPAposition b = sketch->get_VertexPosition((i + 1) % vertices);
            const SPAposition middle = a + 0.5 * (b - a);
            const double half = 0.5 * distance_to_point(a, b);
            const double arc = 2.0 * half;
            const SPAunit_vector out(middle - SPAposition(0.0, 0.0, 0.0));
            const SPAposition centre = middle - std::sqrt(arc * arc - half * half) * out;
            sketch->set_SegmentArc(i, centre, centre + arc * out, arc);
        }
        sketch->create_VertexDimensions(vertices);
    });
    (void)sketch->rebuild_Wire(true);
    return made;
}

// The timed steps of dragging the handle of vertex 0: the vertex set to
// out and back to where it stood on alternate steps, through its position
// parameter with the handle's snap flag as each mouse move does, then
// after_step, in one run. The benchmark stops at the first step that fails.
template <class AfterStep>
void drag_vertex_out_and_back(benchmark::State& state, sketch_feature* sketch, const SPAposition& out, int snap,
                              AfterStep after_step)
{
    const SPAposition home = sketch->get_VertexPosition(0);
    bool outwards = true;
    for (auto _ : state) {
        SPAposition taken;
        const bool done = api_run([&] {
                              (void)sketch->set_PositionParameter(0, outwards ? out : home, taken, snap, 0);
                              after_step();
                          }).ok();
        if (!done) {
            state.SkipWithError("a drag step failed");
            return;
        }
        outwards = !outwards;
    }
}

}  // namespace sketch_bench
