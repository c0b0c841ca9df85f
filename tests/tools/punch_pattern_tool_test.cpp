// The punch pattern tool on a 100 x 50 plate with one circular punch: a
// click on the punch hands it the pattern command of the tool's mode and
// gives way to the pick tool; a click on the plate beside it changes
// nothing and keeps the tool.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "features/feature_create_operations.h"
#include "features/flat_feature.h"
#include "features/register_feature_classes.h"
#include "model/neighbours/patterns_neighbour.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/services/neighbour_slot.h"
#include "punch/punch_feature_circular.h"
#include "punch/punch_feature_create_operations.h"
#include "tool_harness.h"
#include "tools/punch_pattern_tool.h"

namespace {

// Stands in for the pattern commands and records what the tool asks for: one letter per call, in
// order, and the first feature of the last list. Nothing is patterned, and the true result tells
// the tool that the command succeeded.
struct AskedPatterns : PatternsNeighbour {
    bool create_circular_pattern(const ENTITY_LIST& features) override { return keep('C', features); }
    bool create_rectangular_pattern(const ENTITY_LIST& features) override { return keep('R', features); }
    bool keep(char kind, const ENTITY_LIST& features)
    {
        kinds += kind;
        // An empty list leaves a null here, so a call without a feature cannot pass for a call
        // with the punch.
        first = features.count() > 0 ? features[0] : nullptr;
        return true;
    }
    std::string kinds;
    ENTITY* first = nullptr;
};

// Builds the part directly through the model operations, with no sketch tool or dialog: plate
// outline, circular punch, regeneration, then the bodies put into the view for the clicks.
class PunchPatternTool : public ::testing::Test {
protected:
    PunchPatternTool()
    {
        // Both sets of classes are registered before the first part or feature is created.
        register_feature_classes();
        register_punch_feature_classes();
        auto made = std::make_unique<vm_qvl_punch_pattern_tool>();
        tool = made.get();
        harness.tools().add_tool(tool_punch_pattern, std::move(made));
        EXPECT_TRUE(api_qvl_create_smpart(harness.root(), &part, 2.0, 2.0, "").ok());
        flat_feature* plate = nullptr;
        EXPECT_TRUE(api_qvl_create_flat_feature(part, &plate).ok());
        EXPECT_TRUE(plate->create_FlatObject({}, {}, 0, true, nullptr).ok());
        const SPAposition corners[] = {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}, {0, 50, 0}};
        std::vector<EDGE*> edges;
        // The modulo closes the ring: for i = 3 the edge runs from (0, 50) back to corner 0.
        for (int i = 0; i < 4; ++i) {
            EDGE* e = nullptr;
            (void)api_curve_line(corners[i], corners[(i + 1) % 4], e);
            edges.push_back(e);
        }
        EXPECT_TRUE(plate->get_FlatObject()->build_Body1D(edges).ok());
        EXPECT_TRUE(api_qvl_create_punch_feature_circular(part, &punch).ok());
        (void)regenerate_part(part);
        // Comes after the regeneration, so the view gets the bodies that it built.
        harness.show_part_bodies();
    }

    tool_harness::ToolHarness harness;
    AskedPatterns patterns;
    // Declared after patterns, so it is destroyed first and the installed pointer does not outlive
    // the object it points to.
    ScopedNeighbour<PatternsNeighbour> patterns_installed{&patterns};
    smpart* part = nullptr;
    punch_feature_circular* punch = nullptr;
    vm_qvl_punch_pattern_tool* tool = nullptr;
};

TEST_F(PunchPatternTool, AClickOnAPunchHandsItThePatternOfTheModeAndTheToolEnds)
{
    struct Row {
        bool rectangular;
        const char* asked;
    };
    for (const Row row : {Row{false, "C"}, Row{true, "R"}}) {
        // Cleared for each row, so that comparing with a single letter also proves that the
        // command was asked exactly once.
        patterns.kinds.clear();
        // The tool ends after each pattern, so the second row has to start it again.
        harness.tools().ActivateTool(tool_punch_pattern, true);
        ASSERT_EQ(harness.tools().get_ActiveToolKind(), tool_punch_pattern);
        tool->set_rectangular(row.rectangular);
        EXPECT_EQ(tool->is_rectangular(), row.rectangular);
        EXPECT_EQ(harness.prompt_at(harness.pixel_of(50, 25, 2.0)), "Select a punch feature to pattern");
        (void)harness.tools().set_PickedEntity(punch);
        // The punch was set as the picked entity by hand and OnClick is called directly, so this
        // row does not depend on what the view would find under the pixel.
        EXPECT_TRUE(tool->OnClick(harness.pixel_of(50, 25, 2.0)));
        EXPECT_EQ(patterns.kinds, row.asked);
        EXPECT_EQ(patterns.first, punch);
        EXPECT_EQ(tool->picked_punch(), punch);
        EXPECT_EQ(harness.tools().get_ActiveToolKind(), tool_none) << "one pattern a start";
    }
}

TEST_F(PunchPatternTool, AClickOnThePlateBesideThePunchChangesNothingAndKeepsTheTool)
{
    harness.tools().ActivateTool(tool_punch_pattern, true);
    const int markers = harness.undo_markers();
    // Here the move and click go through the harness, so the view's own pick decides what was hit.
    harness.move(harness.pixel_of(80, 40, 2.0));
    harness.click(harness.pixel_of(80, 40, 2.0));
    EXPECT_EQ(harness.tools().get_ActiveToolKind(), tool_punch_pattern);
    EXPECT_TRUE(patterns.kinds.empty());
    // The earlier row's kind of result must not appear: no punch is remembered, no command is
    // asked and no undo marker is added.
    EXPECT_EQ(tool->picked_punch(), nullptr);
    EXPECT_EQ(harness.undo_markers(), markers);
}

}  // namespace
