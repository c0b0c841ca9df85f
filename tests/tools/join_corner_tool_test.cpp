// The join corner tool picking flats of two 8 x 8 plates of one part (and
// a plate of a second part) in the harness's view: refusals say why and
// leave no undo step.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "features/feature_create_operations.h"
#include "features/flat_feature.h"
#include "features/join_corner_feature.h"
#include "features/register_feature_classes.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/ops/make_edges.h"
#include "tool_harness.h"
#include "tools/join_corner_tool.h"

namespace {

// Four line edges in the plane z = 0, running counter-clockwise from (x0, y0). Each ends where the
// next begins, and the modulo closes the loop: the edge for i = 3 runs from the last corner back
// to corner 0.
std::vector<EDGE*> square(double x0, double y0, double side)
{
    const SPAposition corners[] = {{x0, y0, 0}, {x0 + side, y0, 0}, {x0 + side, y0 + side, 0}, {x0, y0 + side, 0}};
    std::vector<EDGE*> edges;
    for (int i = 0; i < 4; ++i) {
        EDGE* e = nullptr;
        (void)api_curve_line(corners[i], corners[(i + 1) % 4], e);
        edges.push_back(e);
    }
    return edges;
}

// Three 8 x 8 plates stand in a row along x: left over 0 to 8 and right over 10 to 18 in one part,
// other over 20 to 28 in a second part. The gaps of 2 let a click at a plate's middle hit that
// plate alone. The tool is active from the start, so a test's first click is already the first
// pick.
class JoinCornerTool : public ::testing::Test {
protected:
    JoinCornerTool()
    {
        register_feature_classes();
        auto made = std::make_unique<vm_qvl_join_corner_tool>();
        tool = made.get();
        harness.tools().add_tool(tool_join_corner, std::move(made));
        EXPECT_TRUE(api_qvl_create_smpart(harness.root(), &part, 2.0, 2.0, "").ok());
        left = add_plate(part, 0.0);
        right = add_plate(part, 10.0);
        EXPECT_TRUE(api_qvl_create_smpart(harness.root(), &other_part, 2.0, 2.0, "").ok());
        other = add_plate(other_part, 20.0);
        (void)regenerate_part(part);
        (void)regenerate_part(other_part);
        // Comes after both regenerations, so that the view gets the bodies they built, and before
        // the clicks, which pick from what is shown.
        harness.show_part_bodies();
        harness.tools().ActivateTool(tool_join_corner, true);
    }
    // The steps depend on each other: the feature must exist before its flat object can be
    // created, and the flat object before the outline is built in it.
    flat_feature* add_plate(smpart* owner, double x0)
    {
        flat_feature* plate = nullptr;
        EXPECT_TRUE(api_qvl_create_flat_feature(owner, &plate).ok());
        EXPECT_TRUE(plate->create_FlatObject({}, {}, 0, true, nullptr).ok());
        EXPECT_TRUE(plate->get_FlatObject()->build_Body1D(square(x0, 0.0, 8.0)).ok());
        return plate;
    }
    // Clicks the middle of the plate that starts at x0: click_plate(10.0) aims at (14, 4, 2), on
    // the right plate.
    void click_plate(double x0) { harness.click(harness.pixel_of(x0 + 4.0, 4.0, 2.0)); }
    // Counts by walking the feature chain of the first part only; a join in the second part would
    // not show here.
    int joins() const
    {
        int n = 0;
        for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
            n += is_join_corner_feature(f) ? 1 : 0;
        return n;
    }
    std::string last_message() const
    {
        const auto texts = harness.message_box_texts();
        // With no message box shown yet this gives an empty string, since back() on an empty
        // vector is undefined; a test expecting a text then simply fails.
        return texts.empty() ? std::string() : texts.back();
    }

    tool_harness::ToolHarness harness;
    vm_qvl_join_corner_tool* tool = nullptr;
    smpart* part = nullptr;
    smpart* other_part = nullptr;
    flat_feature* left = nullptr;
    flat_feature* right = nullptr;
    flat_feature* other = nullptr;
};

TEST_F(JoinCornerTool, PromptsForTheFirstThenTheSecondSketch)
{
    EXPECT_EQ(harness.prompt_at(harness.pixel_of(4.0, 4.0, 2.0)), "Select first sketch");
    click_plate(0.0);
    EXPECT_EQ(tool->first_flat(), left->get_FlatObject());
    click_plate(0.0);  // the first flat again stays the first
    EXPECT_EQ(tool->first_flat(), left->get_FlatObject());
    // With the first flat held, hovering the right plate asks for the second; the repeated click
    // on the left plate did not count as one.
    EXPECT_EQ(harness.prompt_at(harness.pixel_of(14.0, 4.0, 2.0)), "Select second sketch");
}

TEST_F(JoinCornerTool, FlatsOfTwoPartsAreRefusedWithoutAnUndoStep)
{
    const int markers = harness.undo_markers();
    click_plate(0.0);
    click_plate(20.0);
    EXPECT_EQ(last_message(), "Can not join two different parts");
    EXPECT_EQ(harness.undo_markers(), markers);
    // A refusal also drops the first pick, so the next click starts a new pair.
    EXPECT_EQ(tool->first_flat(), nullptr);
}

TEST_F(JoinCornerTool, AnExistingJoinIsFoundInEitherPickOrder)
{
    join_corner_feature* existing = nullptr;
    // Made directly through the create operation, because the tool itself refuses to join this
    // pair, as the next test shows. The marker count is read after it, so only what the clicks
    // record would change the count.
    ASSERT_TRUE(api_qvl_create_join_corner_feature(part, left->get_FlatObject(), right->get_FlatObject(), &existing)
                    .ok());
    const int markers = harness.undo_markers();
    click_plate(0.0);
    click_plate(10.0);
    EXPECT_EQ(last_message(), "Already exists");
    // The refused pair was let go, so this click is a first pick again and the same two flats are
    // now offered in reverse order.
    click_plate(10.0);
    click_plate(0.0);
    EXPECT_EQ(last_message(), "Already exists");
    EXPECT_EQ(harness.undo_markers(), markers);
    EXPECT_EQ(joins(), 1);
}

TEST_F(JoinCornerTool, AJoinWhoseCornersCannotBeHeldLeavesNoFeatureAndNoUndoStep)
{
    const int markers = harness.undo_markers();
    // The saved text is compared as well as the join count, so anything else a refused join left
    // in the model would show up too.
    const std::string before = harness.model_text();
    click_plate(0.0);
    click_plate(10.0);
    EXPECT_EQ(joins(), 0);
    EXPECT_EQ(harness.undo_markers(), markers);
    EXPECT_EQ(harness.model_text(), before);
    // Searched for as a part of the message, so further text around it does not matter.
    EXPECT_NE(last_message().find("Can not add Join corner."), std::string::npos);
    // The refused join was taken back within the tool's click: the tool
    // stays, ready for the next pair.
    EXPECT_EQ(harness.tools().get_ActiveToolKind(), tool_join_corner);
    // Asking for the first sketch again shows that neither flat of the refused pair is still held.
    EXPECT_EQ(harness.prompt_at(harness.pixel_of(4.0, 4.0, 2.0)), "Select first sketch");
}

}  // namespace
