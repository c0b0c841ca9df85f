// The coordinate system tool placing a new sketch plane on an imported box:
// "Create Sketch..." beside the box, the Sketch Plane Definition answered,
// then the user hovers and clicks the box's vertices and the new part stands
// in the frame they span.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "dimensions/systems/coordinate_system3d.h"
#include "model/history/history_manager.h"
#include "model/neighbours/shell_neighbour.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/sat/sat_file.h"
#include "model/root/model_file.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/command_ids.h"
#include "tool_harness.h"
#include "platform/kernel/entity/entity.h"
#include "platform/vm/draw/recorder.h"
#include "tools/coordinate_system_tool.h"
#include "tools/coordinate_system_tool_drawing.h"
#include "tools/sketch_tool.h"
#include "tools/sketch_tool_seams.h"

namespace {

namespace ids = services::ids;

struct AnsweringSketchDialog : CreateSketchDialog {
    CreateSketchChoices answer;
    CreateSketchAnswer run(CreateSketchChoices& choices, bool) override
    {
        choices = answer;
        return CreateSketchAnswer::ok;
    }
};

struct AnsweringPlaneDialog : SketchPlaneDefinitionDialog {
    SketchPlaneChoices answer;
    CreateSketchAnswer result = CreateSketchAnswer::ok;
    int runs = 0;
    CreateSketchAnswer run(SketchPlaneChoices& choices) override
    {
        ++runs;
        if (result == CreateSketchAnswer::ok)
            choices = answer;
        return result;
    }
};

// The document holds the box beside its (empty) model.
struct DocumentWithBox : ShellNeighbour {
    BODY* box = nullptr;
    bool active_document_bodies(ENTITY_LIST& imported, ENTITY_LIST&) override
    {
        if (box != nullptr)
            imported.add(box);
        return true;
    }
};

class CoordinateSystemTool : public ::testing::Test {
protected:
    CoordinateSystemTool()
    {
        auto sketch = std::make_unique<vm_qvl_sketch_tool>();
        sketch_tool = sketch.get();
        harness.tools().add_tool(tool_sketch, std::move(sketch));
        auto placer = std::make_unique<vm_qvl_coordinate_system_tool>();
        tool = placer.get();
        harness.tools().add_tool(tool_coordinate_system, std::move(placer));
        // A 40 x 30 x 20 box; the view looks down on its top face at z = 20.
        EXPECT_TRUE(api_solid_block({0, 0, 0}, {40, 30, 20}, document.box).ok());
        EXPECT_TRUE(harness.show_body(document.box));
        sketch_dialog.answer.sketch_type = vm_qvl_sketch_tool::sketch_rectangle;
        sketch_dialog.answer.length = 40.0;
        sketch_dialog.answer.width = 20.0;
        plane_dialog.answer.type = SketchPlaneChoices::on_three_vertices;
        plane_dialog.answer.gap = 5.0;
    }

    // Hovering just beside a vertex along one of its top edges, then a click
    // there: the vertex is the nearest point of the edge under the cursor.
    void pick_vertex_near(double x, double y)
    {
        const ToolPoint at = harness.pixel_of(x, y, 20.0);
        harness.move(at);
        harness.click(at);
    }
    void pick_three_top_vertices()
    {
        pick_vertex_near(3, 0);   // (0, 0, 20)
        pick_vertex_near(37, 0);  // (40, 0, 20)
        pick_vertex_near(0, 27);  // (0, 30, 20)
    }

    smpart* only_part() const { return harness.root()->get_FirstSMPart(); }

