#include "modeling_test_support.h"
#include "tracking_attrib.h"

#include "platform/kernel/geometry/cone.h"
#include "platform/kernel/modeling/bending.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/modeling/sweeping.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/point.h"
#include "platform/kernel/topology/surface_entity.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// A bend of a plate lying between z = -t and z = 0 about an axis along y
// through x = x0, with K-factor 0.5 (neutral surface at mid-thickness).
struct plate_bend {
    double x0 = 10, inner_radius = 2, thickness = 1, angle = std::numbers::pi / 2;
    bool upwards = true;

    double neutral_radius() const { return inner_radius + thickness / 2; }
    SPAposition root() const { return {x0, 0, -thickness / 2}; }
    SPAunit_vector axis() const { return upwards ? SPAunit_vector(0, 1, 0) : SPAunit_vector(0, -1, 0); }
    SPAunit_vector direction() const { return upwards ? SPAunit_vector(0, 0, 1) : SPAunit_vector(0, 0, -1); }

    outcome apply(BODY* body) const
    {
        return api_bend_entity(body, root(), axis(), direction(), neutral_radius(), angle);
    }

    // Where a flat point beyond the zone ends up: turned about the bend
    // axis with the zone's neutral length taken up by the arc.
    SPAposition moved(const SPAposition& p) const
    {
        const SPAvector n = direction(), a = axis();
        const SPAvector d = a * n;
        const SPAvector rel = p - root();
        const double s = rel % d, h = rel % n, u = rel % a, rho = neutral_radius();
        const SPAposition centre = root() + rho * n;
        return centre + (rho - h) * (std::cos(angle) * (-1.0 * n) + std::sin(angle) * d) + u * a +
               (s - rho * angle) * (std::cos(angle) * d + std::sin(angle) * n);
    }
};

BODY* strip(double length, double width, double thickness) { return box({0, 0, -thickness}, {length, width, 0}); }

// A plate from an outline in the plane z = 0, thickness t below it.
BODY* plate(const std::vector<SPAposition>& outline, double thickness)
{
    BODY* body = polygon_sheet(outline);
    BODY* out = nullptr;
    const outcome r = api_sweep_with_options(faces_of(body).front(), SPAvector(0, 0, -thickness), nullptr, out);
    EXPECT_TRUE(r.ok()) << r.message();
    return body;
}

double distance_to_nearest_vertex(BODY* body, const SPAposition& p)
{
    ENTITY_LIST vertices;
    EXPECT_TRUE(api_get_vertices(body, vertices).ok());
    double best = 1e300;
    for (ENTITY* v : vertices)
        best = std::min(best, (static_cast<VERTEX*>(v)->geometry()->coords() - p).len());
    return best;
}

struct cylinder_face {
    double radius, area;
};

std::vector<cylinder_face> cylinder_faces(BODY* body)
{
    std::vector<cylinder_face> out;
    for (FACE* f : faces_of(body))
        if (is_CONE(f->geometry()))
            out.push_back({static_cast<CONE*>(f->geometry())->def().base.major_radius(), area_of(f)});
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.radius < b.radius; });
    return out;
}

struct strip_case {
    const char* name;
    plate_bend bend;
};

plate_bend bend_of(double inner_radius, double thickness, double angle, bool upwards)
{
    plate_bend b;
    b.inner_radius = inner_radius;
    b.thickness = thickness;
    b.angle = angle;
    b.upwards = upwards;
    return b;
}

const strip_case strip_cases[] = {
    {"right_angle_up", bend_of(2, 1, std::numbers::pi / 2, true)},
    {"right_angle_down", bend_of(2, 1, std::numbers::pi / 2, false)},
    {"shallow_thin", bend_of(5, 0.5, std::numbers::pi / 6, true)},
    {"beyond_half_turn", bend_of(1, 2, 2 * std::numbers::pi / 3, false)},
    {"tight_radius", bend_of(0.1, 1.5, std::numbers::pi / 2, true)},
};

class strip_bend : public ::testing::TestWithParam<strip_case> {};

