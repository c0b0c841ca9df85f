// Features that solve across the passes of their part's regeneration, and
// the frame a part's coordinate system places it in.

#include "model/design/pass_solver.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/part/part_placement_frame.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "objects_test_support.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/topology/body.h"
#include "../root/model_test_support.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

namespace {

// Every end stage called, in order, by feature name.
std::vector<std::string>& end_calls()
{
    static std::vector<std::string> calls;
    return calls;
}

class recording_feature : public feature {
public:
    recording_feature(smpart* part, std::string name) : feature(part, std::move(name)) {}
    regen_status regenerate_end() override
    {
        end_calls().push_back(get_FeatureName());
        return {regen_status::DONE, this};
    }
};

// Asks for `steps_wanted` more passes after it begins, then settles; it
// reads the feature it follows (`reads`), so a change of that one reaches it.
class counting_solver : public feature, public pass_solver {
public:
    counting_solver(smpart* part, std::string name) : feature(part, std::move(name)) {}
    void begin_PassSolve() override
    {
        ++begins;
        steps_left = steps_wanted;
        begun_before_any_end = end_calls().empty();
    }
    regen_status regenerate_end() override
    {
        end_calls().push_back(get_FeatureName());
        if (steps_left == 0) return {regen_status::DONE, this};
        --steps_left;
        return {regen_status::REPEAT, this};
    }
    bool references(const ENTITY_LIST& list, int flag) const override
    {
        return (reads != nullptr && list.contains(reads)) || feature::references(list, flag);
    }
    int steps_wanted = 2;
    int steps_left = 0;
    int begins = 0;
    bool begun_before_any_end = false;
    ENTITY* reads = nullptr;
};

class PassSolvers : public ::testing::Test {
protected:
    void SetUp() override
    {
        end_calls().clear();
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 1.0, "").ok());
    }
    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    std::unique_ptr<model_test::active_root> active;
};

// A solver stored first in the list still steps after every other feature,
// once per pass, and the pass runs again while it asks.
TEST_F(PassSolvers, ASolverBeginsOnceAndStepsAfterEveryOtherFeatureOfEachPass)
{
    auto* solver = new counting_solver(part, "Solver");
    new recording_feature(part, "First");
    new recording_feature(part, "Second");

    const RegenerationResult result = regenerate_part(part);

    EXPECT_EQ(result.passes, 3);
    EXPECT_EQ(solver->begins, 1);
    EXPECT_TRUE(solver->begun_before_any_end);
    const std::vector<std::string> expected = {"First", "Second", "Solver", "First", "Second", "Solver",
                                               "First", "Second", "Solver"};
    EXPECT_EQ(end_calls(), expected);
}

// A change that reaches a solver regenerates the whole part: its steps change
// a value that features outside the change's reach read.
TEST_F(PassSolvers, AChangeThatReachesASolverRegeneratesTheWholePart)
{
    auto* first = new recording_feature(part, "First");
    auto* changed = new recording_feature(part, "Changed");
    auto* solver = new counting_solver(part, "Solver");
    solver->steps_wanted = 0;

    EXPECT_FALSE(get_partial_regeneration_list(part, changed).contains(first)) << "nothing reads the change yet";
    solver->reads = changed;
    EXPECT_EQ(get_partial_regeneration_list(part, changed).count(), 0) << "empty: the whole part";
    (void)regenerate_part(part, changed);
    EXPECT_EQ(end_calls().front(), "First");
    EXPECT_EQ(solver->begins, 1);
}

// A frame whose origin and axes the test sets; the regeneration reads it
// again before the first pass.
class fixed_frame : public entity_qvl, public part_placement_frame {
public:
    void update_Axes() override
    {
        ++updates;
        frame = coordinate_transf(origin, SPAunit_vector(0.0, 1.0, 0.0), SPAunit_vector(-1.0, 0.0, 0.0));
    }
    const SPAtransf& get_FrameTransform() const override { return frame; }
    SPAposition origin{30.0, 40.0, 0.0};
    SPAtransf frame;
    int updates = 0;
};

// A part snapped into a frame turned 90° about z at (30, 40, 0) stands
// there, after its own rotation and gap; moving the frame moves the part
// at its next regeneration.
TEST_F(PassSolvers, APartStandsInItsCoordinateSystemsFrameAndFollowsIt)
{
    auto* plates = new objects_test::plate_feature(part, "Plates");
    flat_object* flat = objects_test::add_flat(plates, true, 0, 0, 40, 20);
    auto* frame = new fixed_frame;
    part->set_PartCoordinateSystem3D(frame);

    ASSERT_FALSE(regenerate_part(part).status.is_error());
    EXPECT_EQ(frame->updates, 1);
    ASSERT_NE(flat->get_Body3D(), nullptr);
    const SPAposition corner = SPAposition(10.0, 0.0, 0.0) * get_owner_body_transf(flat->get_Body3D());
    EXPECT_NEAR(corner.x(), 30.0, 1e-9);
    EXPECT_NEAR(corner.y(), 50.0, 1e-9);
    EXPECT_NEAR(corner.z(), 2.0, 1e-9) << "the part's thickness is its gap";

    part->set_Gap(5.0);
    const SPAposition gap_end = SPAposition(0.0, 0.0, 0.0) * part->get_PartTransf();
    EXPECT_NEAR(gap_end.x(), 30.0, 1e-9);
    EXPECT_NEAR(gap_end.y(), 40.0, 1e-9);
    EXPECT_NEAR(gap_end.z(), 7.0, 1e-9) << "thickness and gap are taken along the frame's z";

    part->set_Gap(0.0);
    frame->origin = SPAposition(-5.0, 0.0, 0.0);
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    const SPAposition moved = SPAposition(10.0, 0.0, 0.0) * get_owner_body_transf(flat->get_Body3D());
    EXPECT_NEAR(moved.x(), -5.0, 1e-9);
    EXPECT_NEAR(moved.y(), 10.0, 1e-9);
    part->set_PartCoordinateSystem3D(nullptr);
}

}  // namespace
