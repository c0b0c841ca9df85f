// Surface queries that depend on the kind of surface: the normal of the
// face, the cached reference point and normal, the ruling through a point.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "platform/services/settings_profile.h"
#include "unfold/geometry/ge_circle.h"
#include "unfold/geometry/ge_conical_surface.h"
#include "unfold/geometry/ge_plane_surface.h"

namespace {

class SurfaceQueries : public ::testing::Test {
protected:
    // A 10-block moved by (5, 0, 0) through its body transform.
    void SetUp() override
    {
        ASSERT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(10, 10, 10), block_).ok());
        ASSERT_TRUE(api_apply_transf(block_, translate_transf(SPAvector(5, 0, 0))).ok());
        get_faces(block_, faces_);
    }
    void TearDown() override
    {
        if (block_ != nullptr)
            block_->lose();
    }
    // The face whose normal at its centre is the given one.
    FACE* face_facing(const GeVector3& wanted)
    {
        for (ENTITY* e : faces_) {
            GePlaneSurface probe;
            probe.SetFace(static_cast<FACE*>(e));
            GePoint4 c;
            GeVector3 n;
            if (probe.GetCentreAndNormal(c, n) && n.IsEqual(wanted, 1e-9))
                return static_cast<FACE*>(e);
        }
        return nullptr;
    }

    services::ScopedTestProfile profile;
    BODY* block_ = nullptr;
    ENTITY_LIST faces_;
};

TEST_F(SurfaceQueries, TheFaceNormalIsTakenInModelCoordinates)
{
    FACE* top = face_facing({0, 0, 1});
    ASSERT_NE(top, nullptr);
    GePlaneSurface s;
    s.SetFace(top);
    GeVector3 n;
    ASSERT_TRUE(s.GetNormalAt({12, 5, 10}, n, true));
    EXPECT_TRUE(n.IsEqual(GeVector3(0, 0, 1), 1e-12));
    GePoint4 centre;
    ASSERT_TRUE(s.GetCentreAndNormal(centre, n));
    EXPECT_NEAR(centre.x, 10.0, 1e-9);  // moved with the body
    EXPECT_NEAR(centre.y, 5.0, 1e-9);
    EXPECT_NEAR(centre.z, 10.0, 1e-9);

    // The cache answers again, also after another face is set.
    s.SetFace(face_facing({0, 0, -1}));
    GePoint4 again;
    ASSERT_TRUE(s.GetCentreAndNormal(again, n));
    EXPECT_NEAR(again.z, 10.0, 1e-9);
}

TEST_F(SurfaceQueries, NoFaceOrNoGeometryGivesNoNormal)
{
    GePlaneSurface s;
    GeVector3 n(7, 7, 7);
    EXPECT_FALSE(s.GetNormalAt({0, 0, 0}, n, true));
    FACE bare;
    s.SetFace(&bare);
    EXPECT_FALSE(s.GetNormalAt({0, 0, 0}, n, true));
    EXPECT_DOUBLE_EQ(n.x, 7.0);
    GePoint4 c;
    EXPECT_FALSE(s.GetCentreAndNormal(c, n));
    GeConicalSurface cone;
    EXPECT_FALSE(cone.GetCentreAndNormal(c, n));
}

TEST_F(SurfaceQueries, RulingsOnlyOnSinglyCurvedFacesWithAnExtent)
{
    GeConicalSurface c({0, 0, 0}, {0, 0, 1}, {10, 0, 0}, 1.0, {0, 1, 0});
    auto loop = std::make_unique<GeBoundedCurve>();
    loop->AddCurve(std::make_unique<GeCircle>(GePoint4(0, 0, 0), 10.0, GeVector3(0, 0, 1)));
    loop->AddCurve(std::make_unique<GeCircle>(GePoint4(0, 0, 4), 10.0, GeVector3(0, 0, 1)));
    c.AddLoop(std::move(loop));
    GePoint4 s, e;
    EXPECT_FALSE(c.ComputeRulingThroughPoint({0, 10, 1}));  // no extent yet
    c.ComputeAxisExtent();
    ASSERT_TRUE(c.ComputeRulingThroughPoint({0, 10, 1}));
    ASSERT_TRUE(c.GetComputedRuling(s, e));
    EXPECT_NEAR(s.DistanceTo({0, 10, 0}), 0.0, 1e-9);
    EXPECT_NEAR(e.DistanceTo({0, 10, 4}), 0.0, 1e-9);

    GePlaneSurface plane;
    EXPECT_FALSE(plane.ComputeRulingThroughPoint({0, 0, 0}));
    EXPECT_FALSE(plane.GetComputedRuling(s, e));
}

