// The GEO writer on one flat part: n round holes of diameter 10 and n / 10
// rectangular 20 x 8 holes, all recognised, 20 bend lines and an outer
// contour whose spline edge came converted into 50 lines. Sizes n = 500,
// 1000 and 2000 (the largest is the goal: under 0.2 s). The flat pattern
// is handed over ready, so the time is the writer's own: point list,
// hole matching, punch outlines and records; uniting the part's bodies and
// reading the face are the part model's and the kernel's, timed apart.

#include "export/contours_geo/writer/flat_pattern_source.h"
#include "export/contours_geo/writer/geo_writer.h"
#include "model/design/feature.h"
#include "model/objects/bend_line.h"
#include "model/objects/flat_object.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace export_geo;

// A minimal owner for the flat object that carries the bend lines. The pointer is null until the
// benchmark fills it through api_qvl_create_flat_object, so get_Objects must not be called before
// that.
class plate_feature : public feature {
public:
    plate_feature(smpart* part, std::string name) : feature(part, std::move(name)) {}
    void get_Objects(ENTITY_LIST& list) override { list.add(flat); }
    flat_object* flat = nullptr;
};

// Makes a straight edge; the midpoint serves as both middle and centre, and the edge kind stays at
// its default.
GeoEdge line(SPAposition a, SPAposition b)
{
    GeoEdge e;
    e.start = a;
    e.end = b;
    e.middle = e.centre = interpolate(0.5, a, b);
    return e;
}

// Builds the pattern in memory: the outer loop first, then the round holes, then a tenth as many
// rectangular ones, on one square grid of pitch 30. Each hole loop carries both its edges and the
// recognised shape, and the two must agree in size and centre.
GeoFlatPattern punched_plate(int round_holes)
{
    // The factor 1.1 makes room for the rectangles: 500 round holes need 550 places, and 24
    // columns give 576, on a plate 760 wide.
    const int columns = static_cast<int>(std::ceil(std::sqrt(round_holes * 1.1)));
    const double width = columns * 30.0 + 40.0;
    GeoFlatPattern pattern;
    GeoLoop outer;
    // The top edge is a spline converted into 50 lines.
    outer.edges.push_back(line({0, 0, 0}, {width, 0, 0}));
    outer.edges.push_back(line({width, 0, 0}, {width, width, 0}));
    for (int i = 0; i < 50; ++i) {
        // The points run from right to left, k = 0 at x = width and k = 50 at x = 0. The sine
        // vanishes at both ends, so the chain meets the side edges there, up to rounding, and
        // rises by 5 in the middle.
        const auto at = [&](int k) {
            const double x = width - width * k / 50.0;
            return SPAposition(x, width + 5.0 * std::sin(x / width * M_PI), 0);
        };
        outer.edges.push_back(line(at(i), at(i + 1)));
    }
    outer.edges.push_back(line({0, width, 0}, {0, 0, 0}));
    // The box reaches width + 5 to take in the top of the bulge, at k = 25.
    outer.region = {{0, 0, 0}, {width, width + 5, 0}, {width / 2, width / 2, 0}, width * width};
    pattern.face = outer.region;
    pattern.loops.push_back(outer);
    int made = 0;
    const int rectangles = round_holes / 10;
    // Both counters advance together: made decides between round and rectangular, i gives the grid
    // place.
    for (int i = 0; made < round_holes + rectangles; ++i) {
        const SPAposition c(30.0 + (i % columns) * 30.0, 30.0 + (i / columns) * 30.0, 0);
        GeoLoop hole;
        GeLoopShape shape;
        if (made < round_holes) {
            GeoEdge circle;
            circle.kind = GeoEdgeKind::circle;
            circle.centre = c;
            circle.radius_vector = SPAvector(5, 0, 0);
            // A full circle starts and ends at the same point; the middle lies opposite, half a
            // turn on.
            circle.start = circle.end = c + circle.radius_vector;
            circle.middle = c - circle.radius_vector;
            hole.edges.push_back(circle);
            hole.region = {c - SPAvector(5, 5, 0), c + SPAvector(5, 5, 0), c, M_PI * 25};
            shape.shape = shape.kind = ge_shape_round;
            shape.diameter = 10;
        } else {
            const SPAposition p[] = {c + SPAvector(-10, -4, 0), c + SPAvector(10, -4, 0), c + SPAvector(10, 4, 0),
                                     c + SPAvector(-10, 4, 0)};
            for (int k = 0; k < 4; ++k)
                hole.edges.push_back(line(p[k], p[(k + 1) % 4]));
            // Opposite corners p[0] and p[2] span the box, and 20 * 8 gives the area of 160.
            hole.region = {p[0], p[2], c, 160};
            shape.shape = shape.kind = ge_shape_rectangle;
            shape.length = 20;
            shape.width = 8;
        }
        shape.SetCentre(c);
        hole.shape = shape;
        pattern.loops.push_back(hole);
        ++made;
    }
    return pattern;
}

// Hands out a copy of the prepared pattern whatever part and settings are asked for. The original
// stays intact for the next iteration, and the copying is part of the time if the writer reads the
// pattern on each call.
class ready_pattern : public FlatPatternSource {
public:
    bool read_flat_pattern(const smpart&, const GeoExportSettings&, GeoFlatPattern& out, std::string&) override
    {
        out = pattern;
        return true;
    }
    GeoFlatPattern pattern;
};

void BM_GeoWriteFlatPart(benchmark::State& state)
{
    const int holes = static_cast<int>(state.range(0));
    ready_pattern source;
    source.pattern = punched_plate(holes);
    // Declared after source, so it is destroyed first and its pointer never outlives the pattern.
    ScopedNeighbour<FlatPatternSource> installed(&source);
    auto* part = new smpart(nullptr, 2.0, 1.0, "Plate");
    auto* owner = new plate_feature(part, "Plate");
    // This must come before the bend lines, which are constructed on owner->flat.
    api_qvl_create_flat_object(owner, 0, true, nullptr, &owner->flat);
    const double width = source.pattern.face.box_high.x();
    for (int i = 0; i < 20; ++i) {
        auto* b = new bend_line(owner->flat);
        // Spreads the 20 lines evenly from 15 to width - 15; a width of 760 puts them about 38.4
        // apart.
        const double y = 15.0 + i * (width - 30.0) / 19.0;
        b->set_EndPositions({0, y, 0}, {width, y, 0});
        b->set_Angle(M_PI / 2);
        b->set_Direction(i % 2 == 0);
        b->set_InnerRadius(1.0);
    }
    GeoExportSettings settings;
    settings.LoadDefaults(false);
    GeoWriter writer(settings);
    ENTITY_LIST parts;
    parts.add(part);
    writer.SetParts(parts);
    // A fixed date keeps the text, and so the byte counter, independent of the day of the run.
    writer.set_date_source([] { return std::string("2026-12-13"); });
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string why;
        const auto text = writer.FormatGeoText(why);
        if (!text) {
            state.SkipWithError(why.c_str());
            break;
        }
        bytes = text->size();
        benchmark::DoNotOptimize(bytes);
    }
    // Counts the round holes only; at 500 the pattern holds 50 rectangles besides.
    state.counters["size"] = holes;
    state.counters["bytes"] = static_cast<double>(bytes);
}

BENCHMARK(BM_GeoWriteFlatPart)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
