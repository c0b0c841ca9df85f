// The older punch's display on a 100 x 100 x 2 plate: where its dimensions
// run in both view types, the outline rows and measure-origin marker its
// display object draws, and when they are shown at all. No options are
// started: the dimension offset is 12 + 1.25 and the arrow size 3.5 (marker
// rings of radius 1.75 and 0.4375, lifted by 0.0875).

#include "punch/punch_feature.h"
#include "punch/punch_feature_create_operations.h"

#include "features/feature_create_operations.h"
#include "features/flat_feature.h"
#include "model/neighbours/dimensions_neighbour.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "objects_test_support.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/neighbour_slot.h"
#include "root/model_test_support.h"
#include "sketch/sketch_create_operations.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point_kinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

namespace {

constexpr double display_plate_thickness = 2.0;
constexpr double dimension_offset = 13.25;
constexpr int flat_view = 2;
constexpr int model_view = 3;

void expect_point(const SPAposition& got, double x, double y, double z)
{
    EXPECT_NEAR(got.x(), x, 1e-9);
    EXPECT_NEAR(got.y(), y, 1e-9);
    EXPECT_NEAR(got.z(), z, 1e-9);
}

void expect_vector(const SPAvector& got, double x, double y, double z)
{
    EXPECT_NEAR(got.x(), x, 1e-9);
    EXPECT_NEAR(got.y(), y, 1e-9);
    EXPECT_NEAR(got.z(), z, 1e-9);
}

class OlderPunchDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        register_punch_feature_classes();
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, display_plate_thickness, 1.0, "").ok());
        ASSERT_TRUE(api_qvl_create_flat_feature(part, &plate).ok());
        ASSERT_TRUE(plate->create_FlatObject({}, {}, 0, true, nullptr).ok());
        ASSERT_TRUE(plate->get_FlatObject()->build_Body1D(objects_test::rectangle(0, 0, 100, 100)).ok());
        ASSERT_FALSE(regenerate_part(part).status.is_error());
    }

    VERTEX_REFERENCE corner_at(const SPAposition& at)
    {
        VERTEX_REFERENCE corner;
        VERTEX* vertex = nullptr;
        EXPECT_TRUE(find_vertex_reference_at(plate->get_FlatObject(), at, corner, vertex));
        return corner;
    }

    // Measured from the plate corner `origin` (on `plane` when given), its
    // outline built and its display objects shown.
    punch_feature* place(punch_feature::Kind kind, double a, double b, double degrees, int insertion, double d1,
                         double d2, sketch_plane* plane = nullptr, SPAposition origin = {0, 0, 0})
    {
        punch_feature* punch = nullptr;
        EXPECT_TRUE(api_qvl_create_punch_feature(part, &punch).ok());
        if (punch == nullptr)
            return nullptr;
        punch->set_Kind(kind);
        if (kind == punch_feature::Kind::circular) {
            punch->set_Diameter(a);
        } else {
            punch->set_SizeX(a);
            punch->set_SizeY(b);
            punch->set_Rotation(degrees);
            punch->set_Insertion(insertion);
        }
        punch->set_SketchPlane(plane);
        EXPECT_TRUE(punch->set_MeasureOriginSnapPoint(new snap_point_vertex(punch, punch, true, corner_at(origin))));
        punch->set_Distances(d1, d2);
        const outcome built = punch->build_Outline();
        EXPECT_TRUE(built.ok()) << built.message();
        EXPECT_FALSE(regenerate_part(part).status.is_error());
        punch->set_ShowDisplayObjects(true);
        return punch;
    }

    static const FeatureDimension& row(const punch_feature* punch, int view_type, int parameter)
    {
        static const FeatureDimension none;
        const FeatureDimension* d = punch->get_DimensionRows().find(view_type, parameter);
        EXPECT_NE(d, nullptr) << "view " << view_type << " parameter " << parameter;
        return d != nullptr ? *d : none;
    }

    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    flat_feature* plate = nullptr;
    std::unique_ptr<model_test::active_root> active;
};