    tool_harness::ToolHarness harness;
    DocumentWithBox document;
    ScopedNeighbour<ShellNeighbour> shell{&document};
    AnsweringSketchDialog sketch_dialog;
    ScopedNeighbour<CreateSketchDialog> sketch_installed{&sketch_dialog};
    AnsweringPlaneDialog plane_dialog;
    ScopedNeighbour<SketchPlaneDefinitionDialog> plane_installed{&plane_dialog};
    vm_qvl_sketch_tool* sketch_tool = nullptr;
    vm_qvl_coordinate_system_tool* tool = nullptr;
};

const ContextMenuItem* find_item(const std::vector<ContextMenuItem>& menu, int command)
{
    static std::vector<ContextMenuItem> kept;
    kept = menu;
    for (const ContextMenuItem& item : kept)
        if (item.command == command)
            return &item;
    return nullptr;
}

void expect_position(const SPAposition& p, double x, double y, double z)
{
    EXPECT_NEAR(p.x(), x, 1e-6);
    EXPECT_NEAR(p.y(), y, 1e-6);
    EXPECT_NEAR(p.z(), z, 1e-6);
}

TEST_F(CoordinateSystemTool, ThreeVerticesOfAnImportedBoxPlaceTheNewPartOnThem)
{
    ASSERT_TRUE(harness.command(ids::ID_CREATE_SKETCH));
    EXPECT_EQ(plane_dialog.runs, 1);
    EXPECT_EQ(harness.tools().get_ActiveToolKind(), tool_coordinate_system);
    EXPECT_EQ(harness.prompt_at(harness.pixel_of(3, 0, 20)), "Select Vertex 1");
    EXPECT_EQ(tool->snap_kind(), vm_qvl_coordinate_system_tool::SnapKind::start);

    pick_vertex_near(3, 0);
    EXPECT_EQ(harness.prompt_at(harness.pixel_of(37, 0, 20)), "Select Vertex 2");
    pick_vertex_near(37, 0);
    harness.move(harness.pixel_of(0, 27, 20));
    ASSERT_TRUE(tool->preview_valid());
    // The rectangle of 40 x 20 to be made, from the first vertex along the
    // frame, lifted by the gap of 5.
    ASSERT_EQ(tool->preview_outline().size(), 4u);
    expect_position(tool->preview_outline()[0], 0, 0, 25);
    expect_position(tool->preview_outline()[2], 40, 20, 25);
    expect_position(tool->frame_origin(), 0, 0, 25);
    pick_vertex_near(0, 27);

    expect_position(tool->get_Origin(), 0, 0, 0);  // the activation after completion resets it
    smpart* part = only_part();
    ASSERT_NE(part, nullptr);
    auto* system = dynamic_cast<dimensions::coordinate_system3d*>(part->get_PartCoordinateSystem3D());
    ASSERT_NE(system, nullptr);
    const auto& positions = system->get_ReferencePositions();
    expect_position(positions[0], 0, 0, 20);
    expect_position(positions[2], 40, 0, 20);
    expect_position(positions[4], 0, 30, 20);
    EXPECT_DOUBLE_EQ(part->get_Gap(), 5.0);
    // The sketch's origin sits on the first vertex, lifted by the gap and
    // the sheet (the part adds its thickness to the gap); its x axis runs to
    // the second vertex, its y axis towards the third.
    const double lift = 5.0 + part->get_Thickness();
    const SPAtransf placed = part->get_PartTransf();
    expect_position(SPAposition(0, 0, 0) * placed, 0, 0, 20 + lift);
    expect_position(SPAposition(40, 0, 0) * placed, 40, 0, 20 + lift);
    expect_position(SPAposition(0, 20, 0) * placed, 0, 20, 20 + lift);
    EXPECT_EQ(harness.tools().get_ActiveToolKind(), tool_none);
    EXPECT_EQ(harness.undo_markers(), 1);

    // One undo step takes part and frame away; redo puts both back.
    const std::string placed_text = harness.model_text();
    ASSERT_TRUE(harness.undo());
    EXPECT_EQ(only_part(), nullptr);
    ASSERT_TRUE(harness.redo());
    ASSERT_NE(only_part(), nullptr);
    expect_position(SPAposition(0, 0, 0) * only_part()->get_PartTransf(), 0, 0, 20 + lift);
    EXPECT_EQ(harness.model_text(), placed_text);
}

TEST_F(CoordinateSystemTool, FlipOffsetPutsThePlaneOnTheOtherSideOfTheVertices)
{
    ASSERT_TRUE(harness.command(ids::ID_CREATE_SKETCH));
    pick_vertex_near(3, 0);
    pick_vertex_near(37, 0);
    const ToolPoint third = harness.pixel_of(0, 27, 20);
    harness.move(third);
    const ContextMenuItem* flip = find_item(harness.context_menu(third), ids::ID_FLIP_OFFSET);
    ASSERT_NE(flip, nullptr);
    EXPECT_EQ(flip->text, "Flip Offset");
    EXPECT_FALSE(flip->checked);
    EXPECT_EQ(find_item(harness.context_menu(third), ids::ID_FLIP_ANGLE), nullptr);
    ASSERT_TRUE(harness.command(ids::ID_FLIP_OFFSET));
    expect_position(tool->frame_origin(), 0, 0, 15);
    flip = find_item(harness.context_menu(third), ids::ID_FLIP_OFFSET);
    ASSERT_NE(flip, nullptr);
    EXPECT_TRUE(flip->checked);
    harness.move(third);
    harness.click(third);

    smpart* part = only_part();
    ASSERT_NE(part, nullptr);
    const SPAtransf placed = part->get_PartTransf();
    // Gap and sheet now run down into the box, below the top face.
    const double lift = 5.0 + part->get_Thickness();
    expect_position(SPAposition(0, 0, 0) * placed, 0, 0, 20 - lift);
    expect_position(SPAposition(40, 0, 0) * placed, 40, 0, 20 - lift);
    // Its y axis turned with it: the third vertex's side is now -y.
    expect_position(SPAposition(0, 20, 0) * placed, 0, -20, 20 - lift);
}

TEST_F(CoordinateSystemTool, AThirdVertexOnTheLineOfTheFirstTwoIsRefused)
{
    ASSERT_TRUE(harness.command(ids::ID_CREATE_SKETCH));
    pick_vertex_near(3, 0);
    pick_vertex_near(37, 0);
    // The midpoint of the first edge lies on the x axis line.
    const ToolPoint middle = harness.pixel_of(20, 0.2, 20);
    harness.move(middle);
    EXPECT_EQ(tool->snap_kind(), vm_qvl_coordinate_system_tool::SnapKind::midpoint);
    EXPECT_FALSE(tool->preview_valid());
    harness.click(middle);
    EXPECT_EQ(only_part(), nullptr);
    EXPECT_EQ(harness.tools().get_ActiveToolKind(), tool_coordinate_system);
    EXPECT_EQ(find_item(harness.context_menu(middle), ids::ID_FLIP_OFFSET), nullptr);
}

TEST_F(CoordinateSystemTool, AFaceAndItsEdgeGiveTheFrameOfAParallelPlane)
{
    plane_dialog.answer.type = SketchPlaneChoices::planar_parallel;
    plane_dialog.answer.gap = 0.0;
    sketch_dialog.answer.sketch_type = vm_qvl_sketch_tool::sketch_freeform;
    ASSERT_TRUE(harness.command(ids::ID_CREATE_SKETCH));
    EXPECT_EQ(harness.prompt_at(harness.pixel_of(20, 15, 20)), "Select Face");
    harness.click(harness.pixel_of(20, 15, 20));
    EXPECT_EQ(harness.prompt_at(harness.pixel_of(37, 0, 20)), "Select Axis");
    // The top face's edge along x, nearest its end at (40, 0, 20): the axis
    // runs from there back to (0, 0, 20), the plane over the face.
    ASSERT_TRUE(tool->preview_valid());
    expect_position(tool->frame_origin(), 40, 0, 20);
    EXPECT_NEAR(tool->frame_axes()[0].x(), -1.0, 1e-9);
    EXPECT_NEAR(std::fabs(tool->frame_axes()[2].z()), 1.0, 1e-9);
    // "Flip Offset" belongs to three vertices with a gap only.
    EXPECT_EQ(find_item(harness.context_menu(harness.pixel_of(37, 0, 20)), ids::ID_FLIP_OFFSET), nullptr);
    harness.click(harness.pixel_of(37, 0, 20));
    EXPECT_EQ(harness.tools().get_ActiveToolKind(), tool_sketch);
    EXPECT_EQ(sketch_tool->get_Mode(), vm_qvl_sketch_tool::mode_drawing);
    ASSERT_NE(only_part(), nullptr);
    expect_position(SPAposition(0, 0, 0) * only_part()->get_PartTransf(), 40, 0, 20 + only_part()->get_Thickness());
}

TEST_F(CoordinateSystemTool, ACancelledPlaneDefinitionCreatesNothing)
{
    plane_dialog.result = CreateSketchAnswer::cancelled;
    ASSERT_TRUE(harness.command(ids::ID_CREATE_SKETCH));
    EXPECT_EQ(harness.tools().get_ActiveToolKind(), tool_none);
    EXPECT_EQ(only_part(), nullptr);
    EXPECT_EQ(harness.undo_markers(), 0);
}

}  // namespace

