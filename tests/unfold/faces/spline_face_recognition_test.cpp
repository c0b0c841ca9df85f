// Singly curved, planar and cylindrical spline faces told apart.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "face_test_bodies.h"
#include "platform/kernel/modeling/skinning.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"
#include "unfold/faces/spline_face_recognition.h"

using namespace face_bodies;

namespace {

// A cone as a skinned spline face: half circles of radius 10, 7.5 and 5.
BODY* spline_cone()
{
    std::vector<BODY*> wires;
    // The radius drops by 2.5 for every 10 of height, so the profiles lie on one straight-sided
    // cone: curved one way only, yet not a cylinder.
    const double radii[] = {10, 7.5, 5};
    for (int i = 0; i < 3; ++i) {
        EDGE* e = nullptr;
        EXPECT_TRUE(api_curve_arc(SPAposition(0, 0, 10.0 * i), radii[i], 0, M_PI, e).ok());
        BODY* w = nullptr;
        EXPECT_TRUE(api_make_ewire(1, &e, w).ok());
        wires.push_back(w);
    }
    BODY* sheet = nullptr;
    EXPECT_TRUE(api_skin_wires(3, wires.data(), sheet, false, false, false, false, false, false).ok());
    for (BODY* w : wires)
        if (w != sheet)
            api_del_entity(w);
    return sheet;
}

using SplineFaces = FaceTest;

}  // namespace