TEST_F(OlderPunchDisplay, ACircleOf10At50And30DimensionsItsDistancesAndDiameterInBothViews)
{
    punch_feature* punch = place(punch_feature::Kind::circular, 10.0, 0.0, 0.0, 4, 50.0, 30.0);
    ASSERT_NE(punch, nullptr);
    for (int view : {flat_view, model_view}) {
        SCOPED_TRACE(view);
        const FeatureDimension& d1 = row(punch, view, punch_feature::distance1_id);
        EXPECT_TRUE(d1.placed);
        expect_point(d1.from, 0, 0, 0);
        expect_point(d1.to, 50, 0, 0);
        expect_vector(d1.offset_direction, 0, -1, 0);
        EXPECT_NEAR(d1.offset, dimension_offset, 1e-12);
        const FeatureDimension& d2 = row(punch, view, punch_feature::distance2_id);
        expect_point(d2.from, 0, 0, 0);
        expect_point(d2.to, 0, 30, 0);
        expect_vector(d2.offset_direction, -1, 0, 0);
        // Across the hole, set off below it by the offset and the radius.
        const FeatureDimension& diameter = row(punch, view, punch_feature::diameter_id);
        EXPECT_TRUE(diameter.placed);
        expect_point(diameter.from, 45, 30, 0);
        expect_point(diameter.to, 55, 30, 0);
        EXPECT_NEAR(diameter.offset, dimension_offset + 5.0, 1e-12);
    }
    EXPECT_EQ(punch->get_DimensionRows().find(flat_view, punch_feature::size_x_id), nullptr);
    EXPECT_TRUE(punch->get_DimensionRows().shown());
    EXPECT_EQ(punch->get_DimensionRows().placed_count(), 6);

    // Distance 1 = 70 moves the dimension's end with the next show.
    double taken = 0.0;
    punch->set_DoubleParameter(punch_feature::distance1_id, 70.0, taken, 0);
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    punch->update_display();
    expect_point(row(punch, flat_view, punch_feature::distance1_id).to, 70, 0, 0);
    expect_point(row(punch, model_view, punch_feature::diameter_id).from, 65, 30, 0);
}

TEST_F(OlderPunchDisplay, TheRowsHoldTheOutlineOnBothFacesAndTheMarkerAtTheMeasureOrigin)
{
    punch_feature* punch = place(punch_feature::Kind::circular, 10.0, 0.0, 0.0, 4, 50.0, 30.0);
    ASSERT_NE(punch, nullptr);
    ASSERT_TRUE(punch->get_PreviewMade());
    const punch_feature::DisplayRows& rows = punch->get_DisplayRows();
    ASSERT_EQ(rows.count, 24);
    for (int k = 0; k < rows.count; ++k) {
        const SPAposition& p = rows.flat[static_cast<std::size_t>(k)];
        EXPECT_NEAR(std::hypot(p.x() - 50.0, p.y() - 30.0), 5.0, 1e-9) << k;
    }
    expect_point(rows.flat[0], 55, 30, 0);
    const double a = 5.0 * 2.0 * std::numbers::pi / 23.0;
    expect_point(rows.flat[5], 50 + 5 * std::cos(a), 30 + 5 * std::sin(a), 0);
    expect_point(rows.model_on_plane[0], 55, 30, 0);
    // Without a sketch plane the sheet lies under the outline, as under a
    // new plane.
    expect_point(rows.model_offset[0], 55, 30, -display_plate_thickness);

    // Rings every 15 degrees about the plate corner; the model has them on
    // both sides of the face.
    expect_point(rows.flat_rings[0][0], 1.75, 0, 0.0875);
    expect_point(rows.flat_rings[0][6], 0, 1.75, 0.0875);
    expect_point(rows.flat_rings[0][24], 1.75, 0, 0.0875);
    expect_point(rows.flat_rings[1][12], -0.4375, 0, 0.0875);
    expect_point(rows.model_rings[0][0], 1.75, 0, 0.0875);
    expect_point(rows.model_rings[1][0], 1.75, 0, -0.0875);
    expect_point(rows.model_rings[2][18], 0, -0.4375, 0.0875);
    expect_point(rows.model_rings[3][18], 0, -0.4375, -0.0875);
}

