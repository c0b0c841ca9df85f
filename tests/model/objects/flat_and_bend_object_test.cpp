/*
 * Checks that flats become plates or cuts, that bad outlines are refused, how a bend's allowance
 * is computed, and that both kinds of object survive their saved records. Each test starts from a
 * fresh manager, made active, and a part of thickness 2 and inner radius 1. The volume test goes
 * through regenerate_part to get its solid, whereas outlines, allowances and records are tested
 * directly on the object.
 */
#include "model/framework/model_version.h"
#include "model/objects/bend_object.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "objects_test_support.h"
#include "platform/kernel/modeling/mass_props.h"
#include "../root/model_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using objects_test::add_flat;
using objects_test::plate_feature;

class FlatAndBendObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        // The guard needs the manager, so it can only be built here, hence the pointer. A fatal
        // failure in SetUp makes gtest skip the test body, so tests can use part without checking
        // it.
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 1.0, "").ok());
    }

    static double volume_of(BODY* body)
    {
        double volume = 0.0;
        // EXPECT, because ASSERT needs a function that returns void; after a failure the volume is
        // still returned.
        EXPECT_TRUE(api_body_volume(body, volume).ok());
        return volume;
    }

    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    std::unique_ptr<model_test::active_root> active;
};

TEST_F(FlatAndBendObjectTest, PlateSweepsToThicknessAndKeepsItsHole)
{
    auto* plate = new plate_feature(part, "Plate");
    auto* hole = new plate_feature(part, "Hole");
    flat_object* flat = add_flat(plate, true, 0.0, 0.0, 10.0, 5.0);
    flat_object* cut = add_flat(hole, false, 2.0, 2.0, 4.0, 3.0);

    const RegenerationResult result = regenerate_part(part);
    ASSERT_FALSE(result.status.is_error()) << result.failed.count();
    ASSERT_NE(flat->get_Body3D(), nullptr);
    EXPECT_EQ(cut->get_Body3D(), nullptr) << "a cut gets no solid of its own";
    // The hole belongs to another feature but is taken out of the plate: 100 - 4 = 96.
    EXPECT_NEAR(volume_of(flat->get_Body3D()), 10.0 * 5.0 * 2.0 - 2.0 * 1.0 * 2.0, 1e-6);
}

TEST_F(FlatAndBendObjectTest, OutlineThatDoesNotCloseIsRefusedAndChangesNothing)
{
    auto* owner = new plate_feature(part, "Plate");
    flat_object* flat = nullptr;
    ASSERT_TRUE(api_qvl_create_flat_object(owner, 0, true, nullptr, &flat).ok());
    std::vector<EDGE*> edges = objects_test::rectangle(0.0, 0.0, 4.0, 3.0);
    // Three of the four sides are left. The flat had no outline before, so a refusal must leave it
    // with none.
    edges.pop_back();
    EXPECT_FALSE(flat->build_Body1D(edges).ok());
    EXPECT_EQ(flat->get_Body1D(), nullptr);
}

TEST_F(FlatAndBendObjectTest, OutlineThatCrossesItselfIsRefused)
{
    auto* owner = new plate_feature(part, "Plate");
    flat_object* flat = nullptr;
    ASSERT_TRUE(api_qvl_create_flat_object(owner, 0, true, nullptr, &flat).ok());
    // A good outline goes in first, so that the refusal below has something to preserve; comparing
    // the body pointer shows that it was not even rebuilt.
    ASSERT_TRUE(flat->build_Body1D(objects_test::rectangle(0.0, 0.0, 1.0, 1.0)).ok());
    BODY* before = flat->get_Body1D();
    // A bow tie: (0,0) (2,2) (2,0) (0,2).
    const SPAposition corners[] = {{0.0, 0.0, 0.0}, {2.0, 2.0, 0.0}, {2.0, 0.0, 0.0}, {0.0, 2.0, 0.0}};
    std::vector<EDGE*> edges;
    // The index wraps round, so this outline does close; what is wrong with it is that its two
    // diagonals cross at (1, 1).
    for (int i = 0; i < 4; ++i) {
        EDGE* e = nullptr;
        ASSERT_TRUE(api_curve_line(corners[i], corners[(i + 1) % 4], e).ok());
        edges.push_back(e);
    }
    const outcome refused = flat->build_Body1D(edges);
    EXPECT_FALSE(refused.ok());
    EXPECT_NE(refused.message().find("crosses itself"), std::string::npos) << refused.message();
    EXPECT_EQ(flat->get_Body1D(), before) << "the flat keeps its outline";
}

TEST_F(FlatAndBendObjectTest, BendAllowanceOfRightAngle)
{
    objects_test::constant_k_factor k_one(100);
    auto* owner = new plate_feature(part, "Bend");
    bend_object* bend = nullptr;
    ASSERT_TRUE(api_qvl_create_bend_object(owner, 0, 90.0, 1.0, nullptr, &bend).ok());
    EXPECT_DOUBLE_EQ(bend->get_KFactor().value(), 1.0);
    // The allowance is (K * thickness / 2 + radius) * angle in radians. With K = 1 this is 2 * pi
    // / 2, about 3.1416; the wanted factor of 0.4 below takes over from the constant one and gives
    // 1.4 * pi / 2, about 2.1991.
    EXPECT_NEAR(bend->get_BendAllowance().value(), (1.0 * 2.0 / 2.0 + 1.0) * std::numbers::pi / 2.0, 1e-12);
    bend->set_WantedKFactor(0.4);
    EXPECT_NEAR(bend->get_BendAllowance().value(), (0.4 * 2.0 / 2.0 + 1.0) * std::numbers::pi / 2.0, 1e-12);
}

