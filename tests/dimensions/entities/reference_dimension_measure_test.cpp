// What reference dimensions measure on a 100 x 50 plate with a hole of
// diameter 10 at (50, 25), on angled lines and on the faces of a wedge.

#include "dimensions/operations/reference_dimension_operations.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/edge.h"
#include "model/objects/mapping_attribs.h"
#include "reference_dimension_test_support.h"

#include <cmath>
#include <numbers>

namespace {

using namespace dimensions;
using dimensions_test::ActiveModel;

using ReferenceDimensionMeasure = ActiveModel;

TEST_F(ReferenceDimensionMeasure, DistancesOnThePlateReadTheirSignedLengths)
{
    struct Case {
        int type;
        SPAposition start;
        SPAposition end;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {horizontal_dimension, {0, 0, 0}, {100, 0, 0}, 100.0, "100"},
        {horizontal_dimension, {100, 0, 0}, {0, 0, 0}, -100.0, "100"},
        {vertical_dimension, {0, 50, 0}, {0, 0, 0}, 50.0, "50"},
        {vertical_dimension, {0, 0, 0}, {0, 50, 0}, -50.0, "50"},
        {aligned_dimension, {0, 0, 0}, {100, 50, 0}, std::sqrt(12500.0), "111.8"},
        // A horizontal distance between corners at different heights counts
        // only the run along X.
        {horizontal_dimension, {0, 0, 0}, {100, 50, 0}, 100.0, "100"},
    };
    for (const Case& c : cases) {
        reference_dimension* d = make_dimension(c.type, plane_xy, {c.start}, {c.end});
        d->set_Location(SPAposition(50, -20, 0));
        (void)d->regenerate_end();
        EXPECT_NEAR(d->compute_Value(), c.value, 1e-9) << c.type;
        EXPECT_EQ(d->get_DisplayString(), c.text);
    }
    EXPECT_NEAR(std::sqrt(12500.0), 111.80340, 5e-6);
}

TEST_F(ReferenceDimensionMeasure, TheHolesRadiusAndDiameterReadR5AndADiameterSign)
{
    reference_dimension* radius = make_dimension(radius_dimension, plane_of_circle, {{50, 25, 0}}, {{50, 25, 0}});
    radius->get_StartPoint()->set_Circle(SPAposition(50, 25, 0), 5.0, 1.0, SPAunit_vector(1, 0, 0),
                                         SPAunit_vector(0, 0, 1), 0.0, 2 * std::numbers::pi);
    radius->set_Text("R<>");
    (void)radius->regenerate_end();
    EXPECT_DOUBLE_EQ(radius->compute_Value(), 5.0);
    EXPECT_EQ(radius->get_DisplayString(), "R5");
    EXPECT_EQ(radius->get_OverlayString(), "");
    // The circle's plane is the dimension's plane.
    EXPECT_TRUE(is_equal(radius->get_Plane()->get_Origin(), SPAposition(50, 25, 0)));
    EXPECT_TRUE(is_equal(radius->get_Plane()->get_Axis(2), SPAunit_vector(0, 0, 1)));

    reference_dimension* diameter = make_dimension(diameter_dimension, plane_of_circle, {{50, 25, 0}}, {{50, 25, 0}});
    diameter->get_StartPoint()->set_Circle(SPAposition(50, 25, 0), 5.0, 1.0, SPAunit_vector(1, 0, 0),
                                           SPAunit_vector(0, 0, 1), 0.0, 2 * std::numbers::pi);
    (void)diameter->regenerate_end();
    EXPECT_DOUBLE_EQ(diameter->compute_Value(), 10.0);
    EXPECT_EQ(diameter->get_DisplayString(), "O10");
    EXPECT_EQ(diameter->get_OverlayString(), " /");
    diameter->set_Text("Ab<> mm <x");
    (void)diameter->compute_Value();
    EXPECT_EQ(diameter->get_DisplayString(), "AbO10 mm <x");
    EXPECT_EQ(diameter->get_OverlayString(), "Ab /");
}

TEST_F(ReferenceDimensionMeasure, LinesAtSixtyDegreesRead60)
{
    const double c = std::cos(std::numbers::pi / 3);
    const double s = std::sin(std::numbers::pi / 3);
    ASSERT_TRUE(create_reference_dimension_between_lines({0, 0, 0}, {10, 0, 0}, {0, 0, 0}, {10 * c, 10 * s, 0},
                                                         {8, 4, 0}, plane_xy, 0.0, "<>"));
    reference_dimension* d = get_first_reference_dimension();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->get_Type(), line_angle_dimension);
    EXPECT_NEAR(d->compute_Value(), 60.0, 1e-9);
    EXPECT_EQ(d->get_DisplayString(), "60");
    // The text sits at the location: its radius about the vertex.
    EXPECT_NEAR(d->get_PlacementOffset(), std::sqrt(80.0), 1e-9);
}

