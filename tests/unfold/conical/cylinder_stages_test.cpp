// The curve stages of the circular cylinder on their own: chords across the
// cut, arcs about the axis and full circles, on the cylinder of radius 10
// developed from its middle surface (neutral radius 10, L = 20 pi).

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "cylinder_faces.h"
#include "unfold/conical/cylinder_stages.h"
#include "unfold/geometry/ge_circle.h"
#include "unfold/geometry/ge_line.h"

namespace {

using cylinder_faces::on_cylinder;

// Calls the curve stages directly on a hand-made state, without going through Unfold. Each test
// takes a fresh state, sets the pass, edge flags and points to map before the call, then reads the
// lines added to the developed loop. Along x a line holds the angle times 10, along y the height
// on the axis. Angle 0 is the cut, so a point there can appear at x = 0 or at x = L.
const double length = 20.0 * std::numbers::pi;

ConicalDevelopState middle_surface_state(int pass)
{
    ConicalDevelopState s;
    s.axis = GeVector3(0, 0, 1);
    // Angles count from this direction. Its length 10 is also the neutral radius here, so one
    // degree is L / 360 wide.
    s.major_axis = GeVector3(10, 0, 0);
    s.thickness = 2.0;
    s.measure_side = 3;
    s.developed_length = length;
    s.pass = pass;
    s.developed_loop = std::make_unique<GeBoundedCurve>();
    return s;
}

const GeLine& line_at(const ConicalDevelopState& s, int i)
{
    // The cast to a reference throws if the curve is not a line. The index is not checked, so
    // tests assert the curve count first.
    return dynamic_cast<const GeLine&>(*s.developed_loop->GetCurve(i));
}

void expect_line(const GeLine& line, double x0, double y0, double x1, double y1)
{
    EXPECT_NEAR(line.GetStart().x, x0, 1e-9);
    EXPECT_NEAR(line.GetStart().y, y0, 1e-9);
    EXPECT_NEAR(line.GetEnd().x, x1, 1e-9);
    EXPECT_NEAR(line.GetEnd().y, y1, 1e-9);
}

double degrees(double d) { return d * std::numbers::pi / 180.0; }

TEST(CylinderStages, ChordAcrossTheCutSplitsAtTheEdgesAtOneHeight)
{
    ConicalDevelopState s = middle_surface_state(2);
    s.points_to_map.Add(on_cylinder(10, degrees(350), 0.0));
    s.points_to_map.Add(on_cylinder(10, degrees(10), 4.0));
    // The two arrays run in parallel: each point to map needs its own marker entry, which the
    // stage replaces with the image at the same index.
    s.mapped_points.Add(no_point_marker);
    s.mapped_points.Add(no_point_marker);
    develop_cylinder_segment(on_cylinder(10, degrees(350), 0.0), on_cylinder(10, degrees(10), 4.0), s, true, 7);
    ASSERT_EQ(s.developed_loop->GetCurveCount(), 2);
    // 10 degrees (10 pi / 18 long) on either side of the cut: it meets the
    // edges half way up.
    const double side = 10.0 * degrees(10);
    // The chord covers 20 degrees and rises 4, so after 10 degrees it reaches the cut at height 4
    // * 10 / 20 = 2. Both pieces must use that height, or the outline would not match across the
    // cut.
    expect_line(line_at(s, 0), length - side, 0.0, length, 2.0);
    expect_line(line_at(s, 1), 0.0, 2.0, side, 4.0);
    EXPECT_EQ(line_at(s, 0).GetTag(), 7);
    EXPECT_EQ(line_at(s, 1).GetTag(), 7);
    EXPECT_NEAR(s.mapped_points[0].x, length - side, 1e-9);
    EXPECT_NEAR(s.mapped_points[1].x, side, 1e-9);
    EXPECT_NEAR(s.mapped_points[1].y, 4.0, 1e-9);
}

TEST(CylinderStages, GeneratorOnTheCutDevelopsOnlyInPassTwo)
{
    for (int pass : {1, 2}) {
        ConicalDevelopState s = middle_surface_state(pass);
        // The point lies on the cut, where x = 0 and x = L are both possible; this flag selects x
        // = 0.
        s.touches_start = true;
        develop_cylinder_segment(on_cylinder(10, 0.0, 0.0), on_cylinder(10, 0.0, 5.0), s, false, 3);
        ASSERT_EQ(s.developed_loop->GetCurveCount(), pass == 1 ? 0 : 1);
        if (pass == 2) {
            expect_line(line_at(s, 0), 0.0, 0.0, 0.0, 5.0);
            // The line on the cut does not keep the tag 3 passed in.
            EXPECT_EQ(line_at(s, 0).GetTag(), 0);
        }
    }
}

TEST(CylinderStages, CutPointGoesToTheSideWhereTheFaceLies)
{
    ConicalDevelopState s = middle_surface_state(2);
    // With this flag the end at angle 0 goes to x = L. At x = 0 the line would run back across the
    // whole pattern instead of covering the last quarter, from 15 pi to 20 pi.
    s.touches_end = true;
    develop_cylinder_segment(on_cylinder(10, degrees(270), 0.0), on_cylinder(10, 0.0, 0.0), s, false, 3);
    ASSERT_EQ(s.developed_loop->GetCurveCount(), 1);
    expect_line(line_at(s, 0), 15.0 * std::numbers::pi, 0.0, length, 0.0);
    // Compared without tolerance, because expect_line would also accept a value that is merely
    // close to the edge.
    EXPECT_EQ(line_at(s, 0).GetEnd().x, length);  // exactly
}

TEST(CylinderStages, CrossSectionArcOverTheCutGivesTwoLines)
{
    ConicalDevelopState s = middle_surface_state(1);
    // The arc passes 360 degrees, so its end at 420 is the point at 60 and the second line stops
    // at L / 6.
    const GeArc arc(GePoint4(0, 0, 3), 10.0, GeVector3(0, 0, 1), degrees(300), degrees(420));
    develop_cylinder_cross_section_arc(arc, s);
    ASSERT_EQ(s.developed_loop->GetCurveCount(), 2);
    expect_line(line_at(s, 0), length * 300 / 360, 3.0, length, 3.0);
    expect_line(line_at(s, 1), 0.0, 3.0, length * 60 / 360, 3.0);
}

TEST(CylinderStages, CrossSectionArcInTheNegativeSense)
{
    ConicalDevelopState s = middle_surface_state(1);
    // About -z the frame turns x over: angle a is the point at 180 - a degrees.
    const GeArc arc(GePoint4(0, 0, -2), 10.0, GeVector3(0, 0, -1), degrees(180 - 90), degrees(180 - 30));
    // The arc runs from 90 to 150 in its own frame, which is from 90 down to 30 degrees on the
    // cylinder. The line must keep that sense and run towards smaller x, from L / 4 to L / 12.
    develop_cylinder_cross_section_arc(arc, s);
    ASSERT_EQ(s.developed_loop->GetCurveCount(), 1);
    expect_line(line_at(s, 0), length / 4, -2.0, length / 12, -2.0);
}

TEST(CylinderStages, FullCircleIsALineAcrossTheWholeWidth)
{
    // A height below the origin must keep its sign, and the line still runs from x = 0 to x = L.
    for (double z : {5.0, -5.0}) {
        ConicalDevelopState s = middle_surface_state(1);
        develop_cylinder_circle(GeCircle(GePoint4(0, 0, z), 10.0, GeVector3(0, 0, 1)), s);
        ASSERT_EQ(s.developed_loop->GetCurveCount(), 1);
        expect_line(line_at(s, 0), 0.0, z, length, z);
    }
}

TEST(CylinderStages, FirstCurveToReachAPointGivesItsImage)
{
    ConicalDevelopState s = middle_surface_state(2);
    const GePoint4 corner = on_cylinder(10, degrees(90), 0.0);
    s.points_to_map.Add(corner);
    s.mapped_points.Add(no_point_marker);
    develop_cylinder_segment(on_cylinder(10, degrees(45), 0.0), corner, s, false, 1);
    // The corner ends the first segment and starts this one. Its image, already set at 90 degrees
    // as x = L / 4, must still be there after the second call.
    develop_cylinder_segment(corner, on_cylinder(10, degrees(90), 9.0), s, false, 2);
    EXPECT_NEAR(s.mapped_points[0].x, length / 4, 1e-9);
    EXPECT_NEAR(s.mapped_points[0].y, 0.0, 1e-9);
}

TEST(CylinderStages, PositionAlongTheAxisIsSigned)
{
    const ConicalDevelopState s = middle_surface_state(1);
    EXPECT_NEAR(develop_cylinder_position(on_cylinder(10, 1.0, 4.0), s).axial, 4.0, 1e-12);
    EXPECT_NEAR(develop_cylinder_position(on_cylinder(10, 1.0, -4.0), s).axial, -4.0, 1e-12);
    // The angle is in radians and does not change when the point lies below the origin.
    EXPECT_NEAR(develop_cylinder_position(on_cylinder(10, 1.0, -4.0), s).angle, 1.0, 1e-12);
}

}  // namespace
