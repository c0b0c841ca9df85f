// The sketch tool driven as a user drives it: "Create Sketch..." in an empty
// document, Freeform, clicks at the pixels of model points, and the part
// that the closed outline makes.

#include <gtest/gtest.h>

#include <algorithm>

#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "model/objects/flat_object.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/command_ids.h"
#include "sketch/sketch_feature.h"
#include "tool_harness.h"
#include "tools/sketch_tool.h"
#include "tools/sketch_tool_seams.h"

namespace {

namespace ids = services::ids;

// The dialog answered as the user would: OK with the choices given.
struct AnsweringDialog : CreateSketchDialog {
    CreateSketchChoices answer;
    CreateSketchAnswer result = CreateSketchAnswer::ok;
    int runs = 0;
    bool stored_operation = true;
    CreateSketchAnswer run(CreateSketchChoices& choices, bool store_operation) override
    {
        ++runs;
        stored_operation = store_operation;
        if (result == CreateSketchAnswer::ok)
            choices = answer;
        return result;
    }
};

class SketchTool : public ::testing::Test {
protected:
    SketchTool()
    {
        auto made = std::make_unique<vm_qvl_sketch_tool>();
        tool = made.get();
        harness.tools().add_tool(tool_sketch, std::move(made));
        dialog.answer.sketch_type = vm_qvl_sketch_tool::sketch_freeform;
        dialog.answer.thickness = 2.0;
    }

    // "Create Sketch..." from the view's menu with nothing active.
    void create_sketch() { ASSERT_TRUE(harness.command(ids::ID_CREATE_SKETCH)); }
    void click_all(std::initializer_list<std::pair<double, double>> points)
    {
        for (const auto& [x, y] : points)
            harness.click_model(x, y);
    }

    smpart* only_part() const { return harness.root()->get_FirstSMPart(); }
    // The part's sheet: its first sketch's solid volume.
    static double volume_of(const sketch_feature* sketch)
    {
        BODY* solid = sketch == nullptr ? nullptr : sketch->get_FlatObject()->get_Body3D();
        double volume = 0.0;
        if (solid == nullptr || !api_body_volume(solid, volume).ok())
            return 0.0;
        return volume;
    }
    sketch_feature* first_sketch() const
    {
        for (feature* f = only_part() == nullptr ? nullptr : only_part()->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
            if (is_sketch_feature(f))
                return static_cast<sketch_feature*>(f);
        return nullptr;
    }

    tool_harness::ToolHarness harness;
    AnsweringDialog dialog;
    ScopedNeighbour<CreateSketchDialog> installed{&dialog};
    vm_qvl_sketch_tool* tool = nullptr;
};

TEST_F(SketchTool, AFreeformOutlineClosedOnItsFirstVertexMakesOnePart)
{
    create_sketch();
    EXPECT_FALSE(dialog.stored_operation);  // no current part: the operation is not stored
    EXPECT_EQ(harness.tools().get_ActiveToolKind(), tool_sketch);
    EXPECT_EQ(tool->get_Mode(), vm_qvl_sketch_tool::mode_drawing);
    click_all({{0, 0}, {60, 0}, {60, 40}, {0, 40}});
    EXPECT_EQ(tool->vertex_index(), 4);
    harness.click_model(0, 0);

    EXPECT_EQ(harness.tools().get_ActiveToolKind(), tool_none);
    EXPECT_EQ(tool->get_Mode(), vm_qvl_sketch_tool::mode_idle);
    ASSERT_NE(only_part(), nullptr);
    EXPECT_EQ(only_part()->get_NextSMPart(), nullptr);
    sketch_feature* sketch = first_sketch();
    ASSERT_NE(sketch, nullptr);
    EXPECT_EQ(sketch->get_VertexCount(), 4);
    EXPECT_NEAR(volume_of(sketch), 2400.0 * 2.0, 1e-6);
    EXPECT_EQ(harness.undo_markers(), 1);
    EXPECT_EQ(harness.beeps(), 0u);
}

}  // namespace
