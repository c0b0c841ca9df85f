// The revolved formed punch bodies and their outer diameters, against the
// closed-form numbers of their profiles: volumes by Pappus (area of the
// half-section times the path of its centroid), radii and diameters from
// the construction.

#include "punch/forms/form_factors.h"
#include "punch/forms/revolved_forms.h"
#include "punch/forms/revolved_profile.h"

#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/settings_profile.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace revolved_forms_test {

constexpr double pi = std::numbers::pi;

struct xz {
    double x, z;
};

// One edge of a half-section: a line, or the shorter arc about centre.
struct section_edge {
    xz start, end;
    bool arc = false;
    xz centre{};
};

section_edge line(xz a, xz b) { return {a, b}; }
section_edge arc(xz c, xz a, xz b) { return {a, b, true, c}; }

// Pappus for a closed half-section in x <= 0 turned about the z axis: the
// volume is 2 pi times the section's first moment about the axis, which
// Green's theorem gives as the boundary integral of x^2/2 dz (Simpson's
// rule along each edge's own parameter).
double turned_section_volume(const std::vector<section_edge>& edges)
{
    double moment = 0.0;
    for (const section_edge& e : edges) {
        // x and dz/ds at the parameter s in [0, 1].
        std::function<std::array<double, 2>(double)> at;
        if (!e.arc) {
            at = [&e](double s) {
                return std::array<double, 2>{e.start.x + s * (e.end.x - e.start.x), e.end.z - e.start.z};
            };
        } else {
            const double radius = std::hypot(e.start.x - e.centre.x, e.start.z - e.centre.z);
            const double a0 = std::atan2(e.start.z - e.centre.z, e.start.x - e.centre.x);
            double sweep = std::atan2(e.end.z - e.centre.z, e.end.x - e.centre.x) - a0;
            while (sweep > pi)
                sweep -= 2.0 * pi;
            while (sweep < -pi)
                sweep += 2.0 * pi;
            at = [&e, radius, a0, sweep](double s) {
                const double angle = a0 + s * sweep;
                return std::array<double, 2>{e.centre.x + radius * std::cos(angle), radius * sweep * std::cos(angle)};
            };
        }
        const auto f = [&at](double s) {
            const auto [x, dz] = at(s);
            return x * x / 2.0 * dz;
        };
        constexpr int steps = 400;
        const double ds = 1.0 / steps;
        for (int i = 0; i < steps; ++i)
            moment += (f(i * ds) + 4.0 * f((i + 0.5) * ds) + f((i + 1) * ds)) / 6.0 * ds;
    }
    return 2.0 * pi * std::abs(moment);
}

double body_volume(BODY* body)
{
    double volume = 0.0;
    EXPECT_TRUE(api_body_volume(body, volume).ok());
    return volume;
}

struct body_extent {
    double min_z = 1e300, max_z = -1e300, max_radius = 0.0;
};

body_extent vertex_extent(BODY* body)
{
    ENTITY_LIST vertices;
    EXPECT_TRUE(api_get_vertices(body, vertices).ok());
    body_extent e;
    for (ENTITY* entity : vertices) {
        const SPAposition p = static_cast<VERTEX*>(entity)->position();
        e.min_z = std::min(e.min_z, p.z());
        e.max_z = std::max(e.max_z, p.z());
        e.max_radius = std::max(e.max_radius, std::hypot(p.x(), p.y()));
    }
    return e;
}

class RevolvedFormsTest : public ::testing::Test {
protected:
    services::ScopedTestProfile profile;
    BODY* body = nullptr;
    void TearDown() override
    {
        if (body != nullptr)
            (void)api_delent(body);
    }
};

// ---- Turning a profile ----------------------------------------------------

TEST_F(RevolvedFormsTest, TurnedRectangleIsARingOfPappusVolume)
{
    using punch::forms::profile_line;
    // x from -5 to -2, z from -1 to 0: a ring of volume pi (5^2 - 2^2) * 1.
    body = punch::forms::revolve_profile(
        {profile_line({-5.0, 0.0}, {-2.0, 0.0}), profile_line({-2.0, 0.0}, {-2.0, -1.0}),
         profile_line({-2.0, -1.0}, {-5.0, -1.0}), profile_line({-5.0, -1.0}, {-5.0, 0.0})},
        1.0, true);
    ASSERT_NE(body, nullptr);
    EXPECT_NEAR(body_volume(body), pi * 21.0, 1e-9 * pi * 21.0);
}

