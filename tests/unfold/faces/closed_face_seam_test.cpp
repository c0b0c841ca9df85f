// Whether a cone or spline face closes round on itself, and where its seam is.

#include <gtest/gtest.h>

#include <cmath>

#include "face_test_bodies.h"
#include "platform/kernel/geometry/cone.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"
#include "unfold/faces/closed_face_seam.h"
#include "unfold/faces/face_surface.h"
#include "unfold/geometry/ge_surface.h"

using namespace face_bodies;

namespace {

using ClosedFaceSeam = FaceTest;

}  // namespace

// The tube's closing line may be one edge or two, and both must give the same seam point, (10, 0,
// 0), where the surface parameters start.
TEST_F(ClosedFaceSeam, SplineTubeWithSeamLinesIsClosedAtItsParameterOrigin)
{
    for (int seam_edges : {1, 2}) {
        FACE* face = spline_tube_face(10, 20, seam_edges);
        ASSERT_TRUE(face->geometry()->equation().closed_u());
        // A start value far from the expected point, so a call that returns true without writing
        // the seam would still fail.
        SPAposition seam(7, 7, 7);
        EXPECT_TRUE(find_closed_face_seam(face, seam)) << seam_edges;
        EXPECT_NEAR(seam.x(), 10, 1e-9);
        EXPECT_NEAR(seam.y(), 0, 1e-9);
        EXPECT_NEAR(seam.z(), 0, 1e-9);
        api_del_entity(face);
    }
}

// Being closed in its surface equation is not enough: the spline tube with 0 seam edges is bounded
// by two circles and has no seam line to find. The other cases are open, flat or null, and a false
// answer must leave the caller's point as it was.
TEST_F(ClosedFaceSeam, FacesWithoutASeamAnswerFalseAndLeaveThePoint)
{
    FACE* rings = spline_tube_face(10, 20, 0);
    BODY* quarter = spline_quarter_cylinder(10, 20);
    BODY* bent = bent_plate();
    BODY* plate = plate_with_holes();
    struct Case {
        const char* name;
        FACE* face;
    };
    const Case cases[] = {
        {"closed spline bounded by two circles", rings},
        {"open spline", faces_of(quarter).front()},
        {"half-open bend cylinder", faces_where(bent, is_CONE).front()},
        {"plane", faces_where(plate, is_PLANE).front()},
        {"no face", nullptr},
    };
    for (const Case& c : cases) {
        SPAposition seam(7, 7, 7);
        EXPECT_FALSE(find_closed_face_seam(c.face, seam)) << c.name;
        EXPECT_EQ(seam.x(), 7) << c.name;
    }
    // This face was made on its own and is deleted by itself; the other faces belong to the bodies
    // and go with them.
    api_del_entity(rings);
    delete_body(quarter);
    delete_body(bent);
    delete_body(plate);
}

// Cylinder recognition is left on here (the false argument), yet the round tube must still come
// out as a spline surface with at least one loop.
TEST_F(ClosedFaceSeam, AClosedSplineFaceIsNeverTakenForACylinder)
{
    FACE* face = spline_tube_face(10, 20, 2);
    std::unique_ptr<GeSurface> surface;
    std::string error;
    ASSERT_TRUE(CreateGeSurfaceFromFace(face, surface, false, &error)) << error;
    EXPECT_STREQ(surface->GetClassName(), "GeSplineSurface");
    EXPECT_GE(surface->GetLoopCount(), 1);
    api_del_entity(face);
}

TEST_F(ClosedFaceSeam, ACylinderAllRoundIsClosedAtTheEndOfItsMajorAxis)
{
    BODY* body = tube();
    // The move is applied as a transform of the body, and the base ellipse read from the face
    // below does not include it.
    ASSERT_TRUE(api_apply_transf(body, translate_transf({0, 0, 40})).ok());
    for (FACE* face : faces_where(body, is_CONE)) {
        const ellipse& base = static_cast<CONE*>(face->geometry())->def().base;
        const SPAposition expected = base.centre + base.major_axis;
        SPAposition seam;
        ASSERT_TRUE(find_closed_face_seam(face, seam));
        EXPECT_NEAR(seam.x(), expected.x(), 1e-9);
        EXPECT_NEAR(seam.y(), expected.y(), 1e-9);
        // The seam is wanted in the body's moved position, hence the 40 added to the untransformed
        // z.
        EXPECT_NEAR(seam.z(), expected.z() + 40, 1e-9);
    }
    delete_body(body);
}
