/*
 * Builds small kernel shapes with sizes that can be checked by hand and compares the geometry
 * helpers' answers with them. The tests are independent: what one builds it also deletes, and no
 * state passes between them. Three things are covered: reading and cleaning transforms,
 * classifying faces and edges together with their normals and boxes, and deciding whether points
 * line up or coincide. Tolerances matter throughout, so many cases come in pairs, one just inside
 * a limit and one just outside it.
 */
#include "model/operations/edge_classification.h"
#include "model/operations/geometry_helpers.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

TEST(GeometryHelpers, CleanTransformSnapsNoiseNearZeroAndOneOnly)
{
    const SPAmatrix noisy(SPAvector(0.9999999999999, 1e-13, 0.0), SPAvector(-1e-13, 0.9999999999999, 0.0),
                          SPAvector(0.0, 0.0, -0.9999999999999));
    // The determinant is close to -1, so this is a reflection, and the last check expects the
    // cleaned transform to still report it.
    const SPAtransf t = restore_transf(noisy, SPAvector(1e-13, 2.0, 0.9999999999999), 1.0, false, true, false);
    const SPAtransf clean = clean_transform(t);
    // Exact comparison is needed here: a tolerance would accept the very 1e-13 noise that the
    // cleaning has to remove.
    EXPECT_EQ(clean.affine().element(0, 0), 1.0);
    EXPECT_EQ(clean.affine().element(0, 1), 0.0);
    EXPECT_EQ(clean.affine().element(1, 0), 0.0);
    EXPECT_EQ(clean.affine().element(2, 2), -0.9999999999999);  // near -1 stays
    EXPECT_EQ(clean.translation().x(), 0.0);
    EXPECT_EQ(clean.translation().y(), 2.0);
    EXPECT_EQ(clean.translation().z(), 1.0);
    EXPECT_TRUE(clean.reflect());
}

TEST(GeometryHelpers, TransformOriginAndAxes)
{
    // A quarter turn about z. The third axis is not passed in but follows as x cross y: (0, 1, 0)
    // x (-1, 0, 0) = (0, 0, 1).
    const SPAtransf t = coordinate_transf(SPAposition(1, 2, 3), SPAunit_vector(0, 1, 0), SPAunit_vector(-1, 0, 0));
    EXPECT_TRUE(is_equal(get_transf_origin(t), SPAposition(1, 2, 3)));
    EXPECT_TRUE(is_equal(get_transf_x_axis(t), SPAvector(0, 1, 0)));
    EXPECT_TRUE(is_equal(get_transf_y_axis(t), SPAvector(-1, 0, 0)));
    EXPECT_TRUE(is_equal(get_transf_z_axis(t), SPAvector(0, 0, 1)));
}

TEST(GeometryHelpers, FaceNormalsKindsAndRoots)
{
    BODY* block = nullptr;
    ASSERT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(4, 3, 2), block).ok());
    ENTITY_LIST faces;
    ASSERT_TRUE(api_get_faces(block, faces).ok());
    for (ENTITY* e : faces) {
        auto* face = static_cast<FACE*>(e);
        // Every face of the block points out of it.
        const SPAvector n = get_face_normal(face);
        const SPAposition root = get_plane_face_root(face);
        // One unit along the normal must leave the block. On the face at x = 4 the step ends at x
        // = 5; a normal pointing inwards would end at x = 3.
        const SPAposition outside = root + n;
        EXPECT_TRUE(outside.x() < 0 || outside.x() > 4 || outside.y() < 0 || outside.y() > 3 || outside.z() < 0 ||
                    outside.z() > 2);
        EXPECT_EQ(get_face_surface_kind(face), surface_kind::plane);
    }
    EXPECT_TRUE(is_zero(get_face_normal(nullptr)));
    EXPECT_EQ(get_face_surface_kind(nullptr), surface_kind::none);

    BODY* cylinder = nullptr;
    ASSERT_TRUE(
        api_solid_cylinder_cone(SPAposition(0, 0, 0), SPAposition(0, 0, 5), 2.0, 2.0, 2.0, nullptr, cylinder).ok());
    faces.clear();
    ASSERT_TRUE(api_get_faces(cylinder, faces).ok());
    // The count proves that the curved face was met; without it the loop could match nothing and
    // still pass. For that face the helper gives the axis direction, here from (0, 0, 0) to (0, 0,
    // 5), as a cylinder has no single normal.
    int cylinders = 0;
    for (ENTITY* e : faces)
        if (get_face_surface_kind(static_cast<FACE*>(e)) == surface_kind::circular_cylinder) {
            ++cylinders;
            EXPECT_TRUE(is_equal(get_face_normal(static_cast<FACE*>(e)), SPAvector(0, 0, 1)));
        }
    EXPECT_EQ(cylinders, 1);

    SPAposition low;
    SPAposition high;
    ASSERT_TRUE(api_apply_transf(block, translate_transf(SPAvector(10, 0, 0))).ok());
    // The box is wanted in model space, so the move by 10 counts: x runs from 0 + 10 to 4 + 10,
    // while y and z keep their extent.
    ASSERT_TRUE(get_body_model_box(block, low, high));
    EXPECT_TRUE(is_equal(low, SPAposition(10, 0, 0)));
    EXPECT_TRUE(is_equal(high, SPAposition(14, 3, 2)));
    EXPECT_FALSE(get_body_model_box(nullptr, low, high));
    (void)api_delent(block);
    (void)api_delent(cylinder);
}

