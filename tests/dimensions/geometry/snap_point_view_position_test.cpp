// Where each kind of snap point lies in the flat pattern and in the model
// of a part that was moved: vertex and edge points go with the part's
// transform, other kinds stay put; a radius dimension's circle follows its
// centre point.

#include "dimensions/entities/reference_dimension.h"
#include "dimensions/entities/reference_dimension_create_operations.h"
#include "dimensions/entities/reference_dimension_manager.h"
#include "dimensions/entities/reference_dimension_plane.h"
#include "dimensions/entities/reference_dimension_point.h"
#include "dimensions/geometry/snap_point_view_position.h"
#include "dimensions/operations/dimensions_of_model.h"
#include "model/framework/active_model_root.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/ops/make_edges.h"
#include "sketch/snap_point_kinds.h"
#include "sketch/snap_references.h"
#include "sketch/snap_types.h"
#include "sketch_test_support.h"

#include <numbers>
#include <string>

namespace {

using namespace dimensions;
using sketch_test::expect_position_near;

// A 100 x 50 plate and, in a feature after it, a disk of radius 5 about
// (200, 25); then the part is turned a quarter about z and moved by
// (10, 20, 0), which the flat pattern shows and the outlines do not know.
class MovedPart : public sketch_test::SketchPart {
protected:
    void SetUp() override
    {
        sketch_test::SketchPart::SetUp();
        dimensions::register_dimension_classes();
        NeighbourSlot<DimensionsNeighbour>::install(&model_dimensions);
        active() = root;
        static ActiveModelRootFunction lookup([]() -> entity_qvl* { return active(); });
        NeighbourSlot<ActiveModelRoot>::install(&lookup);

        plate = add_plate(100.0, 50.0);
        auto* owner = new objects_test::plate_feature(part, "Disk");
        ASSERT_TRUE(api_qvl_create_flat_object(owner, 0, true, plane, &disk).ok());
        ASSERT_TRUE(api_curve_arc(SPAposition(200, 25, 0), 5.0, 0.0, 2.0 * std::numbers::pi, circle).ok());
        ASSERT_TRUE(disk->build_Body1D({circle}).ok());
        owner->objects.push_back(disk);
        regenerate();
        part->set_Transf(rotate_transf(std::numbers::pi / 2.0, SPAvector(0, 0, 1)) *
                         translate_transf(SPAvector(10, 20, 0)));
        ASSERT_TRUE(api_qvl_create_reference_dimension_manager(root, &manager).ok());
        ASSERT_TRUE(api_qvl_create_reference_dimension(manager, &holder).ok());
    }
    void TearDown() override
    {
        NeighbourSlot<ActiveModelRoot>::install(nullptr);
        active() = nullptr;
        NeighbourSlot<DimensionsNeighbour>::install(nullptr);
    }
    static smpart_manager*& active()
    {
        static smpart_manager* root_in_use = nullptr;
        return root_in_use;
    }

    // The edge of the disk's outline, the circle the kernel made of it.
    EDGE* disk_edge() const
    {
        ENTITY_LIST edges;
        get_edges(disk->get_Body1D(), edges);
        return edges.count() == 1 ? static_cast<EDGE*>(edges[0]) : nullptr;
    }

