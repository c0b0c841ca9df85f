/*
 * Checks sweeps of faces and wires along a vector, about an axis and along a path, with and
 * without draft, by comparing volumes with values from elementary geometry. A face sweep works in
 * place: the sheet that owns the profile becomes the solid, so the tests go on measuring the body
 * they started with and delete it once. Labels put on the profile before the sweep show which
 * entities survive it. The last test makes one sheet pass through a series of refusals and
 * compares its saved text at the end.
 */
#include "modeling_test_support.h"
#include "tracking_attrib.h"

#include "platform/kernel/modeling/sweeping.h"
#include "platform/kernel/ops/body_ops.h"

#include <cmath>
#include <numbers>

namespace {

// Gives the first vertex within 1e-9 of the point, or null when there is none, so callers looking
// for a vertex after an operation must check the result.
VERTEX* vertex_at(BODY* body, const SPAposition& p)
{
    ENTITY_LIST vertices;
    get_vertices(body, vertices);
    for (ENTITY* v : vertices)
        if ((static_cast<VERTEX*>(v)->position() - p).len() < 1e-9)
            return static_cast<VERTEX*>(v);
    return nullptr;
}

// The base is 20 by 10, so the volume is 200 times the height gained along z; the sideways part of
// a slanted path adds nothing.
struct vector_case {
    const char* name;
    SPAvector path;
    double volume;
};

const vector_case vector_cases[] = {
    {"against_normal", {0, 0, -2}, 400},
    {"along_normal", {0, 0, 3}, 600},
    {"slanted", {4, 0, 2}, 400},  // a parallelepiped: base area times height
};

class face_sweep_along_vector : public ::testing::TestWithParam<vector_case> {};

TEST_P(face_sweep_along_vector, makes_the_prism_in_place_and_keeps_the_profile_attributes)
{
    // The event log is shared through a static call, so entries left from earlier work would be
    // counted in the check for lost labels below.
    tracking_attrib::events().clear();
    BODY* sheet = rectangle_sheet(0, 0, 20, 10);
    FACE* face = faces_of(sheet).front();
    new tracking_attrib(face, 1);
    new tracking_attrib(vertex_at(sheet, {20, 10, 0}), 2);
    sweep_options opts;
    BODY* swept = nullptr;
    const outcome r = api_sweep_with_options(face, GetParam().path, &opts, swept);
    ASSERT_TRUE(r.ok()) << r.message();
    // The output is the very body that owned the face, so deleting both pointers would delete it
    // twice.
    EXPECT_EQ(swept, sheet);
    EXPECT_NEAR(volume_of(sheet), GetParam().volume, 1e-6);
    EXPECT_EQ(faces_of(sheet).size(), 6u);
    // Once the sheet is a solid, its faces bound material on one side only.
    for (FACE* f : faces_of(sheet))
        EXPECT_EQ(f->sides(), SINGLE_SIDED);
    VERTEX* corner = vertex_at(sheet, {20, 10, 0});
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(tracking_labels(corner), std::vector<int>{2});
    // The profile stays behind as the face at z = 0 and keeps its label, whichever way the path
    // leads.
    EXPECT_EQ(tracking_labels(face_near(sheet, {10, 5, 0})), std::vector<int>{1});
    EXPECT_EQ(count_events("lose", 1) + count_events("lose", 2), 0);
    api_delent(sheet);
}

INSTANTIATE_TEST_SUITE_P(cases, face_sweep_along_vector, ::testing::ValuesIn(vector_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The angle is in radians; a positive one widens the section as it rises and a negative one
// narrows it. With square corners the offset rectangle has area (a + 2e)(b + 2e), whose last term,
// 4 e^2, gives the corner_term of 4.
struct draft_case {
    const char* name;
    double angle;
    int gap_type;
    double corner_term;  // the area of the corners at offset e is corner_term * e^2
};

const draft_case draft_cases[] = {
    {"widening_extended", 0.2, 0, 4},
    {"narrowing_natural", -0.3, 2, 4},
};

class face_sweep_with_draft : public ::testing::TestWithParam<draft_case> {};

TEST_P(face_sweep_with_draft, makes_the_tapered_solid)
{
    const draft_case& c = GetParam();
    const double h = 5, a = 20, b = 10;
    tracking_attrib::events().clear();
    BODY* sheet = rectangle_sheet(0, 0, a, b);
    FACE* face = faces_of(sheet).front();
    new tracking_attrib(face, 1);
    const outcome r = api_sw_face_vec(face, 1, {0, 0, h}, c.angle, c.gap_type);
    ASSERT_TRUE(r.ok()) << r.message();
    // The cross-section at height z is the profile offset by e = z tan(angle):
    // area a b + 2 (a + b) e + corner_term e^2, integrated over the height.
    const double k = std::tan(c.angle);
    // Integrating each term from 0 to h turns e into k h^2 / 2 and e^2 into k^2 h^3 / 3. For the
    // angle 0.2, k is 0.2027 and the volume is 1000 + 152.03 + 6.85 = 1158.88.
    EXPECT_NEAR(volume_of(sheet), a * b * h + (a + b) * k * h * h + c.corner_term * k * k * h * h * h / 3, 1e-6);
    // The offset at the top, negative when narrowing: -0.3 gives e = -1.55, which leaves the 10
    // wide side 6.9 wide, so the profile does not close.
    const double e = h * k;
    EXPECT_NEAR(area_of(face_near(sheet, {a / 2, b / 2, h})), a * b + 2 * (a + b) * e + c.corner_term * e * e, 1e-6);
    EXPECT_EQ(tracking_labels(face_near(sheet, {a / 2, b / 2, 0})), std::vector<int>{1});
    api_delent(sheet);
}

INSTANTIATE_TEST_SUITE_P(cases, face_sweep_with_draft, ::testing::ValuesIn(draft_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The rectangle x 5..7, z 0..2 in the plane y = 0.
BODY* ring_profile() { return polygon_sheet({{5, 0, 0}, {7, 0, 0}, {7, 0, 2}, {5, 0, 2}}); }

TEST(face_sweep, about_an_axis_makes_a_ring)
{
    // The sign of the angle sets only the direction of turning, so the volume uses its absolute
    // value: a full turn gives 48 pi and the quarter turn backwards 12 pi.
    for (double angle : {2 * std::numbers::pi, std::numbers::pi, -std::numbers::pi / 2}) {
        BODY* body = ring_profile();
        const outcome r = api_sw_face_axis(faces_of(body).front(), 1, {0, 0, 0}, {0, 0, 1}, angle, 0, 0.0, 2);
        ASSERT_TRUE(r.ok()) << r.message();
        EXPECT_NEAR(volume_of(body), std::abs(angle) / (2 * std::numbers::pi) * std::numbers::pi * (49 - 25) * 2, 1e-6)
            << angle;
        api_delent(body);
    }
}

TEST(face_sweep, along_a_path_follows_the_wire)
{
    // A unit square across the path, with a corner at the path's start; over a length of 10 its
    // volume is 10.
    BODY* body = polygon_sheet({{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}});
    EDGE* line = nullptr;
    ASSERT_TRUE(api_mk_ed_line({0, 0, 0}, {10, 0, 0}, line).ok());
    BODY* path = nullptr;
    ASSERT_TRUE(api_make_ewire(1, &line, path).ok());
    const outcome r = api_sw_face_wire(faces_of(body).front(), 1, path, 0.0, 2);
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_NEAR(volume_of(body), 10, 1e-6);
    api_delent(body);
    // The path is only read by the sweep and remains a body of its own to delete.
    api_delent(path);
}

TEST(face_sweep, closed_wire_body_with_solid_option_becomes_a_solid)
{
    std::vector<EDGE*> edges;
    const std::vector<SPAposition> pts{{0, 0, 0}, {4, 0, 0}, {4, 3, 0}};
    for (std::size_t i = 0; i < pts.size(); ++i) {
        EDGE* e = nullptr;
        // The modulus joins the last point to the first and so closes the triangle.
        ASSERT_TRUE(api_mk_ed_line(pts[i], pts[(i + 1) % pts.size()], e).ok());
        edges.push_back(e);
    }
    BODY* wire = nullptr;
    ASSERT_TRUE(api_make_ewire(3, edges.data(), wire).ok());
    sweep_options opts;
    // The solid option is what asks for a closed body from a wire; the triangle's area of 6 times
    // 5 gives the volume.
    opts.set_solid(true);
    BODY* out = nullptr;
    const outcome r = api_sweep_with_options(wire, SPAvector(0, 0, 5), &opts, out);
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_NEAR(volume_of(out), 6 * 5, 1e-6);
    api_delent(out);
}

TEST(face_sweep, refused_sweeps_leave_the_body_unchanged)
{
    BODY* sheet = rectangle_sheet(0, 0, 20, 10);
    const std::string before = sat_text(sheet);
    FACE* face = faces_of(sheet).front();
    sweep_options drafted;
    drafted.set_draft_angle(0.1);
    BODY* out = nullptr;
    // Draft is not available for a sweep about an axis.
    EXPECT_EQ(api_sweep_with_options(face, SPAposition(0, 0, 0), SPAvector(0, 1, 0), &drafted, out).error_number(),
              KERN_NOT_AVAILABLE);
    // The sides move in by tan(1.2) = 2.57 per unit of height, so the half width of 5 is used up
    // at about 1.9, well below 10.
    drafted.set_draft_angle(-1.2);  // closes the 10 wide profile within the height
    EXPECT_FALSE(api_sweep_with_options(face, SPAvector(0, 0, 10), &drafted, out).ok());
    EXPECT_EQ(api_sw_face_vec(face, 1, {0, 0, 1}, 0.1, 1).error_number(), KERN_NOT_AVAILABLE);  // rounded gaps
    // At a right angle the tangent has no finite value, so no offset exists.
    drafted.set_draft_angle(std::numbers::pi / 2);
    EXPECT_EQ(api_sweep_with_options(face, SPAvector(0, 0, 1), &drafted, out).error_number(), KERN_BAD_ARGUMENT);
    // No path length, no turning angle and no face: each is refused.
    EXPECT_FALSE(api_sw_face_vec(face, 1, {0, 0, 0}, 0.0, 2).ok());
    EXPECT_FALSE(api_sw_face_axis(face, 1, {0, 0, 0}, {0, 0, 1}, 0.0, 0, 0.0, 2).ok());
    EXPECT_FALSE(api_sw_face_vec(nullptr, 1, {0, 0, 1}, 0.0, 2).ok());
    // One comparison covers all the calls above, so a change made by any of them shows here.
    EXPECT_EQ(sat_text(sheet), before);
    api_delent(sheet);
}

}  // namespace
