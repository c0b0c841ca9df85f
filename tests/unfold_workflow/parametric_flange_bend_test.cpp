// The parametric build's request for a flange bend on the edge of a built
// flat: the creator makes the bend inside the build's transaction, so a
// later refusal of the build takes it back.

#include "features/feature_create_operations.h"
#include "features/flange_bend_feature.h"
#include "features/flat_feature.h"
#include "features/register_feature_classes.h"
#include "model/objects/bend_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "model_test_support.h"
#include "objects_test_support.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "unfold_workflow/parametric_features.h"

#include <gtest/gtest.h>

namespace {

using namespace unfold_workflow;

// Each test gets a fresh manager and active root. The part is not made in SetUp, because build has
// to create it inside its own transaction for the rollback test to mean anything.
class ParametricFlangeBend : public ::testing::Test {
protected:
    void SetUp() override
    {
        register_feature_classes();
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<model_test::active_root>(root);
    }

    // In the build's transaction: the part, its 100 x 60 flat, then the
    // flange bend on the flat's 100 edge at y = 60, as the build asks.
    outcome build(bool refuse_later, feature*& made)
    {
        // api_run turns an error raised in the lambda into a failed outcome and takes back what
        // the lambda made. The part is created in here too, so a failed build leaves the manager
        // without it.
        return api_run([&] {
            if (!api_qvl_create_smpart(root, &part, 2.0, 3.0, "").ok())
                sys_error(KERN_BAD_ARGUMENT, "no part");
            flat_feature* plate = nullptr;
            api_qvl_create_flat_feature(part, &plate);
            plate->create_FlatObject({}, {}, 0, true, nullptr);
            plate->get_FlatObject()->build_Body1D(objects_test::rectangle(0, 0, 100, 60));
            // The request below names vertices of the flat, so the part is regenerated before they
            // are looked up.
            regenerate_part(part);
            FlangeBendRequest request;
            request.attached_to = plate;
            request.attachment_object = plate->get_FlatObject();
            VERTEX* vertex = nullptr;
            // The order of the two references sets the direction of the edge: from x = 100 to x =
            // 0 along y = 60. The corner checks in the first test depend on it.
            find_vertex_reference_at(plate->get_FlatObject(), SPAposition(100, 60, 0), request.ref_a, vertex);
            find_vertex_reference_at(plate->get_FlatObject(), SPAposition(0, 60, 0), request.ref_b, vertex);
            request.width_mode = flange_placement::width_only;
            request.width = 40.0;
            request.inner_radius = 3.0;
            request.angle_degrees = 90.0;
            const outcome asked = parametric_feature_creator().CreateFlangeBend(part, request, made);
            // CreateFlangeBend reports a refusal as an outcome, which would not stop the build by
            // itself. Raising it again with the same number and info makes the enclosing api_run
            // fail with the creator's own error.
            if (!asked.ok())
                sys_error(asked.error_number(), asked.error_info_ref());
            // Raised only after the bend has been made successfully, so the failure has a finished
            // bend to undo.
            if (refuse_later)
                sys_error(KERN_NOT_AVAILABLE, "a later feature was refused");
        });
    }

    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    std::unique_ptr<model_test::active_root> active;
};

TEST_F(ParametricFlangeBend, TheRequestedBendStandsOnTheFlatsEdge)
{
    // Kept as a local so that it is in place before build runs and lasts until the checks are
    // done.
    objects_test::constant_k_factor k_half{50};
    feature* made = nullptr;
    const outcome built = build(false, made);
    ASSERT_TRUE(built.ok()) << built.message();
    // The static_cast below does no check of its own, so a wrong kind of feature must end the test
    // here.
    ASSERT_TRUE(is_flange_bend_feature(made));
    auto* bend = static_cast<flange_bend_feature*>(made);
    // The bend is the last feature of the part, so the request left nothing after it.
    EXPECT_EQ(bend->get_NextFeature(), nullptr);
    ASSERT_NE(bend->get_BendObject(), nullptr);
    EXPECT_DOUBLE_EQ(bend->get_BendObject()->get_Angle(), 90.0);
    EXPECT_DOUBLE_EQ(bend->get_BendObject()->get_InnerRadius(), 3.0);
    EXPECT_NEAR(bend->get_Dimensions().width, 40.0, 1e-12);
    // Width mode centres the bend on the edge: 30 from either end.
    EXPECT_NEAR(bend->get_Corners()[0].x(), 70.0, 1e-9);
    // The edge is 100 long and the bend 40 wide, leaving (100 - 40) / 2 = 30 at each end. Running
    // from x = 100, the bend starts at 70 and ends at 30.
    EXPECT_NEAR(bend->get_Corners()[3].x(), 30.0, 1e-9);
    EXPECT_NE(bend->get_BendObject()->get_Body3D(), nullptr);
}

TEST_F(ParametricFlangeBend, ALaterRefusalOfTheBuildTakesTheBendBack)
{
    objects_test::constant_k_factor k_half{50};
    feature* made = nullptr;
    EXPECT_FALSE(build(true, made).ok());
    // The check goes through the manager and not through made or part, which may still hold
    // pointers to objects the rollback removed.
    EXPECT_EQ(root->get_FirstSMPart(), nullptr);
}

TEST_F(ParametricFlangeBend, ARequestWithoutAnEdgeIsNotAvailable)
{
    // The part is made outside any failing build here, so it outlives the refusal and its feature
    // list can be inspected afterwards.
    ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 3.0, "").ok());
    feature* made = nullptr;
    const outcome asked = parametric_feature_creator().CreateFlangeBend(part, FlangeBendRequest{}, made);
    EXPECT_FALSE(asked.ok());
    EXPECT_EQ(asked.error_number(), KERN_NOT_AVAILABLE);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(part->get_FirstFeature(), nullptr);
}

}  // namespace
