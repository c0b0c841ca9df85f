// Faces without loops are whole closed surfaces (a full sphere, torus or
// closed B-spline tube): they must measure, mesh and cut as the solids
// they bound, against the closed forms.

#include "modeling_test_support.h"

#include "platform/kernel/faceter/body_facets.h"
#include "platform/kernel/geometry/bs3_surface.h"
#include "platform/kernel/geometry/spline.h"
#include "platform/kernel/geometry/torus.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/face_copy.h"
#include "platform/kernel/topology/surface_entity.h"

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <tuple>

namespace {

// One face without loops on the surface, as a solid body.
BODY* whole_surface_body(SURFACE* surface)
{
    BODY* body = nullptr;
    const outcome r = api_run([&] { body = make_body_from_faces({new FACE(nullptr, nullptr, surface, FORWARD)}); });
    EXPECT_TRUE(r.ok()) << r.message();
    return body;
}

// The exact rational B-spline of a torus about z (tube radius r round a
// circle of radius R): the nine-point circle swept by the nine-point
// circle, closed in both directions.
bs3_surface nurbs_torus(double R, double r)
{
    const double w = std::sqrt(0.5);
    const double cx[9] = {1, 1, 0, -1, -1, -1, 0, 1, 1};
    const double cy[9] = {0, 1, 1, 1, 0, -1, -1, -1, 0};
    const double cw[9] = {1, w, 1, w, 1, w, 1, w, 1};
    bs3_surface_data d;
    d.degree_u = d.degree_v = 2;
    d.rational_u = d.rational_v = true;
    d.form_u = d.form_v = bs3_periodic;
    d.num_u = d.num_v = 9;
    for (int j = 0; j < 9; ++j)        // round the z axis
        for (int i = 0; i < 9; ++i) {  // round the tube
            // The tube's control polygon in the (radial, z) plane, scaled
            // by the sweep's corner factor where the sweep weight is w.
            const double radial = R + r * cx[i];
            const double z = -r * cy[i];  // outward normals
            d.ctrlpts.emplace_back(radial * cx[j], radial * cy[j], z);
            d.weights.push_back(cw[i] * cw[j]);
        }
    d.knots_u = d.knots_v = {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1};
    return bs3_surface_from_ctrlpts(d, 0.0);
}

struct closed_case {
    const char* name;
    std::function<BODY*()> make;
    double volume;
    // Distance of a point from the exact surface.
    std::function<double(const SPAposition&)> off_surface;
};

double torus_gap(const SPAposition& p, double R, double r)
{
    const double radial = std::hypot(p.x(), p.y());
    return std::fabs(std::hypot(radial - R, p.z()) - r);
}

std::vector<closed_case> closed_cases()
{
    return {
        {"sphere",
         [] {
             BODY* b = nullptr;
             EXPECT_TRUE(api_solid_sphere(SPAposition(0, 0, 0), 10, b).ok());
             return b;
         },
         4.0 / 3.0 * std::numbers::pi * 1000.0,
         [](const SPAposition& p) { return std::fabs((p - SPAposition(0, 0, 0)).len() - 10); }},
        {"torus",
         [] { return whole_surface_body(new TORUS(torus(SPAposition(0, 0, 0), SPAunit_vector(0, 0, 1), 6.0, 2.0))); },
         2 * std::numbers::pi * std::numbers::pi * 6.0 * 4.0,
         [](const SPAposition& p) { return torus_gap(p, 6.0, 2.0); }},
        {"bspline_tube", [] { return whole_surface_body(new SPLINE(spline(nurbs_torus(6.0, 2.0)))); },
         2 * std::numbers::pi * std::numbers::pi * 6.0 * 4.0,
         [](const SPAposition& p) { return torus_gap(p, 6.0, 2.0); }},
    };
}

class ClosedSurface : public ::testing::TestWithParam<int> {
protected:
    closed_case c = closed_cases()[static_cast<std::size_t>(GetParam())];
};

std::string case_name(const ::testing::TestParamInfo<int>& info)
{
    return closed_cases()[static_cast<std::size_t>(info.param)].name;
}

TEST_P(ClosedSurface, HasTheVolumeOfItsClosedForm)
{
    BODY* b = c.make();
    ASSERT_NE(b, nullptr);
    EXPECT_NEAR(volume_of(b), c.volume, 1e-6 * c.volume);
    api_delent(b);
}

// The mesh is closed (every side of a triangle is shared by exactly two,
// once points at the same place are taken as one), its points lie on the
// surface, its triangles within the chord tolerance of it, and it encloses
// the volume with outward normals.
TEST_P(ClosedSurface, FacetsToAClosedMeshOnTheSurface)
{
    BODY* b = c.make();
    ASSERT_NE(b, nullptr);
    const double chord = 0.05;
    std::shared_ptr<const body_facets> facets;
    const outcome r = api_facet_body(b, chord, facets);
    ASSERT_TRUE(r.ok()) << r.message();
    ASSERT_EQ(facets->faces.size(), 1u);
    const face_facets& mesh = facets->faces.front();
    ASSERT_GT(mesh.triangles.size(), 100u);

    // Points at the same place (within 1e-7) get one number.
    std::map<std::tuple<long long, long long, long long>, int> ids;
    std::vector<int> id_of;
    for (const SPAposition& p : mesh.points) {
        EXPECT_LT(c.off_surface(p), 1e-7);
        const auto key =
            std::make_tuple(std::llround(p.x() * 1e7), std::llround(p.y() * 1e7), std::llround(p.z() * 1e7));
        id_of.push_back(ids.emplace(key, static_cast<int>(ids.size())).first->second);
    }
    std::map<std::pair<int, int>, int> sides;
    double enclosed = 0;
    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const int a = mesh.triangles[t], bb = mesh.triangles[t + 1], cc = mesh.triangles[t + 2];
        const SPAposition& pa = mesh.points[static_cast<std::size_t>(a)];
        const SPAposition& pb = mesh.points[static_cast<std::size_t>(bb)];
        const SPAposition& pc = mesh.points[static_cast<std::size_t>(cc)];
        const SPAposition centroid = pa + ((pb - pa) + (pc - pa)) / 3.0;
        EXPECT_LT(c.off_surface(centroid), chord * 1.01);
        enclosed += (SPAvector(pa.x(), pa.y(), pa.z()) % ((pb - pa) * (pc - pa))) / 6.0;
        const int ids3[3] = {id_of[static_cast<std::size_t>(a)], id_of[static_cast<std::size_t>(bb)],
                             id_of[static_cast<std::size_t>(cc)]};
        if (ids3[0] == ids3[1] || ids3[1] == ids3[2] || ids3[0] == ids3[2])
            continue;  // collapsed at a pole
        for (int k = 0; k < 3; ++k)
            ++sides[std::minmax(ids3[k], ids3[(k + 1) % 3])];
    }
    int open_sides = 0;
    for (const auto& [side, uses] : sides)
        open_sides += uses != 2;
    EXPECT_EQ(open_sides, 0);
    EXPECT_NEAR(enclosed, c.volume, 0.02 * c.volume);
    api_delent(b);
}

