// The stretched formed punch bodies against the closed-form numbers of
// their sections: the channel's volume is its section's area times its
// length, each half-turned end adds half the Pappus volume of its half
// section, the louvre's tongue is its trapezoid times the thickness.

#include "punch/forms/stretched_forms.h"

#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/geometry/surface.h"
#include "platform/kernel/modeling/modeling_options.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace stretched_forms_test {

constexpr double pi = std::numbers::pi;

struct yz {
    double y, z;
};

// An arc of a section about centre from start to end (the shorter way).
struct section_arc {
    yz centre, start, end;
};

// The area and the first moment about the z axis (y = 0) of a section
// bounded by lines and arcs: Green's theorem, area = loop integral of y dz,
// moment = loop integral of y^2/2 dz; lines exactly, arcs by Simpson's rule.
struct section_integrals {
    double area = 0.0;
    double moment = 0.0;
    void line(yz a, yz b)
    {
        area += (a.y + b.y) / 2.0 * (b.z - a.z);
        moment += (a.y * a.y + a.y * b.y + b.y * b.y) / 6.0 * (b.z - a.z);
    }
    void arc(section_arc e)
    {
        const double r = std::hypot(e.start.y - e.centre.y, e.start.z - e.centre.z);
        const double a0 = std::atan2(e.start.z - e.centre.z, e.start.y - e.centre.y);
        double sweep = std::atan2(e.end.z - e.centre.z, e.end.y - e.centre.y) - a0;
        while (sweep > pi)
            sweep -= 2.0 * pi;
        while (sweep < -pi)
            sweep += 2.0 * pi;
        const auto y_dz = [&](double s, int power) {
            const double angle = a0 + s * sweep;
            const double y = e.centre.y + r * std::cos(angle);
            return (power == 1 ? y : y * y / 2.0) * r * sweep * std::cos(angle);
        };
        constexpr int steps = 400;
        for (int i = 0; i < steps; ++i) {
            const double s0 = double(i) / steps, sm = (i + 0.5) / steps, s1 = double(i + 1) / steps;
            area += (y_dz(s0, 1) + 4.0 * y_dz(sm, 1) + y_dz(s1, 1)) / (6.0 * steps);
            moment += (y_dz(s0, 2) + 4.0 * y_dz(sm, 2) + y_dz(s1, 2)) / (6.0 * steps);
        }
    }
};

double body_volume(BODY* body)
{
    double volume = 0.0;
    EXPECT_TRUE(api_body_volume(body, volume).ok());
    return volume;
}

struct box {
    double lo[3] = {1e300, 1e300, 1e300};
    double hi[3] = {-1e300, -1e300, -1e300};
};

// The tight box of the body's faces (arcs and cylinders included, not
// only the vertices).
box body_box(BODY* body)
{
    ENTITY_LIST entities;
    entities.add(body);
    SPAposition low, high;
    EXPECT_TRUE(api_get_entity_box(entities, low, high).ok());
    box b;
    for (int i = 0; i < 3; ++i) {
        b.lo[i] = low.coordinate(i);
        b.hi[i] = high.coordinate(i);
    }
    return b;
}

// The obround dimple's section W = 10, h = 3, t = 1: lower arc radius
// 5.6667 about (0, 1.6667), rim fillets of radius 1 to T = (±4.1176, -0.5294).
struct obround_section {
    double rho = 34.0 / 6.0;
    yz o{0.0, 34.0 / 6.0 - 4.0};
    yz t_plus, t_minus;
    obround_section()
    {
        const double d = std::hypot(5.0, o.z + 1.0);
        t_plus = {5.0 - 5.0 / d, -1.0 + (o.z + 1.0) / d};
        t_minus = {-t_plus.y, t_plus.z};
    }
    section_integrals whole() const
    {
        section_integrals s;
        s.arc({{5.0, -1.0}, {5.0, 0.0}, t_plus});
        s.arc({o, t_plus, t_minus});
        s.arc({{-5.0, -1.0}, t_minus, {-5.0, 0.0}});
        s.line({-5.0, 0.0}, {-5.0, -1.0});
        s.arc({o, {-5.0, -1.0}, {5.0, -1.0}});
        s.line({5.0, -1.0}, {5.0, 0.0});
        return s;
    }
    section_integrals half() const
    {
        section_integrals s;
        s.arc({{5.0, -1.0}, {5.0, 0.0}, t_plus});
        s.arc({o, t_plus, {0.0, -3.0}});
        s.line({0.0, -3.0}, {0.0, -4.0});
        s.arc({o, {0.0, -4.0}, {5.0, -1.0}});
        s.line({5.0, -1.0}, {5.0, 0.0});
        return s;
    }
};

