// The older punch drawn by its punch display object on a 100 x 100 x 2
// plate: the maker makes its objects at its first show, and the object draws
// the outline and the measure-origin marker the feature computed, in
// numbers. No Designer options: the arrow size is 3.5 (rings of radius 1.75
// and 0.4375, lifted by 0.0875).

#include <cmath>

#include "display/punch_display_object_maker.h"
#include "display/punch_owner_source.h"
#include "display_test_support.h"
#include "features/feature_create_operations.h"
#include "features/flat_feature.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/edge.h"
#include "punch/punch_feature.h"
#include "punch/punch_feature_create_operations.h"
#include "root/model_test_support.h"
#include "sketch/snap_point_kinds.h"

using namespace display_test;

namespace {

constexpr double older_thickness = 2.0;

class OlderPunchDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        register_punch_feature_classes();
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, older_thickness, 1.0, "").ok());
        ASSERT_TRUE(api_qvl_create_flat_feature(part, &plate).ok());
        ASSERT_TRUE(plate->create_FlatObject({}, {}, 0, true, nullptr).ok());
        const SPAposition corners[] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
        std::vector<EDGE*> edges;
        for (int i = 0; i < 4; ++i) {
            EDGE* e = nullptr;
            ASSERT_TRUE(api_curve_line(corners[i], corners[(i + 1) % 4], e).ok());
            edges.push_back(e);
        }
        ASSERT_TRUE(plate->get_FlatObject()->build_Body1D(edges).ok());
        ASSERT_FALSE(regenerate_part(part).status.is_error());
    }

    // Measured from the plate's corner (0, 0), as the part building from an
    // unfold result places it.
    punch_feature* place(punch_feature::Kind kind, double a, double b, double degrees, double d1, double d2)
    {
        punch_feature* punch = nullptr;
        EXPECT_TRUE(api_qvl_create_punch_feature(part, &punch).ok());
        punch->set_Kind(kind);
        if (kind == punch_feature::Kind::circular) {
            punch->set_Diameter(a);
        } else {
            punch->set_SizeX(a);
            punch->set_SizeY(b);
            punch->set_Rotation(degrees);
        }
        VERTEX_REFERENCE corner;
        VERTEX* vertex = nullptr;
        EXPECT_TRUE(find_vertex_reference_at(plate->get_FlatObject(), SPAposition(0, 0, 0), corner, vertex));
        EXPECT_TRUE(punch->set_MeasureOriginSnapPoint(new snap_point_vertex(punch, punch, true, corner)));
        punch->set_Distances(d1, d2);
        EXPECT_TRUE(punch->build_Outline().ok());
        EXPECT_FALSE(regenerate_part(part).status.is_error());
        return punch;
    }

    std::vector<vm_recorded_primitive> drawn(const punch_feature* punch, bool model) const
    {
        auto object = InterfacePtr<EntityDisplayObject>(maker.object_of(punch)).query<IVMDisplayObject>();
        std::vector<vm_recorded_primitive> lines;
        for (const auto& p : draw(object.get(), model ? model_filter().get() : flat_filter().get()))
            if (p.kind == vm_primitive_kind::polyline)
                lines.push_back(p);
        return lines;
    }

    display::PunchDisplayObjectMaker maker;
    ScopedNeighbour<PunchDisplayObjects> installed_maker{&maker};
    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    flat_feature* plate = nullptr;
    std::unique_ptr<model_test::active_root> active;
};

TEST_F(OlderPunchDrawing, ACircleOf10At50And30DrawsItsOutlineAndTheCornersMarker)
{
    fixed_options options;
    punch_feature* punch = place(punch_feature::Kind::circular, 10.0, 0.0, 0.0, 50.0, 30.0);
    EXPECT_EQ(maker.object_of(punch), nullptr) << "made at the first show";
    punch->set_ShowDisplayObjects(true);
    ASSERT_NE(maker.object_of(punch), nullptr);
    EXPECT_TRUE(maker.object_of(punch)->get_Visible());
    ASSERT_NE(maker.origin_widget_of(punch, 2), nullptr);
    EXPECT_TRUE(maker.origin_widget_of(punch, 3)->get_Visible());

    // Flat pattern: the outline of 24 points, then the two rings.
    const auto flat = drawn(punch, false);
    ASSERT_EQ(flat.size(), 3u);
    ASSERT_EQ(flat[0].points.size(), 24u);
    for (const vm_vec3& p : flat[0].points)
        EXPECT_NEAR(std::hypot(p.x - 50.0, p.y - 30.0), 5.0, 1e-9);
    expect_near(flat[0].points[0], {55.0, 30.0, 0.0}, 1e-9);
    ASSERT_EQ(flat[1].points.size(), 25u);
    expect_near(flat[1].points[0], {1.75, 0.0, 0.0875}, 1e-9);
    expect_near(flat[1].points[6], {0.0, 1.75, 0.0875}, 1e-9);
    expect_near(flat[2].points[12], {-0.4375, 0.0, 0.0875}, 1e-9);

    // Model: the outline on the face and through the sheet, then four rings,
    // two on each side of the face.
    const auto model = drawn(punch, true);
    ASSERT_EQ(model.size(), 6u);
    expect_near(model[0].points[0], {55.0, 30.0, 0.0}, 1e-9);
    expect_near(model[1].points[0], {55.0, 30.0, -older_thickness}, 1e-9);
    expect_near(model[2].points[0], {1.75, 0.0, 0.0875}, 1e-9);
    expect_near(model[3].points[0], {1.75, 0.0, -0.0875}, 1e-9);

    // Hidden with the display objects; a suppressed punch draws nothing.
    punch->set_ShowDisplayObjects(false);
    EXPECT_FALSE(maker.object_of(punch)->get_Visible());
    punch->set_ShowDisplayObjects(true);
    punch->set_Suppressed(true);
    EXPECT_FALSE(maker.object_of(punch)->get_Visible());
    EXPECT_FALSE(maker.origin_widget_of(punch, 2)->get_Visible());
}