TEST_F(RevolvedFormsTest, ProfileThatCannotBeTurnedGivesNoBody)
{
    using punch::forms::profile_line;
    // A degenerate edge stops the build before any wire is made, and an
    // open chain cannot be covered: neither goes on with what it has.
    EXPECT_EQ(
        punch::forms::revolve_profile({profile_line({-5.0, 0.0}, {-5.0, 0.0}), profile_line({-5.0, 0.0}, {-2.0, -1.0}),
                                       profile_line({-2.0, -1.0}, {-5.0, 0.0})},
                                      1.0, true),
        nullptr);
    EXPECT_EQ(punch::forms::revolve_profile(
                  {profile_line({-5.0, 0.0}, {-2.0, 0.0}), profile_line({-2.0, 0.0}, {-2.0, -1.0})}, 1.0, true),
              nullptr);
}

// ---- Outer diameters ------------------------------------------------------

TEST_F(RevolvedFormsTest, DimpleOuterDiameterFollowsTheWallAndRimFillet)
{
    double out = -1.0;
    ASSERT_TRUE(punch::forms::compute_dimple_circular_outer_diameter(20.0, 90.0, 5.0, 1.0, out));
    EXPECT_NEAR(out, 31.0355, 1e-4);
    // D + 2h cot(alpha) + 2(t + ri) tan(alpha/2), here alpha = 45 degrees.
    EXPECT_NEAR(out, 20.0 + 10.0 + 2.5 * std::tan(pi / 8.0), 1e-9);

    // A vertical wall: D + 2(t + ri).
    ASSERT_TRUE(punch::forms::compute_dimple_circular_outer_diameter(20.0, 0.0, 5.0, 1.0, out));
    EXPECT_NEAR(out, 22.5, 1e-9);

    // The shallow dimple: the lower face reaches farther out than the upper.
    ASSERT_TRUE(punch::forms::compute_dimple_circular_outer_diameter(20.0, 90.0, 0.2, 1.0, out));
    EXPECT_NEAR(out, 2.0 * 10.6537, 1e-3);
}

TEST_F(RevolvedFormsTest, DimpleRefusesWhatCannotBeFormed)
{
    struct refused {
        double d, beta, h, t;
    };
    const refused cases[] = {
        {20.0, -1e-7, 5.0, 1.0},  // wall steeper than vertical
        {20.0, 180.0, 5.0, 1.0},  // no wall angle at all
        {20.0, 90.0, 0.0, 1.0},   // no depth
        {0.0, 90.0, 5.0, 1.0},    // no floor
        {20.0, 90.0, 5.0, 0.0},   // no sheet
    };
    for (const refused& c : cases) {
        double out = -7.0;
        EXPECT_FALSE(punch::forms::compute_dimple_circular_outer_diameter(c.d, c.beta, c.h, c.t, out));
        EXPECT_EQ(out, -7.0);
        BODY* none = nullptr;
        punch::forms::build_dimple_circular_form(c.d, c.beta, c.h, true, 10.0, c.t, true, none);
        EXPECT_EQ(none, nullptr);
    }
}

TEST_F(RevolvedFormsTest, AnchorageOuterDiameterAndItsFactors)
{
    double out = 0.0;
    ASSERT_TRUE(punch::forms::compute_anchorage_outer_diameter(20.0, 1.0, out));
    EXPECT_NEAR(out, 21.625, 1e-12);
    services::SettingsProfile::current().set_double("OptionsDesigner", "m_dblThicknessFactor", 0.5);
    ASSERT_TRUE(punch::forms::compute_anchorage_outer_diameter(20.0, 1.0, out));
    EXPECT_NEAR(out, 20.0 + 2.0 * 0.5 * 1.25, 1e-12);
    // Factors below the floor read as 0.01.
    services::SettingsProfile::current().set_double("OptionsDesigner", "m_dblInnerFilletFactor", -3.0);
    EXPECT_DOUBLE_EQ(punch::forms::get_inner_fillet_factor(), 0.01);

    out = -7.0;
    EXPECT_FALSE(punch::forms::compute_anchorage_outer_diameter(0.0, 1.0, out));
    EXPECT_FALSE(punch::forms::compute_anchorage_outer_diameter(20.0, 1e-9, out));
    EXPECT_EQ(out, -7.0);
}