TEST_F(FlatAndBendObjectTest, BendAllowanceWithoutPartIsZero)
{
    bend_object* bend = nullptr;
    ASSERT_TRUE(api_qvl_create_bend_object(nullptr, 0, 90.0, 1.0, nullptr, &bend).ok());
    // Radius 1 and 90 degrees would still give about 1.571 at thickness 0, so zero is a case of
    // its own and not the formula's result.
    EXPECT_EQ(bend->get_BendAllowance(), 0.0);
}

// flat_object record tokens: 6 group owner (113); 7-12 the two references;
// 13 AxisToAlign; 14 Operation; 15-30 stored reference transform; 31-34
// bodies and first bend line; 35-36 sketch plane, owning feature (103);
// 37-52 alignment transform (129); 53-84 reference and model transform (130).
model_test::record_edit flat_edit(int version, const char* operation)
{
    // Token 14 is listed both as dropped and with a new text, which puts the wanted operation in
    // its place.
    model_test::record_edit edit{"flat_object-", {14}, {{14, operation}}};
    if (version < 113)
        edit.drop.push_back(6);
    if (version < 103)
        edit.drop.insert(edit.drop.end(), {35, 36});
    // One loop covers two additions with different versions: at 129 tokens 37 to 52 stay and 53 to
    // 84 go, while at 128 all 48 go.
    for (int i = 37; i <= 84; ++i)
        if ((i <= 52 && version < 129) || (i > 52 && version < 130))
            edit.drop.push_back(i);
    return edit;
}

TEST_F(FlatAndBendObjectTest, FlatRecordRestoresPerVersion)
{
    struct Case {
        int version;
        const char* operation;
        bool plate;
    };
    // Each row tests a version and an operation together. 128 and 129 lie either side of the
    // alignment transform, and 0, 2 and 7 are stored values that must not read back as a plate.
    const Case cases[] = {{102, "1", true}, {128, "2", false}, {129, "0", false}, {130, "7", false}, {159, "1", true}};
    auto* flat = new flat_object(1, true, nullptr);
    flat->set_AlignmentTransf(translate_transf(SPAvector(0.0, 0.0, 5.0)));
    const std::string current = model_test::save_text(flat);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        ENTITY_LIST all;
        const outcome restored = model_test::restore_text(
            model_test::as_model_version(current, c.version, {flat_edit(c.version, c.operation)}), c.version, all);
        ASSERT_TRUE(restored.ok()) << restored.message();
        auto* back = model_test::first_of<flat_object>(all);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->get_Operation(), c.plate) << "only a stored 1 is a plate";
        EXPECT_EQ(back->get_AxisToAlign(), 1);
        EXPECT_EQ(back->get_AlignmentTransf().identity(), c.version < 129);
        EXPECT_EQ(back->get_OwningFeature(), nullptr);
    }
}

TEST_F(FlatAndBendObjectTest, BendRecordRoundTrips)
{
    auto* owner = new plate_feature(part, "Bend");
    bend_object* bend = nullptr;
    ASSERT_TRUE(api_qvl_create_bend_object(owner, 1, 45.0, 0.5, nullptr, &bend).ok());
    // With the flag off the bend must return its own 0.5 and not the part's radius of 1.
    bend->set_UsePartData(false);
    bend->set_WantedKFactor(0.3);
    bend->set_BendAxis(SPAposition(1.0, 2.0, 0.0), SPAunit_vector(0.0, -1.0, 0.0), SPAunit_vector(0.0, 0.0, -1.0));

    ENTITY_LIST all;
    const outcome restored = model_test::restore_text(model_test::save_text(bend), get_current_model_version(), all);
    ASSERT_TRUE(restored.ok()) << restored.message();
    auto* back = model_test::first_of<bend_object>(all);
    ASSERT_NE(back, nullptr);
    EXPECT_DOUBLE_EQ(back->get_Angle(), 45.0);
    EXPECT_NEAR(back->get_AngleRadians(), std::numbers::pi / 4.0, 1e-15);
    EXPECT_DOUBLE_EQ(back->get_InnerRadius(), 0.5);
    EXPECT_FALSE(back->get_UsePartData());
    EXPECT_DOUBLE_EQ(back->get_WantedKFactor(), 0.3);
    EXPECT_EQ(back->get_AxisToAlign(), 1);
    EXPECT_TRUE(back->get_Operation());
    EXPECT_DOUBLE_EQ(back->get_AxisDirection().y(), -1.0);
    EXPECT_DOUBLE_EQ(back->get_BendDirection().z(), -1.0);
    EXPECT_DOUBLE_EQ(back->get_AxisPosition().y(), 2.0);
}

}  // namespace
