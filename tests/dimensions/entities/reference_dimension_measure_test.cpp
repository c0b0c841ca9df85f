// What reference dimensions measure on a 100 x 50 plate with a hole of
// diameter 10 at (50, 25), on angled lines and on the faces of a kernel wedge.

#include "dimensions/operations/reference_dimension_operations.h"
#include "platform/kernel/modeling/sweeping.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"
#include "model/history/event_qvl.h"
#include "model/history/history_manager.h"
#include "model/objects/mapping_attribs.h"
#include "reference_dimension_test_support.h"

#include <algorithm>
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

// A wedge swept by the kernel: the triangle (0, 0, 0), (0, 10, 0),
// (0, 10 cos 30, 10 sin 30) drawn out 10 along X. Its bottom face lies in XY,
// its sloped face rises at 30 degrees from the edge along X, and its two
// triangular ends are parallel.
class KernelWedge : public ActiveModel {
protected:
    void SetUp() override
    {
        ActiveModel::SetUp();
        const double c = std::cos(std::numbers::pi / 6);
        const double s = std::sin(std::numbers::pi / 6);
        const SPAposition corners[] = {{0, 0, 0}, {0, 10, 0}, {0, 10 * c, 10 * s}};
        std::vector<EDGE*> sides;
        for (int i = 0; i < 3; ++i) {
            EDGE* side = nullptr;
            ASSERT_TRUE(api_mk_ed_line(corners[i], corners[(i + 1) % 3], side).ok());
            sides.push_back(side);
        }
        ASSERT_TRUE(api_make_ewire(3, sides.data(), wedge).ok());
        ENTITY_LIST profile;
        ASSERT_TRUE(api_cover_wires(wedge, nullptr, profile).ok());
        ASSERT_EQ(profile.count(), 1);
        const outcome swept = api_sw_face_vec(static_cast<FACE*>(profile[0]), 1, SPAvector(10, 0, 0), 0.0, 0);
        ASSERT_TRUE(swept.ok()) << swept.message();
        bottom = face_with_normal(SPAunit_vector(0, 0, 1));
        slope = face_with_normal(SPAunit_vector(0, -s, c));
        near_end = face_at_x(0.0);
        far_end = face_at_x(10.0);
        ASSERT_NE(bottom, nullptr);
        ASSERT_NE(slope, nullptr);
        ASSERT_NE(near_end, nullptr);
        ASSERT_NE(far_end, nullptr);
    }
    void TearDown() override
    {
        if (wedge != nullptr)
            (void)api_del_entity(wedge);
        ActiveModel::TearDown();
    }

    static std::vector<FACE*> faces_of(BODY* body)
    {
        ENTITY_LIST list;
        get_faces(body, list);
        std::vector<FACE*> faces;
        for (ENTITY* e : list)
            faces.push_back(static_cast<FACE*>(e));
        return faces;
    }
    static std::vector<VERTEX*> vertices_of(ENTITY* e)
    {
        ENTITY_LIST list;
        get_vertices(e, list);
        std::vector<VERTEX*> vertices;
        for (ENTITY* v : list)
            vertices.push_back(static_cast<VERTEX*>(v));
        return vertices;
    }
    // The planar face whose plane has this normal, either way round.
    FACE* face_with_normal(const SPAunit_vector& normal) const
    {
        for (FACE* f : faces_of(wedge))
            if (is_PLANE(f->geometry()) && biparallel(static_cast<PLANE*>(f->geometry())->normal(), normal))
                return f;
        return nullptr;
    }
    FACE* face_at_x(double x) const
    {
        for (FACE* f : faces_of(wedge)) {
            const std::vector<VERTEX*> corners = vertices_of(f);
            if (corners.size() == 3 && std::all_of(corners.begin(), corners.end(), [x](VERTEX* v) {
                    return std::fabs(v->position().x() - x) < 1e-9;
                }))
                return f;
        }
        return nullptr;
    }
    // The kernel edge the two faces share, or null.
    static EDGE* shared_edge(FACE* a, FACE* b)
    {
        ENTITY_LIST of_a;
        ENTITY_LIST of_b;
        get_edges(a, of_a);
        get_edges(b, of_b);
        for (ENTITY* e : of_a)
            if (of_b.contains(e))
                return static_cast<EDGE*>(e);
        return nullptr;
    }
    // Three corners of the face as the tool picks them: the two ends of the
    // edge it shares with the other face (in the given order), then a
    // corner away from that edge.
    static std::vector<SPAposition> picked_corners(FACE* face, const SPAposition& first, const SPAposition& second)
    {
        std::vector<SPAposition> picked{first, second};
        for (VERTEX* v : vertices_of(face))
            if (!is_equal(v->position(), first) && !is_equal(v->position(), second)) {
                picked.push_back(v->position());
                break;
            }
        return picked;
    }