class StretchedFormsTest : public ::testing::Test {
protected:
    BODY* body = nullptr;
    void TearDown() override
    {
        if (body != nullptr)
            (void)api_delent(body);
    }
};

TEST_F(StretchedFormsTest, ObroundChannelIsItsSectionTimesItsLength)
{
    punch::forms::build_dimple_obround_form(40.0, 10.0, 3.0, 1.0, false, true, body);
    ASSERT_NE(body, nullptr);
    const obround_section section;
    EXPECT_NEAR(section.t_plus.y, 4.1176, 1e-4);
    EXPECT_NEAR(section.t_plus.z, -0.5294, 1e-4);
    const double area = std::abs(section.whole().area);
    EXPECT_NEAR(body_volume(body), 40.0 * area, 1e-7 * 40.0 * area);
    const box b = body_box(body);
    EXPECT_NEAR(b.lo[0], -20.0, 1e-6);
    EXPECT_NEAR(b.hi[0], 20.0, 1e-6);
    EXPECT_NEAR(b.hi[1], 5.0, 1e-6);
    EXPECT_NEAR(b.lo[2], -4.0, 1e-6);
}

TEST_F(StretchedFormsTest, ObroundEndsAddOneTurnedHalfSection)
{
    punch::forms::build_dimple_obround_form(30.0, 10.0, 3.0, 1.0, true, true, body);
    ASSERT_NE(body, nullptr);
    const obround_section section;
    const double channel = 30.0 * std::abs(section.whole().area);
    // Two half turns of the half section make one full turn about its axis.
    const double ends = 2.0 * pi * std::abs(section.half().moment);
    EXPECT_NEAR(body_volume(body), channel + ends, 1e-7 * (channel + ends));
    const box b = body_box(body);
    EXPECT_NEAR(b.hi[0] - b.lo[0], 40.0, 1e-6);
}

TEST_F(StretchedFormsTest, ObroundDeeperThanHalfItsWidthStaysShortOfAHalfCircle)
{
    for (const double depth : {5.0, 6.0}) {
        punch::forms::build_dimple_obround_form(40.0, 10.0, depth, 1.0, false, true, body);
        ASSERT_NE(body, nullptr);
        EXPECT_NEAR(body_box(body).lo[2], -5.9999, 1e-6) << depth;
        (void)api_delent(body);
        body = nullptr;
    }
    punch::forms::build_dimple_obround_form(0.0, 10.0, 3.0, 1.0, false, true, body);
    EXPECT_EQ(body, nullptr);
}

// The closed louvre X = 30, Y = 10, h = 3, t = 1: its section in the cut's
// plane, x measured from the ends' centre e = 5 (lower arc radius 18.1667
// about (0, 14.1667), rim fillet of radius 1 about (10, -1) to R).
struct closed_louvre_section {
    double rho = 109.0 / 6.0;
    yz o{0.0, 109.0 / 6.0 - 4.0};
    yz m{10.0, -1.0};
    yz r;
    closed_louvre_section()
    {
        const double d = std::hypot(m.y - o.y, m.z - o.z);
        r = {o.y + (rho - 1.0) * (m.y - o.y) / d, o.z + (rho - 1.0) * (m.z - o.z) / d};
    }
    section_integrals integrals() const
    {
        section_integrals s;
        s.arc({m, {10.0, 0.0}, r});
        s.arc({o, r, {0.0, -3.0}});
        s.line({0.0, -3.0}, {0.0, -4.0});
        s.arc({o, {0.0, -4.0}, m});
        s.line(m, {10.0, 0.0});
        return s;
    }
};

// The lowest point the closed louvre keeps: its lowest line along the cut
// is taken off by the relief wedge, whose slanted side from (cut, -t) to
// (cut + w, -t - h) meets the lower face arc (radius rho about
// (cut, rho - h - t)) there.
double closed_louvre_lowest(double width, double h, double t)
{
    const double rho = (width * width + h * h) / (2.0 * h);
    const double oz = rho - h - t;
    const double theta = std::acos((oz + t) / rho);
    const double w = h * std::tan((rho * theta - width) / rho);
    // |(s w, -t - s h) - (0, oz)|^2 = rho^2, the root in [0, 1].
    const double a = w * w + h * h, b = 2.0 * h * (t + oz), c = (t + oz) * (t + oz) - rho * rho;
    const double s = (-b + std::sqrt(b * b - 4.0 * a * c)) / (2.0 * a);
    return -t - s * h;
}

