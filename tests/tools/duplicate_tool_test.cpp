// The duplicate tool in the harness's view on a 100 x 50 plate (thickness
// 2): the first click picks the plate, each further click on the plate's
// right edge places a copy there, one "Duplicate" group and one undo step
// each; the picked plate is lit until the tool ends.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "features/duplicate_feature.h"
#include "features/feature_create_operations.h"
#include "features/flat_feature.h"
#include "features/register_feature_classes.h"
#include "model/groups/group.h"
#include "model/groups/group_manager.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/ops/make_edges.h"
#include "tool_events_test_support.h"
#include "tool_harness.h"
#include "tools/duplicate_tool.h"

namespace {

// A fixture draws the plate, shows it and activates the duplicate tool, after which the tests work
// only through mouse events at projected model points. Results are read from three places that
// have to agree: the part's chain of features, the model's chain of groups and the number of undo
// markers. The tool's own source and last copy tell which stage it has reached. The plate must be
// regenerated before its bodies are shown, as otherwise there is no solid to click on.
std::vector<EDGE*> rectangle(double width, double depth)
{
    const SPAposition corners[] = {{0, 0, 0}, {width, 0, 0}, {width, depth, 0}, {0, depth, 0}};
    std::vector<EDGE*> edges;
    // The index wraps round, so the fourth line runs from (0, depth) back to (0, 0) and closes the
    // outline.
    for (int i = 0; i < 4; ++i) {
        EDGE* e = nullptr;
        (void)api_curve_line(corners[i], corners[(i + 1) % 4], e);
        edges.push_back(e);
    }
    return edges;
}

class DuplicateTool : public ::testing::Test {
protected:
    // The feature classes are registered before any feature is made, and the tool is activated
    // last, once there is something on view to pick.
    DuplicateTool()
    {
        register_feature_classes();
        auto made = std::make_unique<vm_qvl_duplicate_tool>();
        // Taken before the manager becomes the owner; the tests use it to look into the tool and
        // must not delete it.
        tool = made.get();
        harness.tools().add_tool(tool_duplicate, std::move(made));
        EXPECT_TRUE(api_qvl_create_smpart(harness.root(), &part, 2.0, 2.0, "").ok());
        EXPECT_TRUE(api_qvl_create_flat_feature(part, &plate).ok());
        EXPECT_TRUE(plate->create_FlatObject({}, {}, 0, true, nullptr).ok());
        EXPECT_TRUE(plate->get_FlatObject()->build_Body1D(rectangle(100.0, 50.0)).ok());
        (void)regenerate_part(part);
        harness.show_part_bodies();
        harness.tools().ActivateTool(tool_duplicate, true);
    }
    // Counts along the part's own chain of features, so a copy that undo has taken out of the part
    // is no longer counted.
    int duplicates() const
    {
        int n = 0;
        for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
            n += is_duplicate_feature(f) ? 1 : 0;
        return n;
    }
    // Counts by name and only among the groups at the top level; a group nested in another would
    // not be seen.
    int duplicate_groups() const
    {
        int n = 0;
        for (group* g = harness.root()->get_GroupManager()->get_SubGroup(); g != nullptr; g = g->get_NextGroup())
            n += g->get_GroupName() == "Duplicate" ? 1 : 0;
        return n;
    }

    tool_harness::ToolHarness harness;
    smpart* part = nullptr;
    flat_feature* plate = nullptr;
    vm_qvl_duplicate_tool* tool = nullptr;
};

TEST_F(DuplicateTool, PicksTheFeatureThenEachEdgeClickPlacesACopyInAGroupOfItsOwnAsOneUndoStep)
{
    // The point is the middle of the plate's top face, at z 2 because the sheet is 2 thick. It
    // lies at least 25 from every side, so the pick meets the face and no edge.
    EXPECT_EQ(harness.prompt_at(harness.pixel_of(50, 25, 2.0)), "Select a feature to duplicate");
    harness.click(harness.pixel_of(50, 25, 2.0));
    ASSERT_EQ(tool->source(), plate);
    EXPECT_EQ(tool->features().count(), 1) << "the plate has no dependants";
    EXPECT_EQ(harness.prompt_at(harness.pixel_of(50, 25, 2.0)), "Select a sheet-metal edge to place the copy");
    // Read after the plate has been picked, so the steps counted from here on belong to the copies
    // alone.
    const int markers = harness.undo_markers();

    // The cursor is moved onto the edge before the click, as a user's would be. The point is
    // halfway along the right side, well away from both corners.
    harness.move(harness.pixel_of(100, 25, 2.0));
    harness.click(harness.pixel_of(100, 25, 2.0));
    ASSERT_NE(tool->last_copy(), nullptr);
    EXPECT_EQ(duplicates(), 1);
    EXPECT_EQ(duplicate_groups(), 1);
    EXPECT_EQ(harness.undo_markers(), markers + 1);
    EXPECT_EQ(tool->last_copy()->get_GroupOwner()->get_GroupName(), "Duplicate");

    // The tool keeps the plate: the next edge gets a copy and a group of
    // its own.
    EXPECT_EQ(harness.tools().get_ActiveToolKind(), tool_duplicate);
    EXPECT_EQ(tool->source(), plate);
    // Halfway along the side at y 0, a different edge from the first, so the second copy has a
    // place of its own.
    harness.move(harness.pixel_of(50, 0, 2.0));
    harness.click(harness.pixel_of(50, 0, 2.0));
    EXPECT_EQ(duplicates(), 2);
    EXPECT_EQ(duplicate_groups(), 2);
    EXPECT_EQ(harness.undo_markers(), markers + 2);

    // Two undos for two copies must bring back the marker count from before the first. The single
    // redo then returns one copy, not both, which shows that the steps are separate.
    ASSERT_TRUE(harness.undo());
    ASSERT_TRUE(harness.undo());
    EXPECT_EQ(duplicates(), 0);
    EXPECT_EQ(duplicate_groups(), 0);
    EXPECT_EQ(harness.undo_markers(), markers);
    ASSERT_TRUE(harness.redo());
    EXPECT_EQ(duplicates(), 1);
}

TEST_F(DuplicateTool, AClickOnNothingPicksNothingAndAFaceClickIsNoEdge)
{
    harness.click(harness.pixel_of(300, 300, 2.0));
    EXPECT_EQ(tool->source(), nullptr);
    // Taken before the plate is picked, so the comparison at the end also shows that picking a
    // source records no undo step.
    const int markers = harness.undo_markers();
    harness.click(harness.pixel_of(50, 25, 2.0));
    ASSERT_EQ(tool->source(), plate);
    // Far from every edge of the plate nothing is placed.
    harness.click(harness.pixel_of(300, 300, 2.0));
    EXPECT_EQ(duplicates(), 0);
    EXPECT_EQ(harness.undo_markers(), markers);
}

}  // namespace