TEST_F(RevolvedFormsTest, CountersinkOuterDiameterWithFullAndShortenedFillet)
{
    double out = 0.0;
    punch::forms::compute_countersink_outer_diameter(10.0, 20.0, 90.0, 1.0, out);
    EXPECT_NEAR(out, 21.6569, 1e-4);
    punch::forms::compute_countersink_outer_diameter(19.0, 20.0, 90.0, 1.0, out);
    EXPECT_NEAR(out, 21.3610, 1e-4);
    // Refused inputs answer the top diameter.
    punch::forms::compute_countersink_outer_diameter(20.0, 20.0, 90.0, 1.0, out);
    EXPECT_EQ(out, 20.0);
    punch::forms::compute_countersink_outer_diameter(25.0, 20.0, 90.0, 1.0, out);
    EXPECT_EQ(out, 20.0);
    punch::forms::compute_countersink_outer_diameter(1.0, -2.0, 90.0, 1.0, out);
    EXPECT_EQ(out, 0.0001);
}

// ---- Bodies ---------------------------------------------------------------

TEST_F(RevolvedFormsTest, DimpleBodyHasThePappusVolumeOfItsConcentricProfile)
{
    punch::forms::build_dimple_circular_form(20.0, 90.0, 5.0, true, 10.0, 1.0, true, body);
    ASSERT_NE(body, nullptr);
    // Wall at 45 degrees from A (-15, 0) to B (-10, -5); ri 0.25, ro 1.25;
    // tangent lengths r tan(22.5 deg); the lower wall one thickness out.
    const double q = std::tan(pi / 8.0), s = std::sqrt(0.5);
    const double lo = 1.25 * q, li = 0.25 * q;
    const xz p0{-15.0 - lo, 0.0}, p1{-15.0 + lo * s, -lo * s};
    const xz p2{-10.0 - li * s, -5.0 + li * s}, p3{-10.0 + li, -5.0};
    const xz p4{-5.0, -5.0}, p5{-5.0, -6.0};
    const xz b_lower{-9.0 - 2.0 * s, -6.0}, a_lower{-14.0 - 2.0 * s, -1.0};
    const xz p6{b_lower.x + lo, -6.0}, p7{b_lower.x - lo * s, -6.0 + lo * s};
    const xz p8{a_lower.x + li * s, -1.0 - li * s}, p9{a_lower.x - li, -1.0};
    const xz rim{p0.x, -1.25}, floor{p3.x, -4.75};
    EXPECT_NEAR(p0.x, -15.5178, 1e-4);
    EXPECT_NEAR(p3.x, -9.8964, 1e-4);
    EXPECT_NEAR(p9.x, p0.x, 1e-12);
    const double expected =
        turned_section_volume({arc(rim, p0, p1), line(p1, p2), arc(floor, p2, p3), line(p3, p4), line(p4, p5),
                               line(p5, p6), arc(floor, p6, p7), line(p7, p8), arc(rim, p8, p9), line(p9, p0)});
    EXPECT_NEAR(body_volume(body), expected, 1e-4 * expected);
    const body_extent e = vertex_extent(body);
    EXPECT_NEAR(e.min_z, -6.0, 1e-6);
    EXPECT_NEAR(e.max_z, 0.0, 1e-6);
    EXPECT_NEAR(e.max_radius, 31.0355 / 2.0, 1e-4);
}

TEST_F(RevolvedFormsTest, ShallowDimpleJoinsItsUnevenRimsOnTheUpperFace)
{
    punch::forms::build_dimple_circular_form(20.0, 90.0, 0.2, true, 10.0, 1.0, true, body);
    ASSERT_NE(body, nullptr);
    // Both fillets 0.2 * 10/21; the lower face reaches out to 10.6537.
    EXPECT_NEAR(vertex_extent(body).max_radius, 10.6537, 1e-4);
    EXPECT_GT(body_volume(body), 0.0);
}

TEST_F(RevolvedFormsTest, DimpleWithoutHoleClosesItsFloorAtTheAxis)
{
    BODY* holed = nullptr;
    punch::forms::build_dimple_circular_form(20.0, 90.0, 5.0, true, 10.0, 1.0, true, holed);
    punch::forms::build_dimple_circular_form(20.0, 90.0, 5.0, false, 10.0, 1.0, true, body);
    ASSERT_NE(holed, nullptr);
    ASSERT_NE(body, nullptr);
    // The closed floor adds the disc of diameter 10 and thickness 1.
    EXPECT_NEAR(body_volume(body) - body_volume(holed), pi * 25.0, 1e-4 * pi * 25.0);
    (void)api_delent(holed);
}