TEST_F(OlderPunchDrawing, ARectangleTurnedAQuarterDrawsItsFiveCornerPointsTurned)
{
    fixed_options options;
    // 20 x 10 centred on (50, 50), turned 90 degrees: 10 wide, 20 high.
    punch_feature* punch = place(punch_feature::Kind::rectangular, 20.0, 10.0, 90.0, 50.0, 50.0);
    punch->set_ShowDisplayObjects(true);
    const auto flat = drawn(punch, false);
    ASSERT_EQ(flat.size(), 3u);
    ASSERT_EQ(flat[0].points.size(), 5u);
    expect_near(flat[0].points[0], {55.0, 40.0, 0.0}, 1e-9);
    expect_near(flat[0].points[1], {55.0, 60.0, 0.0}, 1e-9);
    expect_near(flat[0].points[2], {45.0, 60.0, 0.0}, 1e-9);
    expect_near(flat[0].points[3], {45.0, 40.0, 0.0}, 1e-9);
    expect_near(flat[0].points[4], {55.0, 40.0, 0.0}, 1e-9);

    // The handles read through the display's reader: the distances' ends,
    // then Size X at the middles of the turned rectangle's top and bottom
    // (its sides along its own x, now the plate's y) and Size Y at the
    // middles of its left and right; the 7th is not used.
    const display::OlderPunchReader reader(*punch);
    for (int view : {display::OlderPunchReader::flat_view, display::OlderPunchReader::model_view}) {
        SCOPED_TRACE(view);
        const auto handles = reader.handles(view);
        ASSERT_EQ(handles.size(), 7u);
        const int parameters[] = {16, 17, 21, 21, 22, 22};
        const vm_vec3 at[] = {{50.0, 0.0, 0.0},  {0.0, 50.0, 0.0},  {50.0, 60.0, 0.0},
                              {50.0, 40.0, 0.0}, {45.0, 50.0, 0.0}, {55.0, 50.0, 0.0}};
        for (std::size_t k = 0; k < 6; ++k) {
            EXPECT_TRUE(handles[k].placed) << k;
            EXPECT_EQ(handles[k].parameter, parameters[k]) << k;
            expect_near(handles[k].position, at[k], 1e-9);
        }
        expect_near(handles[2].x, {0.0, 1.0, 0.0}, 1e-9);
        expect_near(handles[2].y, {-1.0, 0.0, 0.0}, 1e-9);
        EXPECT_FALSE(handles[6].placed);
    }

    // A new distance is drawn after the next show.
    double taken = 0.0;
    punch->set_DoubleParameter(punch_feature::distance1_id, 70.0, taken, 0);
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    punch->update_display();
    expect_near(drawn(punch, false)[0].points[0], {75.0, 40.0, 0.0}, 1e-9);
}

// "Show All": what the user hid of the punch is shown again, its dimensions
// included.
TEST_F(OlderPunchDrawing, ShowAllBringsBackWhatTheUserHid)
{
    fixed_options options;
    punch_feature* punch = place(punch_feature::Kind::circular, 10.0, 0.0, 0.0, 50.0, 30.0);
    punch->set_ShowDisplayObjects(true);
    maker.object_of(punch)->set_HiddenByUser(true);
    maker.origin_widget_of(punch, 3)->set_HiddenByUser(true);
    punch->show_AllDisplayObjects();
    EXPECT_FALSE(maker.object_of(punch)->get_HiddenByUser());
    EXPECT_FALSE(maker.origin_widget_of(punch, 3)->get_HiddenByUser());
    EXPECT_TRUE(punch->get_DimensionRows().shown());
}

}  // namespace