// A plane anchored on the plate's corners (100, 0) and (100, 100) has its x
// axis along the plate's y and its y axis along the plate's -x: a 20 x 10
// rectangle measured 30 and 20 from (100, 0) is centred on (80, 30) and
// turned a quarter with the plane.
TEST_F(OlderPunchDisplay, ARectangleOnATurnedPlaneDimensionsItsSidesBetweenTheOutlineCorners)
{
    PartRegeneration pass;
    ScopedNeighbour<RegenerationNeighbour> regeneration(&pass);
    sketch_plane* plane = nullptr;
    ASSERT_TRUE(api_qvl_create_sketch_plane(part, corner_at({100, 0, 0}), corner_at({100, 100, 0}), 0, &plane).ok());
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    punch_feature* punch =
        place(punch_feature::Kind::rectangular, 20.0, 10.0, 0.0, 4, 30.0, 20.0, plane, SPAposition(100, 0, 0));
    ASSERT_NE(punch, nullptr);
    expect_point(punch->get_Position(), 80, 30, 0);
    for (int view : {flat_view, model_view}) {
        SCOPED_TRACE(view);
        // The model places the plane and the outline flat on the sheet's
        // upper face (z 2).
        const double face = view == model_view ? display_plate_thickness : 0.0;
        const FeatureDimension& d1 = row(punch, view, punch_feature::distance1_id);
        expect_point(d1.from, 100, 0, face);
        expect_point(d1.to, 100, 30, face);
        expect_vector(d1.offset_direction, 1, 0, 0);
        expect_point(row(punch, view, punch_feature::distance2_id).to, 80, 0, face);
        // Size X along the side at the plane's -y, Size Y along its +x side.
        const FeatureDimension& sx = row(punch, view, punch_feature::size_x_id);
        EXPECT_TRUE(sx.placed);
        expect_point(sx.from, 85, 20, face);
        expect_point(sx.to, 85, 40, face);
        expect_vector(sx.offset_direction, 1, 0, 0);
        const FeatureDimension& sy = row(punch, view, punch_feature::size_y_id);
        expect_point(sy.from, 85, 40, face);
        expect_point(sy.to, 75, 40, face);
        expect_vector(sy.offset_direction, 0, 1, 0);
        const FeatureDimension& angle = row(punch, view, punch_feature::angle_id);
        EXPECT_TRUE(angle.angular);
        expect_point(angle.first_leg.end, 80, 50, face);
        expect_point(angle.second_leg.end, 80, 50, face);
    }
    // The outline is drawn on both faces of the sheet, from the plane down.
    const punch_feature::DisplayRows& model = punch->get_DisplayRows();
    expect_point(model.model_on_plane[0], 85, 20, display_plate_thickness);
    expect_point(model.model_offset[0], 85, 20, 0);
    // The marker sits on the plane's origin, turned with the plane.
    const punch_feature::DisplayRows& rows = punch->get_DisplayRows();
    EXPECT_EQ(rows.count, 5);
    expect_point(rows.model_rings[0][0], 100, 1.75, display_plate_thickness + 0.0875);
    expect_point(rows.flat_rings[0][0], 100, 1.75, 0.0875);
    expect_point(rows.flat_rings[0][6], 98.25, 0, 0.0875);
}

// The handles of a Ø10 circle at (50, 30) from the plate corner: at the
// ends of Distance 1 and 2 and on the rim along x, in both views alike; a
// circle uses no 4th to 7th handle and shows no size twice.
TEST_F(OlderPunchDisplay, ACirclesHandlesStandAtItsDistancesEndsAndOnItsRim)
{
    punch_feature* punch = place(punch_feature::Kind::circular, 10.0, 0.0, 0.0, 4, 50.0, 30.0);
    ASSERT_NE(punch, nullptr);
    for (int view : {flat_view, model_view}) {
        SCOPED_TRACE(view);
        const punch_feature::Handles& h = punch->get_Handles(view);
        EXPECT_EQ(h[0].parameter, punch_feature::distance1_id);
        EXPECT_TRUE(h[0].placed);
        expect_point(h[0].position, 50, 0, 0);
        EXPECT_EQ(h[1].parameter, punch_feature::distance2_id);
        expect_point(h[1].position, 0, 30, 0);
        EXPECT_EQ(h[2].parameter, punch_feature::diameter_id);
        expect_point(h[2].position, 55, 30, 0);
        expect_vector(h[2].x, 1, 0, 0);
        expect_vector(h[2].y, 0, 1, 0);
        for (int k = 3; k < punch_feature::handle_count; ++k)
            EXPECT_FALSE(h[static_cast<std::size_t>(k)].placed) << k;
    }
    EXPECT_EQ(punch->get_DimensionRows().find(model_view, punch_feature::diameter_id, 1), nullptr);
    EXPECT_EQ(punch->get_DimensionRows().find(model_view, punch_feature::size_x_id, 1), nullptr);
}

