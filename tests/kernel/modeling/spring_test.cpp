/*
 * Checks helical edges against the closed formulas for a helix, then uses them as paths for sweeps
 * guided by rails. The path goes first to api_make_rails, the rails go into the sweep options, and
 * the sweep takes the same path again, so rails and path must belong together. Areas and volumes
 * of the swept bodies are compared with exact integrals. Refusals are told apart by error number:
 * a bad argument differs from a request that is not available.
 */
#include "modeling_test_support.h"

#include "platform/kernel/modeling/skinning.h"
#include "platform/kernel/modeling/sweeping.h"
#include "platform/kernel/ops/body_ops.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// One entry of pitches and angles describes one section, so both lists need the same length: the
// count passed on is taken from pitches alone. A pitch is the rise per full turn and an angle is
// in radians.
struct spring_case {
    const char* name;
    bool right_handed;
    std::vector<double> pitches, angles;
};

// In changing_pitch the sections rise 2 * 1/2 = 1 and 6 * 3/2 = 9 over two whole turns, so the
// edge ends straight above its start at height 11. A pitch of zero is valid and gives a flat arc.
const spring_case spring_cases[] = {
    {"one_turn", true, {4}, {2 * std::numbers::pi}},
    {"left_handed", false, {4}, {2 * std::numbers::pi}},
    {"whole_and_partial_turns", true, {3, 3, 3}, {2 * std::numbers::pi, 2 * std::numbers::pi, std::numbers::pi / 3}},
    {"changing_pitch", true, {2, 6}, {std::numbers::pi, 3 * std::numbers::pi}},
    {"flat_coil", true, {0}, {std::numbers::pi}},
};

class spring : public ::testing::TestWithParam<spring_case> {};

TEST_P(spring, follows_the_helix_of_each_section)
{
    const spring_case& c = GetParam();
    // Axis along z through (1, 2, 0); start at radius 5, height 1.
    const SPAposition axis_point(1, 2, 0), start(6, 2, 1);
    const double radius = 5;
    EDGE* edge = nullptr;
    const outcome r =
        api_edge_spring(axis_point, SPAvector(0, 0, 10), start, c.right_handed, static_cast<int>(c.pitches.size()),
                        c.pitches.data(), c.angles.data(), nullptr, nullptr, edge);
    ASSERT_TRUE(r.ok()) << r.message();
    ASSERT_NE(edge, nullptr);

    // Unrolled from its cylinder, a section is a straight line, so its length is the hypotenuse of
    // arc and rise. One turn at radius 5 and pitch 4 gives hypot(31.42, 4) = 31.67.
    double turn = 0, rise = 0, length = 0;
    for (std::size_t i = 0; i < c.pitches.size(); ++i) {
        const double dv = c.pitches[i] * c.angles[i] / (2 * std::numbers::pi);
        turn += c.angles[i];
        rise += dv;
        length += std::hypot(radius * c.angles[i], dv);
    }
    // Handedness mirrors only the y offset from the axis; the rise stays upward. The start lies in
    // the +x direction from the axis, so the turn angle counts from zero and needs no offset.
    const double hand = c.right_handed ? 1 : -1;
    const SPAposition end(1 + radius * std::cos(turn), 2 + hand * radius * std::sin(turn), 1 + rise);
    EXPECT_NEAR((edge->start_pos() - start).len(), 0, 1e-9);
    EXPECT_NEAR((edge->end_pos() - end).len(), 0, 1e-7);
    EXPECT_NEAR(edge->length(), length, 1e-6 * length);

    // Every point lies on the cylinder and turns the right way round.
    const SPAinterval range = edge->param_range();
    double last_angle = 0;
    for (int k = 1; k <= 50; ++k) {
        const SPAposition p = edge->eval_position(range.start_pt() + range.length() * k / 50.0);
        EXPECT_NEAR(std::hypot(p.x() - 1, p.y() - 2), radius, 1e-7);
        // Multiplying by hand undoes the mirroring, so the angle must grow for left-handed springs
        // too.
        const double angle = std::atan2(hand * (p.y() - 2), p.x() - 1);
        double step = angle - last_angle;
        // atan2 jumps from pi to -pi once per turn, so the step is brought back to the nearest
        // equivalent: from 3.1 to -3.1 the raw -6.2 becomes 0.083. This holds while one sample
        // step turns less than half a turn; the longest case turns 13.6 radians over 50 steps.
        step -= 2 * std::numbers::pi * std::round(step / (2 * std::numbers::pi));
        EXPECT_GT(step, 0);
        last_angle = angle;
    }
    api_delent(edge);
}