TEST_F(StretchedFormsTest, ClosedLouvreIsItsSectionSweptRoundTheRimLessTheRelief)
{
    punch::forms::build_louver_1_form(30.0, 10.0, 3.0, 1.0, true, body);
    ASSERT_NE(body, nullptr);
    const closed_louvre_section section;
    EXPECT_NEAR(section.rho, 18.1667, 1e-4);
    EXPECT_NEAR(5.0 + section.r.y, 14.4495, 1e-4);
    EXPECT_NEAR(section.r.z, -0.1651, 1e-4);
    const section_integrals s = section.integrals();
    // Straight along the back for 2e = 10, a quarter turn about each end's
    // centre (Pappus about the section's edge at the centre).
    const double swept = 10.0 * std::abs(s.area) + 2.0 * (pi / 2.0) * std::abs(s.moment);
    const double theta = std::acos((section.o.z - section.m.z) / section.rho);
    const double relief = 3.0 * std::tan((section.rho * theta - 10.0) / section.rho);
    EXPECT_NEAR(relief, 0.0974, 5e-4);
    // The wedge lies along the whole cut but takes material only under the
    // tongue: the body lies between the sweep and the sweep less the wedge.
    const double volume = body_volume(body);
    EXPECT_LT(volume, swept);
    EXPECT_GT(volume, swept - 0.5 * 3.0 * relief * 30.0);
    const box b = body_box(body);
    EXPECT_NEAR(b.lo[0], -15.0, 1e-6);
    EXPECT_NEAR(b.hi[0], 15.0, 1e-6);
    EXPECT_NEAR(b.lo[1], -5.0, 1e-6);
    EXPECT_NEAR(b.hi[1], 5.0, 1e-6);
    EXPECT_NEAR(b.lo[2], closed_louvre_lowest(10.0, 3.0, 1.0), 1e-6);
    EXPECT_NEAR(b.lo[2], -4.0, 1e-3);
}

TEST_F(StretchedFormsTest, ClosedLouvreLimitsAndRefusals)
{
    // Wider than half its length: no room for the rounded ends.
    punch::forms::build_louver_1_form(30.0, 20.0, 3.0, 1.0, true, body);
    EXPECT_EQ(body, nullptr);
    punch::forms::build_louver_1_form(30.0, 15.0, 3.0, 1.0, true, body);
    EXPECT_EQ(body, nullptr);
    // Depth 12 with Y = 10 is built as 10 (lower arc radius 10, relief
    // 6.4209), depth 0.5 with t = 1 as 1.
    const struct {
        double depth, lowest;
    } limited[] = {{12.0, closed_louvre_lowest(10.0, 10.0, 1.0)}, {0.5, closed_louvre_lowest(10.0, 1.0, 1.0)}};
    for (const auto& c : limited) {
        punch::forms::build_louver_1_form(30.0, 10.0, c.depth, 1.0, true, body);
        ASSERT_NE(body, nullptr) << c.depth;
        EXPECT_NEAR(body_box(body).lo[2], c.lowest, 1e-6) << c.depth;
        (void)api_delent(body);
        body = nullptr;
    }
}

TEST_F(StretchedFormsTest, OpenLouvreIsItsTongueAndHinge)
{
    punch::forms::build_louver_2_form(30.0, 10.0, 45.0, 3.0, 1.0, true, body);
    ASSERT_NE(body, nullptr);
    const double diagonal = std::sqrt(101.0);
    const double phi = std::asin(2.0 / diagonal) + std::asin(1.0 / diagonal);
    EXPECT_NEAR(phi, 0.30001, 1e-5);
    // Trapezoid of sides 30 and 10 over the slope length 10, one thick, and
    // the hinge: a sector of radius 1 and angle phi along 30.
    const double expected = (30.0 + 10.0) / 2.0 * 10.0 + 0.5 * phi * 30.0;
    EXPECT_NEAR(body_volume(body), expected, 1e-6 * expected);
    const box b = body_box(body);
    // The free edge's upper corner lies one thickness up the tongue's normal.
    EXPECT_NEAR(b.lo[1], 5.0 - 10.0 * std::cos(phi) - std::sin(phi), 1e-6);
    EXPECT_NEAR(b.lo[2], -1.0 - 10.0 * std::sin(phi), 1e-6);
    EXPECT_NEAR(b.lo[2], -3.9553, 1e-4);
}