    BODY* wedge = nullptr;
    FACE* bottom = nullptr;
    FACE* slope = nullptr;
    FACE* near_end = nullptr;
    FACE* far_end = nullptr;
};

TEST_F(KernelWedge, ItsFacesAt30DegreesRead30AndTheirIntersectionIsAModelEdgeOnTheirEdge)
{
    EDGE* ridge = shared_edge(bottom, slope);
    ASSERT_NE(ridge, nullptr);
    const SPAposition a = ridge->start_pos();
    const SPAposition b = ridge->end_pos();
    // The kernel put the faces' common edge on the X axis, 10 long.
    EXPECT_NEAR(distance_to_point(a, b), 10.0, 1e-9);
    EXPECT_NEAR(std::hypot(a.y(), a.z()) + std::hypot(b.y(), b.z()), 0.0, 1e-9);
    const std::vector<SPAposition> on_bottom = picked_corners(bottom, a, b);
    const std::vector<SPAposition> on_slope = picked_corners(slope, b, a);
    ASSERT_EQ(on_bottom.size(), 3u);
    ASSERT_EQ(on_slope.size(), 3u);

    reference_dimension* angle = make_dimension(face_angle_dimension, plane_across_intersection, on_bottom, on_slope);
    (void)angle->regenerate_end();
    EXPECT_NEAR(angle->compute_Value(), 30.0, 1e-9);
    EXPECT_EQ(angle->get_DisplayString(), "30");
    // Flipping one face measures the other side of it.
    int taken = 0;
    ASSERT_TRUE(angle->get_EndPoint()->set_IntegerParameter(parameter::flip, 1, taken, 0));
    (void)angle->regenerate_end();
    EXPECT_NEAR(angle->compute_Value(), 150.0, 1e-9);

    reference_dimension* line = make_dimension(intersection_line_dimension, plane_across_intersection, on_bottom,
                                               on_slope);
    line->set_ShowDisplayObjects(true);
    (void)line->regenerate_end();
    EDGE* edge = line->get_IntersectionEdge();
    ASSERT_NE(edge, nullptr);
    // The drawn line covers the wedge's own edge, end to end.
    EXPECT_TRUE(is_equal(edge->start_pos(), a));
    EXPECT_TRUE(is_equal(edge->end_pos(), b));
    EXPECT_NE(edge, ridge);
    EXPECT_EQ(get_entity_type_code(edge), intersection_edge_type_code);
    ASSERT_NE(find_entitymap(edge), nullptr);
    EXPECT_EQ(find_entitymap(edge)->get_EntityPointer(), line);
    EXPECT_EQ(line->compute_Value(), 0.0);
    // The plane runs across the line: its normal is the line's direction.
    EXPECT_TRUE(biparallel(line->get_Plane()->get_Axis(2), SPAunit_vector(1, 0, 0)));

    // Hidden, the edge goes; shown again, it comes back.
    line->set_Hidden(true);
    EXPECT_EQ(line->get_IntersectionEdge(), nullptr);
    line->set_Hidden(false);
    EXPECT_NE(line->get_IntersectionEdge(), nullptr);
}

