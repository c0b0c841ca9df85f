// An older flange as the display reads it: the preview's bend arcs start on
// the bend zone's first line and end on its last one, as the feature's
// outline computed them (radius 3, sheet 2, 90 degrees, second flat 20 on a
// 100 long edge), and the display's maker makes the flange's eighteen
// handles where the feature put them, hiding those of the parts not in use.

#include <gtest/gtest.h>

#include "display/flange_display_object_maker.h"
#include "display/flange_display_objects.h"
#include "display/flange_owner_source.h"
#include "model_test_support.h"
#include "old_flange_test_support.h"
#include "options/options_holder.h"
#include "platform/services/neighbour_slot.h"
#include "platform/vm/math/spa_convert.h"

namespace {

namespace fo = flange_outline;

class FlangeReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        register_feature_classes();
        COptionsHolder::Create();
        COptionsHolder::GetCompensation().m_intCompensationMethod = compensation_constant;
        COptionsHolder::GetCompensation().m_intConstantKFactor = 50;
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 3.0, "").ok());
        made = old_flange_test::make_old_flanged_plate(part);
        ASSERT_NE(made.flange, nullptr);
        ASSERT_TRUE(made.flange->has_Outline());
    }
    void TearDown() override { COptionsHolder::Destroy(); }

    static void expect_at(const vm_vec3& drawn, const SPAposition& computed, const char* what)
    {
        EXPECT_NEAR(drawn.x, computed.x(), 1e-9) << what;
        EXPECT_NEAR(drawn.y, computed.y(), 1e-9) << what;
        EXPECT_NEAR(drawn.z, computed.z(), 1e-9) << what;
    }

    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    std::unique_ptr<model_test::active_root> active;
    old_flange_test::OldFlangedPlate made;
};

TEST_F(FlangeReaderTest, ThePreviewsBendArcsRunFromTheZonesFirstLineToItsLast)
{
    const display::FlangeReader reader(*made.flange);
    EXPECT_TRUE(reader.preview());
    EXPECT_TRUE(reader.bend_zone());
    EXPECT_TRUE(reader.plate());
    EXPECT_FALSE(reader.reversed_normals());
    EXPECT_EQ(reader.bend_angle_degrees(), 90.0);
    EXPECT_EQ(reader.inner_radius(), 3.0);
    EXPECT_EQ(reader.thickness(), 2.0);
    double allowance = 0.0;
    ASSERT_TRUE(reader.bend_allowance(allowance));
    EXPECT_NEAR(allowance, (0.5 * 2.0 / 2.0 + 3.0) * std::numbers::pi / 2.0, 1e-12);

    const fo::Outline& o = made.flange->get_Outline();
    const FlangeBendArcs arcs = compute_flange_bend_arcs(reader);
    expect_at(arcs.inner1[0], o.bend_start_b.start, "inner arc's first point");
    expect_at(arcs.outer1[0], o.bend_start_a.start, "outer arc's first point");
    expect_at(arcs.inner1[23], o.bend_end_inner.start, "inner arc's last point");
    expect_at(arcs.outer1[23], o.bend_end_outer.start, "outer arc's last point");
    expect_at(arcs.inner2[23], o.bend_end_inner.end, "inner arc's last point at the edge's end");
    // The second flat stands r + 20 above the plate's top (z = t), between
    // y = 63 and 65.
    const auto c = reader.plate_corners();
    EXPECT_NEAR(c[5].z, 2.0 + 3.0 + 20.0, 1e-9);
    EXPECT_NEAR(c[5].y, 63.0, 1e-9);
    EXPECT_NEAR(c[4].y, 65.0, 1e-9);
    // The flat pattern: the zone as wide as its allowance, the flat 20
    // beyond.
    const auto flats = reader.flat_outlines();
    EXPECT_NEAR(flats[1][1].y - flats[1][0].y, allowance, 1e-9);
    EXPECT_NEAR(flats[2][2].y, 60.0 + allowance + 20.0, 1e-9);
}

TEST_F(FlangeReaderTest, TheMakerPlacesTheHandlesOfThePartsInUse)
{
    display::FlangeDisplayObjectMaker maker;
    ScopedNeighbour<FlangeDisplayObjects> installed(&maker);
    made.flange->set_ShowDisplayObjects(true);
    ASSERT_NE(maker.outline_of(made.flange), nullptr);
    EXPECT_TRUE(maker.outline_of(made.flange)->get_Visible());
    // Row one: no first flat (handles 0 to 2 hidden), the angle, the second
    // flat's length at the middle of its far side, pointing up.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_FALSE(maker.handle_of(made.flange, i)->get_Visible()) << i;
    EXPECT_EQ(maker.handle_of(made.flange, 3)->get_ParameterId(), fo::angle);
    EntityDisplayObject* length = maker.handle_of(made.flange, 4);
    ASSERT_TRUE(length->get_Visible());
    EXPECT_EQ(length->get_ParameterId(), fo::flat2_length);
    EXPECT_EQ(length->get_DisplayKind(), display_kind_model);
    expect_at(length->get_DragOrigin(), SPAposition(50.0, 63.0, 25.0), "length handle");
    EXPECT_NEAR(length->get_DragDirection().z, 1.0, 1e-12);
    // Handle mode 1: the second flat's end handles drive the bend's
    // extensions.
    EXPECT_EQ(maker.handle_of(made.flange, 5)->get_ParameterId(), fo::bend_start_extension);
    // Row two, in the flat pattern: no angle; the length across the edge.
    EXPECT_FALSE(maker.handle_of(made.flange, 9 + 3)->get_Visible());
    EntityDisplayObject* flat_length = maker.handle_of(made.flange, 9 + 4);
    EXPECT_EQ(flat_length->get_ParameterId(), fo::flat2_length);
    EXPECT_EQ(flat_length->get_DisplayKind(), display_kind_flat);
    EXPECT_NEAR(flat_length->get_DragDirection().y, 1.0, 1e-12);

    made.flange->set_ShowDisplayObjects(false);
    EXPECT_FALSE(maker.outline_of(made.flange)->get_Visible());
    EXPECT_FALSE(maker.handle_of(made.flange, 4)->get_Visible());
}

}  // namespace
