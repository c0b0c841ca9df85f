#include <gtest/gtest.h>

#include <cmath>

#include "platform/kernel/geometry/spline.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"
#include "unfold/construction/spline_face_straightness.h"

namespace {

// A free face on the spline (no loops: the whole patch), deleted at the end.
struct SplineFace {
    FACE* face;
    explicit SplineFace(const bs3_surface_data& d)
        : face(new FACE(nullptr, nullptr, new SPLINE(spline(bs3_surface_from_ctrlpts(d))), FORWARD))
    {}
    ~SplineFace() { api_delent(face); }
};

// Degree 1 in v between two rows of control points; u of the given degree.
bs3_surface_data ruled(int degree_u, const std::vector<SPAposition>& bottom, const std::vector<SPAposition>& top,
                       const std::vector<double>& knots_u)
{
    bs3_surface_data d;
    d.degree_u = degree_u;
    d.degree_v = 1;
    d.num_u = static_cast<int>(bottom.size());
    d.num_v = 2;
    d.ctrlpts = bottom;
    d.ctrlpts.insert(d.ctrlpts.end(), top.begin(), top.end());
    d.knots_u = knots_u;
    d.knots_v = {0, 0, 1, 1};
    return d;
}

// A quarter cylinder of radius 10 (exact), straight in v from z = 0 to 20.
bs3_surface_data quarter_cylinder()
{
    bs3_surface_data d =
        ruled(2, {{10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, {{10, 0, 20}, {10, 10, 20}, {0, 10, 20}}, {0, 0, 0, 1, 1, 1});
    d.rational_u = d.rational_v = true;
    const double w = std::sqrt(0.5);
    d.weights = {1, w, 1, 1, w, 1};
    return d;
}

TEST(SplineFaceStraightness, CylinderIsRuledAlongItsStraightDirectionOnly)
{
    const SplineFace cylinder(quarter_cylinder());
    EXPECT_FALSE(is_spline_face_straight_along_u(cylinder.face, 1e-6));
    EXPECT_TRUE(is_spline_face_straight_along_v(cylinder.face, 1e-6));
    // Its arcs bulge 10 (1 - cos 45 degrees) from their chords.
    EXPECT_TRUE(is_spline_face_straight_along_u(cylinder.face, 3.0));
    EXPECT_FALSE(is_spline_face_straight_along_v(cylinder.face, 0.0));
}

TEST(SplineFaceStraightness, PlaneAndCollapsedBoundary)
{
    const SplineFace plane(ruled(1, {{0, 0, 0}, {10, 0, 0}}, {{0, 10, 1}, {10, 10, 1}}, {0, 0, 1, 1}));
    EXPECT_TRUE(is_spline_face_straight_along_u(plane.face, 1e-6));
    EXPECT_TRUE(is_spline_face_straight_along_v(plane.face, 1e-6));

    // The top row collapses onto one point: that boundary's list holds one
    // position, so the u test fails; the v lines are still straight.
    const SplineFace triangle(ruled(1, {{0, 0, 0}, {10, 0, 0}}, {{5, 10, 0}, {5, 10, 0}}, {0, 0, 1, 1}));
    EXPECT_FALSE(is_spline_face_straight_along_u(triangle.face, 1e-6));
    EXPECT_TRUE(is_spline_face_straight_along_v(triangle.face, 1e-6));

    EXPECT_FALSE(is_spline_face_straight_along_u(nullptr, 1e-6));
}

}  // namespace
