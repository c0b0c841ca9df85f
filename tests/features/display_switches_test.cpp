// The model-wide switch of the features' display objects: every feature of
// every part is switched and the active view drawn once; nothing happens
// without an active model.

#include "features/display_switches.h"
#include "flange_bend_test_support.h"
#include "model/neighbours/shell_neighbour.h"
#include "model_test_support.h"
#include "platform/services/neighbour_slot.h"

#include <vector>

namespace {

// Stands in for the shell and counts the requests to redraw; answering true reports each one as
// done.
class RedrawCounter : public ShellNeighbour {
public:
    bool redraw_active_view() override
    {
        ++redraws;
        return true;
    }
    bool highlight_entities(const ENTITY_LIST&, bool) override { return true; }
    int redraws = 0;
};

// Follows the part's chain of features until it ends in null, so the result keeps the chain's
// order and is empty for a part without features.
std::vector<feature*> features_of(smpart* part)
{
    std::vector<feature*> all;
    for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
        all.push_back(f);
    return all;
}

TEST(DisplaySwitches, EveryFeatureOfEveryPartIsSwitchedAndTheViewDrawnOnce)
{
    register_feature_classes();
    objects_test::constant_k_factor k_half{50};
    smpart_manager* root = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
    smpart* first = nullptr;
    smpart* second = nullptr;
    {
        // The inner scope takes this counter out again before the model is made active below.
        RedrawCounter shell;
        ScopedNeighbour<ShellNeighbour> installed(&shell);
        EXPECT_FALSE(set_all_display_objects(true));  // no active model
        EXPECT_EQ(shell.redraws, 0);
    }
    model_test::active_root active(root);
    ASSERT_TRUE(api_qvl_create_smpart(root, &first, 2.0, 3.0, "").ok());
    const flange_test::FlangedPlate made = flange_test::make_flanged_plate(first, 3.0, 20.0);
    ASSERT_NE(made.bend, nullptr);
    ASSERT_TRUE(api_qvl_create_smpart(root, &second, 2.0, 3.0, "").ok());
    flange_test::make_plate(second);

    // A fresh counter, installed only once both parts stand, so redraws asked for while they are
    // built are not counted.
    RedrawCounter shell;
    ScopedNeighbour<ShellNeighbour> installed(&shell);
    std::vector<feature*> all = features_of(first);
    const std::vector<feature*> of_second = features_of(second);
    all.insert(all.end(), of_second.begin(), of_second.end());
    ASSERT_EQ(all.size(), 4u);  // plate, flange bend, flange; the second plate

    // With both values run, each feature has to change in at least one pass, whatever state it
    // starts in.
    for (const bool show : {true, false}) {
        ASSERT_TRUE(set_all_display_objects(show));
        for (feature* f : all)
            EXPECT_EQ(f->get_ShowDisplayObjects(), show) << f->get_FeatureName();
    }
    // Two calls, one redraw each: a redraw for each part would give 4, one for each feature 8.
    EXPECT_EQ(shell.redraws, 2);
}

}  // namespace
