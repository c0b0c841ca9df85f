// Areas, centroids and lengths against closed forms.

#include "ops_test_support.h"

#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/ops/topology_check.h"
#include "platform/kernel/topology/surface_entity.h"

#include <cmath>
#include <functional>
#include <string>

#include <ostream>

namespace {

// Checks areas, centroids, wire lengths, bounding boxes and edge evaluation against closed forms.
// Whole-body areas come from a table of factories paired with expected values, run as one
// parameterised test; the other tests build their own shapes and compare each result directly.
// Bodies are released with lose() and the free edges of the last test with api_del_entity. Several
// tests pick faces by index and so depend on the order in which faces_of returns them.
double area_of(ENTITY* e)
{
    double area = 0, accuracy = 0;
    const outcome r = api_ent_area(e, 0.0, area, accuracy);
    EXPECT_TRUE(r.ok()) << r.message();
    return area;
}

// A quarter of a cylinder of radius 10 and height 10 as an exact rational
// B-spline sheet bounded by two arcs and two lines.
const char* const quarter_cylinder_sat = R"(1400 0 1 0
4 Test 12 ACIS 14.0 NT 24 Mon Jan 13 10:00:00 2025
1 9.9999999999999995e-07 1e-10
-0 body $-1 -1 -1 $-1 $1 $-1 $-1 F #
-1 lump $-1 -1 -1 $-1 $-1 $2 $0 F #
-2 shell $-1 -1 -1 $-1 $-1 $-1 $3 $-1 $1 F #
-3 face $-1 -1 -1 $-1 $-1 $4 $2 $-1 $5 forward double out F F #
-4 loop $-1 -1 -1 $-1 $-1 $6 $3 F unknown #
-5 spline-surface $-1 -1 -1 $-1 forward { exactsur full nurbs 2 1 both open open none none 2 2
 0 2 1 2
 0 1 10 1
 10 0 0 1  10 10 0 0.70710678118654757  0 10 0 1
 10 0 10 1  10 10 10 0.70710678118654757  0 10 10 1
 0 0 0 0 0 0 0 F 1 F 0 F 1 F 0 } I I I I #
-6 coedge $-1 -1 -1 $-1 $7 $9 $-1 $10 forward $4 $-1 #
-7 coedge $-1 -1 -1 $-1 $8 $6 $-1 $11 forward $4 $-1 #
-8 coedge $-1 -1 -1 $-1 $9 $7 $-1 $12 reversed $4 $-1 #
-9 coedge $-1 -1 -1 $-1 $6 $8 $-1 $13 reversed $4 $-1 #
-10 edge $-1 -1 -1 $-1 $14 0 $15 1 $6 $18 forward @7 unknown F #
-11 edge $-1 -1 -1 $-1 $15 0 $16 10 $7 $19 forward @7 unknown F #
-12 edge $-1 -1 -1 $-1 $17 0 $16 1 $8 $20 forward @7 unknown F #
-13 edge $-1 -1 -1 $-1 $14 0 $17 10 $9 $21 forward @7 unknown F #
-14 vertex $-1 -1 -1 $-1 $10 $22 #
-15 vertex $-1 -1 -1 $-1 $11 $23 #
-16 vertex $-1 -1 -1 $-1 $11 $24 #
-17 vertex $-1 -1 -1 $-1 $12 $25 #
-18 intcurve-curve $-1 -1 -1 $-1 forward { exactcur full nurbs 2 open 2 0 2 1 2 10 0 0 1 10 10 0 0.70710678118654757 0 10 0 1 0 null_surface null_surface nullbs nullbs -1 -1 I I 0 0 0 -1 none F F 1 F 0 } I I #
-19 straight-curve $-1 -1 -1 $-1 0 10 0 0 0 1 I I #
-20 intcurve-curve $-1 -1 -1 $-1 forward { exactcur full nurbs 2 open 2 0 2 1 2 10 0 10 1 10 10 10 0.70710678118654757 0 10 10 1 0 null_surface null_surface nullbs nullbs -1 -1 I I 0 0 0 -1 none F F 1 F 0 } I I #
-21 straight-curve $-1 -1 -1 $-1 10 0 0 0 0 1 I I #
-22 point $-1 -1 -1 $-1 10 0 0 #
-23 point $-1 -1 -1 $-1 0 10 0 #
-24 point $-1 -1 -1 $-1 0 10 10 #
-25 point $-1 -1 -1 $-1 10 0 10 #
End-of-ACIS-data
)";