namespace {

std::string without_date(std::string text)
{
    // The header's second line holds the save date.
    const std::size_t first_end = text.find('\n');
    const std::size_t second_end = first_end == std::string::npos ? first_end : text.find('\n', first_end + 1);
    if (second_end != std::string::npos)
        text.erase(first_end + 1, second_end - first_end);
    return text;
}

TEST_F(CoordinateSystemTool, ThePlacedPartIsSavedAndReopenedInItsFrame)
{
    ASSERT_TRUE(harness.command(ids::ID_CREATE_SKETCH));
    pick_three_top_vertices();
    ASSERT_NE(only_part(), nullptr);
    const double lift = 5.0 + only_part()->get_Thickness();

    ENTITY_LIST saved;
    saved.add(harness.root());
    std::string text;
    ASSERT_TRUE(api_save_entity_list_to_text(saved, text).ok());
    smpart_manager* root = nullptr;
    ENTITY_LIST reopened;
    const outcome restored = api_open_model_text(text, root, nullptr, &reopened);
    ASSERT_TRUE(restored.ok()) << restored.message();
    ASSERT_NE(root, nullptr);
    smpart* part = root->get_FirstSMPart();
    ASSERT_NE(part, nullptr);
    auto* system = dynamic_cast<dimensions::coordinate_system3d*>(part->get_PartCoordinateSystem3D());
    ASSERT_NE(system, nullptr);
    // The frame is read again from its references, as the regeneration does.
    system->update_Axes();
    expect_position(system->get_ReferencePositions()[0], 0, 0, 20);
    expect_position(SPAposition(0, 0, 0) * part->get_PartTransf(), 0, 0, 20 + lift);
    expect_position(SPAposition(40, 0, 0) * part->get_PartTransf(), 40, 0, 20 + lift);
    std::string again;
    ASSERT_TRUE(api_save_entity_list_to_text(reopened, again).ok());
    EXPECT_EQ(without_date(again), without_date(text));
}

}  // namespace

