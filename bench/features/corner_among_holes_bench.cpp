// Speed of rounding one corner of a plate with many holes.
//
// A plate of n square holes (2 x 2 on a 5 grid, none near the corner) as a
// one-face sheet; each iteration rounds its corner at the origin with a
// radius of 5 inside a transaction that is then rolled back, so the plate
// is the same every time. Only the holes whose boxes meet the piece the
// fillet cuts off are sampled, so the work left grows with n only through
// listing the face's edges and their boxes. Run at 100, 500 and 2,000.

#include "features/corner_rounding.h"
#include "platform/kernel/bb/bulletin_board.h"
#include "platform/kernel/bb/outcome.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

BODY* square_sheet(double x0, double y0, double x1, double y1)
{
    const SPAposition corners[] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    std::vector<EDGE*> edges;
    for (int i = 0; i < 4; ++i) {
        EDGE* e = nullptr;
        api_mk_ed_line(corners[i], corners[(i + 1) % 4], e);
        edges.push_back(e);
    }
    BODY* body = nullptr;
    api_make_ewire(4, edges.data(), body);
    ENTITY_LIST faces;
    api_cover_wires(body, nullptr, faces);
    api_body_to_2d(body);
    return body;
}

// The plate with its holes in a grid of about 5 by 4 (wider than deep),
// the first 20 from the corner.
BODY* plate_with_holes(int holes)
{
    const int columns = static_cast<int>(std::ceil(std::sqrt(holes * 1.25)));
    const int rows = (holes + columns - 1) / columns;
    BODY* plate = square_sheet(0, 0, 20.0 + 5.0 * columns + 20.0, 20.0 + 5.0 * rows + 20.0);
    std::vector<BODY*> cutters;
    for (int i = 0; i < holes; ++i) {
        const double x = 20.0 + 5.0 * (i % columns);
        const double y = 20.0 + 5.0 * (i / columns);
        cutters.push_back(square_sheet(x, y, x + 2.0, y + 2.0));
    }
    if (!api_subtract_all(cutters, plate).ok())
        return nullptr;
    return plate;
}

VERTEX* origin_vertex(BODY* plate)
{
    ENTITY_LIST vertices;
    api_get_vertices(plate, vertices);
    for (ENTITY* v : vertices)
        if (is_equal(static_cast<VERTEX*>(v)->position(), SPAposition(0, 0, 0)))
            return static_cast<VERTEX*>(v);
    return nullptr;
}

void RoundOneCornerAmongHoles(benchmark::State& state)
{
    BODY* plate = plate_with_holes(static_cast<int>(state.range(0)));
    VERTEX* corner = plate != nullptr ? origin_vertex(plate) : nullptr;
    if (corner == nullptr) {
        state.SkipWithError("the plate was not made");
        return;
    }
    for (auto _ : state) {
        api_bb_begin();
        double radius = 5.0;
        VERTEX* first = nullptr;
        VERTEX* second = nullptr;
        EDGE* arc = nullptr;
        const bool rounded = fillet_corner(corner, radius, first, second, arc);
        api_bb_end(make_failure(1, "taken back"));
        if (!rounded)
            state.SkipWithError("the corner was not rounded");
        benchmark::DoNotOptimize(arc);
    }
    state.SetComplexityN(state.range(0));
    api_delent(plate);
}
BENCHMARK(RoundOneCornerAmongHoles)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