// A block of 20 x 20 x 20 centred on the shape, minus the shape.
TEST_P(ClosedSurface, CutsItsVolumeOutOfABlock)
{
    BODY* tool = c.make();
    BODY* blank = box(SPAposition(-10, -10, -10), SPAposition(10, 10, 10));
    const outcome r = api_subtract(tool, blank);
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_NEAR(volume_of(blank), 8000.0 - c.volume, 1e-6 * 8000.0);
    api_delent(blank);
}

INSTANTIATE_TEST_SUITE_P(Kernel, ClosedSurface, ::testing::Range(0, 3), case_name);

TEST(ClosedSurface, SphereVolumeIsExact) { EXPECT_NEAR(closed_cases()[0].volume, 4188.790205, 1e-6); }

// A sphere minus the block of one octant: seven eighths remain, bounded by
// the cut sphere and three quarter discs.
TEST(ClosedSurface, BlockCutFromASphereLeavesSevenEighths)
{
    BODY* blank = nullptr;
    ASSERT_TRUE(api_solid_sphere(SPAposition(0, 0, 0), 10, blank).ok());
    BODY* tool = box(SPAposition(0, 0, 0), SPAposition(20, 20, 20));
    const outcome r = api_subtract(tool, blank);
    ASSERT_TRUE(r.ok()) << r.message();
    const double sphere = 4.0 / 3.0 * std::numbers::pi * 1000.0;
    EXPECT_NEAR(volume_of(blank), 7.0 / 8.0 * sphere, 1e-6 * sphere);
    for (FACE* f : faces_of(blank))
        EXPECT_NE(f->loop(), nullptr) << "a cut face has a boundary";
    api_delent(blank);
}

// A whole sphere that comes back from the engine untouched is again one
// face without loops, as the kernel makes it.
TEST(ClosedSurface, UntouchedSphereComesBackWithoutLoops)
{
    BODY* blank = nullptr;
    ASSERT_TRUE(api_solid_sphere(SPAposition(0, 0, 0), 10, blank).ok());
    BODY* tool = box(SPAposition(30, 0, 0), SPAposition(40, 10, 10));
    ASSERT_TRUE(api_unite(tool, blank).ok());
    int spheres = 0;
    for (FACE* f : faces_of(blank))
        if (is_SPHERE(f->geometry())) {
            ++spheres;
            EXPECT_EQ(f->loop(), nullptr);
        }
    EXPECT_EQ(spheres, 1);
    EXPECT_NEAR(volume_of(blank), 4.0 / 3.0 * std::numbers::pi * 1000.0 + 1000.0, 1e-6 * 5000.0);
    api_delent(blank);
}

}  // namespace