TEST_P(strip_bend, keeps_volume_and_lands_where_the_closed_form_says)
{
    const plate_bend& b = GetParam().bend;
    const double length = 40, width = 8, t = b.thickness;
    BODY* body = strip(length, width, t);
    const outcome r = b.apply(body);
    ASSERT_TRUE(r.ok()) << r.message();

    EXPECT_NEAR(volume_of(body), length * width * t, 1e-6 * length * width * t);

    const std::vector<cylinder_face> cylinders = cylinder_faces(body);
    ASSERT_EQ(cylinders.size(), 2u);
    const double r_in = b.inner_radius, r_out = b.inner_radius + t;
    EXPECT_NEAR(cylinders[0].radius, r_in, 1e-9);
    EXPECT_NEAR(cylinders[1].radius, r_out, 1e-9);
    EXPECT_NEAR(cylinders[0].area, width * r_in * b.angle, 1e-6);
    EXPECT_NEAR(cylinders[1].area, width * r_out * b.angle, 1e-6);

    // The far end face, its centre carried rigidly.
    const SPAposition far_centre = b.moved({length, width / 2, -t / 2});
    FACE* far_end = face_near(body, far_centre);
    ASSERT_NE(far_end, nullptr);
    double area = 0;
    SPAposition centroid;
    SPAunit_vector normal;
    ASSERT_TRUE(api_planar_face_pr(far_end, area, centroid, normal).ok());
    EXPECT_NEAR((centroid - far_centre).len(), 0, 1e-7);
    EXPECT_NEAR(area, width * t, 1e-7);
    const SPAvector expected_normal = b.moved({length + 1, width / 2, -t / 2}) - far_centre;
    EXPECT_NEAR(normal % expected_normal, 1, 1e-9);

    // The start stays: the face at x = 0 is where it was.
    FACE* start = face_near(body, {0, width / 2, -t / 2});
    ASSERT_TRUE(api_planar_face_pr(start, area, centroid, normal).ok());
    EXPECT_NEAR((centroid - SPAposition(0, width / 2, -t / 2)).len(), 0, 1e-9);

    // Two flat faces each side plus two long faces bent in their planes,
    // the two cylinders and the two ends.
    EXPECT_EQ(faces_of(body).size(), 10u);
    api_delent(body);
}

