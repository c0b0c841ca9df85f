// The sketch tool driven as a user drives it: "Create Sketch..." in an empty
// document, Freeform, clicks at the pixels of model points, and the part
// that the closed outline makes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "display/draw_options.h"
#include "model/framework/active_model_root.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "model/objects/flat_object.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/command_ids.h"
#include "sketch/sketch_feature.h"
#include "tool_harness.h"
#include "tools/sketch_tool.h"
#include "tools/sketch_tool_drawing.h"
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

namespace {

// A thickness of 0 (a stored option the dialog shows as it stands) makes no
// sheet: no part, no undo step, and the user reads why.
TEST_F(SketchTool, AThicknessOfNothingMakesNoPartAndSaysWhy)
{
    dialog.answer.thickness = 0.0;
    create_sketch();
    click_all({{0, 0}, {60, 0}, {60, 40}, {0, 40}, {0, 0}});
    EXPECT_EQ(only_part(), nullptr);
    EXPECT_EQ(harness.undo_markers(), 0);
    const std::vector<std::string> told = harness.message_box_texts();
    ASSERT_FALSE(told.empty());
    EXPECT_NE(told.front().find("The part's thickness 0 is not above 0."), std::string::npos) << told.front();
}

TEST_F(SketchTool, FinishingIsOneUndoStepThatRedoGivesBackByteForByte)
{
    create_sketch();
    click_all({{0, 0}, {60, 0}, {60, 40}, {0, 40}, {0, 0}});
    ASSERT_NE(first_sketch(), nullptr);
    const std::string finished = harness.model_text();
    EXPECT_EQ(harness.undo_markers(), 1);
    ASSERT_TRUE(harness.undo());
    // The part is gone from the model; only the redo list holds it.
    EXPECT_EQ(only_part(), nullptr);
    EXPECT_EQ(harness.undo_markers(), 0);
    ASSERT_TRUE(harness.redo());
    EXPECT_EQ(harness.model_text(), finished);
    EXPECT_NEAR(volume_of(first_sketch()), 2400.0 * 2.0, 1e-6);
    ASSERT_TRUE(harness.undo());
    ASSERT_TRUE(harness.redo());
    EXPECT_EQ(harness.model_text(), finished);
}

TEST_F(SketchTool, DoneWithTwoPointsSaysSoAndTheSketchGoesOn)
{
    create_sketch();
    click_all({{0, 0}, {60, 0}});
    EXPECT_TRUE(harness.command(ids::ID_DONE));
    EXPECT_EQ(harness.message_box_texts(), (std::vector<std::string>{"At least 3 points required"}));
    EXPECT_EQ(tool->get_Mode(), vm_qvl_sketch_tool::mode_drawing);
    click_all({{60, 40}});
    EXPECT_TRUE(harness.command(ids::ID_DONE));
    EXPECT_EQ(tool->get_Mode(), vm_qvl_sketch_tool::mode_idle);
    // Done closes from the last placed vertex: a triangle of 60 x 40 / 2.
    EXPECT_NEAR(volume_of(first_sketch()), 1200.0 * 2.0, 1e-6);
}

TEST_F(SketchTool, ASideThatCrossesAnEarlierOneBeepsAndAddsNoVertex)
{
    create_sketch();
    click_all({{0, 0}, {60, 0}, {60, 40}});
    harness.click_model(30, -20);  // crosses the first side
    EXPECT_EQ(harness.beeps(), 1u);
    EXPECT_EQ(tool->vertex_index(), 3);
    harness.click_model(60, 60);  // runs on along the side before it
    EXPECT_EQ(harness.beeps(), 2u);
    EXPECT_EQ(tool->vertex_index(), 3);
    harness.click_model(0, 40);
    EXPECT_EQ(tool->vertex_index(), 4);
}

TEST_F(SketchTool, UndoTheLastActionTakesBackOneVertexAndNeverGoesBelowTheFirst)
{
    create_sketch();
    click_all({{0, 0}, {60, 0}});
    EXPECT_TRUE(harness.command(ids::ID_UNDO));
    EXPECT_EQ(tool->vertex_index(), 1);
    EXPECT_TRUE(harness.command(ids::ID_UNDO));
    EXPECT_TRUE(harness.command(ids::ID_UNDO));
    EXPECT_EQ(tool->vertex_index(), 0);
    EXPECT_EQ(tool->sketch()->get_VertexCount(), 1);
}

TEST_F(SketchTool, TheMenuOffersDoneFromThreeVerticesAndUndoFromOne)
{
    const ToolPoint somewhere = harness.pixel_of(100, 100);
    auto has = [](const std::vector<std::string>& menu, const std::string& text) {
        return std::find(menu.begin(), menu.end(), text) != menu.end();
    };
    EXPECT_TRUE(has(harness.context_menu_texts(somewhere), "Create Sketch..."));
    create_sketch();
    harness.click_model(0, 0);
    std::vector<std::string> menu = harness.context_menu_texts(somewhere);
    EXPECT_TRUE(has(menu, "Undo the last action"));
    EXPECT_FALSE(has(menu, "Done"));
    EXPECT_FALSE(has(menu, "Create Sketch..."));
    click_all({{60, 0}, {60, 40}});
    menu = harness.context_menu_texts(somewhere);
    EXPECT_TRUE(has(menu, "Done"));
}

TEST_F(SketchTool, SwitchingToolsWhileDrawingTakesTheWholeStartBack)
{
    const std::string empty = harness.model_text();
    create_sketch();
    click_all({{0, 0}, {60, 0}, {60, 40}});
    harness.tools().ActivateTool(tool_none);
    EXPECT_EQ(only_part(), nullptr);
    EXPECT_EQ(harness.undo_markers(), 0);
    EXPECT_EQ(harness.model_text(), empty);
    EXPECT_EQ(harness.history()->get_LastAddedRedoEvent(), nullptr);
}

TEST_F(SketchTool, ADiscardRemovesOnlyTheSketchEvenAfterLaterStepsOnIt)
{
    // An earlier part stays.
    create_sketch();
    click_all({{0, 0}, {60, 0}, {60, 40}, {0, 0}});
    ASSERT_NE(only_part(), nullptr);
    const std::string one_part = harness.model_text();
    // A second start cannot come from the dialog with a part present, so it
    // is begun the way the tool begins it after the dialog.
    tool->set_SketchType(vm_qvl_sketch_tool::sketch_freeform);
    ASSERT_TRUE(harness.command(vm_qvl_sketch_tool::begin_sketch_command));
    click_all({{0, 50}, {60, 50}});
    // A step recorded on the sketch after its start (as the panel records
    // a vertex's dimension) must not keep the start alive.
    record_delta_state_event();
    record_change_integer_event(tool->sketch(), 0, 0, 0);
    harness.tools().ActivateTool(tool_none);
    EXPECT_EQ(harness.model_text(), one_part);
    EXPECT_EQ(harness.undo_markers(), 1);
}

TEST_F(SketchTool, ARectangleIsFinishedAtOnceOnTheBaseLine)
{
    dialog.answer.sketch_type = vm_qvl_sketch_tool::sketch_rectangle;
    dialog.answer.length = 40;
    dialog.answer.width = 20;
    create_sketch();
    sketch_feature* sketch = first_sketch();
    ASSERT_NE(sketch, nullptr);
    ASSERT_EQ(sketch->get_VertexCount(), 4);
    const SPAposition corners[4] = {{0, 0, 0}, {40, 0, 0}, {40, 20, 0}, {0, 20, 0}};
    for (int i = 0; i < 4; ++i) {
        const SPAposition p = sketch->get_VertexPosition(i);
        EXPECT_NEAR(p.x(), corners[i].x(), 1e-9) << i;
        EXPECT_NEAR(p.y(), corners[i].y(), 1e-9) << i;
        EXPECT_NEAR(p.z(), corners[i].z(), 1e-9) << i;
        // In the model the corner stands where the sketch has it, on the
        // sheet's face.
        const SPAposition m = sketch->get_Vertex3DPosition(i);
        EXPECT_NEAR(m.x(), corners[i].x(), 1e-9) << i;
        EXPECT_NEAR(m.y(), corners[i].y(), 1e-9) << i;
    }
    EXPECT_NEAR(volume_of(sketch), 800.0 * 2.0, 1e-6);
    EXPECT_EQ(harness.undo_markers(), 1);
    EXPECT_EQ(harness.tools().get_ActiveToolKind(), tool_none);
}

TEST_F(SketchTool, WithoutTheDialogNothingIsCreatedAndTheToolSaysWhy)
{
    ScopedNeighbour<CreateSketchDialog> none{nullptr};
    create_sketch();
    EXPECT_EQ(harness.message_box_texts(),
              (std::vector<std::string>{"The Create New Sketch dialog is not available in this version."}));
    EXPECT_EQ(only_part(), nullptr);
    EXPECT_EQ(harness.undo_markers(), 0);
}

TEST_F(SketchTool, ACancelledDialogCreatesNothing)
{
    dialog.result = CreateSketchAnswer::cancelled;
    create_sketch();
    EXPECT_EQ(only_part(), nullptr);
    EXPECT_EQ(harness.tools().get_ActiveToolKind(), tool_none);
}

TEST_F(SketchTool, TheOutlineBeingDrawnIsDrawnThroughItsCornersAndTheRubberBand)
{
    create_sketch();
    click_all({{0, 0}, {60, 0}, {60, 40}});
    harness.move_model(0, 40);
    // Some primitive passes through every placed corner and the rubber band.
    const std::vector<vm_recorded_primitive> drawn = harness.draw();
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {60.0, 0.0}, {60.0, 40.0}, {0.0, 40.0}}) {
        const bool found = std::any_of(drawn.begin(), drawn.end(), [&, x = x, y = y](const vm_recorded_primitive& p) {
            return std::any_of(p.points.begin(), p.points.end(), [&](const vm_vec3& q) {
                return std::fabs(q.x - x) < 1e-6 && std::fabs(q.y - y) < 1e-6;
            });
        });
        EXPECT_TRUE(found) << x << ", " << y;
    }
}

}  // namespace