TEST_F(SurfaceQueries, CrossDirectionLeadsOutOfThePlaneFaceAcrossItsEdges)
{
    // The top face spans x 5..15, y 0..10 at z = 10 (the block moved by 5).
    GePlaneSurface top;
    top.SetFace(face_facing({0, 0, 1}));
    ASSERT_NE(top.GetFace(), nullptr);
    struct Case {
        GePoint4 a, b;
        GeVector3 out;
    };
    const Case cases[] = {
        {{5, 0, 10}, {15, 0, 10}, {0, -1, 0}},   // front edge
        {{15, 0, 10}, {5, 0, 10}, {0, -1, 0}},   // the same edge the other way round
        {{15, 0, 10}, {15, 10, 10}, {1, 0, 0}},  // right edge, in model coordinates
        {{5, 10, 10}, {5, 2, 10}, {-1, 0, 0}},   // part of the left edge
        {{15, 10, 10}, {5, 10, 10}, {0, 1, 0}},  // back edge
    };
    for (const Case& c : cases) {
        GeVector3 direction;
        ASSERT_TRUE(top.GetCrossDirection(c.a, c.b, direction)) << c.out.x << " " << c.out.y;
        EXPECT_TRUE(direction.IsEqual(c.out, 1e-9)) << direction.x << " " << direction.y << " " << direction.z;
    }
}

TEST_F(SurfaceQueries, CrossDirectionNeedsAFaceAndASegmentAlongAParameterLine)
{
    GePlaneSurface top;
    GeVector3 direction(7, 7, 7);
    EXPECT_FALSE(top.GetCrossDirection({5, 0, 10}, {15, 0, 10}, direction));  // no face
    top.SetFace(face_facing({0, 0, 1}));
    EXPECT_FALSE(top.GetCrossDirection({5, 0, 10}, {15, 10, 10}, direction));  // diagonal
    EXPECT_FALSE(top.GetCrossDirection({5, 0, 10}, {5, 0, 10}, direction));    // no length
    EXPECT_DOUBLE_EQ(direction.x, 7.0);
}

TEST_F(SurfaceQueries, CrossDirectionOfARulingLiesInTheTangentPlane)
{
    BODY* cylinder = nullptr;
    ASSERT_TRUE(api_solid_cylinder_cone({0, 0, 0}, {0, 0, 20}, 10.0, 10.0, 10.0, nullptr, cylinder).ok());
    ENTITY_LIST faces;
    get_faces(cylinder, faces);
    FACE* side = nullptr;
    for (ENTITY* e : faces) {
        GeConicalSurface probe;
        probe.SetFace(static_cast<FACE*>(e));
        GeVector3 n;
        if (probe.GetNormalAt({0, 10, 5}, n, true) && std::fabs(n.z) < 1e-9)
            side = static_cast<FACE*>(e);
    }
    ASSERT_NE(side, nullptr);
    GeConicalSurface tube;
    tube.SetFace(side);
    tube.m_ruling_requested = true;  // judged from the surface alone
    GeVector3 direction;
    ASSERT_TRUE(tube.GetCrossDirection({0, 10, 0}, {0, 10, 20}, direction));
    EXPECT_NEAR(std::fabs(direction.x), 1.0, 1e-9);  // across the ruling, tangent to the tube
    EXPECT_NEAR(direction.y, 0.0, 1e-9);
    EXPECT_NEAR(direction.z, 0.0, 1e-9);
    cylinder->lose();
}

}  // namespace