// Holds a factory instead of a finished body, so that filling the table during static
// initialisation makes no kernel calls. The body is built only when its test runs.
struct area_case {
    const char* name;
    std::function<BODY*()> make;
    double area;
};

// The expected values are written out as sums of faces. The frustum's slant height is sqrt(6 * 6 +
// (4 - 2) * (4 - 2)) = sqrt(40), the cone's is 5 from the 3-4-5 triangle, and the triangle sheet
// has perpendicular legs of length 6 and sqrt(16 + 9) = 5, so its area is 15, counted on one side
// only.
const area_case area_cases[] = {
    {"block", [] { return block(); }, 2 * (200.0 + 100.0 + 50.0)},
    {"cylinder", [] { return cylinder_cone(5, 5, 5, 10); }, 100 * pi + 2 * 25 * pi},
    {"frustum", [] { return cylinder_cone(4, 4, 2, 6); }, pi*(4 + 2) * std::sqrt(36.0 + 4.0) + 16 * pi + 4 * pi},
    {"cone_to_apex", [] { return cylinder_cone(3, 3, 0, 4); }, pi * 3 * 5 + 9 * pi},
    {"sphere",
     [] {
         BODY* b = nullptr;
         EXPECT_TRUE(api_solid_sphere({1, 2, 3}, 4, b).ok());
         return b;
     },
     4 * pi * 16},
    {"quarter_cylinder_spline",
     [] {
         ENTITY_LIST top;
         const outcome r = api_restore_checked(quarter_cylinder_sat, top);
         EXPECT_TRUE(r.ok()) << r.message();
         // The body is the first record of the text, so it is taken as the first restored entity.
         return static_cast<BODY*>(top[0]);
     },
     0.5 * pi * 10 * 10},
    {"triangle_sheet",
     [] {
         return polygon_sheet({{0, 0, 0}, {6, 0, 0}, {0, 4, 3}});
     },
     0.5 * 6 * 5},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// area_case. Without it a failing case would be printed as raw bytes.
void PrintTo(const area_case& c, std::ostream* os) { *os << c.name; }

// Has no state of its own; it only ties the parameter type to the test.
class Areas : public ::testing::TestWithParam<area_case> {};

TEST_P(Areas, MatchClosedForm)
{
    BODY* b = GetParam().make();
    ASSERT_NE(b, nullptr);
    EXPECT_NEAR(area_of(b), GetParam().area, 1e-6);
    b->lose();
}

// The case names become part of the test names, so they must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Bodies, Areas, ::testing::ValuesIn(area_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain test that does not use the fixture of the same name; the parameterised cases are
// registered under the prefix Bodies.
TEST(Areas, EllipticalCylinderCapsAndSideAgreeWithTheEllipse)
{
    BODY* b = cylinder_cone(5, 3, 5, 8);
    const std::vector<FACE*> f = faces_of(b);
    ASSERT_EQ(f.size(), 3u);
    // Face 0 is the side and faces 1 and 2 are the caps, each an ellipse with half axes 5 and 3.
    EXPECT_NEAR(area_of(f[1]), pi * 5 * 3, 1e-6);
    EXPECT_NEAR(area_of(f[2]), pi * 5 * 3, 1e-6);
    // The side: perimeter times height, the perimeter by the ellipse's length.
    ENTITY_LIST edges;
    api_get_edges(f[1], edges);
    // An ellipse's perimeter has no elementary closed form, so the length of the cap's edge stands
    // in for it. Multiplying by the height is right only because the cylinder does not taper.
    EXPECT_NEAR(area_of(f[0]), static_cast<EDGE*>(edges[0])->length() * 8, 1e-6);
    b->lose();
}

TEST(PlanarFaceProperties, CentroidAndNormalOfAnLShape)
{
    // An L of two rectangles: 4x1 at the bottom, 1x3 above its left end.
    BODY* b = polygon_sheet({{0, 0, 2}, {4, 0, 2}, {4, 1, 2}, {1, 1, 2}, {1, 4, 2}, {0, 4, 2}});
    FACE* f = faces_of(b).front();
    double area = 0;
    SPAposition centroid;
    SPAunit_vector normal;
    ASSERT_TRUE(api_planar_face_pr(f, area, centroid, normal, 0.001).ok());
    EXPECT_NEAR(area, 7.0, 1e-9);
    // Area-weighted mean of the two rectangles: (4 * 2 + 3 * 0.5) / 7, about 1.357. The y
    // coordinate comes to the same value, as (4 * 0.5 + 3 * 2.5) / 7.
    EXPECT_NEAR(centroid.x(), (4 * 2.0 + 3 * 0.5) / 7, 1e-9);
    EXPECT_NEAR(centroid.y(), (4 * 0.5 + 3 * 2.5) / 7, 1e-9);
    EXPECT_NEAR(centroid.z(), 2.0, 1e-9);
    EXPECT_NEAR(normal.z(), 1.0, 1e-12);
    b->lose();
}

// Faces bounded by arcs that are not whole circles: a circular segment
// wider than a half circle and an elliptical quarter sector. Their area and
// centroid have closed forms; the arcs are integrated in as few Gauss panels
// as their sweep needs, which must still be exact to rounding.
TEST(PlanarFaceProperties, ArcBoundedFacesMatchTheirClosedFormsToRounding)
{
    {
        const double r = 5.0, half = 100.0 * pi / 180.0;  // a segment of 200 degrees
        EDGE* edges[2] = {radius_five_arc(-half, half), nullptr};
        // The chord runs from the arc's end at 100 degrees back to its start at -100 degrees, so
        // the two edges close head to tail.
        ASSERT_TRUE(api_mk_ed_line(SPAposition(r * std::cos(half), r * std::sin(half), 0),
                                   SPAposition(r * std::cos(half), -r * std::sin(half), 0), edges[1])
                        .ok());
        BODY* b = nullptr;
        ASSERT_TRUE(api_make_ewire(2, edges, b).ok());
        ENTITY_LIST covered;
        // Covering the closed wire gives the body the planar face that is measured below.
        ASSERT_TRUE(api_cover_wires(b, nullptr, covered).ok());
        double area = 0;
        SPAposition centroid;
        SPAunit_vector normal;
        ASSERT_TRUE(api_planar_face_pr(faces_of(b).front(), area, centroid, normal).ok());
        // Segment area r * r / 2 * (angle - sin(angle)). At 200 degrees the sine is negative and
        // adds to the area: 12.5 * (3.4907 + 0.3420), about 47.91.
        const double expected = 0.5 * r * r * (2 * half - std::sin(2 * half));
        EXPECT_NEAR(area, expected, 1e-12 * expected);
        // Distance of the segment's centroid from the circle's centre, about 1.66. The arc is
        // symmetric about the x axis, so it lies on the positive x side with y = 0.
        const double along = 4 * r * std::pow(std::sin(half), 3) / (3 * (2 * half - std::sin(2 * half)));
        EXPECT_NEAR(centroid.x(), along, 1e-12 * r);
        EXPECT_NEAR(centroid.y(), 0.0, 1e-12 * r);
        b->lose();
    }
    {
        const double a = 4.0, ratio = 0.5, bb = a * ratio;
        EDGE* edges[3] = {nullptr, nullptr, nullptr};
        ASSERT_TRUE(
            api_mk_ed_ellipse({0, 0, 0}, SPAunit_vector(0, 0, 1), {a, 0, 0}, ratio, 0, pi / 2, edges[0]).ok());
        // The edges run from (4, 0) along the arc to (0, 2), down to the centre and back out to
        // (4, 0).
        ASSERT_TRUE(api_mk_ed_line(SPAposition(0, bb, 0), SPAposition(0, 0, 0), edges[1]).ok());
        ASSERT_TRUE(api_mk_ed_line(SPAposition(0, 0, 0), SPAposition(a, 0, 0), edges[2]).ok());
        BODY* b = nullptr;
        ASSERT_TRUE(api_make_ewire(3, edges, b).ok());
        ENTITY_LIST covered;
        ASSERT_TRUE(api_cover_wires(b, nullptr, covered).ok());
        double area = 0;
        SPAposition centroid;
        SPAunit_vector normal;
        ASSERT_TRUE(api_planar_face_pr(faces_of(b).front(), area, centroid, normal).ok());
        // A quarter of the ellipse's area, pi * 4 * 2 / 4 = 2 pi. The centroid is expected at 4 /
        // (3 pi) of each half axis, about (1.70, 0.85).
        EXPECT_NEAR(area, pi * a * bb / 4, 1e-12 * a * bb);
        EXPECT_NEAR(centroid.x(), 4 * a / (3 * pi), 1e-12 * a);
        EXPECT_NEAR(centroid.y(), 4 * bb / (3 * pi), 1e-12 * a);
        b->lose();
    }
}

TEST(PlanarFaceProperties, DiscWithAHoleAndReversedFace)
{
    BODY* c = cylinder_cone(5, 5, 5, 10);
    FACE* bottom = faces_of(c)[1];
    double area = 0;
    SPAposition centroid;
    SPAunit_vector normal;
    ASSERT_TRUE(api_planar_face_pr(bottom, area, centroid, normal).ok());
    EXPECT_NEAR(area, 25 * pi, 1e-9);
    EXPECT_NEAR((centroid - SPAposition(0, 0, 0)).len(), 0.0, 1e-9);
    // The bottom's normal points out of the solid, hence -z.
    EXPECT_NEAR(normal.z(), -1.0, 1e-12);
    // A cylinder's side is not planar.
    EXPECT_FALSE(api_planar_face_pr(faces_of(c)[0], area, centroid, normal).ok());
    c->lose();
}

TEST(Lengths, WireOfLineArcAndSpline)
{
    EDGE* e[2] = {};
    ASSERT_TRUE(api_mk_ed_line({0, 0, 0}, {10, 0, 0}, e[0]).ok());
    // The three points lie on a circle of radius 5 about (10, 5, 0), and the arc through them is a
    // half circle of length 5 pi. It starts where the line ends, so the two edges join into one
    // wire.
    ASSERT_TRUE(api_curve_arc_3pt({10, 0, 0}, {15, 5, 0}, {10, 10, 0}, false, e[1]).ok());
    BODY* w = nullptr;
    ASSERT_TRUE(api_make_ewire(2, e, w).ok());
    double len = 0;
    ASSERT_TRUE(api_wire_len(w, len).ok());
    EXPECT_NEAR(len, 10 + 5 * pi, 1e-9);
    w->lose();
}

TEST(Boxes, BodyBoxesIncludeCurvedExtremes)
{
    BODY* c = cylinder_cone(5, 5, 5, 10);
    // The round side reaches -5 and 5 in x and y, so a box taken from the vertices alone would be
    // too small.
    const SPAbox box = get_body_box(c);
    EXPECT_NEAR(box.low().x(), -5, 1e-6);
    EXPECT_NEAR(box.high().y(), 5, 1e-6);
    EXPECT_NEAR(box.high().z(), 10, 1e-6);
    BODY* b = block();
    ASSERT_TRUE(api_apply_transf(b, translate_transf(SPAvector(100, 0, 0))).ok());
    ENTITY_LIST list;
    list.add(b);
    SPAposition low, high;
    ASSERT_TRUE(api_get_entity_box(list, low, high).ok());
    EXPECT_NEAR(low.x(), 100, 1e-9);
    EXPECT_NEAR(high.x(), 120, 1e-9);
    // The two queries use different frames: api_get_entity_box includes the move by 100, while
    // get_body_box gives the body's own extent of 0 to 20.
    EXPECT_NEAR(get_body_box(b).high().x(), 20, 1e-9);  // own coordinates
    b->lose();
    c->lose();
}

TEST(Boxes, FaceBoxesAreTightAcrossPlanesAndAtArcExtremes)
{
    // A plate 40 x 30 x 5 with a round hole of radius 5 through it, and a
    // circle's extremes off its seam (the hole is turned by 0.3 rad).
    BODY* plate = nullptr;
    ASSERT_TRUE(api_solid_block({0, 0, 0}, {40, 30, 5}, plate).ok());
    BODY* pin = nullptr;
    // About (24.78, 16.48): the seam is turned away from the axes, so no vertex sits at an extreme
    // of the circle and the box has to find those extremes on the curve.
    const SPAposition turned(20 + 5 * std::cos(0.3), 15 + 5 * std::sin(0.3), -1);
    // The pin reaches from z = -1 to 6, past both faces of the plate, so that none of its end
    // faces coincides with a face of the plate.
    ASSERT_TRUE(api_solid_cylinder_cone({20, 15, -1}, {20, 15, 6}, 5, 5, 5, &turned, pin).ok());
    ASSERT_TRUE(api_subtract(pin, plate).ok());
    std::vector<FACE*> in_z0;
    SPAposition wall_low, wall_high;
    ENTITY_LIST faces;
    ASSERT_TRUE(api_get_faces(plate, faces).ok());
    for (ENTITY* f : faces) {
        ENTITY_LIST one;
        one.add(f);
        SPAposition low, high;
        ASSERT_TRUE(api_get_entity_box(one, low, high).ok());
        // A face lies in the bottom plane when both the low and the high z of its box are zero;
        // the side faces only touch that plane with their low z.
        if (std::fabs(low.z()) <= 1e-9 && std::fabs(high.z()) <= 1e-9)
            in_z0.push_back(static_cast<FACE*>(f));
        // The plate starts with planes only, so the face that is not a plane is the wall of the
        // hole.
        if (!is_PLANE(static_cast<FACE*>(f)->geometry())) {
            wall_low = low;
            wall_high = high;
        }
    }
    ASSERT_EQ(in_z0.size(), 1u);
    ENTITY_LIST bottom;
    bottom.add(in_z0.front());
    SPAposition low, high;
    ASSERT_TRUE(api_get_entity_box(bottom, low, high).ok());
    // The hole lies inside the bottom face, so the outer rectangle alone sets the box.
    EXPECT_NEAR(low.x(), 0, 1e-9);
    EXPECT_NEAR(high.x(), 40, 1e-9);
    EXPECT_NEAR(high.y(), 30, 1e-9);
    // The round wall's box is the engine's, tight to its 1e-7 gap.
    EXPECT_NEAR(wall_low.x(), 15, 1e-6);
    EXPECT_NEAR(wall_high.x(), 25, 1e-6);
    EXPECT_NEAR(wall_low.y(), 10, 1e-6);
    EXPECT_NEAR(wall_high.y(), 20, 1e-6);
    // The wall ends at the plate's faces, 0 and 5, and not at the ends of the pin.
    EXPECT_NEAR(wall_low.z(), 0, 1e-6);
    EXPECT_NEAR(wall_high.z(), 5, 1e-6);
    plate->lose();
}

}  // namespace