INSTANTIATE_TEST_SUITE_P(cases, spring, ::testing::ValuesIn(spring_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(spring, refuses_bad_input)
{
    const double pitch[] = {4}, angle[] = {2 * std::numbers::pi}, zero_angle[] = {0}, transition[] = {1};
    const double two_pitches[] = {4, 4}, two_angles[] = {2 * std::numbers::pi, 2 * std::numbers::pi};
    EDGE* edge = nullptr;
    // An axis without length gives no direction.
    EXPECT_EQ(
        api_edge_spring({0, 0, 0}, {0, 0, 0}, {1, 0, 0}, true, 1, pitch, angle, nullptr, nullptr, edge).error_number(),
        KERN_BAD_ARGUMENT);
    // A start on the axis leaves a radius of zero.
    EXPECT_EQ(
        api_edge_spring({0, 0, 0}, {0, 0, 1}, {0, 0, 3}, true, 1, pitch, angle, nullptr, nullptr, edge).error_number(),
        KERN_BAD_ARGUMENT);
    // A section must turn: a zero angle is refused, unlike a zero pitch.
    EXPECT_EQ(api_edge_spring({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, true, 1, pitch, zero_angle, nullptr, nullptr, edge)
                  .error_number(),
              KERN_BAD_ARGUMENT);
    EXPECT_EQ(
        api_edge_spring({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, true, 0, pitch, angle, nullptr, nullptr, edge).error_number(),
        KERN_BAD_ARGUMENT);
    // The arguments are well formed here, but transitions between sections are not supported,
    // hence the other error number.
    EXPECT_EQ(
        api_edge_spring({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, true, 2, two_pitches, two_angles, transition, transition, edge)
            .error_number(),
        KERN_NOT_AVAILABLE);
    // None of the refusals may set the output edge.
    EXPECT_EQ(edge, nullptr);
}

// A wire body of one helical turn about the z axis from (radius, 0, 0).
BODY* helix_path(double radius, double pitch, double angle = 2 * std::numbers::pi)
{
    EDGE* edge = nullptr;
    // With a single section the addresses of the two doubles serve as arrays of one element.
    EXPECT_TRUE(
        api_edge_spring({0, 0, 0}, {0, 0, 1}, {radius, 0, 0}, true, 1, &pitch, &angle, nullptr, nullptr, edge).ok());
    BODY* path = nullptr;
    EXPECT_TRUE(api_make_ewire(1, &edge, path).ok());
    return path;
}

// Callers go on to delete or sweep the wire body and do not delete the edge separately.
BODY* edge_wire(EDGE* e)
{
    BODY* w = nullptr;
    EXPECT_TRUE(api_make_ewire(1, &e, w).ok());
    return w;
}

TEST(rails, follow_the_axis_of_a_helix_and_the_normal_of_a_plane_curve)
{
    BODY* helix = helix_path(2, 4);
    std::vector<sweep_rail> rails;
    ASSERT_TRUE(api_make_rails(helix, rails).ok());
    ASSERT_EQ(rails.size(), 1u);
    // A rail on a helix holds the axis direction fixed along the whole path.
    EXPECT_NEAR(rails[0].fixed_direction.z(), 1, 1e-9);

    EDGE* arc = nullptr;
    ASSERT_TRUE(api_curve_arc_center_edge({0, 0, 0}, {0, 3, 0}, {0, 0, 3}, nullptr, arc).ok());
    BODY* arc_wire = edge_wire(arc);
    ASSERT_TRUE(api_make_rails(arc_wire, rails).ok());
    // The arc lies in the yz plane, so its normal is along x; either sign will do. The vector
    // still held the helix's rail before the call, so this also shows that old rails are replaced
    // and not added to.
    EXPECT_NEAR(std::abs(rails[0].fixed_direction.x()), 1, 1e-9);

    // A curve that climbs unevenly turns about no steady direction.
    const SPAposition pts[] = {{0, 0, 0}, {3, 1, 0}, {4, 4, 3}, {2, 6, 0}, {0, 7, 5}};
    EDGE* twisted = nullptr;
    ASSERT_TRUE(api_curve_spline(5, pts, nullptr, nullptr, twisted).ok());
    BODY* twisted_wire = edge_wire(twisted);
    EXPECT_EQ(api_make_rails(twisted_wire, rails).error_number(), KERN_BAD_ARGUMENT);
    // A failure must empty the vector too, or the arc's rail could be used with the wrong path.
    EXPECT_TRUE(rails.empty());
    for (BODY* b : {helix, arc_wire, twisted_wire})
        api_delent(b);
}

TEST(rails, sweep_a_radial_line_into_a_helicoid)
{
    // A whole turn and a quarter, the helix edge itself as the path.
    const double r0 = 1, width = 3, pitch = 4;
    // Equal pitches make the two sections one even helix turning by 2.5 pi, the factor in the
    // expected area.
    const double pitches[] = {pitch, pitch}, angles[] = {2 * std::numbers::pi, std::numbers::pi / 2};
    EDGE* helix = nullptr;
    ASSERT_TRUE(
        api_edge_spring({0, 0, 0}, {0, 0, 7}, {r0, 0, 0}, true, 2, pitches, angles, nullptr, nullptr, helix).ok());
    std::vector<sweep_rail> rails;
    ASSERT_TRUE(api_make_rails(helix, rails).ok());
    EDGE* line = nullptr;
    ASSERT_TRUE(api_mk_ed_line({r0, 0, 0}, {r0 + width, 0, 0}, line).ok());
    BODY* profile = edge_wire(line);
    sweep_options opts;
    opts.set_simplify(false);
    // The profile is an open line, so the result is a sheet and is measured by area.
    opts.set_solid(false);
    opts.set_rails(rails);
    BODY* sheet = nullptr;
    const outcome r = api_sweep_with_options(profile, helix, &opts, sheet);
    ASSERT_TRUE(r.ok()) << r.message();
    // Area of a helicoid between radii a and b turning by phi:
    // phi * integral of sqrt(r^2 + c^2) dr, c = pitch / 2 pi.
    const double c = pitch / (2 * std::numbers::pi);
    // The antiderivative of sqrt(x^2 + c^2). With c = 0.637 it grows by 7.77 from radius 1 to 4,
    // and times 2.5 pi the area is about 61.0.
    auto primitive = [c](double x) {
        const double q = std::sqrt(x * x + c * c);
        return (x * q + c * c * std::log(x + q)) / 2;
    };
    EXPECT_NEAR(area_of(sheet), 2.5 * std::numbers::pi * (primitive(r0 + width) - primitive(r0)), 1e-4);
    api_delent(sheet);
    api_delent(helix);
}

TEST(rails, sweep_a_meridian_rectangle_into_a_coil)
{
    // Pappus for a screw motion: each turn sweeps area * 2 pi * centroid radius.
    BODY* path = helix_path(2, 4);
    std::vector<sweep_rail> rails;
    ASSERT_TRUE(api_make_rails(path, rails).ok());
    // The profile lies in a plane through the axis and has a corner at the path's start. It is 1
    // high against a pitch of 4, so the turn does not run into itself.
    BODY* profile = polygon_sheet({{2, 0, 0}, {3, 0, 0}, {3, 0, 1}, {2, 0, 1}});
    sweep_options opts;
    opts.set_rails(rails);
    BODY* solid = nullptr;
    const outcome r = api_sweep_with_options(faces_of(profile).front(), path, &opts, solid);
    ASSERT_TRUE(r.ok()) << r.message();
    // The unit square has its centroid at radius 2.5, which gives 15.7; the pitch does not enter.
    EXPECT_NEAR(volume_of(solid), 2 * std::numbers::pi * 2.5, 1e-4);

    // Rails belong to path sweeps only.
    EXPECT_EQ(api_sweep_with_options(faces_of(solid).front(), SPAvector(0, 0, 1), &opts, solid).error_number(),
              KERN_BAD_ARGUMENT);
    api_delent(solid);
    api_delent(path);
}

}  // namespace