INSTANTIATE_TEST_SUITE_P(cases, strip_bend, ::testing::ValuesIn(strip_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(bend, cut_corner_across_the_zone_keeps_its_volume)
{
    const double t = 1;
    // The corner cut runs from x = 8 to x = 20, across the zone [10, 13.93].
    const std::vector<SPAposition> outline{{0, 0, 0}, {20, 0, 0}, {20, 4, 0}, {8, 10, 0}, {0, 10, 0}};
    BODY* body = plate(outline, t);
    const double before = volume_of(body);
    EXPECT_NEAR(before, (20 * 10 - 12 * 6 / 2.0) * t, 1e-9);

    plate_bend b;
    const outcome r = b.apply(body);
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_NEAR(volume_of(body), before, 1e-6 * before);

    // The corners beyond the zone land by the closed form; those before it stay.
    for (const SPAposition& corner : {SPAposition(20, 0, 0), SPAposition(20, 4, -t), SPAposition(0, 10, 0)})
        EXPECT_NEAR(distance_to_nearest_vertex(body, corner.x() > 10 ? b.moved(corner) : corner), 0, 1e-7);
    api_delent(body);
}

TEST(bend, hole_across_the_start_of_the_zone_keeps_the_volume)
{
    // The hole (x 9 .. 13) starts before the root and ends inside the zone.
    BODY* body = strip(30, 10, 1);
    BODY* pin = nullptr;
    ASSERT_TRUE(api_solid_cylinder_cone({11, 5, -2}, {11, 5, 1}, 2, 2, 2, nullptr, pin).ok());
    ASSERT_TRUE(api_subtract(pin, body).ok());
    const double before = volume_of(body);
    EXPECT_NEAR(before, 300 - std::numbers::pi * 4, 1e-9);

    plate_bend b;
    const outcome r = b.apply(body);
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_NEAR(volume_of(body), before, 1e-6 * before);
    EXPECT_NEAR(distance_to_nearest_vertex(body, b.moved({30, 10, -1})), 0, 1e-7);
    api_delent(body);
}

// A round hole wholly inside the zone: the rim's loop is wrapped with the
// face, on a strip that starts at the root (a bend's own strip) and on one
// that reaches across the zone. The neutral surface lies at mid-thickness,
// so the hole takes exactly its flat volume.
TEST(bend, hole_inside_the_zone_is_wrapped_with_its_face)
{
    plate_bend b;
    const double zone = b.neutral_radius() * b.angle;
    for (const double start : {b.x0, 0.0}) {
        const double length = start == b.x0 ? zone : 30.0;
        BODY* body = box({start, 0, -b.thickness}, {start + length, 10, 0});
        BODY* pin = nullptr;
        const double middle = b.x0 + zone / 2;
        ASSERT_TRUE(api_solid_cylinder_cone({middle, 5, -2}, {middle, 5, 1}, 1, 1, 1, nullptr, pin).ok());
        ASSERT_TRUE(api_subtract(pin, body).ok());
        const double before = length * 10 * b.thickness - std::numbers::pi * b.thickness;
        EXPECT_NEAR(volume_of(body), before, 1e-9);
        const outcome r = b.apply(body);
        ASSERT_TRUE(r.ok()) << r.message() << " strip from " << start;
        EXPECT_NEAR(volume_of(body), before, 1e-6 * before) << "strip from " << start;
        api_delent(body);
    }
}

TEST(bend, attributes_follow_the_faces)
{
    tracking_attrib::events().clear();
    BODY* body = strip(30, 6, 1);
    FACE* top = face_near(body, {15, 3, 0});
    FACE* far_end = face_near(body, {30, 3, -0.5});
    new tracking_attrib(top, 1);
    new tracking_attrib(far_end, 2);

    plate_bend b;
    const outcome r = b.apply(body);
    ASSERT_TRUE(r.ok()) << r.message();

    // The top is split into the flat start, the inner cylinder and the
    // turned end: the first keeps the attribute, the others are announced.
    int carrying_top = 0;
    for (FACE* f : faces_of(body)) {
        const std::vector<int> labels = tracking_labels(f);
        carrying_top += static_cast<int>(std::count(labels.begin(), labels.end(), 1));
    }
    EXPECT_EQ(carrying_top, 3);
    EXPECT_EQ(count_events("split", 1), 2);
    EXPECT_EQ(tracking_labels(face_near(body, b.moved({30, 3, -0.5}))), std::vector<int>{2});
    api_delent(body);
}

struct refused_case {
    const char* name;
    SPAposition root;
    SPAunit_vector axis, direction;
    double radius, angle, width;
};

const refused_case refused_cases[] = {
    {"zero_angle", {10, 0, -0.5}, {0, 1, 0}, {0, 0, 1}, 2.5, 0, -1},
    {"full_turn", {10, 0, -0.5}, {0, 1, 0}, {0, 0, 1}, 2.5, 2 * std::numbers::pi, -1},
    {"negative_radius", {10, 0, -0.5}, {0, 1, 0}, {0, 0, 1}, -2.5, std::numbers::pi / 2, -1},
    {"radius_inside_the_plate", {10, 0, -0.5}, {0, 1, 0}, {0, 0, 1}, 0.3, std::numbers::pi / 2, -1},
    {"axis_along_the_direction", {10, 0, -0.5}, {0, 0, 1}, {0, 0, 1}, 2.5, std::numbers::pi / 2, -1},
    {"zone_beyond_the_body", {100, 0, -0.5}, {0, 1, 0}, {0, 0, 1}, 2.5, std::numbers::pi / 2, -1},
    {"limited_width", {10, 0, -0.5}, {0, 1, 0}, {0, 0, 1}, 2.5, std::numbers::pi / 2, 3},
    {"across_the_thickness", {10, 0, -0.5}, {0, 0, 1}, {1, 0, 0}, 2.5, std::numbers::pi / 2, -1},
};

class refused_bend : public ::testing::TestWithParam<refused_case> {};

TEST_P(refused_bend, fails_and_leaves_the_body)
{
    const refused_case& c = GetParam();
    BODY* body = strip(30, 6, 1);
    const std::string before = sat_text(body);
    const outcome r = api_bend_entity(body, c.root, c.axis, c.direction, c.radius, c.angle, c.width);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(sat_text(body), before);
    api_delent(body);
}

INSTANTIATE_TEST_SUITE_P(cases, refused_bend, ::testing::ValuesIn(refused_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