    flat_object* plate = nullptr;
    flat_object* disk = nullptr;
    EDGE* circle = nullptr;
    reference_dimension_manager* manager = nullptr;
    reference_dimension* holder = nullptr;
    dimensions::DimensionsOfModel model_dimensions;
};

TEST_F(MovedPart, EachSnapPointKindLiesWhereItsRuleSays)
{
    EDGE* outline_circle = disk_edge();
    ASSERT_NE(outline_circle, nullptr);
    const EDGE_REFERENCE on_circle(outline_circle, 0, 0);
    struct Row {
        std::string kind;
        snap_point* point;
        SPAposition flat;  // in the flat pattern of the moved part
        bool by_part_transform;
        SPAposition model;  // on the sheet's top side, z = thickness 2
    };
    const Row rows[] = {
        // (100, 0) turned to (0, 100), moved to (10, 120).
        {"vertex", make_snap_point(sketch_test::outline_vertex_at(plate, 100, 0), SPAposition(100, 0, 0), holder),
         SPAposition(10, 120, 0), true, SPAposition(100, 0, 2)},
        // The middle (50, 0) of the bottom edge goes to (10, 70).
        {"edge middle", make_snap_point(sketch_test::outline_edge_at(plate, 50, 0), SPAposition(50, 0, 0), holder),
         SPAposition(10, 70, 0), true, SPAposition(50, 0, 2)},
        // The disk's centre (200, 25) goes to (-15, 220).
        {"circle centre", new snap_point_edge(holder, nullptr, true, on_circle, snap_centre), SPAposition(-15, 220, 0),
         true, SPAposition(200, 25, 2)},
        // A quadrant is no rule's: it stays at its outline place.
        {"circle quadrant", new snap_point_edge(holder, nullptr, true, on_circle, snap_quadrant_0),
         SPAposition(205, 25, 0), false, SPAposition(205, 25, 2)},
        // A stored position does not move with the part.
        {"stored position", make_snap_point(nullptr, SPAposition(7, 8, 0), holder), SPAposition(7, 8, 0), false,
         SPAposition(7, 8, 0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        ASSERT_NE(row.point, nullptr);
        SPAposition at;
        ASSERT_TRUE(get_snap_point_view_position(row.point, flat_pattern_space, at));
        expect_position_near(at, row.flat.x(), row.flat.y(), row.flat.z());
        EXPECT_EQ(locate_in_flat_pattern(row.point).by_part_transform, row.by_part_transform);

        // The model shows the part's bodies, which the part's transform has
        // not yet been applied to.
        SPAposition model;
        ASSERT_TRUE(get_snap_point_view_position(row.point, model_space, model));
        expect_position_near(model, row.model.x(), row.model.y(), row.model.z());
    }
}

// In the model an edge snap point is its outline position (an arc's middle
// for a mid point), a thickness lower when taken on the far side, carried by
// the body that holds its edge now: moving the part's solids moves it,
// whatever the flat remembers of its own placement.
TEST_F(MovedPart, AnEdgeSnapPointInTheModelGoesWithTheBodyOfItsEdge)
{
    EDGE* outline_circle = disk_edge();
    EDGE* bottom = sketch_test::outline_edge_at(plate, 50, 0);
    ASSERT_NE(outline_circle, nullptr);
    ASSERT_NE(bottom, nullptr);
    const EDGE_REFERENCE on_circle(outline_circle, 0, 0);
    const EDGE_REFERENCE on_bottom(bottom, 0, 0);
    struct Row {
        std::string kind;
        snap_point* point;
        SPAposition before;  // the solid as regenerated: lifted by the thickness 2
        SPAposition after;   // the solids turned a quarter about z and lifted by 30
    };
    const Row rows[] = {
        // Outline (50, 0, 0).
        {"straight middle, near side", new snap_point_edge(holder, nullptr, true, on_bottom, snap_mid_point),
         SPAposition(50, 0, 2), SPAposition(0, 50, 30)},
        // A thickness lower: (50, 0, -2).
        {"straight middle, far side", new snap_point_edge(holder, nullptr, false, on_bottom, snap_mid_point),
         SPAposition(50, 0, 0), SPAposition(0, 50, 28)},
        // Half way round the circle from its start at (205, 25): (195, 25, 0).
        {"arc middle", new snap_point_edge(holder, nullptr, true, on_circle, snap_mid_point), SPAposition(195, 25, 2),
         SPAposition(-25, 195, 30)},
        // (205, 25, -2).
        {"circle quadrant, far side", new snap_point_edge(holder, nullptr, false, on_circle, snap_quadrant_0),
         SPAposition(205, 25, 0), SPAposition(-25, 205, 28)},
        // (200, 25, 0).
        {"circle centre", new snap_point_edge(holder, nullptr, true, on_circle, snap_centre), SPAposition(200, 25, 2),
         SPAposition(-25, 200, 30)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        SPAposition at;
        ASSERT_TRUE(get_snap_point_view_position(row.point, model_space, at));
        expect_position_near(at, row.before.x(), row.before.y(), row.before.z());
    }
    // The flats keep the placement they were regenerated with; only the
    // solids' transform says where they are now.
    part->apply_Transf(rotate_transf(std::numbers::pi / 2.0, SPAvector(0, 0, 1)) *
                       translate_transf(SPAvector(0, 0, 30)));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        SPAposition at;
        ASSERT_TRUE(get_snap_point_view_position(row.point, model_space, at));
        expect_position_near(at, row.after.x(), row.after.y(), row.after.z());
    }
}

TEST_F(MovedPart, AnEdgeSnapPointWithoutItsEdgeOrPlaneIsNotInTheModel)
{
    // No edge: neither its position nor its plane is known.
    snap_point* unset = new snap_point_edge(holder, nullptr, true, EDGE_REFERENCE(), snap_mid_point);
    SPAposition at(1, 1, 1);
    EXPECT_FALSE(get_snap_point_view_position(unset, model_space, at));
    expect_position_near(at, 0, 0, 0);
}

TEST_F(MovedPart, AnswersNothingForANullPointOrAnotherView)
{
    snap_point* point = make_snap_point(nullptr, SPAposition(7, 8, 0), holder);
    SPAposition at(1, 1, 1);
    EXPECT_FALSE(get_snap_point_view_position(nullptr, flat_pattern_space, at));
    expect_position_near(at, 0, 0, 0);
    at = SPAposition(1, 1, 1);
    EXPECT_FALSE(get_snap_point_view_position(point, 5, at));
    expect_position_near(at, 0, 0, 0);
}

TEST_F(MovedPart, ARadiusInTheFlatPatternTakesItsCircleAlongWithItsCentre)
{
    EDGE* outline_circle = disk_edge();
    ASSERT_NE(outline_circle, nullptr);
    reference_dimension_point* start = nullptr;
    reference_dimension_point* end = nullptr;
    reference_dimension_coordinat_system* frame = nullptr;
    ASSERT_TRUE(api_qvl_create_reference_dimension_point(holder, &start).ok());
    ASSERT_TRUE(api_qvl_create_reference_dimension_point(holder, &end).ok());
    ASSERT_TRUE(api_qvl_create_reference_dimension_coordinat_system(holder, &frame).ok());
    start->set_SnapPointParameter(parameter::snap_point_1,
                                  new snap_point_edge(start, nullptr, true, EDGE_REFERENCE(outline_circle, 0, 0),
                                                      snap_centre),
                                  0);
    frame->set_Kind(plane_of_circle);
    holder->set_Type(radius_dimension);
    holder->set_Space(flat_pattern_space);
    holder->set_StartPoint(start);
    holder->set_EndPoint(end);
    holder->set_Plane(frame);
    (void)start->regenerate_end();

    expect_position_near(start->get_Position(1), -15, 220, 0);
    expect_position_near(start->get_Center(), -15, 220, 0);
    EXPECT_NEAR(start->get_Radius(), 5.0, 1e-9);
    // The quarter turn took the major axis (1, 0, 0) to (0, 1, 0) and the
    // minor axis (0, 1, 0) to (-1, 0, 0); the normal stays (0, 0, 1).
    const SPAunit_vector major = start->get_MajorAxis();
    const SPAunit_vector minor = start->get_MinorAxis();
    expect_position_near(SPAposition(major.x(), major.y(), major.z()), 0, 1, 0);
    expect_position_near(SPAposition(minor.x(), minor.y(), minor.z()), -1, 0, 0);
    EXPECT_NEAR(start->get_Normal().z(), 1.0, 1e-9);
    expect_position_near(frame->get_Origin(), -15, 220, 0);
}

}  // namespace