TEST_F(RevolvedFormsTest, DimpleWhoseHoleReachesPastItsFloorGivesNoBody)
{
    // The floor's flat ends at 9.8964 on both faces (concentric fillets):
    // a hole reaching into the fillet or beyond the wall would cross the
    // profile over itself, so no body is made and out stays untouched.
    for (const double hole : {19.8, 19.7929, 40.0, -1.0}) {
        punch::forms::build_dimple_circular_form(20.0, 90.0, 5.0, true, hole, 1.0, true, body);
        EXPECT_EQ(body, nullptr) << hole;
    }
    // Just inside the flat the body is built.
    punch::forms::build_dimple_circular_form(20.0, 90.0, 5.0, true, 19.79, 1.0, true, body);
    EXPECT_NE(body, nullptr);
}

TEST_F(RevolvedFormsTest, AnchorageBodyHasThePappusVolumeOfItsProfile)
{
    punch::forms::build_anchorage_form(20.0, 1.0, true, body);
    ASSERT_NE(body, nullptr);
    const double r = 10.0, big_r = 10.65, inner = 0.1625, outer = 0.8125, cut = -(r + outer);
    const double length = 1.0 + 20.65 * 20.65 / (4.0 * (big_r * big_r - r * r));
    EXPECT_NEAR(length, 8.9423, 1e-4);
    const double expected = turned_section_volume({
        arc({cut, -outer}, {cut, 0.0}, {-r, -outer}),
        line({-r, -outer}, {-r, -length}),
        line({-r, -length}, {-big_r, -length}),
        line({-big_r, -length}, {-big_r, -1.0 - inner}),
        arc({cut, -1.0 - inner}, {-big_r, -1.0 - inner}, {cut, -1.0}),
        line({cut, -1.0}, {cut, 0.0}),
    });
    EXPECT_NEAR(body_volume(body), expected, 1e-4 * expected);
    const body_extent e = vertex_extent(body);
    EXPECT_NEAR(e.min_z, -length, 1e-6);
    EXPECT_NEAR(e.max_radius, 21.625 / 2.0, 1e-9);
}

TEST_F(RevolvedFormsTest, AnchorageRefusesNoThicknessInsteadOfDividingByIt)
{
    punch::forms::build_anchorage_form(20.0, 0.0, true, body);
    EXPECT_EQ(body, nullptr);
    punch::forms::build_anchorage_form(0.0, 1.0, true, body);
    EXPECT_EQ(body, nullptr);
    punch::forms::build_anchorage_form(20.0, -1.0, true, body);
    EXPECT_EQ(body, nullptr);
}

TEST_F(RevolvedFormsTest, CountersinkBodyHasThePappusVolumeOfItsProfile)
{
    punch::forms::build_countersink_form(10.0, 20.0, 90.0, 1.0, true, body);
    ASSERT_NE(body, nullptr);
    // Cone from (-10, 0) to (-5, -5); end face to (-5 - s, -5 - s); the
    // lower cone meets z = -1 at -10.4142; fillet radius 1, tangent tan(22.5).
    const double s = std::sqrt(0.5), q = std::tan(pi / 8.0);
    const xz c2{-5.0 - s, -5.0 - s}, foot{-4.0 - 2.0 * s - 5.0, -1.0};
    const xz t{foot.x + q * s, -1.0 - q * s}, k{foot.x - q, -1.0}, o{k.x, -2.0};
    EXPECT_NEAR(foot.x, -10.4142, 1e-4);
    EXPECT_NEAR(k.x, -10.8284, 1e-4);
    const double expected =
        turned_section_volume({line({k.x, 0.0}, {-10.0, 0.0}), line({-10.0, 0.0}, {-5.0, -5.0}), line({-5.0, -5.0}, c2),
                               line(c2, t), arc(o, t, k), line(k, {k.x, 0.0})});
    EXPECT_NEAR(body_volume(body), expected, 1e-4 * expected);
    const body_extent e = vertex_extent(body);
    EXPECT_NEAR(e.min_z, c2.z, 1e-6);
    EXPECT_NEAR(e.max_radius, 21.6569 / 2.0, 1e-4);
}

