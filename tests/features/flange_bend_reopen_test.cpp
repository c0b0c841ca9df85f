// A flanged plate saved and opened again edits as the model it came from:
// changing the bend's reliefs moves the bend zone's far corners by the
// reliefs and rebuilds the same solid, and saving again writes the text it
// was read from.

#include "flange_bend_test_support.h"
#include "model/root/model_file.h"
#include "model_test_support.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"

#include <vector>

namespace {

using flange_test::FlangedPlate;

constexpr double reopened_radius = 3.0;
constexpr double reopened_flange_length = 25.0;
constexpr double relief1_depth = 5.0;
constexpr double relief2_depth = 7.0;

// The model's parts in file order: the plate, its flange bend, the flange.
FlangedPlate parts_of(smpart* part)
{
    FlangedPlate read;
    read.plate = static_cast<flat_feature*>(part->get_FirstFeature());
    if (read.plate == nullptr || !is_flange_bend_feature(read.plate->get_NextFeature()))
        return read;
    read.bend = static_cast<flange_bend_feature*>(read.plate->get_NextFeature());
    read.flange = static_cast<flat_feature*>(read.bend->get_NextFeature());
    return read;
}

std::vector<SPAposition> zone_outline(const FlangedPlate& made)
{
    ENTITY_LIST vertices;
    EXPECT_TRUE(api_get_vertices(made.bend->get_BendObject()->get_Body1D(), vertices).ok());
    std::vector<SPAposition> points;
    for (ENTITY* v : vertices)
        points.push_back(static_cast<VERTEX*>(v)->position());
    return points;
}

double part_volume(smpart* part)
{
    BODY* solid = part->unite_Bodies3D();
    EXPECT_NE(solid, nullptr);
    if (solid == nullptr)
        return 0.0;
    double volume = 0.0;
    EXPECT_TRUE(api_body_volume(solid, volume).ok());
    api_delent(solid);
    return volume;
}

// Sets both reliefs and regenerates; the bend zone's corners on the edge
// stay, its far corners (the edge runs from x = 100 to x = 0) come in by
// the reliefs.
void change_reliefs(smpart* part, const FlangedPlate& made)
{
    const std::vector<SPAposition> before = zone_outline(made);
    ASSERT_EQ(before.size(), 4U);
    flange_placement::Dimensions dims = made.bend->get_Dimensions();
    dims.relief1 = relief1_depth;
    dims.relief2 = relief2_depth;
    made.bend->set_Dimensions(dims);
    const RegenerationResult regenerated = regenerate_part(part);
    ASSERT_FALSE(regenerated.status.is_error());
    for (const std::string& m : regenerated.messages)
        ADD_FAILURE() << m;

    const std::vector<SPAposition> after = zone_outline(made);
    ASSERT_EQ(after.size(), 4U);
    int far_corners = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const SPAvector moved = after[i] - before[i];
        EXPECT_NEAR(moved.y(), 0.0, 1e-9) << i;
        EXPECT_NEAR(moved.z(), 0.0, 1e-9) << i;
        if (before[i].y() < 60.0 + 1e-9) {
            EXPECT_NEAR(moved.x(), 0.0, 1e-9) << "corner " << i << " lies on the edge";
        } else {
            ++far_corners;
            const double expected = before[i].x() > 50.0 ? -relief1_depth : relief2_depth;
            EXPECT_NEAR(moved.x(), expected, 1e-9) << "far corner " << i;
        }
    }
    EXPECT_EQ(far_corners, 2);
}

class FlangeBendReopen : public ::testing::Test {
protected:
    void SetUp() override
    {
        register_feature_classes();
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.0, reopened_radius, "").ok());
    }

    objects_test::constant_k_factor k_half{50};
    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    std::unique_ptr<model_test::active_root> active;
};

TEST_F(FlangeBendReopen, ReliefsChangedAfterReopeningMoveTheZoneAndGiveTheSameSolid)
{
    const FlangedPlate made = flange_test::make_flanged_plate(part, reopened_radius, reopened_flange_length);
    ASSERT_NE(made.flange, nullptr);
    const std::string saved = model_test::save_text(root);

    smpart_manager* reopened = nullptr;
    const outcome opened = api_open_model_text(saved, reopened);
    ASSERT_TRUE(opened.ok()) << opened.message();
    smpart* read_part = reopened->get_FirstSMPart();
    ASSERT_NE(read_part, nullptr);
    const FlangedPlate read = parts_of(read_part);
    ASSERT_NE(read.bend, nullptr);
    ASSERT_NE(read.flange, nullptr);

    const double without_reliefs = part_volume(read_part);
    EXPECT_NEAR(without_reliefs, part_volume(part), 1e-9);
    change_reliefs(part, made);
    change_reliefs(read_part, read);
    const double never_saved = part_volume(part);
    EXPECT_NEAR(part_volume(read_part), never_saved, 1e-9);
    // The reliefs cut material away: an opened model left unchanged would
    // keep the volume it had.
    EXPECT_LT(never_saved, without_reliefs - 1.0);
}

TEST_F(FlangeBendReopen, SavingAnOpenedModelWritesTheTextItWasReadFrom)
{
    const FlangedPlate made = flange_test::make_flanged_plate(part, reopened_radius, reopened_flange_length);
    ASSERT_NE(made.flange, nullptr);
    const std::string saved = model_test::save_text(root);
    smpart_manager* reopened = nullptr;
    ASSERT_TRUE(api_open_model_text(saved, reopened).ok());
    EXPECT_TRUE(model_test::save_text_undated(reopened) == model_test::without_save_date(saved));
}

}  // namespace
