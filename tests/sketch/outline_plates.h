#pragma once
// Plates sketched for the outline gate tests: an outline of corners given
// counterclockwise, each side straight or an arc by its sag (how far its
// middle stands off its chord: outwards when positive, inwards when
// negative), built into a sketch on the part's base plane with its vertex
// dimensions; and what a test reads of a plate: its outline, its area, its
// solid's volume and whether the kernel finds the solid valid.

#include "model/operations/sketch_profile_checks.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bridge/occ_bridge.h"
#include "platform/kernel/bridge/occ_convert.h"
#include "platform/kernel/modeling/mass_props.h"
#include "sketch/sketch_feature.h"
#include "sketch_test_support.h"

#include <BRepCheck_Analyzer.hxx>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

namespace outline_plates {

struct PlateKind {
    std::string name;
    std::vector<SPAposition> corners;
    // Per side; empty or 0 for straight sides.
    std::vector<double> sags;
};
inline void PrintTo(const PlateKind& kind, std::ostream* out) { *out << kind.name; }

// The arc of side a -> b standing `sag` off its chord, outwards for a
// counterclockwise outline when positive: its centre, middle and radius.
struct SideArc {
    SPAposition centre, middle;
    double radius = 0.0;
};
inline SideArc arc_of_side(const SPAposition& a, const SPAposition& b, double sag)
{
    const SPAvector chord = b - a;
    const double h = 0.5 * chord.len();
    const SPAvector out = SPAvector(chord.y(), -chord.x(), 0.0) / chord.len();
    const SPAposition q = a + 0.5 * chord;
    SideArc arc;
    arc.middle = q + sag * out;
    arc.radius = (h * h + sag * sag) / (2.0 * std::fabs(sag));
    arc.centre = arc.middle - (sag > 0.0 ? arc.radius : -arc.radius) * out;
    return arc;
}

inline sketch_feature* make_plate_sketch(smpart* part, sketch_plane* plane, const PlateKind& kind)
{
    sketch_feature* sketch = nullptr;
    EXPECT_TRUE(api_qvl_create_sketch_feature(part, plane, &sketch).ok());
    const int n = static_cast<int>(kind.corners.size());
    EXPECT_TRUE(api_run([&] {
                    sketch->reset_Vertices();
                    sketch->set_VertexCount(n);
                    for (int i = 0; i < n; ++i)
                        sketch->move_Vertex(i, kind.corners[static_cast<std::size_t>(i)]);
                    for (int i = 0; i < n && i < static_cast<int>(kind.sags.size()); ++i) {
                        const double sag = kind.sags[static_cast<std::size_t>(i)];
                        if (sag == 0.0)
                            continue;
                        const SideArc arc = arc_of_side(kind.corners[static_cast<std::size_t>(i)],
                                                        kind.corners[static_cast<std::size_t>((i + 1) % n)], sag);
                        sketch->set_SegmentArc(i, arc.centre, arc.middle, arc.radius);
                    }
                    sketch->create_VertexDimensions(n);
                }).ok());
    const outcome built = sketch->rebuild_Wire(true);
    EXPECT_TRUE(built.ok()) << kind.name << ": " << built.message();
    return sketch;
}

inline SketchProfile outline_of(const sketch_feature* sketch)
{
    return build_sketch_profile(sketch, ProfilePositions::stored);
}

inline double plate_area(const sketch_feature* sketch) { return 0.5 * signed_double_area(outline_of(sketch)); }

inline double solid_volume(const sketch_feature* sketch)
{
    double volume = 0.0;
    BODY* solid = sketch->get_FlatObject() != nullptr ? sketch->get_FlatObject()->get_Body3D() : nullptr;
    EXPECT_TRUE(solid != nullptr && api_body_volume(solid, volume).ok());
    return volume;
}

inline bool solid_is_valid(const sketch_feature* sketch)
{
    BODY* solid = sketch->get_FlatObject() != nullptr ? sketch->get_FlatObject()->get_Body3D() : nullptr;
    occ_shape shape;
    return solid != nullptr && api_body_to_occ(solid, shape).ok() && BRepCheck_Analyzer(occ_native(shape)).IsValid();
}

// A regular polygon of n corners about (cx, cy), its first corner at angle
// `turn` (radians).
inline std::vector<SPAposition> regular_polygon(int n, double radius, double cx = 50.0, double cy = 50.0,
                                                double turn = 0.0)
{
    std::vector<SPAposition> corners;
    for (int i = 0; i < n; ++i) {
        const double a = turn + 2.0 * std::numbers::pi * i / n;
        corners.emplace_back(cx + radius * std::cos(a), cy + radius * std::sin(a), 0.0);
    }
    return corners;
}

// A star of `points` points, outer and inner radius, about (50, 50).
inline std::vector<SPAposition> star(int points, double outer, double inner)
{
    std::vector<SPAposition> corners;
    for (int i = 0; i < 2 * points; ++i) {
        const double a = std::numbers::pi * i / points;
        const double r = i % 2 == 0 ? outer : inner;
        corners.emplace_back(50.0 + r * std::cos(a), 50.0 + r * std::sin(a), 0.0);
    }
    return corners;
}

// A w x h rectangle turned by `degrees` about the origin.
inline std::vector<SPAposition> turned_rectangle(double w, double h, double degrees)
{
    const double a = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    std::vector<SPAposition> corners;
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {w, 0.0}, {w, h}, {0.0, h}})
        corners.emplace_back(c * x - s * y, s * x + c * y, 0.0);
    return corners;
}

inline std::vector<PlateKind> plate_kinds()
{
    const std::vector<SPAposition> rectangle = {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}, {0, 50, 0}};
    return {
        {"Rectangle", rectangle, {}},
        {"LShape", {{0, 0, 0}, {100, 0, 0}, {100, 30, 0}, {40, 30, 0}, {40, 80, 0}, {0, 80, 0}}, {}},
        {"UShape",
         {{0, 0, 0}, {100, 0, 0}, {100, 80, 0}, {70, 80, 0}, {70, 30, 0}, {30, 30, 0}, {30, 80, 0}, {0, 80, 0}},
         {}},
        {"Star", star(5, 50.0, 20.0), {}},
        {"ConvexArcSide", rectangle, {8.0, 0.0, 0.0, 0.0}},
        {"ConcaveArcSide", rectangle, {0.0, 0.0, -6.0, 0.0}},
        {"TwoArcSides", rectangle, {0.0, 10.0, 0.0, -8.0}},
        {"NearlyFlatArcs", rectangle, {0.02, 0.0, -0.02, 0.0}},
        {"SixtyCorners", regular_polygon(60, 50.0), {}},
        {"StarWithArcs", star(8, 50.0, 30.0), {0, 0, 0, 3.0, 0, 0, 0, 0, 0, -2.0, 0, 0, 0, 0, 0, 0}},
    };
}

}  // namespace outline_plates