// The 20 x 10 rectangle on the turned plane (centred on (80, 30), its x
// along the plate's y): the size handles stand at the middles of its
// sides, along its own axes; the model view shows Size X and Size Y once
// more on the sheet's lower face (z 0), the flat pattern only once.
TEST_F(OlderPunchDisplay, ARectanglesHandlesStandAtItsSidesMiddlesAndTheModelShowsItsSizesOnBothFaces)
{
    PartRegeneration pass;
    ScopedNeighbour<RegenerationNeighbour> regeneration(&pass);
    sketch_plane* plane = nullptr;
    ASSERT_TRUE(api_qvl_create_sketch_plane(part, corner_at({100, 0, 0}), corner_at({100, 100, 0}), 0, &plane).ok());
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    punch_feature* punch =
        place(punch_feature::Kind::rectangular, 20.0, 10.0, 0.0, 4, 30.0, 20.0, plane, SPAposition(100, 0, 0));
    ASSERT_NE(punch, nullptr);
    for (int view : {flat_view, model_view}) {
        SCOPED_TRACE(view);
        const double face = view == model_view ? display_plate_thickness : 0.0;
        const punch_feature::Handles& h = punch->get_Handles(view);
        expect_point(h[0].position, 100, 30, face);
        expect_point(h[1].position, 80, 0, face);
        const int wanted[] = {punch_feature::distance1_id, punch_feature::distance2_id, punch_feature::size_x_id,
                              punch_feature::size_x_id,    punch_feature::size_y_id,    punch_feature::size_y_id};
        for (int k = 0; k < 6; ++k) {
            EXPECT_TRUE(h[static_cast<std::size_t>(k)].placed) << k;
            EXPECT_EQ(h[static_cast<std::size_t>(k)].parameter, wanted[k]) << k;
        }
        EXPECT_FALSE(h[6].placed);
        expect_point(h[2].position, 80, 40, face);
        expect_point(h[3].position, 80, 20, face);
        expect_point(h[4].position, 75, 30, face);
        expect_point(h[5].position, 85, 30, face);
        expect_vector(h[2].x, 0, 1, 0);
        expect_vector(h[2].y, -1, 0, 0);
    }
    const FeatureDimensionRows& rows = punch->get_DimensionRows();
    EXPECT_EQ(rows.find(flat_view, punch_feature::size_x_id, 1), nullptr);
    const FeatureDimension* sx = rows.find(model_view, punch_feature::size_x_id, 1);
    const FeatureDimension* sy = rows.find(model_view, punch_feature::size_y_id, 1);
    ASSERT_NE(sx, nullptr);
    ASSERT_NE(sy, nullptr);
    EXPECT_TRUE(sx->placed);
    expect_point(sx->from, 85, 20, 0);
    expect_point(sx->to, 85, 40, 0);
    expect_vector(sx->offset_direction, 1, 0, 0);
    EXPECT_TRUE(sy->placed);
    expect_point(sy->from, 85, 40, 0);
    expect_point(sy->to, 75, 40, 0);
    // Ten rows of the two views and the two on the lower face.
    EXPECT_EQ(rows.placed_count(), 12);
}

// Which side a size dimension takes: it keeps off the side where the
// insertion point lies. A 20 x 10 rectangle at (50, 50), unturned.
struct SideCase {
    int insertion;
    double degrees;
    SPAposition size_x_from, size_x_to;
    SPAposition size_y_from, size_y_to;
};

class OlderPunchDimensionSides : public OlderPunchDisplay, public ::testing::WithParamInterface<SideCase> {};

TEST_P(OlderPunchDimensionSides, SizesKeepOffTheInsertionPointsSides)
{
    const SideCase& c = GetParam();
    punch_feature* punch = place(punch_feature::Kind::rectangular, 20.0, 10.0, c.degrees, c.insertion, 50.0, 50.0);
    ASSERT_NE(punch, nullptr);
    const FeatureDimension& sx = row(punch, flat_view, punch_feature::size_x_id);
    expect_point(sx.from, c.size_x_from.x(), c.size_x_from.y(), 0);
    expect_point(sx.to, c.size_x_to.x(), c.size_x_to.y(), 0);
    const FeatureDimension& sy = row(punch, flat_view, punch_feature::size_y_id);
    expect_point(sy.from, c.size_y_from.x(), c.size_y_from.y(), 0);
    expect_point(sy.to, c.size_y_to.x(), c.size_y_to.y(), 0);
    // The model view measures the outline flat's own corners: the same here.
    const FeatureDimension& model_sx = row(punch, model_view, punch_feature::size_x_id);
    expect_point(model_sx.from, c.size_x_from.x(), c.size_x_from.y(), 0);
    expect_point(model_sx.to, c.size_x_to.x(), c.size_x_to.y(), 0);
}