// Flat faces count as singly curved here, as do cylinders and cones; curvature in two directions,
// a sphere and a null face must be refused.
TEST_F(SplineFaces, SinglyCurvedFaces)
{
    BODY* quarter = spline_quarter_cylinder(10, 20);
    BODY* bulge = doubly_curved_spline();
    BODY* cone = spline_cone();
    BODY* plate = plate_with_holes();
    BODY* ball = nullptr;
    ASSERT_TRUE(api_solid_sphere({0, 0, 0}, 5, ball).ok());
    struct Case {
        const char* name;
        FACE* face;
        bool single;
    };
    // The hole walls are found with is_CONE because the kernel keeps cylinders as cones. front()
    // needs a non-empty list, so a body that failed to build would break this table before any
    // case runs.
    const Case cases[] = {
        {"spline cylinder", faces_of(quarter).front(), true},
        {"spline cone", faces_of(cone).front(), true},
        {"doubly curved spline", faces_of(bulge).front(), false},
        {"plane", faces_where(plate, is_PLANE).front(), true},
        {"cylinder", faces_where(plate, is_CONE).front(), true},
        {"sphere", faces_of(ball).front(), false},
        {"no face", nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_face_single_curved(c.face), c.single) << c.name;
    for (BODY* b : {quarter, bulge, cone, plate, ball})
        delete_body(b);
}

TEST_F(SplineFaces, PlanarFacesGiveTheirNormal)
{
    BODY* square = spline_square();
    SPAunit_vector n;
    SPAposition p;
    // Starts at an impossible value, so a call that leaves the area unwritten fails the check
    // against 10 * 10 = 100 below.
    double area = -1;
    ASSERT_TRUE(get_planar_face_normal_and_area(faces_of(square).front(), n, p, area));
    // Which side of the sheet the normal points to is left open, hence the absolute value.
    EXPECT_NEAR(std::fabs(n.z()), 1.0, 1e-12);
    EXPECT_NEAR(p.z(), 0.0, 1e-12);
    EXPECT_NEAR(area, 100.0, 1e-6);

    // A plane answers with the face's outward normal.
    BODY* body = block({0, 0, 0}, {10, 10, 10});
    // The normal and point handed back are fed into planar_face, which matches outward normals
    // alone; an answer that ignored a reversed face would find nothing.
    for (FACE* f : faces_where(body, is_PLANE)) {
        ASSERT_TRUE(is_face_planar(f, n, p));
        EXPECT_NE(planar_face(body, n, p), nullptr);
    }

    BODY* quarter = spline_quarter_cylinder(10, 20);
    // A refusal must leave the normal as it was, so it starts at a known direction that is checked
    // afterwards.
    SPAunit_vector untouched(1, 0, 0);
    EXPECT_FALSE(is_face_planar(faces_of(quarter).front(), untouched, p));
    EXPECT_EQ(untouched.x(), 1.0);
    for (BODY* b : {square, body, quarter})
        delete_body(b);
}

TEST_F(SplineFaces, OnlyCircularCylindersAreRecognised)
{
    BODY* quarter = spline_quarter_cylinder(7, 3);
    ConeParameters c;
    ASSERT_TRUE(get_cone_parameters(faces_of(quarter).front(), c));
    // The length of the major axis is the radius. The centre is checked in x and y only, so it may
    // sit at any height on the axis.
    EXPECT_NEAR(c.major_axis.len(), 7.0, 1e-9);
    EXPECT_NEAR(std::fabs(c.axis.z()), 1.0, 1e-9);
    EXPECT_NEAR(std::hypot(c.centre.x(), c.centre.y()), 0.0, 1e-9);
    EXPECT_EQ(c.radius_ratio, 1.0);
    EXPECT_EQ(c.angle_values.y(), 1.0);

    BODY* cone = spline_cone();
    BODY* square = spline_square();
    BODY* tube_body = tube();
    // Both refusals matter: the cone has straight rulings but a changing radius, and the square
    // has no curvature at all.
    EXPECT_FALSE(get_cone_parameters(faces_of(cone).front(), c));
    EXPECT_FALSE(get_cone_parameters(faces_of(square).front(), c));
    // The outer and inner walls come in no promised order, so each face may answer with either 10
    // or 8.
    for (FACE* f : faces_where(tube_body, is_CONE)) {
        ASSERT_TRUE(get_cone_parameters(f, c));
        const double r = c.major_axis.len();
        EXPECT_TRUE(std::fabs(r - 10) < 1e-12 || std::fabs(r - 8) < 1e-12) << r;
        EXPECT_NEAR(std::fabs(c.axis.z()), 1.0, 1e-12);
    }
    // A spline tube closed round its axis is a cylinder too: its last ruling
    // repeats the first.
    FACE* round = spline_tube_face(10, 20, 1);
    ASSERT_TRUE(get_cone_parameters(round, c));
    EXPECT_NEAR(c.major_axis.len(), 10.0, 1e-9);
    // This face belongs to no body, so deleting the bodies below would not remove it.
    api_del_entity(round);
    for (BODY* b : {quarter, cone, square, tube_body})
        delete_body(b);
}

// The cylinder and single-curvature tests of a face may share the surface
// points they evaluate (as the face conversion lets them): every answer and
// every written number is the one each test gives on its own, to the bit.
TEST_F(SplineFaces, SharedSurfacePointsGiveTheAnswersOfEachTestAlone)
{
    BODY* quarter = spline_quarter_cylinder(10, 20);
    BODY* bulge = doubly_curved_spline();
    BODY* cone = spline_cone();
    BODY* square = spline_square();
    // Compares twelve numbers by their bytes, with no tolerance. This is stricter than ==, since
    // 0.0 and -0.0 count as different.
    const auto same_bits = [](const ConeParameters& a, const ConeParameters& b) {
        const double x[] = {a.centre.x(), a.centre.y(), a.centre.z(), a.axis.x(), a.axis.y(), a.axis.z(),
                            a.major_axis.x(), a.major_axis.y(), a.major_axis.z(), a.radius_ratio,
                            a.angle_values.x(), a.angle_values.y()};
        const double y[] = {b.centre.x(), b.centre.y(), b.centre.z(), b.axis.x(), b.axis.y(), b.axis.z(),
                            b.major_axis.x(), b.major_axis.y(), b.major_axis.z(), b.radius_ratio,
                            b.angle_values.x(), b.angle_values.y()};
        return std::memcmp(x, y, sizeof x) == 0;
    };
    int cylinders = 0;
    for (BODY* body : {quarter, bulge, cone, square}) {
        FACE* face = faces_of(body).front();
        ConeParameters alone, shared;
        const bool cylinder_alone = get_cone_parameters(face, alone);
        const bool single_alone = is_face_single_curved(face);
        // A fresh object for each face, because points taken on one surface would be wrong for the
        // next. The cylinder test gets it first and the curvature test then receives the same
        // object.
        SplineFacePoints points;
        EXPECT_EQ(get_cone_parameters(face, shared, &points), cylinder_alone);
        EXPECT_EQ(is_face_single_curved(face, &points), single_alone);
        // Compared for refused faces as well, so whatever a refusal leaves in the parameters must
        // also agree.
        EXPECT_TRUE(same_bits(shared, alone));
        cylinders += cylinder_alone ? 1 : 0;
    }
    // Keeps the loop from passing with nothing recognised: the bulge, the cone and the square must
    // all be refused.
    EXPECT_EQ(cylinders, 1);  // the quarter cylinder
    for (BODY* b : {quarter, bulge, cone, square})
        delete_body(b);
}
