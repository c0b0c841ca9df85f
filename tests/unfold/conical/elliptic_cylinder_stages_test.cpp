// The curve stages of an elliptical cylinder, on a face of semi-axes 20 and
// 10 about +z developed from its middle surface: where generators, chords
// across the cut and section arcs go in the flat.

#include <gtest/gtest.h>

#include <cmath>

#include "elliptic_cylinder_faces.h"
#include "unfold/conical/elliptic_cylinder_stages.h"
#include "unfold/geometry/ge_line.h"

namespace {

using elliptic_cylinder_faces::major;
using elliptic_cylinder_faces::on_face;
using elliptic_cylinder_faces::ratio;

// Each test calls one curve stage and reads the lines it appended to state.developed_loop.
// GoogleTest builds a new fixture for every test, so the loop starts empty and curve counts and
// indices belong to that test alone.
class EllipticCylinderStages : public ::testing::Test {
protected:
    void SetUp() override
    {
        state.axis = GeVector3(0, 0, 1);
        state.major_axis = GeVector3(major, 0, 0);
        state.radius_ratio = ratio;
        state.thickness = 2.0;
        // Side 3 shifts neither semi-axis, so points from on_face lie on the measured ellipse
        // itself and its perimeter, about 96.9, is the flat width.
        state.measure_side = 3;
        state.pass = 1;
        state.developed_loop = std::make_unique<GeBoundedCurve>();
        // The section is derived from state, so the axes, ratio, thickness and side must be set
        // first; the developed length can only follow from its perimeter.
        section = make_elliptic_section(state);
        state.developed_length = section.perimeter;
    }

    // The curve at i must exist and be a GeLine, as the cast result is dereferenced directly;
    // tests assert the curve count before calling this.
    const GeLine& line(int i) const { return *dynamic_cast<const GeLine*>(state.developed_loop->GetCurve(i)); }