namespace {

// What the tool's own display object drew in the last pass.
std::vector<vm_recorded_primitive> drawn_by(tool_harness::ToolHarness& harness,
                                            const vm_qvl_coordinate_system_tool& tool)
{
    std::vector<vm_recorded_primitive> found;
    for (const vm_recorded_primitive& p : harness.draw())
        if (p.object == static_cast<const IVMDisplayObject*>(&tool.drawing()))
            found.push_back(p);
    return found;
}

void expect_point(const vm_vec3& p, double x, double y, double z)
{
    EXPECT_NEAR(p.x, x, 1e-6);
    EXPECT_NEAR(p.y, y, 1e-6);
    EXPECT_NEAR(p.z, z, 1e-6);
}

bool is_colour(const rgb_color& c, double r, double g, double b) { return c == rgb_color{r, g, b}; }

TEST_F(CoordinateSystemTool, ThePreviewIsDrawnAtTheComputedCornersWithItsFrame)
{
    ASSERT_TRUE(harness.command(ids::ID_CREATE_SKETCH));
    // Vertex 1 under the cursor: one red point, nothing else yet.
    harness.move(harness.pixel_of(3, 0, 20));
    auto drawn = drawn_by(harness, *tool);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].kind, vm_primitive_kind::points);
    ASSERT_EQ(drawn[0].points.size(), 1u);
    expect_point(drawn[0].points[0], 0, 0, 20);
    EXPECT_TRUE(is_colour(drawn[0].look.color, 1, 0, 0));

    pick_vertex_near(3, 0);
    pick_vertex_near(37, 0);
    harness.move(harness.pixel_of(0, 27, 20));
    ASSERT_TRUE(tool->preview_valid());
    drawn = drawn_by(harness, *tool);
    std::vector<vm_recorded_primitive> points, outlines, arrows, letters;
    for (const vm_recorded_primitive& p : drawn) {
        if (p.kind == vm_primitive_kind::points)
            points.push_back(p);
        else if (p.kind == vm_primitive_kind::polyline)
            outlines.push_back(p);
        else if (p.kind == vm_primitive_kind::lines)
            arrows.push_back(p);
        else if (p.kind == vm_primitive_kind::text)
            letters.push_back(p);
    }
    // The first two vertices in blue, the third, being placed, in red.
    ASSERT_EQ(points.size(), 2u);
    ASSERT_EQ(points[0].points.size(), 2u);
    expect_point(points[0].points[0], 0, 0, 20);
    expect_point(points[0].points[1], 40, 0, 20);
    EXPECT_TRUE(is_colour(points[0].look.color, 0, 0, 1));
    ASSERT_EQ(points[1].points.size(), 1u);
    expect_point(points[1].points[0], 0, 30, 20);
    EXPECT_TRUE(is_colour(points[1].look.color, 1, 0, 0));
    // The 40 x 20 rectangle, lifted by the gap of 5, closed, blue, width 2.
    ASSERT_EQ(outlines.size(), 1u);
    const std::vector<vm_vec3>& outline = outlines[0].points;
    ASSERT_EQ(outline.size(), 5u);
    expect_point(outline[0], 0, 0, 25);
    expect_point(outline[1], 40, 0, 25);
    expect_point(outline[2], 40, 20, 25);
    expect_point(outline[3], 0, 20, 25);
    expect_point(outline[4], 0, 0, 25);
    EXPECT_TRUE(is_colour(outlines[0].look.color, 0, 0, 1));
    EXPECT_EQ(outlines[0].look.line_width, 2.0);
    // Three green arrows from the frame's origin: 25 screen units long
    // (200 model units over 1000 pixels: 5), heads a fifth back.
    ASSERT_EQ(arrows.size(), 1u);
    const std::vector<vm_vec3>& lines = arrows[0].points;
    ASSERT_EQ(lines.size(), 18u);
    EXPECT_TRUE(is_colour(arrows[0].look.color, 0, 1, 0));
    expect_point(lines[0], 0, 0, 25);
    expect_point(lines[1], 5, 0, 25);
    expect_point(lines[3], 4, 0.5, 25);
    expect_point(lines[5], 4, -0.5, 25);
    expect_point(lines[7], 0, 5, 25);
    expect_point(lines[13], 0, 0, 30);
    ASSERT_EQ(letters.size(), 3u);
    EXPECT_EQ(letters[0].text, "X");
    expect_point(letters[0].points[0], 6.25, 0, 25);
    EXPECT_EQ(letters[2].text, "Z");

    // Placed: the tool has ended and its picture is gone.
    pick_vertex_near(0, 27);
    EXPECT_TRUE(drawn_by(harness, *tool).empty());
}