namespace {

TEST_F(SketchTool, AStartWithoutAnOpenDocumentSaysSoLeavesNoStepAndTheToolHearsAgain)
{
    {
        ActiveModelRoot none;
        ScopedNeighbour<ActiveModelRoot> no_document{&none};
        create_sketch();
        EXPECT_EQ(harness.message_box_texts(), (std::vector<std::string>{"A sketch needs an open document."}));
        EXPECT_EQ(tool->get_Mode(), vm_qvl_sketch_tool::mode_idle);
        EXPECT_EQ(tool->sketch(), nullptr);
    }
    EXPECT_EQ(harness.undo_markers(), 0);
    // The next start works as ever.
    create_sketch();
    click_all({{0, 0}, {60, 0}, {60, 40}, {0, 0}});
    EXPECT_NEAR(volume_of(first_sketch()), 1200.0 * 2.0, 1e-6);
    EXPECT_EQ(harness.undo_markers(), 1);
}

}  // namespace

namespace {

std::vector<vm_recorded_primitive> drawn_by_tool(tool_harness::ToolHarness& harness, const vm_qvl_sketch_tool& tool)
{
    std::vector<vm_recorded_primitive> found;
    for (const vm_recorded_primitive& p : harness.draw())
        if (p.object == static_cast<const IVMDisplayObject*>(&tool.drawing()))
            found.push_back(p);
    return found;
}

TEST_F(SketchTool, TheVertexBeingDrawnCarriesItsLabelBesideIt)
{
    create_sketch();
    click_all({{0, 0}, {60, 0}});
    harness.move_model(60, 40);
    std::vector<vm_recorded_primitive> drawn = drawn_by_tool(harness, *tool);
    // Outside a pick nothing is lit: the label alone.
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].kind, vm_primitive_kind::text);
    EXPECT_EQ(drawn[0].text, "60 , 40");
    ASSERT_EQ(drawn[0].points.size(), 1u);
    EXPECT_NEAR(drawn[0].points[0].x, 60.0, 1e-6);
    EXPECT_NEAR(drawn[0].points[0].y, 40.0, 1e-6);
    EXPECT_EQ(drawn[0].look.font.point_size, display::current_options().text_size);

    // The label follows the rubber band.
    harness.move_model(30, 45);
    drawn = drawn_by_tool(harness, *tool);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].text, "30 , 45");
    EXPECT_NEAR(drawn[0].points[0].x, 30.0, 1e-6);

    // Once the outline is closed the tool has left the view.
    click_all({{30, 45}, {0, 0}});
    EXPECT_EQ(tool->get_Mode(), vm_qvl_sketch_tool::mode_idle);
    EXPECT_TRUE(drawn_by_tool(harness, *tool).empty());
}

}  // namespace
