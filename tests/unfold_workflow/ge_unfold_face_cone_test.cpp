// The face analysis of a cone face finds the apex beyond the narrow end of
// the face, also on a cone turned inside out (its half angle's cosine
// negative), and the face's extent along the axis.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/geometry/cone.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"
#include "unfold_workflow/ge_unfold_face.h"

using unfold_workflow::GeUnfoldFace;
using unfold_workflow::SnapKind;

namespace {

FACE* cone_side(BODY* body)
{
    ENTITY_LIST faces;
    api_get_faces(body, faces);
    for (ENTITY* f : faces)
        if (is_CONE(static_cast<FACE*>(f)->geometry()))
            return static_cast<FACE*>(f);
    return nullptr;
}

}  // namespace

TEST(GeUnfoldFaceCone, ApexLiesBeyondTheNarrowEndEitherWayTheConeFaces)
{
    // Radius 5 at z = 0 narrowing to 2 at z = 10: the radius reaches 0 at
    // z = 50 / 3.
    for (const bool inside_out : {false, true}) {
        SCOPED_TRACE(inside_out ? "inside out" : "as made");
        BODY* body = nullptr;
        ASSERT_TRUE(api_solid_cylinder_cone(SPAposition(0, 0, 0), SPAposition(0, 0, 10), 5, 5, 2, nullptr, body).ok());
        FACE* side = cone_side(body);
        ASSERT_NE(side, nullptr);
        if (inside_out) {
            auto* surface = static_cast<CONE*>(side->geometry());
            cone negated = surface->def();
            negated.negate();
            ASSERT_TRUE(api_run([&] { surface->set_def(negated); }).ok());
            ASSERT_LT(surface->def().cosine_angle, 0.0);
        }
        GeUnfoldFace record;
        record.SetFaceAndSettings(side, SnapKind::snap_on_face, 4, 2, 24);
        ASSERT_TRUE(record.HasAxisLimits());
        ASSERT_TRUE(record.HasApex());
        EXPECT_LT(record.GetApex().DistanceTo(GePoint4(0, 0, 50.0 / 3.0)), 1e-9);
        // The limits are the ends of the face on the axis, in either order.
        const GePoint4 a = record.GetAxisLimitA();
        const GePoint4 b = record.GetAxisLimitB();
        EXPECT_NEAR(std::min(a.z, b.z), 0.0, 1e-9);
        EXPECT_NEAR(std::max(a.z, b.z), 10.0, 1e-9);
        EXPECT_NEAR(std::hypot(a.x, a.y), 0.0, 1e-9);
        EXPECT_NEAR(std::hypot(b.x, b.y), 0.0, 1e-9);
        api_del_entity(body);
    }
}