TEST_F(KernelWedge, ItsParallelEndFacesGiveNoEdge)
{
    const std::vector<VERTEX*> near_corners = vertices_of(near_end);
    const std::vector<VERTEX*> far_corners = vertices_of(far_end);
    ASSERT_EQ(near_corners.size(), 3u);
    ASSERT_EQ(far_corners.size(), 3u);
    std::vector<SPAposition> near_at;
    std::vector<SPAposition> far_at;
    for (int i = 0; i < 3; ++i) {
        near_at.push_back(near_corners[i]->position());
        far_at.push_back(far_corners[i]->position());
    }
    reference_dimension* line = make_dimension(intersection_line_dimension, plane_across_intersection, near_at, far_at);
    line->set_ShowDisplayObjects(true);
    (void)line->regenerate_end();
    EXPECT_EQ(line->get_IntersectionEdge(), nullptr);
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

TEST_F(ReferenceDimensionMeasure, AMovedIntersectionLineMovesItsOwnEdge)
{
    const double c = std::cos(std::numbers::pi / 6);
    const double s = std::sin(std::numbers::pi / 6);
    reference_dimension* line = make_dimension(intersection_line_dimension, plane_across_intersection,
                                               {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}},
                                               {{10, 0, 0}, {0, 0, 0}, {0, 10 * c, 10 * s}});
    line->set_ShowDisplayObjects(true);
    (void)line->regenerate_end();
    EDGE* edge = line->get_IntersectionEdge();
    ASSERT_NE(edge, nullptr);
    const entitymap* map = find_entitymap(edge);
    ASSERT_NE(map, nullptr);

    // Both faces rise by 3 and reach 20 along X: the line runs from (0, 0, 3)
    // to (20, 0, 3) now.
    fill(line->get_StartPoint(), {{0, 0, 3}, {20, 0, 3}, {0, 10, 3}});
    fill(line->get_EndPoint(), {{20, 0, 3}, {0, 0, 3}, {0, 10 * c, 3 + 10 * s}});
    (void)line->regenerate_end();

    EXPECT_EQ(line->get_IntersectionEdge(), edge);
    EXPECT_TRUE(is_equal(edge->start_pos(), SPAposition(0, 0, 3)));
    EXPECT_TRUE(is_equal(edge->end_pos(), SPAposition(20, 0, 3)));
    EXPECT_NEAR(edge->length(), 20.0, 1e-9);
    // Half way along the edge is half way along the new segment: its curve
    // moved with its ends.
    EXPECT_TRUE(is_equal(edge->mid_pos(), SPAposition(10, 0, 3)));
    EXPECT_EQ(find_entitymap(edge), map);
    EXPECT_EQ(map->get_EntityPointer(), line);
    EXPECT_EQ(get_entity_type_code(edge), intersection_edge_type_code);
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

// A linear dimension's text placed at a location reads an offset and a
// position along its line, and those give the very location back: a text
// dragged and let go where it stood stays there. Every linear kind, the ends
// in both orders and at different levels (the dimension line then runs on
// the lower one), the text on either side and before, inside and past the
// ends, at sizes from 1/100 to 100 times a plate's. A drag let go at the
// placement it was pressed at stores nothing.
TEST_F(ReferenceDimensionMeasure, ALinearPlacementGivesBackTheLocationItWasReadFrom)
{
    struct Ends {
        SPAposition start;
        SPAposition end;
    };
    const Ends ends[] = {
        {{100, 60, 0}, {0, 0, 0}}, {{0, 0, 0}, {100, 60, 0}}, {{0, 60, 0}, {100, 0, 0}},
        {{100, 0, 0}, {0, 60, 0}}, {{0, 0, 0}, {100, 0, 0}},  {{0, 0, 0}, {0, 60, 0}},
    };
    const SPAposition locations[] = {{130, 30, 0}, {-30, 30, 0}, {50, 90, 0},  {50, -30, 0},
                                     {150, 80, 0}, {-40, -25, 0}, {50, 30, 0}};
    for (const int type : {horizontal_dimension, vertical_dimension, aligned_dimension})
        for (const Ends& e : ends)
            for (const double scale : {0.01, 1.0, 100.0})
                for (const SPAposition& at : locations) {
                    const auto scaled = [scale](const SPAposition& p) {
                        return SPAposition(p.x() * scale, p.y() * scale, p.z() * scale);
                    };
                    reference_dimension* d = make_dimension(type, plane_xy, {scaled(e.start)}, {scaled(e.end)});
                    const SPAposition location = scaled(at);
                    d->set_Location(location);
                    (void)d->regenerate_end();
                    double t = d->get_TextParameter();
                    const double offset = d->compute_Placement(location, t);
                    const SPAposition back = d->location_from_Placement(offset, t);
                    EXPECT_LT((back - location).len(), 1e-9 * scale)
                        << "type " << type << ", ends (" << e.start.x() << ", " << e.start.y() << ") to ("
                        << e.end.x() << ", " << e.end.y() << "), text at (" << at.x() << ", " << at.y()
                        << "), scale " << scale << ": given back at (" << back.x() / scale << ", "
                        << back.y() / scale << ")";
                    // A drag let go at the placement it was pressed at
                    // leaves the location to the last digit and records
                    // nothing.
                    const event_qvl* newest = root->get_HistoryManager()->get_LastAddedUndoEvent();
                    const SPAposition stood = d->get_Location();
                    d->press_widget(parameter::location);
                    d->set_DragPlacement(d->get_PlacementOffset(), d->get_TextParameter());
                    d->release_widget(true);
                    EXPECT_TRUE(d->get_Location().x() == stood.x() && d->get_Location().y() == stood.y() &&
                                d->get_Location().z() == stood.z())
                        << "a drag let go where it began moved the text";
                    EXPECT_EQ(root->get_HistoryManager()->get_LastAddedUndoEvent(), newest) << "and recorded it";
                }
}

}  // namespace
