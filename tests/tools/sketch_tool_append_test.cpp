// The sketch tool appending sketches at an edge of a 40 x 20 plate: with the
// edge picked before "Create Sketch...", waiting for the edge otherwise, and
// the freeform start of the flange creation, with what each does to the
// part's press-brake tooling.

#include <gtest/gtest.h>

#include <cmath>

#include "model/groups/group.h"
#include "model/history/history_manager.h"
#include "model/objects/bend_info_attribs.h"
#include "model/objects/flat_object.h"
#include "model/objects/mapping_attribs.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/command_ids.h"
#include "sketch/sketch_feature.h"
#include "tool_harness.h"
#include "tools/sketch_tool.h"
#include "tools/sketch_tool_seams.h"

namespace {

namespace ids = services::ids;

struct AppendSketchDialog : CreateSketchDialog {
    CreateSketchChoices answer;
    CreateSketchAnswer run(CreateSketchChoices& choices, bool) override
    {
        choices = answer;
        return CreateSketchAnswer::ok;
    }
};

class SketchAppend : public ::testing::Test {
protected:
    SketchAppend()
    {
        auto made = std::make_unique<vm_qvl_sketch_tool>();
        tool = made.get();
        harness.tools().add_tool(tool_sketch, std::move(made));
        // The plate, with punch and die chosen.
        dialog.answer.sketch_type = vm_qvl_sketch_tool::sketch_rectangle;
        dialog.answer.length = 40.0;
        dialog.answer.width = 20.0;
        dialog.answer.thickness = 2.0;
        dialog.answer.use_tools = true;
        dialog.answer.die_name = "V16";
        dialog.answer.die_angle = 90.0;
        EXPECT_TRUE(harness.command(ids::ID_CREATE_SKETCH));
        part = harness.root()->get_FirstSMPart();
        // The appended sketches: small rectangles on the base line.
        dialog.answer = {};
        dialog.answer.operation = 1;
        dialog.answer.sketch_type = vm_qvl_sketch_tool::sketch_rectangle;
        dialog.answer.length = 10.0;
        dialog.answer.width = 5.0;
    }

    std::vector<sketch_feature*> sketches() const
    {
        std::vector<sketch_feature*> found;
        for (feature* f = part == nullptr ? nullptr : part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
            if (is_sketch_feature(f))
                found.push_back(static_cast<sketch_feature*>(f));
        return found;
    }

    // An outline edge of the plate, as a click on it leaves the manager's
    // pick; its length in edge_length.
    bool pick_plate_edge()
    {
        if (sketches().empty())
            return false;
        ENTITY_LIST edges;
        get_edges(sketches().front()->get_FlatObject()->get_Body3D(), edges);
        for (ENTITY* e : edges) {
            harness.tools().set_PickedEntity(e);
            EDGE* edge = harness.tools().get_PickedEdge();
            VERTEX_REFERENCE start, end;
            if (edge != nullptr && harness.tools().get_PickedFlatObject() != nullptr &&
                get_edge_vertex_references(edge, start, end)) {
                edge_length = edge->length();
                return true;
            }
        }
        return false;
    }

    tool_harness::ToolHarness harness;
    AppendSketchDialog dialog;
    ScopedNeighbour<CreateSketchDialog> installed{&dialog};
    vm_qvl_sketch_tool* tool = nullptr;
    smpart* part = nullptr;
    double edge_length = 0.0;
};

TEST_F(SketchAppend, ARectangleAtAPickedEdgeStandsOnItInOneUndoStep)
{
    ASSERT_NE(part, nullptr);
    ASSERT_TRUE(pick_plate_edge());
    const int markers = harness.undo_markers();
    ASSERT_TRUE(harness.command(ids::ID_CREATE_SKETCH));

    const auto all = sketches();
    ASSERT_EQ(all.size(), 2u);
    sketch_feature* appended = all.back();
    ASSERT_EQ(appended->get_VertexCount(), 4);
    // The edge's length along the base line, the width across it.
    const SPAposition far_corner = appended->get_VertexPosition(2);
    EXPECT_NEAR(far_corner.x(), edge_length, 1e-6);
    EXPECT_NEAR(far_corner.y(), 5.0, 1e-6);
    ASSERT_NE(tool->appended_group(), nullptr);
    EXPECT_EQ(tool->appended_group()->get_GroupName(), "Sketch");
    EXPECT_EQ(appended->get_GroupOwner(), tool->appended_group());
    EXPECT_EQ(harness.undo_markers(), markers + 1);
    EXPECT_EQ(harness.tools().get_ActiveToolKind(), tool_none);

    ASSERT_TRUE(harness.undo());
    EXPECT_EQ(sketches().size(), 1u);
    // The group went with the undo: the tool no longer offers it.
    EXPECT_EQ(tool->appended_group(), nullptr);
}

TEST_F(SketchAppend, WithoutAPickedEdgeTheToolWaitsForOne)
{
    harness.tools().set_PickedEntity(nullptr);
    ASSERT_TRUE(harness.command(ids::ID_CREATE_SKETCH));
    EXPECT_EQ(tool->get_Mode(), vm_qvl_sketch_tool::mode_edge);
    ASSERT_FALSE(harness.message_box_texts().empty());
    EXPECT_EQ(harness.message_box_texts().back(), "Select a sheet metal edge where to append the sketch.");
    EXPECT_EQ(sketches().size(), 1u);
}

TEST_F(SketchAppend, AStartWithoutTheDialogLeavesThePartsToolingAlone)
{
    ASSERT_NE(part, nullptr);
    ASSERT_NE(part->find_BendinfoDesigner(), nullptr);
    EXPECT_NEAR(part->find_BendinfoDesigner()->get_DieAngle(), 3.141592653589793 / 2.0, 1e-12);
    ASSERT_TRUE(pick_plate_edge());
    ASSERT_TRUE(harness.command(vm_qvl_sketch_tool::append_freeform_command));
    EXPECT_EQ(tool->get_Mode(), vm_qvl_sketch_tool::mode_drawing);
    EXPECT_NE(part->find_BendinfoDesigner(), nullptr);
    // Switching tools takes the unfinished sketch back, and nothing else.
    harness.tools().ActivateTool(tool_none, true);
    EXPECT_EQ(sketches().size(), 1u);
    EXPECT_NE(part->find_BendinfoDesigner(), nullptr);
}

TEST_F(SketchAppend, NoToolsChosenInTheDialogRemovesTheToolingAsPartOfTheUndoStep)
{
    ASSERT_TRUE(pick_plate_edge());
    dialog.answer.use_tools = false;
    ASSERT_TRUE(harness.command(ids::ID_CREATE_SKETCH));
    EXPECT_EQ(sketches().size(), 2u);
    EXPECT_EQ(part->find_BendinfoDesigner(), nullptr);
    ASSERT_TRUE(harness.undo());
    ASSERT_NE(part->find_BendinfoDesigner(), nullptr);
    EXPECT_EQ(part->find_BendinfoDesigner()->get_DieName(), "V16");
}

TEST_F(SketchAppend, LaterAppendedSketchesJoinTheSameGroup)
{
    ASSERT_TRUE(pick_plate_edge());
    ASSERT_TRUE(harness.command(ids::ID_CREATE_SKETCH));
    group* first = tool->appended_group();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(pick_plate_edge());
    ASSERT_TRUE(harness.command(ids::ID_CREATE_SKETCH));
    const auto all = sketches();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(tool->appended_group(), first);
    EXPECT_EQ(all[1]->get_GroupOwner(), first);
    EXPECT_EQ(all[2]->get_GroupOwner(), first);
}

}  // namespace
