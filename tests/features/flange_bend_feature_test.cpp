// The flange bend feature in the model: creation, copies, failures that
// must leave nothing behind, the commands of its menu and their undo.

#include "features/feature_create_frame.h"
#include "flange_bend_test_support.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/neighbours/dialogs_neighbour.h"
#include "model/neighbours/shell_neighbour.h"
#include "model/objects/bend_line.h"
#include "model_test_support.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/entity/pointer_fix.h"
#include "platform/services/neighbour_slot.h"

#include <stdexcept>

namespace {

using flange_test::reference_at;

// A feature kind whose constructor fails after the feature base was built,
// as one does whose display component cannot be made.
class unbuildable_feature : public feature {
public:
    unbuildable_feature(smpart* part, std::string name) : feature(part, std::move(name))
    {
        sys_error(KERN_BAD_ARGUMENT, "the display component could not be made");
    }
};

class FlangeBendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        register_feature_classes();
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 3.0, "").ok());
    }

    static int feature_count(smpart* p)
    {
        int n = 0;
        for (feature* f = p->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
            ++n;
        return n;
    }

    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    std::unique_ptr<model_test::active_root> active;
};

TEST_F(FlangeBendTest, AFeatureWhoseConstructorFailsJoinsNothingAndTheOperationFails)
{
    unbuildable_feature* made = nullptr;
    const outcome created = features_detail::create_feature(part, 41674, &made);
    EXPECT_FALSE(created.ok());
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(part->get_FirstFeature(), nullptr);
    EXPECT_EQ(part->get_Feature(), nullptr);
}

TEST_F(FlangeBendTest, CreationNamesTheBendAndACopyKeepsItsDimensionMode)
{
    flange_bend_feature* bend = nullptr;
    ASSERT_TRUE(api_qvl_create_flange_bend_feature(part, &bend).ok());
    EXPECT_EQ(bend->get_FeatureName(), "Bend 1");
    EXPECT_TRUE(is_flange_bend_feature(bend));
    EXPECT_FALSE(is_flange_bend_feature(nullptr));
    bend->set_Dimensions({flange_placement::width_only, 5.0, 6.0, 44.0, 1.0, 2.0});

    // The copy through the copy list and the plain copy both keep it.
    ENTITY_LIST from, copies;
    from.add(bend);
    ASSERT_TRUE(api_copy_entity_list(from, copies).ok());
    ASSERT_EQ(copies.count(), 1);
    for (ENTITY* e : {copies[0], static_cast<ENTITY*>(bend->make_copy())}) {
        ASSERT_TRUE(is_flange_bend_feature(e));
        auto* copy = static_cast<flange_bend_feature*>(e);
        EXPECT_EQ(copy->get_DimensionMode(), flange_placement::width_only);
        EXPECT_EQ(copy->get_Dimensions().width, 44.0);
        EXPECT_EQ(copy->get_Dimensions().relief2, 2.0);
    }

    // Out of range is the default; NaN keeps the value.
    bend->set_Dimensions({9, std::nan(""), 6.0, 44.0, 1.0, 2.0});
    EXPECT_EQ(bend->get_DimensionMode(), flange_placement::two_distances);
    EXPECT_EQ(bend->get_Dimensions().distance1, 5.0);
}

TEST_F(FlangeBendTest, AFailedCreationOnTheEdgeTakesEverythingBack)
{
    flat_feature* plate = flange_test::make_plate(part);
    flange_bend_feature* bend = nullptr;
    ASSERT_TRUE(api_qvl_create_flange_bend_feature(part, &bend).ok());
    const std::string before = model_test::save_text_undated(root);
    flat_object* flat = plate->get_FlatObject();
    std::array<VERTEX_REFERENCE, 4> corners;

    // An edge end not on the flat: nothing is made.
    EXPECT_FALSE(
        bend->create_on_edge(flat, nullptr, 3.0, 90.0, false, VERTEX_REFERENCE(), reference_at(flat, 0, 60), corners)
            .ok());
    EXPECT_EQ(bend->get_BendObject(), nullptr);
    EXPECT_EQ(model_test::save_text_undated(root), before);

    // Without compensation options the bend has no allowance: the zone, its
    // line and their events were made, then the far corners are missing.
    // All of it goes.
    event_qvl* newest = root->get_HistoryManager()->get_LastAddedUndoEvent();
    EXPECT_FALSE(bend->create_on_edge(flat, nullptr, 3.0, 90.0, false, reference_at(flat, 100, 60),
                                      reference_at(flat, 0, 60), corners)
                     .ok());
    EXPECT_EQ(bend->get_BendObject(), nullptr);
    EXPECT_FALSE(corners[2].is_set());
    EXPECT_EQ(root->get_HistoryManager()->get_LastAddedUndoEvent(), newest);
    EXPECT_EQ(model_test::save_text_undated(root), before);
}

// The dialog neighbour that answers "Edit Angle" with a new value.
class AngleAnswer : public DialogsNeighbour {
public:
    bool ask_value(const std::string& title, double& value) override
    {
        asked = title;
        value = 60.0;
        return true;
    }
    std::string asked;
};