// A wedge with its edge along X: the bottom face in XY, the sloped face
// rising at 30 degrees. Each face is given by three of its corners.
struct Wedge {
    double c = std::cos(std::numbers::pi / 6);
    double s = std::sin(std::numbers::pi / 6);
    std::vector<SPAposition> bottom{{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
    std::vector<SPAposition> slope{{10, 0, 0}, {0, 0, 0}, {0, 10 * c, 10 * s}};
};

TEST_F(ReferenceDimensionMeasure, TheFacesOfAWedgeRead30AndTheirIntersectionIsAModelEdge)
{
    const Wedge w;
    reference_dimension* angle = make_dimension(face_angle_dimension, plane_across_intersection, w.bottom, w.slope);
    (void)angle->regenerate_end();
    EXPECT_NEAR(angle->compute_Value(), 30.0, 1e-9);
    EXPECT_EQ(angle->get_DisplayString(), "30");
    // Flipping one face measures the other side of it.
    int taken = 0;
    ASSERT_TRUE(angle->get_EndPoint()->set_IntegerParameter(parameter::flip, 1, taken, 0));
    (void)angle->regenerate_end();
    EXPECT_NEAR(angle->compute_Value(), 150.0, 1e-9);

    reference_dimension* line = make_dimension(intersection_line_dimension, plane_across_intersection, w.bottom, w.slope);
    line->set_ShowDisplayObjects(true);
    (void)line->regenerate_end();
    EDGE* edge = line->get_IntersectionEdge();
    ASSERT_NE(edge, nullptr);
    EXPECT_TRUE(is_equal(edge->start_pos(), SPAposition(0, 0, 0)));
    EXPECT_TRUE(is_equal(edge->end_pos(), SPAposition(10, 0, 0)));
    EXPECT_EQ(get_entity_type_code(edge), intersection_edge_type_code);
    ASSERT_NE(find_entitymap(edge), nullptr);
    EXPECT_EQ(find_entitymap(edge)->get_EntityPointer(), line);
    EXPECT_EQ(line->compute_Value(), 0.0);
    // The plane runs across the line: its normal is the line's direction.
    EXPECT_TRUE(is_equal(line->get_Plane()->get_Axis(2), SPAunit_vector(1, 0, 0)) ||
                is_equal(line->get_Plane()->get_Axis(2), SPAunit_vector(-1, 0, 0)));

    // Hidden, the edge goes; shown again, it comes back.
    line->set_Hidden(true);
    EXPECT_EQ(line->get_IntersectionEdge(), nullptr);
    line->set_Hidden(false);
    EXPECT_NE(line->get_IntersectionEdge(), nullptr);
}

TEST_F(ReferenceDimensionMeasure, ParallelFacesGiveNoEdgeAndDegeneratePlanesNoNaN)
{
    reference_dimension* line = make_dimension(intersection_line_dimension, plane_across_intersection,
                                               {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}, {{0, 0, 5}, {10, 0, 5}, {0, 10, 5}});
    line->set_ShowDisplayObjects(true);
    (void)line->regenerate_end();
    EXPECT_EQ(line->get_IntersectionEdge(), nullptr);

    // Three points of one place: a defined plane of zero axes, measured as 0.
    reference_dimension* flat = make_dimension(aligned_dimension, plane_by_snap_points, {{1, 1, 0}}, {{4, 5, 0}});
    for (ParameterId id : {parameter::plane_origin, parameter::major_axis_start, parameter::major_axis_end,
                           parameter::minor_axis_start, parameter::minor_axis_end})
        flat->get_Plane()->set_SnapPointParameter(id, make_snap_point(nullptr, SPAposition(2, 2, 2), flat->get_Plane()),
                                                  0);
    (void)flat->regenerate_end();
    for (int i = 0; i < 3; ++i) {
        const SPAunit_vector axis = flat->get_Plane()->get_Axis(i);
        EXPECT_FALSE(std::isnan(axis.x()) || std::isnan(axis.y()) || std::isnan(axis.z()));
        EXPECT_TRUE(is_zero(axis));
    }
    EXPECT_FALSE(std::isnan(flat->compute_Value()));
}

TEST_F(ReferenceDimensionMeasure, StandardAndDefinedPlanesGiveTheirFrames)
{
    reference_dimension* yz = make_dimension(horizontal_dimension, plane_yz, {{0, 0, 0}}, {{0, 3, 0}});
    reference_dimension* xz = make_dimension(horizontal_dimension, plane_xz, {{0, 0, 0}}, {{3, 0, 0}});
    (void)yz->regenerate_end();
    (void)xz->regenerate_end();
    EXPECT_TRUE(is_equal(yz->get_Plane()->get_Axis(2), SPAunit_vector(1, 0, 0)));
    EXPECT_TRUE(is_equal(xz->get_Plane()->get_Axis(2), SPAunit_vector(0, -1, 0)));
    EXPECT_NEAR(yz->compute_Value(), 3.0, 1e-12);

    // A minor axis askew to the major one is made square to it in their plane.
    ASSERT_TRUE(create_reference_dimension_in_plane({0, 0, 0}, {0, 0, 7}, {1, 0, 3}, vertical_dimension, {0, 0, 0},
                                                    {0, 4, 0}, {0, 3, 3}, 0.0, "<>"));
    reference_dimension* defined = manager()->get_LastReferenceDimension();
    EXPECT_TRUE(is_equal(defined->get_Plane()->get_Axis(0), SPAunit_vector(0, 1, 0)));
    EXPECT_TRUE(is_equal(defined->get_Plane()->get_Axis(1), SPAunit_vector(0, 0, 1)));
    EXPECT_NEAR(std::fabs(defined->compute_Value()), 7.0, 1e-12);
}

}  // namespace
