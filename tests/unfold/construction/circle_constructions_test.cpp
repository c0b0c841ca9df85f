/*
 * Checks the constructions of circles, arcs and fillets from points, chords, segments and tangents
 * on figures whose centre and radius are known beforehand. Each construction returns whether a
 * solution exists and fills its output arguments, so the tests assert success before they read
 * them. Outputs are reused from call to call, and nothing is read after a call that is expected to
 * fail. The sign of the normal carries the sense of travel: +Z for counter-clockwise, -Z for
 * clockwise.
 */
#include <gtest/gtest.h>

#include "geometry_test_support.h"

#include <cmath>

#include "geometry/circles/circle_constructions.h"
#include "unfold/geometry/ge_constants.h"

namespace {

// One row of the table: the points in the order of travel and the circle expected through them.
// The order matters for normal_z, not for the centre or the radius.
struct ThreePointCase {
    SPAposition p0, p1, p2;
    SPAposition centre;
    double radius;
    double normal_z;
};

TEST(CircleConstructions, CircleThroughThreePointsTable)
{
    // The first two rows hold the same points in opposite order: going over the top from left to
    // right is clockwise and gives -1, the way back gives +1.
    const ThreePointCase cases[] = {
        {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {1, 0, 0}, 1.0, -1.0},
        {{2, 0, 0}, {1, 1, 0}, {0, 0, 0}, {1, 0, 0}, 1.0, 1.0},
        {{5, 0, 3}, {0, 5, 3}, {-5, 0, 3}, {0, 0, 3}, 5.0, 1.0},
        {{13, 7, 0}, {10, 10, 0}, {10, 4, 0}, {10, 7, 0}, 3.0, 1.0},
    };
    for (const ThreePointCase& c : cases) {
        SPAposition centre;
        SPAunit_vector normal;
        double radius = 0.0;
        ASSERT_TRUE(find_circle_through_points(c.p0, c.p1, c.p2, centre, normal, radius));
        expect_position(centre, c.centre.x(), c.centre.y(), c.centre.z());
        EXPECT_NEAR(radius, c.radius, 1e-9);
        EXPECT_NEAR(normal.z(), c.normal_z, 1e-12);
    }
}

TEST(CircleConstructions, DegenerateThreePoints)
{
    SPAposition centre;
    SPAunit_vector normal;
    double radius = 0.0;
    // Points on one line have no circle of finite radius, and a repeated point leaves no plane to
    // put one in.
    EXPECT_FALSE(find_circle_through_points({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, centre, normal, radius));
    EXPECT_FALSE(find_circle_through_points({0, 0, 0}, {0, 0, 0}, {2, 1, 0}, centre, normal, radius));
    EXPECT_FALSE(get_three_point_plane_normal({0, 0, 0}, {1, 1, 1}, {3, 3, 3}, normal));
    // The normal follows the order of the points: +X crossed with +Y is +Z.
    ASSERT_TRUE(get_three_point_plane_normal({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, normal));
    EXPECT_NEAR(normal.z(), 1.0, 1e-12);
}

TEST(CircleConstructions, ArcCentreForChord)
{
    const SPAunit_vector z(0, 0, 1);
    SPAposition centre;
    SPAposition mid;
    // The chord exactly a diameter: the centre is its middle.
    ASSERT_TRUE(find_arc_centre_for_chord({0, 0, 0}, {4, 0, 0}, 2.0, z, centre, mid));
    expect_position(centre, 2, 0, 0);
    // The arc runs counter-clockwise from (0, 0) to (4, 0) about +Z, so it passes below the chord.
    expect_position(mid, 2, -2, 0);
    // A chord of 4.1 does not fit into a circle of diameter 4.
    EXPECT_FALSE(find_arc_centre_for_chord({0, 0, 0}, {4.1, 0, 0}, 2.0, z, centre, mid));
    // Chord 6 of a circle of radius 5: centre 4 to the left of the chord.
    ASSERT_TRUE(find_arc_centre_for_chord({0, 0, 0}, {6, 0, 7}, 5.0, z, centre, mid));
    // The height over the chord is sqrt(25 - 9) = 4. The end point's offset of 7 along the normal
    // is ignored and the centre stays at the start point's level.
    expect_position(centre, 3, 4, 0);
    // The shorter arc is meant: its middle is 4 - 5 = -1, on the far side of the chord from the
    // centre.
    expect_position(mid, 3, -1, 0);
    // The points differ only along the normal, so the chord has no length in the plane.
    EXPECT_FALSE(find_arc_centre_for_chord({0, 0, 0}, {0, 0, 7}, 5.0, z, centre, mid));
}

TEST(CircleConstructions, FilletBetweenLines)
{
    SPAposition centre;
    SPAposition t1;
    SPAposition t2;
    SPAunit_vector normal;
    // The path turns left by 90 degrees at the origin. The tangent length is 2 / tan(45 degrees) =
    // 2, measured back along the first line and forward along the second.
    ASSERT_TRUE(find_fillet_between_lines({-10, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 10, 0}, 2.0, centre, t1, t2, normal));
    expect_position(t1, -2, 0, 0);
    expect_position(t2, 0, 2, 0);
    expect_position(centre, -2, 2, 0);
    EXPECT_NEAR(normal.z(), 1.0, 1e-12);

    // A 60-degree corner: tangent length r / tan(30 degrees).
    const double r = 1.0;
    const SPAposition far(10 * std::cos(ge::pi / 3), 10 * std::sin(ge::pi / 3), 0);
    ASSERT_TRUE(find_fillet_between_lines({10, 0, 0}, {0, 0, 0}, {0, 0, 0}, far, r, centre, t1, t2, normal));
    // About 1.732 for radius 1; the sharper the corner, the farther the tangent points lie from
    // it.
    const double b = r / std::tan(ge::pi / 6);
    expect_position(t1, b, 0, 0);
    EXPECT_NEAR((centre - t1).len(), r, 1e-9);
    EXPECT_NEAR((centre - t2).len(), r, 1e-9);

    // Lines in one direction form no corner, and a radius of 0 gives no arc.
    EXPECT_FALSE(find_fillet_between_lines({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, 1.0, centre, t1, t2, normal));
    EXPECT_FALSE(find_fillet_between_lines({-1, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 1, 0}, 0.0, centre, t1, t2, normal));
}

TEST(CircleConstructions, CircleThroughSegmentPair)
{
    SPAposition centre;
    SPAposition m1;
    SPAposition m2;
    SPAunit_vector normal;
    // Two chords of the unit circle: (1, 0) to (0, 1) to (-1, 0).
    ASSERT_TRUE(find_circle_through_segment_pair({1, 0, 0}, {0, 1, 0}, {0, 1, 0}, {-1, 0, 0}, centre, m1, m2, normal));
    expect_position(centre, 0, 0, 0);
    // The middles lie on the arcs at 45 and 135 degrees, not on the chords, whose middles would be
    // at 0.5.
    const double h = std::sqrt(0.5);
    expect_position(m1, h, h, 0);
    expect_position(m2, -h, h, 0);
    EXPECT_NEAR(normal.z(), 1.0, 1e-12);
    // The second segment starts at (0, 2) and not where the first one ends, so the pair is no
    // chain.
    EXPECT_FALSE(find_circle_through_segment_pair({1, 0, 0}, {0, 1, 0}, {0, 2, 0}, {-1, 0, 0}, centre, m1, m2, normal));
}

TEST(CircleConstructions, TangentArcThroughPoint)
{
    SPAposition centre;
    SPAunit_vector normal;
    SPAunit_vector direction;
    double radius = 0.0;
    // Leaving (0, 0) along +x towards (2, 2): the quarter circle about (0, 2).
    ASSERT_TRUE(
        find_tangent_arc_through_point({0, 0, 0}, {2, 2, 0}, SPAvector(1, 0, 0), centre, normal, radius, direction));
    // The centre lies on the perpendicular to the tangent at the start, at (0, c). Equal distances
    // require c * c = 4 + (2 - c) * (2 - c), so c = 2.
    expect_position(centre, 0, 2, 0);
    EXPECT_NEAR(radius, 2.0, 1e-12);
    EXPECT_NEAR(normal.z(), 1.0, 1e-12);
    // The returned direction is the tangent at the end point: after a quarter turn, +x has become
    // +y.
    EXPECT_NEAR(direction.x(), 0.0, 1e-12);
    EXPECT_NEAR(direction.y(), 1.0, 1e-12);
    // The export's form: start, tangent, end.
    ASSERT_TRUE(find_tangent_arc_through_point({0, 0, 0}, SPAvector(1, 0, 0), {2, -2, 0}, centre, normal, radius));
    // The mirrored target puts the centre on the other side and makes the arc clockwise.
    expect_position(centre, 0, -2, 0);
    EXPECT_NEAR(normal.z(), -1.0, 1e-12);

    // A target straight ahead would need an infinite radius. A zero tangent and a target equal to
    // the start leave the circle undetermined too.
    EXPECT_FALSE(
        find_tangent_arc_through_point({0, 0, 0}, {2, 0, 0}, SPAvector(1, 0, 0), centre, normal, radius, direction));
    EXPECT_FALSE(find_tangent_arc_through_point({0, 0, 0}, {2, 0, 0}, SPAvector(), centre, normal, radius, direction));
    EXPECT_FALSE(
        find_tangent_arc_through_point({0, 0, 0}, {0, 0, 0}, SPAvector(0, 1, 0), centre, normal, radius, direction));
}

}  // namespace