TEST_F(FlangeBendTest, AFlangeUndoesToTheTextOfBeforeAndEachCommandIsOneStep)
{
    objects_test::constant_k_factor k_half{50};
    // Undo and redo regenerate the model through the installed pass.
    PartRegeneration pass;
    ScopedNeighbour<RegenerationNeighbour> regeneration(&pass);
    flange_test::make_plate(part);
    history_manager* history = root->get_HistoryManager();
    const std::string before = model_test::save_text_undated(root);

    // As the flange tool: one undo group for the feature and its flange.
    record_delta_state_event();
    flange_test::FlangedPlate made;
    {
        made.plate = static_cast<flat_feature*>(part->get_FirstFeature());
        ASSERT_TRUE(api_qvl_create_flange_bend_feature(part, &made.bend).ok());
        record_create_entity_event(made.bend);
        made.bend->set_Dimensions({flange_placement::two_distances, 10.0, 10.0, 80.0, 0.0, 0.0});
        std::array<VERTEX_REFERENCE, 4> corners;
        flat_object* flat = made.plate->get_FlatObject();
        ASSERT_TRUE(made.bend
                        ->create_on_edge(flat, nullptr, 3.0, 90.0, false, reference_at(flat, 100, 60),
                                         reference_at(flat, 0, 60), corners)
                        .ok());
    }
    const std::string after = model_test::save_text_undated(root);
    ASSERT_NE(after, before);
    // Undone and redone, the model is the one after; undone and its redo
    // dropped, the one before (the history lists are part of the text).
    ASSERT_TRUE(history->undo_last_group());
    ASSERT_TRUE(history->redo_last_group());
    EXPECT_TRUE(model_test::save_text_undated(root) == after);

    // A mode command: one step, exactly back.
    event_qvl* newest = history->get_LastAddedUndoEvent();
    ASSERT_TRUE(made.bend->on_context_menu_command(nullptr, flange_bend_feature::cmd_width));
    EXPECT_EQ(made.bend->get_DimensionMode(), flange_placement::width_only);
    EXPECT_NE(history->get_LastAddedUndoEvent(), newest);
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(made.bend->get_DimensionMode(), flange_placement::two_distances);
    EXPECT_EQ(history->get_LastAddedUndoEvent(), newest);
    history->clear_RedoList();
    EXPECT_TRUE(model_test::save_text_undated(root) == after);

    // "Edit Angle": one step, exactly back.
    AngleAnswer answer;
    ScopedNeighbour<DialogsNeighbour> dialogs(&answer);
    ASSERT_TRUE(made.bend->on_context_menu_command(nullptr, flange_bend_feature::cmd_edit_dimension));
    EXPECT_EQ(answer.asked, "Edit Angle");
    EXPECT_DOUBLE_EQ(made.bend->get_BendObject()->get_Angle(), 60.0);
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_DOUBLE_EQ(made.bend->get_BendObject()->get_Angle(), 90.0);
    EXPECT_EQ(history->get_LastAddedUndoEvent(), newest);
    history->clear_RedoList();
    EXPECT_TRUE(model_test::save_text_undated(root) == after);

    ASSERT_TRUE(history->undo_last_group());
    history->clear_RedoList();
    EXPECT_TRUE(model_test::save_text_undated(root) == before);
}

TEST_F(FlangeBendTest, ParametersClampTheAngleAndRadiusAndRefuseNaN)
{
    objects_test::constant_k_factor k_half{50};
    const flange_test::FlangedPlate made = flange_test::make_flanged_plate(part, 3.0, 20.0);
    ASSERT_NE(made.bend->get_BendObject(), nullptr);
    double taken = 0.0;
    made.bend->set_DoubleParameter(5, 400.0, taken, 0);
    EXPECT_DOUBLE_EQ(taken, 359.999);
    made.bend->set_DoubleParameter(4, -2.0, taken, 0);
    EXPECT_DOUBLE_EQ(taken, 0.001);
    made.bend->set_DoubleParameter(flange_placement::width_id, std::nan(""), taken, 0);
    EXPECT_DOUBLE_EQ(made.bend->get_Dimensions().width, 100.0);
    made.bend->set_DoubleParameter(flange_placement::distance1_id, 120.0, taken, 0);
    EXPECT_NEAR(taken, 99.999, 1e-9) << "two distances on a 100 edge with distance 2 = 0";
    // The anchors of the dimensions are the outline corners.
    EXPECT_NEAR(made.bend->get_PositionParameter(flange_placement::distance1_id).x(), 100.0, 1e-9);
    EXPECT_EQ(made.bend->get_BendObject()->get_FirstBendLine() != nullptr, true);
}

}  // namespace

namespace {

// The shell that records what it is asked to highlight.
class HighlightRecorder : public ShellNeighbour {
public:
    bool highlight_entities(const ENTITY_LIST& entities, bool on) override
    {
        count = entities.count();
        last_on = on;
        return true;
    }
    int count = -1;
    bool last_on = false;
};

TEST_F(FlangeBendTest, ShowingTheDisplayObjectsHighlightsTheBendZonesBodies)
{
    objects_test::constant_k_factor k_half{50};
    const flange_test::FlangedPlate made = flange_test::make_flanged_plate(part, 3.0, 20.0);
    HighlightRecorder shell;
    ScopedNeighbour<ShellNeighbour> installed(&shell);
    made.bend->set_ShowDisplayObjects(true);
    EXPECT_EQ(shell.count, 2);
    EXPECT_TRUE(shell.last_on);
    EXPECT_TRUE(made.bend->get_ShowDisplayObjects());
    made.bend->set_ShowDisplayObjects(false);
    EXPECT_FALSE(shell.last_on);
    EXPECT_FALSE(made.bend->get_ShowDisplayObjects());
}

}  // namespace
