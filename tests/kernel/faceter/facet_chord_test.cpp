// The faceter's chord tolerance holds on every kind of curved surface: the
// centre of each triangle and the middle of each of its sides lie no
// further from the true surface than the tolerance asked for. And every
// triangle faces the way its face does: its winding's normal agrees with
// the face's normal at its centre.

#include "platform/kernel/faceter/body_facets.h"

#include "platform/kernel/geometry/surface.h"
#include "platform/kernel/modeling/skinning.h"
#include "platform/kernel/modeling/sweep_options.h"
#include "platform/kernel/modeling/sweeping.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numbers>
#include <ostream>
#include <string>

namespace {

BODY* chord_test_sphere()
{
    BODY* b = nullptr;
    EXPECT_TRUE(api_solid_sphere({1, 2, 3}, 25, b).ok());
    return b;
}

BODY* chord_test_small_sphere()
{
    BODY* b = nullptr;
    EXPECT_TRUE(api_solid_sphere({0, 0, 0}, 10, b).ok());
    return b;
}

BODY* chord_test_cone()
{
    BODY* b = nullptr;
    EXPECT_TRUE(api_solid_cylinder_cone({0, 0, 0}, {0, 0, 30}, 20, 20, 6, nullptr, b).ok());
    return b;
}

// A circle of radius 6 about (30, 0, 0) in the xy plane, turned about the
// y axis: a ring torus.
BODY* chord_test_torus()
{
    EDGE* circle = nullptr;
    EXPECT_TRUE(api_curve_arc({30, 0, 0}, 6, 0, 0, circle).ok());
    BODY* wire = nullptr;
    EXPECT_TRUE(api_make_ewire(1, &circle, wire).ok());
    sweep_options opts;
    opts.set_sweep_angle(2 * std::numbers::pi);
    BODY* ring = nullptr;
    EXPECT_TRUE(api_sweep_with_options(wire, SPAposition(0, 0, 0), SPAvector(0, 1, 0), &opts, ring).ok());
    return ring;
}

BODY* chord_test_spline_wire(double z, double wave)
{
    const SPAposition pts[] = {{0, 0, z}, {15, wave, z}, {30, -wave, z}, {45, wave, z}, {60, 0, z}};
    EDGE* e = nullptr;
    EXPECT_TRUE(api_curve_spline(5, pts, nullptr, nullptr, e).ok());
    BODY* w = nullptr;
    EXPECT_TRUE(api_make_ewire(1, &e, w).ok());
    return w;
}

// A ruled sheet between two wavy B-spline curves: a B-spline surface.
BODY* chord_test_spline_sheet()
{
    BODY* wires[] = {chord_test_spline_wire(0, 12), chord_test_spline_wire(40, -9)};
    BODY* sheet = nullptr;
    EXPECT_TRUE(api_skin_wires(2, wires, sheet, false, true, true, false, false, false).ok());
    api_delent(wires[0]);
    api_delent(wires[1]);
    return sheet;
}

struct chord_case {
    const char* name;
    std::function<BODY*()> make;
    const char* surface_kind;  // of the body's curved faces
};

const chord_case chord_cases[] = {
    {"sphere", chord_test_sphere, "sphere"},
    {"small_sphere", chord_test_small_sphere, "sphere"},
    {"cone", chord_test_cone, "cone"},
    {"torus", chord_test_torus, "torus"},
    {"spline", chord_test_spline_sheet, "spline"},
};

void PrintTo(const chord_case& c, std::ostream* os) { *os << c.name; }

double distance_to_surface(const surface& s, const SPAposition& p)
{
    SPAposition foot;
    SPApar_pos uv;
    s.point_perp(p, foot, uv);
    return (p - foot).len();
}

// The largest distance from the surface of any triangle centre or side
// middle of the faces of the kind given; counts those faces.
double largest_deviation(const body_facets& facets, const std::string& kind, int& faces_of_kind)
{
    double largest = 0;
    faces_of_kind = 0;
    for (const face_facets& f : facets.faces) {
        const surface& s = f.face->geometry()->equation();
        if (kind != s.type_name())
            continue;
        ++faces_of_kind;
        for (std::size_t i = 0; i + 2 < f.triangles.size(); i += 3) {
            const SPAposition& a = f.points[static_cast<std::size_t>(f.triangles[i])];
            const SPAposition& b = f.points[static_cast<std::size_t>(f.triangles[i + 1])];
            const SPAposition& c = f.points[static_cast<std::size_t>(f.triangles[i + 2])];
            const SPAposition samples[] = {interpolate(2.0 / 3, a, interpolate(0.5, b, c)), interpolate(0.5, a, b),
                                           interpolate(0.5, b, c), interpolate(0.5, c, a)};
            for (const SPAposition& p : samples)
                largest = std::max(largest, distance_to_surface(s, p));
        }
    }
    return largest;
}

// The face's outward normal (the surface's, turned where the face is
// reversed) at the surface point nearest the triangle's centre.
SPAvector face_normal_near(const FACE& face, const SPAposition& p)
{
    const surface& s = face.geometry()->equation();
    SPAposition foot;
    SPApar_pos uv;
    s.point_perp(p, foot, uv);
    const SPAunit_vector n = s.eval_normal(uv);
    return face.sense() == REVERSED ? -SPAvector(n) : SPAvector(n);
}

// Counts the triangles of the faces of the kind given whose winding turns
// against their face's normal; counts the triangles looked at too.
int triangles_turned_inwards(const body_facets& facets, const std::string& kind, int& looked_at)
{
    int turned = 0;
    looked_at = 0;
    for (const face_facets& f : facets.faces) {
        if (kind != f.face->geometry()->equation().type_name())
            continue;
        for (std::size_t i = 0; i + 2 < f.triangles.size(); i += 3) {
            const SPAposition& a = f.points[static_cast<std::size_t>(f.triangles[i])];
            const SPAposition& b = f.points[static_cast<std::size_t>(f.triangles[i + 1])];
            const SPAposition& c = f.points[static_cast<std::size_t>(f.triangles[i + 2])];
            const SPAvector winding = (b - a) * (c - a);
            const SPAvector normal = face_normal_near(*f.face, interpolate(2.0 / 3, a, interpolate(0.5, b, c)));
            ++looked_at;
            if (winding % normal <= 0)
                ++turned;
        }
    }
    return turned;
}

class FacetChord : public ::testing::TestWithParam<chord_case> {};

TEST_P(FacetChord, EveryTriangleFacesTheWayItsFaceDoes)
{
    BODY* body = GetParam().make();
    ASSERT_NE(body, nullptr);
    for (double chord : {0.1, 0.01}) {
        clear_facet_cache();
        std::shared_ptr<const body_facets> facets;
        ASSERT_TRUE(api_facet_body(body, chord, facets).ok());
        int looked_at = 0;
        EXPECT_EQ(triangles_turned_inwards(*facets, GetParam().surface_kind, looked_at), 0)
            << "at a tolerance of " << chord;
        EXPECT_GT(looked_at, 0);
    }
    api_delent(body);
}

TEST_P(FacetChord, TriangleCentresAndSideMiddlesStayWithinTheTolerance)
{
    BODY* body = GetParam().make();
    ASSERT_NE(body, nullptr);
    for (double chord : {0.1, 0.01}) {
        clear_facet_cache();
        std::shared_ptr<const body_facets> facets;
        ASSERT_TRUE(api_facet_body(body, chord, facets).ok());
        int faces_of_kind = 0;
        const double deviation = largest_deviation(*facets, GetParam().surface_kind, faces_of_kind);
        EXPECT_GE(faces_of_kind, 1);
        RecordProperty("deviation_at_" + std::to_string(chord), std::to_string(deviation));
        EXPECT_LE(deviation, chord) << "at a tolerance of " << chord;
        // Not needlessly fine either: the mesh uses at least a third of what it may.
        EXPECT_GE(deviation, chord / 3) << "at a tolerance of " << chord;
    }
    api_delent(body);
}

INSTANTIATE_TEST_SUITE_P(SurfaceKinds, FacetChord, ::testing::ValuesIn(chord_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