namespace {

// Position and derivative from one evaluation are the two separate answers
// to the bit, on lines, circles and ellipses run either way.
TEST(EdgeEvaluation, PositionWithDerivativeIsTheSeparateAnswersToTheBit)
{
    std::vector<EDGE*> edges(3, nullptr);
    ASSERT_TRUE(api_mk_ed_line(SPAposition(1, 2, 3), SPAposition(7, -5, 4), edges[0]).ok());
    ASSERT_TRUE(api_curve_arc(SPAposition(3, 1, 0), 2.5, 0.3, 2.9, edges[1]).ok());
    ASSERT_TRUE(api_mk_ed_ellipse(SPAposition(-1, 4, 2), SPAunit_vector(0, 0.6, 0.8), SPAvector(3, 0, 0), 0.4, -1.0,
                                  2.0, edges[2])
                    .ok());
    for (EDGE* e : edges)
        for (REVBIT sense : {FORWARD, REVERSED}) {
            e->set_sense(sense);
            // Read after set_sense, so that the range belongs to the sense being tested.
            const double a = e->start_param(), b = e->end_param();
            // Nine parameters, both ends of the range included.
            for (int k = 0; k <= 8; ++k) {
                const double t = a + (b - a) * k / 8.0;
                SPAposition p;
                SPAvector d;
                e->eval_position_and_deriv(t, p, d);
                const SPAposition q = e->eval_position(t);
                const SPAvector g = e->eval_deriv(t);
                for (int i = 0; i < 3; ++i) {
                    // Exact comparison on purpose: the combined evaluation must give the same bits
                    // as the separate calls, so a result that differs only by rounding fails.
                    EXPECT_EQ(p.coordinate(i), q.coordinate(i));
                    EXPECT_EQ(d[i], g[i]);
                }
            }
        }
    for (EDGE* e : edges)
        api_del_entity(e);
}

}  // namespace