    ConicalDevelopState state;
    EllipticSection section;
};

TEST_F(EllipticCylinderStages, VerticesDevelopToTheQuarterLengths)
{
    const double quarters[] = {0.0, M_PI / 2.0, M_PI, 3.0 * M_PI / 2.0};
    for (int i = 0; i < 4; ++i) {
        // With false as the last argument, a point on the cut develops to x = 0 rather than to the
        // perimeter, which is the same generator.
        const EllipticPosition p = elliptic_cylinder_position(on_face(quarters[i], 3.0), section, state, false);
        EXPECT_NEAR(p.x, i * section.quarter, 1e-9) << i;
        EXPECT_NEAR(p.y, 3.0, 1e-12) << i;
    }
    EXPECT_DOUBLE_EQ(section.perimeter, 4.0 * section.quarter);
}

TEST_F(EllipticCylinderStages, GeneratorDevelopsToAVerticalLine)
{
    develop_elliptic_cylinder_segment(on_face(1.0, 0.0), on_face(1.0, 7.0), section, state, false, 5);
    ASSERT_EQ(state.developed_loop->GetCurveCount(), 1);
    EXPECT_NEAR(line(0).GetStart().x, line(0).GetEnd().x, 1e-12);
    EXPECT_NEAR(line(0).GetEnd().y - line(0).GetStart().y, 7.0, 1e-12);
    // The 5 passed in is not put on the line while the flag before it is false; the chord test
    // passes true and gets its 9 back.
    EXPECT_EQ(line(0).GetTag(), 0);
}

TEST_F(EllipticCylinderStages, GeneratorOnTheCutMakesNoLineInPassOne)
{
    // The parameter 0 is the cut itself, where x = 0 and x = perimeter are both edges of the flat.
    develop_elliptic_cylinder_segment(on_face(0.0, 0.0), on_face(0.0, 7.0), section, state, false, 5);
    EXPECT_EQ(state.developed_loop->GetCurveCount(), 0);
}

TEST_F(EllipticCylinderStages, ChordAcrossTheCutIsSplitAtTheInterpolatedHeight)
{
    // From just below the cut up to just above it, rising 4: the height at
    // the edges is interpolated over the developed run from one end to the other.
    const GePoint4 below = on_face(-0.1, 0.0);
    const GePoint4 above = on_face(0.1, 4.0);
    develop_elliptic_cylinder_segment(below, above, section, state, true, 9);
    ASSERT_EQ(state.developed_loop->GetCurveCount(), 2);
    const double length = section.perimeter;
    const double xa = elliptic_cylinder_position(below, section, state, false).x;
    const double xb = elliptic_cylinder_position(above, section, state, false).x;
    // The ends must lie in opposite halves of the flat, otherwise the run through the cut used
    // below would not be the shorter way.
    ASSERT_GT(xa, length / 2.0);
    ASSERT_LT(xb, length / 2.0);
    // The run is the distance from xa to the right edge plus xb from the left edge. Here both are
    // about 1.005, so the edge is met at half the rise, height 2.
    const double at_edge = 4.0 * (length - xa) / (length - xa + xb);
    EXPECT_NEAR(line(0).GetStart().x, xa, 1e-12);
    EXPECT_NEAR(line(0).GetEnd().x, length, 1e-12);
    EXPECT_NEAR(line(0).GetEnd().y, at_edge, 1e-9);
    EXPECT_NEAR(line(1).GetStart().x, 0.0, 1e-12);
    EXPECT_NEAR(line(1).GetStart().y, at_edge, 1e-9);
    EXPECT_NEAR(line(1).GetEnd().x, xb, 1e-12);
    EXPECT_NEAR(line(1).GetEnd().y, 4.0, 1e-12);
    EXPECT_EQ(line(0).GetTag(), 9);
    EXPECT_EQ(line(1).GetTag(), 9);
}

TEST_F(EllipticCylinderStages, FullSectionBelowTheBaseIsALineAtNegativeHeight)
{
    develop_elliptic_cylinder_full_section(GePoint4(0, 0, -4), section, state);
    ASSERT_EQ(state.developed_loop->GetCurveCount(), 1);
    EXPECT_NEAR(line(0).GetStart().y, -4.0, 1e-12);
    // The signed difference also fixes the direction: the line runs from the lower x to the
    // higher.
    EXPECT_NEAR(line(0).GetEnd().x - line(0).GetStart().x, section.perimeter, 1e-12);
}

TEST_F(EllipticCylinderStages, BackwardSectionArcPastTheCutIsSplitAtBothEdges)
{
    // From a quarter turn back through the cut to three quarters.
    develop_elliptic_cylinder_section_arc(GePoint4(0, 0, 1), on_face(M_PI / 2.0, 1), on_face(3.0 * M_PI / 2.0, 1),
                                          false, section, state);
    // Going backward, x falls from about 24.2 to 0, then resumes at 96.9 and falls to 72.7.
    // Forward between the same ends would never meet the cut.
    ASSERT_EQ(state.developed_loop->GetCurveCount(), 2);
    EXPECT_NEAR(line(0).GetStart().x, section.quarter, 1e-9);
    EXPECT_NEAR(line(0).GetEnd().x, 0.0, 1e-12);
    EXPECT_NEAR(line(1).GetStart().x, section.perimeter, 1e-12);
    EXPECT_NEAR(line(1).GetEnd().x, 3.0 * section.quarter, 1e-9);
    EXPECT_NEAR(line(1).GetEnd().y, 1.0, 1e-12);
}

TEST_F(EllipticCylinderStages, RulingStageTakesOnlyGeneratorsOffTheCut)
{
    GePoint4 q1;
    GePoint4 q2;
    EXPECT_TRUE(develop_elliptic_cylinder_ruling(on_face(M_PI, 0), on_face(M_PI, 5), section, state, q1, q2));
    EXPECT_NEAR(q1.x, 2.0 * section.quarter, 1e-9);
    EXPECT_NEAR(q2.y, 5.0, 1e-12);
    // Refused although it is a generator, because it lies on the cut.
    EXPECT_FALSE(develop_elliptic_cylinder_ruling(on_face(0.0, 0), on_face(0.0, 5), section, state, q1, q2));
    // Refused because the parameter changes from 1 to 2, so the segment slants across the face.
    EXPECT_FALSE(develop_elliptic_cylinder_ruling(on_face(1.0, 0), on_face(2.0, 5), section, state, q1, q2));
    // The point pair stage develops the same slanting ends without the generator condition,
    // overwriting q1 and q2.
    develop_elliptic_cylinder_point_pair(on_face(1.0, 0), on_face(2.0, 5), section, state, q1, q2);
    EXPECT_LT(q1.x, q2.x);
}

}  // namespace