TEST_F(CoordinateSystemTool, LeavingThePlacementUnfinishedLetsItsCoordinateSystemGo)
{
    const int before = live_entity_count();
    ASSERT_TRUE(harness.command(ids::ID_CREATE_SKETCH));
    ASSERT_NE(sketch_tool->coordinate_system(), nullptr);
    EXPECT_GT(live_entity_count(), before);
    pick_vertex_near(3, 0);
    // The user switches tools before the third vertex.
    harness.tools().ActivateTool(tool_none, true);
    EXPECT_EQ(sketch_tool->coordinate_system(), nullptr);
    EXPECT_EQ(live_entity_count(), before);
    EXPECT_EQ(harness.undo_markers(), 0);
    EXPECT_EQ(only_part(), nullptr);

    // A new placement starts afresh and places as before.
    ASSERT_TRUE(harness.command(ids::ID_CREATE_SKETCH));
    pick_three_top_vertices();
    ASSERT_NE(only_part(), nullptr);
    EXPECT_NE(only_part()->get_PartCoordinateSystem3D(), nullptr);
}

}  // namespace

namespace {

// The DXF export as the origin pick resumes it: what it reads of the tool.
struct RecordingExport : DxfOriginPickClient {
    vm_qvl_coordinate_system_tool* tool = nullptr;
    int resumed = 0;
    int mode = -1;
    SPAposition origin{};
    bool resume_export() override
    {
        ++resumed;
        mode = tool->get_OriginPickMode();
        origin = tool->get_Origin();
        return true;
    }
};

TEST_F(CoordinateSystemTool, TheOriginPickedOnAnEdgeReachesTheResumedExport)
{
    RecordingExport export_;
    export_.tool = tool;
    const ScopedNeighbour<DxfOriginPickClient> served(&export_);
    harness.tools().ActivateTool(tool_coordinate_system, true);
    tool->set_OriginPickMode(1);
    EXPECT_EQ(harness.prompt_at(harness.pixel_of(37, 0, 20)), "Select Origin");
    // Beside the end of the top edge along x: the end (40, 0, 20) is the
    // origin, shown with green arrows of the world axes.
    harness.move(harness.pixel_of(37, 0, 20));
    expect_position(tool->get_Origin(), 40, 0, 20);
    const auto drawn = drawn_by(harness, *tool);
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn[0].kind, vm_primitive_kind::lines);
    EXPECT_TRUE(is_colour(drawn[0].look.color, 0, 1, 0));
    expect_point(drawn[0].points[0], 40, 0, 20);
    expect_point(drawn[0].points[1], 45, 0, 20);
    // Near the edge's middle: the midpoint.
    harness.move(harness.pixel_of(21, 0, 20));
    expect_position(tool->get_Origin(), 20, 0, 20);
    harness.click(harness.pixel_of(21, 0, 20));
    EXPECT_EQ(export_.resumed, 1);
    EXPECT_EQ(export_.mode, 1);
    expect_position(export_.origin, 20, 0, 20);
    EXPECT_TRUE(harness.message_box_texts().empty());
}

}  // namespace