TEST(GeometryHelpers, CurveKinds)
{
    EDGE* line = nullptr;
    EDGE* circle = nullptr;
    EDGE* half = nullptr;
    EDGE* ellipse = nullptr;
    ASSERT_TRUE(api_curve_line(SPAposition(0, 0, 0), SPAposition(1, 0, 0), line).ok());
    ASSERT_TRUE(api_curve_arc(SPAposition(0, 0, 0), 5.0, 0.0, 2.0 * std::numbers::pi, circle).ok());
    ASSERT_TRUE(api_curve_arc(SPAposition(0, 0, 0), 5.0, 0.0, std::numbers::pi, half).ok());
    // The parameters 0 to 1 cover just a piece of the ellipse. Unlike a circle, which becomes an
    // arc when it is open, it keeps its kind.
    ASSERT_TRUE(api_curve_ellipse(SPAposition(0, 0, 0), SPAposition(4, 0, 0), 0.5, 0.0, 1.0, ellipse).ok());
    EXPECT_EQ(get_edge_curve_kind(line, true, 0.01), curve_kind::line);
    EXPECT_EQ(get_edge_curve_kind(circle, true, 0.01), curve_kind::circle);
    EXPECT_EQ(get_edge_curve_kind(half, true, 0.01), curve_kind::arc);
    EXPECT_EQ(get_edge_curve_kind(ellipse, true, 0.01), curve_kind::ellipse);
    EXPECT_EQ(get_edge_curve_kind(nullptr, true, 0.01), curve_kind::none);

    const SPAposition bow[] = {{0, 0, 0}, {5, 0.03, 0}, {10, 0, 0}};
    EDGE* spline = nullptr;
    ASSERT_TRUE(api_curve_spline(3, bow, nullptr, nullptr, spline).ok());
    // The middle point lies 0.03 off the chord. That is within 0.05, so the spline passes for a
    // line, but not within 0.01. With the flag false the straightness is not considered, whatever
    // the tolerance.
    EXPECT_EQ(get_edge_curve_kind(spline, true, 0.05), curve_kind::line);
    EXPECT_EQ(get_edge_curve_kind(spline, true, 0.01), curve_kind::spline);
    EXPECT_EQ(get_edge_curve_kind(spline, false, 0.05), curve_kind::spline);
    for (EDGE* e : {line, circle, half, ellipse, spline})
        (void)api_del_entity(e);
}

TEST(GeometryHelpers, CollinearPointsAndPointLists)
{
    using points = std::vector<SPAposition>;
    EXPECT_TRUE(are_points_collinear(points{{0, 0, 0}, {5, 1e-9, 0}, {10, 0, 0}}, 0.0));
    EXPECT_FALSE(are_points_collinear(points{{0, 0, 0}, {5, 1e-7, 0}, {10, 0, 0}}, 0.0));  // 1e-8 at least
    EXPECT_TRUE(are_points_collinear(points{{0, 0, 0}, {5, 1e-7, 0}, {10, 0, 0}}, 1e-6));
    EXPECT_FALSE(are_points_collinear(points{{0, 0, 0}, {5, 0, 0}, {0, 0, 0}}, 1.0));  // closed list
    EXPECT_FALSE(are_points_collinear(points{{0, 0, 0}}, 1.0));
    // The match has a tolerance somewhere between these two offsets: 1e-9 is the same point, 1e-6
    // is another one.
    EXPECT_TRUE(is_point_in_list(SPAposition(1, 2, 3 + 1e-9), points{{0, 0, 0}, {1, 2, 3}}));
    EXPECT_FALSE(is_point_in_list(SPAposition(1, 2, 3 + 1e-6), points{{0, 0, 0}, {1, 2, 3}}));
}

}  // namespace
