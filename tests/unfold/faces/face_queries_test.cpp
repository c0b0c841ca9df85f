// Owner transforms, face reference points and normals, straight edge ends
// and boundary end points, on bodies made with the kernel.

#include <gtest/gtest.h>

#include <cmath>

#include "face_test_bodies.h"
#include "face_test_support.h"
#include "platform/kernel/geometry/cone.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"
#include "unfold/faces/face_queries.h"
#include "unfold/faces/face_surface.h"
#include "unfold/geometry/ge_conical_surface.h"
#include "unfold/geometry/ge_circle.h"
#include "unfold/geometry/ge_line.h"
#include "unfold/geometry/ge_plane_surface.h"

using namespace face_bodies;

namespace {

// Bodies of known size are built, often moved, and then questioned through the face queries, and
// the answers are compared with values worked out by hand. The move matters: an answer left in the
// body's own coordinates would be off by the shift. Failure cases use outputs that already hold
// something, which shows whether they are kept or cleared. Each test deletes the kernel bodies it
// made, while surfaces are released by their owners.
void expect_point(const GePoint4& p, double x, double y, double z, double tol = 1e-9)
{
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

using FaceQueries = FaceTest;

}  // namespace

TEST_F(FaceQueries, OwnerTransformComesFromTheBody)
{
    BODY* body = block({0, 0, 0}, {10, 10, 10});
    FACE* top = planar_face(body, {0, 0, 1}, {0, 0, 10});
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(get_owner_transform(top).identity());
    ASSERT_TRUE(api_apply_transf(body, translate_transf({100, 0, 0})).ok());
    // The position stands on the left of the transform, so x becomes 1 + 100 = 101, and the
    // inverse below brings it back to 1.
    const SPAposition moved = SPAposition(1, 2, 3) * get_owner_transform(top);
    EXPECT_NEAR(moved.x(), 101, 1e-12);
    const SPAposition from_body = SPAposition(1, 2, 3) * get_owner_transform(body);
    EXPECT_NEAR(from_body.x(), 101, 1e-12);
    const SPAposition back = moved * get_owner_inverse_transform(top);
    EXPECT_NEAR(back.x(), 1, 1e-12);
    // With no entity, or an edge that belongs to no body, there is no transform to find and the
    // answer is identity.
    EXPECT_TRUE(get_owner_transform(nullptr).identity());
    EDGE* free_edge = nullptr;
    ASSERT_TRUE(api_mk_ed_line({0, 0, 0}, {1, 0, 0}, free_edge).ok());
    EXPECT_TRUE(get_owner_transform(free_edge).identity());
    api_del_entity(free_edge);
    delete_body(body);
}

TEST_F(FaceQueries, PlanarFaceGivesItsAreaCentroidInWorldCoordinates)
{
    BODY* body = block({0, 0, 0}, {20, 10, 4});
    ASSERT_TRUE(api_apply_transf(body, translate_transf({0, 0, 50})).ok());
    // The face is picked in the body's own coordinates, at z = 0, although the body now stands at
    // z = 50.
    FACE* bottom = planar_face(body, {0, 0, -1}, {0, 0, 0});
    ASSERT_NE(bottom, nullptr);
    GeVector3 normal;
    const GePoint4 centre = get_face_centre_and_normal(bottom, normal);
    // The middle of the 20 by 10 face is (10, 5), and the shift lifts it to z = 50.
    expect_point(centre, 10, 5, 50);
    expect_vector(normal, 0, 0, -1);
    delete_body(body);
}

TEST_F(FaceQueries, CylinderFaceNormalPointsToTheAxisWhateverItsSense)
{
    BODY* body = tube();
    const auto cylinders = faces_where(body, is_CONE);
    ASSERT_EQ(cylinders.size(), 2u);
    for (FACE* f : cylinders) {
        GeVector3 normal;
        const GePoint4 p = get_face_centre_and_normal(f, normal);
        const double r = std::hypot(p.x, p.y);
        EXPECT_TRUE(std::fabs(r - 10) < 1e-9 || std::fabs(r - 8) < 1e-9) << r;
        // The unit vector from p to the axis is (-x/r, -y/r, 0). It is expected on the outer and
        // the inner cylinder alike, although their outward sides are opposite.
        expect_vector(normal, -p.x / r, -p.y / r, 0);
        EXPECT_FALSE(face_has_degenerate_edge(f));
    }
    delete_body(body);
}

TEST_F(FaceQueries, ConeSurfacesAnswerTheirFacesReferencePoint)
{
    BODY* body = tube();
    for (FACE* f : faces_where(body, is_CONE)) {
        GeVector3 expected_normal;
        const GePoint4 expected = get_face_centre_and_normal(f, expected_normal);
        std::unique_ptr<GeSurface> surface;
        ASSERT_TRUE(CreateGeSurfaceFromFace(f, surface, true, nullptr));
        ASSERT_NE(dynamic_cast<GeConicalSurface*>(surface.get()), nullptr);
        GePoint4 centre;
        GeVector3 normal;
        // The surface must give the same point and the same normal towards the axis as the query
        // on the face, so the two can be used interchangeably.
        ASSERT_TRUE(surface->GetCentreAndNormal(centre, normal));
        EXPECT_NEAR(centre.DistanceTo(expected), 0.0, 1e-9);
        expect_vector(normal, expected_normal.x, expected_normal.y, expected_normal.z);
    }
    delete_body(body);
}

TEST_F(FaceQueries, NormalAtPointFollowsTheFaceSense)
{
    BODY* body = tube();
    for (FACE* f : faces_where(body, is_CONE)) {
        const double r = static_cast<CONE*>(f->geometry())->def().base.major_radius();
        SPAunit_vector n;
        // The point lies on the y axis side of the cylinder, so the normal has only a y part and
        // its sign alone tells outward from inward.
        ASSERT_TRUE(get_face_normal_at_point(f, SPAposition(0, r, 15), n));
        // Out of the material: away from the axis outside, towards it inside.
        EXPECT_NEAR(n.y(), std::fabs(r - 10) < 1e-9 ? 1.0 : -1.0, 1e-9);
    }
    SPAunit_vector untouched(1, 0, 0);
    EXPECT_FALSE(get_face_normal_at_point(nullptr, SPAposition(), untouched));
    // The zero tolerance demands that a refused call leaves the normal exactly as it was.
    EXPECT_NEAR(untouched.x(), 1, 0);
    delete_body(body);
}

TEST_F(FaceQueries, StraightEdgeEndsSkipCirclesAndCarryTheTransform)
{
    BODY* plate = plate_with_holes();
    ASSERT_TRUE(api_apply_transf(plate, translate_transf({0, 0, 7})).ok());
    FACE* top = planar_face(plate, {0, 0, 1}, {0, 0, 0});
    ASSERT_NE(top, nullptr);
    GePointArray starts, ends;
    // This stale entry must be gone afterwards: a count of 4 and not 5 shows that the arrays are
    // emptied before they are filled.
    starts.Add(GePoint4(9, 9, 9));
    get_straight_edge_end_points(top, starts, ends, 0.05);
    ASSERT_EQ(starts.GetSize(), 4);
    ASSERT_EQ(ends.GetSize(), 4);
    double perimeter = 0;
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(starts[i].z, 7, 1e-12);
        perimeter += starts[i].DistanceTo(ends[i]);
    }
    // The plate is 100 by 60, so its four sides add up to 2 * (100 + 60) = 320, and the hole
    // circles add nothing.
    EXPECT_NEAR(perimeter, 320, 1e-9);
    EXPECT_FALSE(face_has_degenerate_edge(top));
    // A null face counts as having a degenerate edge, so a caller that skips such faces skips null
    // as well.
    EXPECT_TRUE(face_has_degenerate_edge(nullptr));
    delete_body(plate);
}