TEST_F(StretchedFormsTest, OpenLouvreLimitsAndRefusals)
{
    // The taper 10 tan 60 = 17.32 exceeds half the length.
    punch::forms::build_louver_2_form(30.0, 10.0, 60.0, 3.0, 1.0, true, body);
    EXPECT_EQ(body, nullptr);
    punch::forms::build_louver_2_form(30.0, 10.0, 90.0, 3.0, 1.0, true, body);
    EXPECT_EQ(body, nullptr);
    // Depth 20 is built as 11: the tongue hangs straight down.
    punch::forms::build_louver_2_form(30.0, 10.0, 45.0, 20.0, 1.0, true, body);
    ASSERT_NE(body, nullptr);
    EXPECT_NEAR(body_box(body).lo[2], -11.0, 1e-6);
    (void)api_delent(body);
    body = nullptr;
    // A negative angle widens the free edge.
    punch::forms::build_louver_2_form(30.0, 10.0, -20.0, 3.0, 1.0, true, body);
    ASSERT_NE(body, nullptr);
    EXPECT_NEAR(body_box(body).hi[0], 18.6397, 1e-4);
}

TEST_F(StretchedFormsTest, PoppedUpLouvreIsTheMirrorInTheMidPlane)
{
    BODY* down = nullptr;
    punch::forms::build_louver_2_form(30.0, 10.0, 45.0, 3.0, 1.0, true, down);
    punch::forms::build_louver_2_form(30.0, 10.0, 45.0, 3.0, 1.0, false, body);
    ASSERT_NE(down, nullptr);
    ASSERT_NE(body, nullptr);
    EXPECT_NEAR(body_volume(body), body_volume(down), 1e-6 * body_volume(down));
    // The mirror of z is -1 - z: the tongue's lowest point becomes its highest.
    EXPECT_NEAR(body_box(body).hi[2], -1.0 - body_box(down).lo[2], 1e-6);
    (void)api_delent(down);
}

int torus_faces(BODY* body)
{
    ENTITY_LIST faces;
    EXPECT_TRUE(api_get_faces(body, faces).ok());
    int tori = 0;
    for (int i = 0; i < faces.count(); ++i)
        if (static_cast<FACE*>(faces[i])->geometry()->equation().type() == torus_type)
            ++tori;
    return tori;
}

// The rim fillets turned about an axis in the section's plane are tori, not
// general surfaces of revolution, whose booleans cost many times as much.
TEST_F(StretchedFormsTest, TurnedRimFilletsAreTori)
{
    punch::forms::build_dimple_obround_form(30.0, 10.0, 3.0, 1.0, true, true, body);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(torus_faces(body), 2);
    (void)api_delent(body);
    body = nullptr;
    punch::forms::build_louver_1_form(30.0, 10.0, 3.0, 1.0, false, body);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(torus_faces(body), 2);
}

// A build changes the kernel's boolean options only for its own booleans.
TEST_F(StretchedFormsTest, BuildsPutTheKernelsBooleanOptionsBack)
{
    api_set_int_option("check_boolean_input", 1);
    api_set_int_option("boolean_glue", 0);
    punch::forms::build_dimple_obround_form(30.0, 10.0, 3.0, 1.0, true, true, body);
    ASSERT_NE(body, nullptr);
    (void)api_delent(body);
    body = nullptr;
    punch::forms::build_louver_1_form(30.0, 10.0, 3.0, 1.0, true, body);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(get_int_option_or("check_boolean_input", -1), 1);
    EXPECT_EQ(get_int_option_or("boolean_glue", -1), 0);
}

// Thickness as large as the lower face's radius leaves the upper face no
// radius: such a section is left to the kernel's checks, which refuse it.
TEST_F(StretchedFormsTest, SectionWithoutAnUpperFaceGivesNoBody)
{
    punch::forms::build_dimple_obround_form(4.0, 2.0, 1.0, 1.0, true, true, body);
    EXPECT_EQ(body, nullptr);
    punch::forms::build_louver_1_form(3.0, 1.0, 1.0, 1.0, true, body);
    EXPECT_EQ(body, nullptr);
}

}  // namespace stretched_forms_test