TEST_F(RevolvedFormsTest, CountersinkThatStaysInsideTheSheetIsRefused)
{
    // Cone depth 0.1 with a 90 degree cone: it never leaves the sheet.
    punch::forms::build_countersink_form(19.8, 20.0, 90.0, 1.0, true, body);
    EXPECT_EQ(body, nullptr);
    punch::forms::build_countersink_form(20.0, 20.0, 90.0, 1.0, true, body);
    EXPECT_EQ(body, nullptr);
    punch::forms::build_countersink_form(10.0, 20.0, 180.0, 1.0, true, body);
    EXPECT_EQ(body, nullptr);
}

TEST_F(RevolvedFormsTest, BallImprintBodyHasThePappusVolumeOfItsProfile)
{
    punch::forms::build_ball_imprint_form(20.0, 3.0, 1.0, true, body);
    ASSERT_NE(body, nullptr);
    const double rho = 400.0 / 24.0 + 1.5;
    const double d = 0.8 * (1.0 + std::sqrt(rho * rho - 81.0) - std::sqrt(rho * rho - 100.0));
    EXPECT_NEAR(rho, 18.1667, 1e-4);
    EXPECT_NEAR(d, 1.29116, 1e-5);
    // The recess wall moves in by d sin(30 deg) over the depth d, so it
    // meets the floor at 90 deg + atan(1/2); a fillet of 0.25 touches each
    // side 0.25 / tan(half that angle) from the corner.
    const xz w{-9.0 + d * 0.5, -d};
    const double tangent = 0.25 / std::tan((pi / 2.0 + std::atan(0.5)) / 2.0);
    const xz along_wall{-0.5, 1.0};  // not unit: scaled below
    const double wall_len = std::hypot(along_wall.x, along_wall.z);
    const xz t1{w.x + tangent * along_wall.x / wall_len, w.z + tangent * along_wall.z / wall_len};
    const xz t2{w.x + tangent, -d};
    const xz centre{t2.x, -d + 0.25};
    EXPECT_NEAR(w.x, -8.3544, 1e-4);
    const double expected =
        turned_section_volume({line({-10.0, 0.0}, {-9.0, 0.0}), line({-9.0, 0.0}, t1), arc(centre, t1, t2),
                               line(t2, {0.0, -d}), line({0.0, -d}, {0.0, -4.0}),
                               arc({0.0, rho - 4.0}, {0.0, -4.0}, {-10.0, -1.0}), line({-10.0, -1.0}, {-10.0, 0.0})});
    EXPECT_NEAR(body_volume(body), expected, 1e-4 * expected);
    const body_extent e = vertex_extent(body);
    EXPECT_NEAR(e.min_z, -4.0, 1e-6);
    EXPECT_NEAR(e.max_radius, 10.0, 1e-9);
}

TEST_F(RevolvedFormsTest, BallImprintDepthIsTakenIntoItsRange)
{
    // Deeper than a hemisphere: a hemisphere of radius 10 below the sheet.
    punch::forms::build_ball_imprint_form(20.0, 12.0, 1.0, true, body);
    ASSERT_NE(body, nullptr);
    EXPECT_NEAR(vertex_extent(body).min_z, -11.0, 1e-6);
    (void)api_delent(body);
    body = nullptr;
    // No depth: the thinnest cap, 0.0001 below the lower face.
    punch::forms::build_ball_imprint_form(20.0, 0.0, 1.0, true, body);
    ASSERT_NE(body, nullptr);
    EXPECT_NEAR(vertex_extent(body).min_z, -1.0001, 1e-9);
    (void)api_delent(body);
    body = nullptr;
    punch::forms::build_ball_imprint_form(20.0, 3.0, 0.0, true, body);
    EXPECT_EQ(body, nullptr);
}

TEST_F(RevolvedFormsTest, PoppedUpBodyIsTheMirrorInTheMidPlane)
{
    BODY* down = nullptr;
    punch::forms::build_countersink_form(10.0, 20.0, 90.0, 1.0, true, down);
    punch::forms::build_countersink_form(10.0, 20.0, 90.0, 1.0, false, body);
    ASSERT_NE(down, nullptr);
    ASSERT_NE(body, nullptr);
    EXPECT_NEAR(body_volume(body), body_volume(down), 1e-6 * body_volume(down));
    const body_extent up = vertex_extent(body);
    // The cone's end face, 5 + s below the upper face, now 5 + s above the lower.
    EXPECT_NEAR(up.max_z, -1.0 + 5.0 + std::sqrt(0.5), 1e-6);
    EXPECT_NEAR(up.min_z, -1.0, 1e-6);
    (void)api_delent(down);
}

}  // namespace revolved_forms_test