TEST_F(FaceQueries, BoundaryEndPointsTakeTheFirstKindPresent)
{
    GePlaneSurface surface;
    // Two half circles with a line between them. The line is not first in the loop, so the result
    // shows that the choice goes by kind and not by loop order.
    auto loop = std::make_unique<GeBoundedCurve>();
    loop->AddCurve(std::make_unique<GeArc>(GePoint4(0, 0, 0), 5.0, GeVector3(0, 0, 1), 0.0, M_PI));
    loop->AddCurve(std::make_unique<GeLine>(GePoint4(-5, 0, 0), GePoint4(5, 0, 0)));
    loop->AddCurve(std::make_unique<GeArc>(GePoint4(0, 0, 0), 5.0, GeVector3(0, 0, 1), M_PI, 2 * M_PI));
    surface.AddLoop(std::move(loop));
    std::vector<SPAposition> starts, ends;
    ASSERT_TRUE(get_boundary_end_points(&surface, starts, ends));
    // Only the line's pair comes back, from x = -5 to x = 5; the arcs' ends are left out once a
    // line is found.
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_NEAR(starts[0].x(), -5, 1e-12);
    EXPECT_NEAR(ends[0].x(), 5, 1e-12);

    GePlaneSurface circles;
    auto round = std::make_unique<GeBoundedCurve>();
    round->AddCurve(std::make_unique<GeCircle>(GePoint4(0, 0, 0), 5.0, GeVector3(0, 0, 1)));
    circles.AddLoop(std::move(round));
    // A full circle has no ends to offer, so the call fails, and it also clears the pair left from
    // the call above.
    EXPECT_FALSE(get_boundary_end_points(&circles, starts, ends));
    EXPECT_TRUE(starts.empty());
    EXPECT_FALSE(get_boundary_end_points(nullptr, starts, ends));
}

TEST_F(FaceQueries, SplineFaceCentreIsTheMiddleOfWhatTheFaceCovers)
{
    BODY* quarter = spline_quarter_cylinder(10, 20);
    ASSERT_TRUE(api_apply_transf(quarter, translate_transf({0, 0, 50})).ok());
    GeVector3 normal;
    const GePoint4 centre = get_face_centre_and_normal(faces_of(quarter).front(), normal);
    // Half way round the quarter (the rational parameter puts 45 degrees at
    // the middle) and half way up.
    EXPECT_NEAR(centre.x, 10 * std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(centre.y, 10 * std::sqrt(0.5), 1e-9);
    // The face is 20 high and raised by 50, so its middle is at 50 + 10 = 60.
    EXPECT_NEAR(centre.z, 60, 1e-9);
    // Only the size is checked, as either side of the sheet would do for the normal.
    EXPECT_NEAR(std::fabs(normal.x), std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(normal.z, 0, 1e-9);
    delete_body(quarter);
}