INSTANTIATE_TEST_SUITE_P(Insertions, OlderPunchDimensionSides,
                         ::testing::Values(
                             // Centre: bottom edge and right edge.
                             SideCase{4, 0.0, {40, 45, 0}, {60, 45, 0}, {60, 45, 0}, {60, 55, 0}},
                             // Top-left corner: the rectangle hangs below and right of (50, 50).
                             SideCase{0, 0.0, {50, 40, 0}, {70, 40, 0}, {70, 40, 0}, {70, 50, 0}},
                             // Bottom-right corner: top edge and left edge.
                             SideCase{8, 0.0, {30, 60, 0}, {50, 60, 0}, {30, 50, 0}, {30, 60, 0}},
                             // Top-left, turned 90 degrees about (50, 50): the sides turn along.
                             SideCase{0, 90.0, {60, 50, 0}, {60, 70, 0}, {60, 70, 0}, {50, 70, 0}}));

TEST_F(OlderPunchDisplay, NothingIsShownWhileSuppressedAndTheDimFlagHidesOnlyTheDimensions)
{
    punch_feature* punch = place(punch_feature::Kind::circular, 10.0, 0.0, 0.0, 4, 50.0, 30.0);
    ASSERT_NE(punch, nullptr);
    bool taken = false;
    punch->set_BooleanParameter(punch_feature::dimension_display_id, false, taken, 0);
    EXPECT_FALSE(punch->get_DimensionRows().shown());
    EXPECT_TRUE(punch->get_ShowDisplayObjects());
    punch->set_BooleanParameter(punch_feature::dimension_display_id, true, taken, 0);
    EXPECT_TRUE(punch->get_DimensionRows().shown());

    punch->set_Suppressed(true);
    EXPECT_FALSE(punch->get_DimensionRows().shown());
    // A suppressed punch takes no new places either.
    double moved = 0.0;
    punch->set_DoubleParameter(punch_feature::distance1_id, 20.0, moved, 0);
    punch->set_ShowDisplayObjects(true);
    punch->update_display();
    EXPECT_FALSE(punch->get_DimensionRows().shown());
    expect_point(row(punch, flat_view, punch_feature::distance1_id).to, 50, 0, 0);

    punch->set_Suppressed(false);
    punch->set_ShowDisplayObjects(true);
    EXPECT_TRUE(punch->get_DimensionRows().shown());
    expect_point(row(punch, flat_view, punch_feature::distance1_id).to, 20, 0, 0);
}

// Stands for the dimensions' floor: whether each row was last drawn.
class DrawnRows : public DimensionsNeighbour {
public:
    bool show_feature_dimension(ENTITY*, const FeatureDimension& d, bool visible) override
    {
        drawn[{d.view_type, d.parameter, d.copy}] = visible;
        return true;
    }
    bool shows(int view_type, int parameter, int copy) const
    {
        const auto found = drawn.find({view_type, parameter, copy});
        return found != drawn.end() && found->second;
    }
    std::map<std::tuple<int, int, int>, bool> drawn;
};

// The user's Hide of a model size takes it from both faces at once; the
// flat-pattern size stays, and "Show All" brings both back.
TEST_F(OlderPunchDisplay, HidingAModelSizeTakesItFromBothFaces)
{
    DrawnRows rows;
    ScopedNeighbour<DimensionsNeighbour> installed(&rows);
    punch_feature* punch = place(punch_feature::Kind::rectangular, 20.0, 10.0, 0.0, 4, 30.0, 20.0);
    ASSERT_NE(punch, nullptr);
    const auto size_x = static_cast<ParameterId>(punch_feature::size_x_id);
    EXPECT_TRUE(rows.shows(model_view, size_x, 0));
    EXPECT_TRUE(rows.shows(model_view, size_x, 1));

    punch->hide_Dimension(model_view, size_x);
    EXPECT_FALSE(rows.shows(model_view, size_x, 0));
    EXPECT_FALSE(rows.shows(model_view, size_x, 1)) << "the copy on the sheet's other face goes too";
    EXPECT_TRUE(rows.shows(flat_view, size_x, 0));
    EXPECT_TRUE(rows.shows(model_view, punch_feature::size_y_id, 1));
    punch->update_display();
    EXPECT_FALSE(rows.shows(model_view, size_x, 1)) << "and stays hidden when placed again";

    punch->show_AllDisplayObjects();
    EXPECT_TRUE(rows.shows(model_view, size_x, 0));
    EXPECT_TRUE(rows.shows(model_view, size_x, 1));
}

}  // namespace
