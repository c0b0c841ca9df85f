// The move and rotate tool on a 40 x 20 x 2 plate sketched in the harness's
// 3D model view: a typed move of (10, 20), a drag held ortho by Ctrl, a
// rotation of 90 degrees about a pressed centre, each read back as the
// solid's vertex positions and each one undo step; Tab's mode switch and
// the dialog's fill from a drag.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "display/display_seams.h"
#include "model/history/history_manager.h"
#include "model/history/placement_events.h"
#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/transform.h"
#include "platform/services/command_ids.h"
#include "platform/services/neighbour_slot.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_create_operations.h"
#include "sketch/sketch_plane.h"
#include "model/operations/create_operations.h"
#include "tool_harness.h"
#include "tools/move_object_panel.h"
#include "tools/moved_object.h"
#include "tools/sketch_tool.h"
#include "tools/sketch_tool_seams.h"
#include "tools/transform_tool.h"

namespace {

namespace ids = services::ids;

struct PlateDialog : CreateSketchDialog {
    CreateSketchAnswer run(CreateSketchChoices& choices, bool) override
    {
        choices.sketch_type = vm_qvl_sketch_tool::sketch_rectangle;
        choices.length = 40;
        choices.width = 20;
        choices.thickness = 2.0;
        return CreateSketchAnswer::ok;
    }
};

struct HeldKeys : display::KeyStates {
    bool shift = false;
    bool control = false;
    bool shift_down() override { return shift; }
    bool control_down() override { return control; }
};

struct RecordingPanel : MoveObjectPanel {
    MoveObjectTarget* shown_for = nullptr;
    bool shown = false;
    double dx = 0, dy = 0, polar_angle = -1;
    std::string step = "1";
    void show(MoveObjectTarget* target) override { shown_for = target, shown = true; }
    void hide() override { shown = false; }
    void set_delta(double x, double y) override { dx = x, dy = y; }
    void set_polar_angle(double a) override { polar_angle = a; }
    std::string resolution() override { return step; }
};

struct Corner {
    double x, y, z;
};

class TransformTool : public ::testing::Test {
protected:
    TransformTool()
    {
        harness.tools().add_tool(tool_sketch, std::make_unique<vm_qvl_sketch_tool>());
        auto mover = std::make_unique<vm_qvl_transform_tool>();
        tool = mover.get();
        harness.tools().add_tool(tool_transform, std::move(mover));
        EXPECT_TRUE(harness.command(ids::ID_CREATE_SKETCH));
        harness.show_part_bodies();
    }

    smpart* part() const { return harness.root()->get_FirstSMPart(); }

    // The solid's corners in model space, sorted, each rounded to 1e-6.
    std::vector<Corner> corners() const
    {
        std::vector<Corner> found;
        for (ENTITY* e : part()->get_Bodies3D()) {
            auto* body = dynamic_cast<BODY*>(e);
            ENTITY_LIST vertices;
            if (body == nullptr || !api_get_vertices(body, vertices).ok())
                continue;
            const SPAtransf placed = body->transform() != nullptr ? body->transform()->transform() : SPAtransf();
            for (ENTITY* v : vertices) {
                const SPAposition p = static_cast<VERTEX*>(v)->position() * placed;
                found.push_back(
                    {std::round(p.x() * 1e6) / 1e6, std::round(p.y() * 1e6) / 1e6, std::round(p.z() * 1e6) / 1e6});
            }
        }
        std::sort(found.begin(), found.end(),
                  [](const Corner& a, const Corner& b) { return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z); });
        return found;
    }
    static std::vector<Corner> mapped(std::vector<Corner> from, Corner (*map)(const Corner&))
    {
        for (Corner& c : from)
            c = map(c);
        std::sort(from.begin(), from.end(),
                  [](const Corner& a, const Corner& b) { return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z); });
        return from;
    }
    static void expect_same(const std::vector<Corner>& a, const std::vector<Corner>& b)
    {
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_NEAR(a[i].x, b[i].x, 1e-6) << i;
            EXPECT_NEAR(a[i].y, b[i].y, 1e-6) << i;
            EXPECT_NEAR(a[i].z, b[i].z, 1e-6) << i;
        }
    }
    // Hover and click on the plate: the part is selected.
    void select_plate()
    {
        harness.tools().ActivateTool(tool_transform, true);
        harness.move_model(20, 10);
        harness.click_model(20, 10);
    }

    tool_harness::ToolHarness harness;
    PlateDialog plate;
    ScopedNeighbour<CreateSketchDialog> plate_installed{&plate};
    HeldKeys keys;
    ScopedNeighbour<display::KeyStates> keys_installed{&keys};
    RecordingPanel panel;
    ScopedNeighbour<MoveObjectPanel> panel_installed{&panel};
    vm_qvl_transform_tool* tool = nullptr;
};

TEST_F(TransformTool, ATypedMoveShiftsTheSolidByTheOffsetInOneUndoStep)
{
    ASSERT_NE(part(), nullptr);
    const std::vector<Corner> before = corners();
    ASSERT_EQ(before.size(), 8u);
    select_plate();
    ASSERT_TRUE(tool->selected());
    EXPECT_EQ(tool->object().part, part());
    EXPECT_TRUE(panel.shown);
    EXPECT_EQ(panel.shown_for, tool);
    const int markers = harness.undo_markers();

    tool->ApplyMove(10, 20);
    const std::string moved = harness.model_text();
    EXPECT_EQ(harness.undo_markers(), markers + 1);
    expect_same(corners(), mapped(before, [](const Corner& c) { return Corner{c.x + 10, c.y + 20, c.z}; }));
    // In the 3D view only the applied transform changes.
    EXPECT_TRUE(part()->get_Transf().identity());
    EXPECT_FALSE(part()->get_AppliedTransf().identity());

    ASSERT_TRUE(harness.undo());
    expect_same(corners(), before);
    EXPECT_TRUE(part()->get_AppliedTransf().identity());
    ASSERT_TRUE(harness.redo());
    expect_same(corners(), mapped(before, [](const Corner& c) { return Corner{c.x + 10, c.y + 20, c.z}; }));
    // Each redo reaches the very same saved state as the move itself.
    const std::string redone = harness.model_text();
    EXPECT_EQ(redone, moved);
    ASSERT_TRUE(harness.undo());
    ASSERT_TRUE(harness.redo());
    EXPECT_EQ(harness.model_text(), redone);
}

TEST_F(TransformTool, ATypedMoveWithNothingSelectedSaysSoAndMovesNothing)
{
    harness.tools().ActivateTool(tool_transform, true);
    const int markers = harness.undo_markers();
    tool->ApplyPolarMove(5, 90);
    EXPECT_EQ(harness.message_box_texts().back(), "No object selected.");
    EXPECT_EQ(harness.undo_markers(), markers);
}

TEST_F(TransformTool, ADragHeldByCtrlMovesAlongXOnlyAndIsOneUndoStep)
{
    const std::vector<Corner> before = corners();
    select_plate();
    const int markers = harness.undo_markers();
    keys.control = true;
    // From empty ground at (100, 100) to (130, 104): Ctrl drops the smaller part.
    harness.drag(harness.pixel_of(100, 100), harness.pixel_of(130, 104));
    keys.control = false;
    EXPECT_EQ(harness.undo_markers(), markers + 1);
    EXPECT_NEAR(panel.dx, 30.0, 1e-9);
    EXPECT_NEAR(panel.dy, 0.0, 1e-9);
    EXPECT_EQ(tool->readout(), "dx=30.00 dy=0.00");
    expect_same(corners(), mapped(before, [](const Corner& c) { return Corner{c.x + 30, c.y, c.z}; }));
    ASSERT_TRUE(harness.undo());
    expect_same(corners(), before);
}

TEST_F(TransformTool, RotateModeTurnsByTheDragAngleAboutThePressedCentre)
{
    const std::vector<Corner> before = corners();
    select_plate();
    // Tab's switch: the dialog hides while rotating.
    tool->set_rotates(!tool->rotates());
    EXPECT_TRUE(tool->rotates());
    EXPECT_FALSE(panel.shown);
    EXPECT_EQ(harness.prompt_at(harness.pixel_of(100, 100)),
              "Drag to rotate the object. (Press CTRL while dragging to set reference)");
    const int markers = harness.undo_markers();
    harness.drag(harness.pixel_of(100, 100), harness.pixel_of(100, 130));
    EXPECT_EQ(harness.undo_markers(), markers + 1);
    EXPECT_EQ(tool->readout(), "dA=90");
    // 90 degrees about (100, 100): (x, y) goes to (200 - y, x).
    expect_same(corners(), mapped(before, [](const Corner& c) { return Corner{200 - c.y, c.x, c.z}; }));
    ASSERT_TRUE(harness.undo());
    expect_same(corners(), before);
}

// A drag taken away and let go where it was pressed (for Rotate, on the
// pivot, which gives no direction): no step, and the solid, which the
// drag showed elsewhere on the way, stands where it stood.
TEST_F(TransformTool, ADragLetGoWhereItWasPressedLeavesNoStepAndTheSolidInPlace)
{
    for (const bool rotating : {false, true}) {
        SCOPED_TRACE(rotating ? "rotate" : "move");
        const std::vector<Corner> before = corners();
        select_plate();
        tool->set_rotates(rotating);
        const int markers = harness.undo_markers();
        // The pointer brought to the press first: the drag is measured
        // from there.
        harness.move(harness.pixel_of(100, 100));
        harness.press(harness.pixel_of(100, 100));
        for (const auto& [x, y] : {std::pair{105.0, 105.0}, {110.0, 130.0}, {130.0, 110.0}, {100.0, 100.0}})
            harness.move_held(harness.pixel_of(x, y));
        harness.release(harness.pixel_of(100, 100));
        EXPECT_EQ(harness.undo_markers(), markers) << "a step for a drag that moved nothing";
        expect_same(corners(), before);
        tool->set_rotates(false);
    }
}

TEST_F(TransformTool, MoveAndRotateComposeOnTheSolid)
{
    const std::vector<Corner> before = corners();
    select_plate();
    tool->ApplyMove(10, 20);
    tool->set_rotates(true);
    harness.drag(harness.pixel_of(0, 0), harness.pixel_of(0, 50));
    // First (10, 20), then 90 degrees about the origin: (x, y) -> (-(y + 20), x + 10).
    expect_same(corners(), mapped(before, [](const Corner& c) { return Corner{-(c.y + 20), c.x + 10, c.z}; }));
}

TEST_F(TransformTool, RemoveTransformPutsThePartBackInOneStep)
{
    const std::vector<Corner> before = corners();
    select_plate();
    tool->ApplyMove(10, 20);
    const int markers = harness.undo_markers();
    EXPECT_TRUE(tool->OnCommand(ids::ID_REMOVE_TRANSFORM));
    EXPECT_EQ(harness.undo_markers(), markers + 1);
    expect_same(corners(), before);
    ASSERT_TRUE(harness.undo());
    expect_same(corners(), mapped(before, [](const Corner& c) { return Corner{c.x + 10, c.y + 20, c.z}; }));
}

TEST_F(TransformTool, ARightClickOnAnEdgeOffersItsPolarAnglesAndTheChoiceFillsTheDialog)
{
    harness.tools().ActivateTool(tool_transform, true);
    // The plate's bottom edge runs along x: 0, 90, 180 and 270 degrees.
    const std::vector<std::string> texts = harness.context_menu_texts(harness.pixel_of(20, 0, 2));
    for (const char* expected :
         {"Set Polar angle to: 0", "Set Polar angle to: 90", "Set Polar angle to: 180", "Set Polar angle to: 270"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
    EXPECT_TRUE(tool->OnCommand(33054));
    EXPECT_DOUBLE_EQ(panel.polar_angle, 180.0);
}

// What the tool's own display object drew in the last pass.
std::vector<vm_recorded_primitive> drawn_by(tool_harness::ToolHarness& harness, const vm_qvl_transform_tool& tool)
{
    std::vector<vm_recorded_primitive> found;
    for (const vm_recorded_primitive& p : harness.draw())
        if (p.object == static_cast<const IVMDisplayObject*>(&tool.drawing()))
            found.push_back(p);
    return found;
}

void expect_at(const vm_vec3& p, double x, double y, double z)
{
    EXPECT_NEAR(p.x, x, 1e-6);
    EXPECT_NEAR(p.y, y, 1e-6);
    EXPECT_NEAR(p.z, z, 1e-6);
}

TEST_F(TransformTool, ShowsItsCursorAndDrawsTheDragLineWithItsReadoutBesideTheCurrentPoint)
{
    harness.tools().ActivateTool(tool_transform, true);
    EXPECT_EQ(harness.cursor(), 188);
    harness.move_model(20, 10);
    EXPECT_EQ(harness.cursor(), 188);
    // Hovering selects nothing: nothing drawn.
    EXPECT_TRUE(drawn_by(harness, *tool).empty());
    harness.click_model(20, 10);
    harness.move_model(100, 100);
    std::vector<vm_recorded_primitive> drawn = drawn_by(harness, *tool);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].kind, vm_primitive_kind::points);
    ASSERT_EQ(drawn[0].points.size(), 1u);
    expect_at(drawn[0].points[0], 100, 100, 0);
    EXPECT_EQ(drawn[0].look.line_width, 2.0);
    EXPECT_NEAR(drawn[0].look.opacity, 0.8, 1e-12);
    const rgb_color widgets = drawn[0].look.color;

    // Under way, held ortho: the reference, the current point, the line
    // between them and the readout 5 along x and 2 up from the current point.
    keys.control = true;
    harness.press(harness.pixel_of(100, 100));
    harness.move_held(harness.pixel_of(115, 102));
    harness.move_held(harness.pixel_of(130, 104));
    drawn = drawn_by(harness, *tool);
    keys.control = false;
    ASSERT_EQ(drawn.size(), 4u);
    expect_at(drawn[0].points[0], 100, 100, 0);
    EXPECT_EQ(drawn[1].kind, vm_primitive_kind::points);
    expect_at(drawn[1].points[0], 130, 100, 0);
    EXPECT_EQ(drawn[2].kind, vm_primitive_kind::lines);
    ASSERT_EQ(drawn[2].points.size(), 2u);
    expect_at(drawn[2].points[0], 100, 100, 0);
    expect_at(drawn[2].points[1], 130, 100, 0);
    EXPECT_TRUE(drawn[2].look.color == widgets);
    EXPECT_EQ(drawn[3].kind, vm_primitive_kind::text);
    EXPECT_EQ(drawn[3].text, "dx=30.00 dy=0.00");
    expect_at(drawn[3].points[0], 135, 100, 2);
    harness.release(harness.pixel_of(130, 104));
    // Done: no line, and the reference follows the cursor again.
    drawn = drawn_by(harness, *tool);
    ASSERT_EQ(drawn.size(), 1u);
    expect_at(drawn[0].points[0], 130, 104, 0);

    // A reference snapped to a corner of another body: the highlight colour.
    BODY* post = nullptr;
    ASSERT_TRUE(api_solid_block({150, 150, 0}, {170, 160, 5}, post).ok());
    ASSERT_TRUE(harness.show_body(post));
    harness.move_model(150.4, 150.4);
    drawn = drawn_by(harness, *tool);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_NEAR(drawn[0].points[0].x, 150, 1e-6);
    EXPECT_NEAR(drawn[0].points[0].y, 150, 1e-6);
    EXPECT_FALSE(drawn[0].look.color == widgets);

    // Another tool: the marks go.
    harness.tools().ActivateTool(tool_none, true);
    EXPECT_TRUE(drawn_by(harness, *tool).empty());
}

// The arc edge highest up among a body's edges (a solid's top face's), with
// its centre and its middle point in the model; false without one.
bool highest_arc_of_body(BODY* body, SPAposition& centre, SPAposition& on_arc, bool& found)
{
    ENTITY_LIST edges;
    if (body == nullptr || !api_get_edges(body, edges).ok())
        return found;
    const SPAtransf placed = body->transform() != nullptr ? body->transform()->transform() : SPAtransf();
    for (ENTITY* edge_entity : edges) {
        auto* edge = static_cast<EDGE*>(edge_entity);
        if (!is_ELLIPSE(edge->geometry()))
            continue;
        const SPAposition middle = edge->mid_pos() * placed;
        if (found && middle.z() <= on_arc.z())
            continue;
        centre = static_cast<const ELLIPSE*>(edge->geometry())->centre() * placed;
        on_arc = middle;
        found = true;
    }
    return found;
}

bool highest_arc_of_part(smpart* part, SPAposition& centre, SPAposition& on_arc)
{
    bool found = false;
    for (ENTITY* e : part->get_Bodies3D())
        (void)highest_arc_of_body(dynamic_cast<BODY*>(e), centre, on_arc, found);
    return found;
}

sketch_feature* sketch_of_part(smpart* part)
{
    for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
        if (is_sketch_feature(f))
            return static_cast<sketch_feature*>(f);
    return nullptr;
}

// The plate's right side made a half circle; a round post of radius 8
// stands at (100, 60). The plate's arc, touched anywhere, is dragged onto
// the post's top circle, touched anywhere: the arc's centre lands on the
// post's axis.
TEST_F(TransformTool, AnArcDraggedOntoAnotherCircleLandsCentreOnCentre)
{
    sketch_feature* sketch = sketch_of_part(part());
    ASSERT_NE(sketch, nullptr);
    ASSERT_TRUE(api_run([&] {
                    EXPECT_TRUE(sketch->set_Radius(1, 10.0, false));
                    EXPECT_FALSE(regenerate_part(part()).status.is_error());
                }).ok());
    harness.show_part_bodies();
    BODY* post = nullptr;
    ASSERT_TRUE(api_solid_cylinder_cone({100, 60, 0}, {100, 60, 5}, 8.0, 8.0, 8.0, nullptr, post).ok());
    ASSERT_TRUE(harness.show_body(post));

    SPAposition centre, on_arc, post_centre, on_post;
    ASSERT_TRUE(highest_arc_of_part(part(), centre, on_arc));
    bool found = false;
    ASSERT_TRUE(highest_arc_of_body(post, post_centre, on_post, found));
    EXPECT_NEAR(post_centre.x(), 100.0, 1e-12);
    EXPECT_NEAR(post_centre.y(), 60.0, 1e-12);

    select_plate();
    ASSERT_TRUE(tool->selected());
    ASSERT_EQ(tool->object().part, part());
    harness.drag(harness.pixel_of(on_arc.x(), on_arc.y(), on_arc.z()),
                 harness.pixel_of(on_post.x(), on_post.y(), on_post.z()));
    EXPECT_NEAR(panel.dx, 100.0 - centre.x(), 1e-9);
    EXPECT_NEAR(panel.dy, 60.0 - centre.y(), 1e-9);
    SPAposition centre_after, unused;
    ASSERT_TRUE(highest_arc_of_part(part(), centre_after, unused));
    EXPECT_NEAR(centre_after.x(), 100.0, 1e-9);
    EXPECT_NEAR(centre_after.y(), 60.0, 1e-9);
}

// A sketch on the part's first plane, its profile given in sketch
// coordinates: straight sides where the radius is 0, else arcs about the
// centre through the mid point. operation false cuts a hole.
sketch_feature* sketch_on_base_plane(smpart* part, const std::vector<SPAposition>& corners,
                                     const std::vector<SPAposition>& centres, double radius, bool operation)
{
    sketch_feature* sketch = nullptr;
    EXPECT_TRUE(api_qvl_create_sketch_feature(part, part->get_FirstFeature(), &sketch).ok());
    if (sketch == nullptr)
        return nullptr;
    const outcome built = api_run([&] {
        sketch->reset_Vertices();
        const int n = static_cast<int>(corners.size());
        sketch->set_VertexCount(n);
        for (int i = 0; i < n; ++i)
            sketch->set_VertexPosition(i, corners[static_cast<std::size_t>(i)]);
        for (int i = 0; i < static_cast<int>(centres.size()); ++i) {
            const SPAposition& c = centres[static_cast<std::size_t>(i)];
            const SPAposition a = corners[static_cast<std::size_t>(i)];
            const SPAposition b = corners[static_cast<std::size_t>((i + 1) % n)];
            SPAvector half = (a - c) + (b - c);
            half = (radius / half.len()) * half;
            sketch->store_ArcCenter(i, c);
            sketch->store_MidPoint(i, c + half);
            sketch->store_Radius(i, radius);
        }
        EXPECT_TRUE(sketch->rebuild_Wire(operation).ok());
    });
    EXPECT_TRUE(built.ok()) << built.message();
    return sketch;
}

// The plate gets a round hole of radius 3 about (8, 10); a second part,
// made on its own plane as the model makes parts, is a 30 x 30 plate at
// x 60 .. 90 whose right side is an arc of radius 20. The plate, touched
// on its hole's edge, is dragged onto the other part's arc, touched
// anywhere: the hole's centre lands on the arc's centre.
TEST_F(TransformTool, AHoleDraggedOntoAnotherPartsArcLandsCentreOnCentre)
{
    const double r = 3.0;
    const SPAposition c(8, 10, 0);
    ASSERT_NE(sketch_on_base_plane(part(), {{c.x() + r, c.y(), 0}, {c.x(), c.y() + r, 0}, {c.x() - r, c.y(), 0},
                                            {c.x(), c.y() - r, 0}},
                                   {c, c, c, c}, r, false),
              nullptr);
    smpart* other = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(harness.root(), &other, 2.0, 2.0, "").ok());
    sketch_plane* other_plane = nullptr;
    ASSERT_TRUE(api_qvl_create_sketch_plane(other, {}, {}, 0, &other_plane).ok());
    sketch_feature* arc_plate =
        sketch_on_base_plane(other, {{60, 0, 0}, {90, 0, 0}, {90, 30, 0}, {60, 30, 0}}, {}, 0.0, true);
    ASSERT_NE(arc_plate, nullptr);
    ASSERT_TRUE(api_run([&] {
                    EXPECT_TRUE(arc_plate->set_Radius(1, 20.0, false));
                    EXPECT_FALSE(regenerate_part(other).status.is_error());
                    EXPECT_FALSE(regenerate_part(part()).status.is_error());
                }).ok());
    harness.show_part_bodies();

    SPAposition hole_centre, on_hole, arc_centre, on_arc;
    ASSERT_TRUE(highest_arc_of_part(part(), hole_centre, on_hole));
    EXPECT_NEAR(hole_centre.x(), c.x(), 1e-9);
    EXPECT_NEAR(hole_centre.y(), c.y(), 1e-9);
    ASSERT_TRUE(highest_arc_of_part(other, arc_centre, on_arc));
    EXPECT_NEAR(arc_centre.y(), 15.0, 1e-9) << "the arc's centre is level with its ends";

    select_plate();
    ASSERT_TRUE(tool->selected());
    ASSERT_EQ(tool->object().part, part());
    harness.drag(harness.pixel_of(on_hole.x(), on_hole.y(), on_hole.z()),
                 harness.pixel_of(on_arc.x(), on_arc.y(), on_arc.z()));
    EXPECT_NEAR(panel.dx, arc_centre.x() - hole_centre.x(), 1e-9);
    EXPECT_NEAR(panel.dy, arc_centre.y() - hole_centre.y(), 1e-9);
    SPAposition hole_after, unused;
    ASSERT_TRUE(highest_arc_of_part(part(), hole_after, unused));
    EXPECT_NEAR(hole_after.x(), arc_centre.x(), 1e-9);
    EXPECT_NEAR(hole_after.y(), arc_centre.y(), 1e-9);
}


}  // namespace

namespace transform_tool_body_tests {

TEST(TransformToolOnABody, ADragMovesALooseBodyByItsOwnTransformInOneUndoStep)
{
    tool_harness::ToolHarness harness;
    auto mover = std::make_unique<vm_qvl_transform_tool>();
    vm_qvl_transform_tool* tool = mover.get();
    harness.tools().add_tool(tool_transform, std::move(mover));
    BODY* box = nullptr;
    ASSERT_TRUE(api_solid_block({100, 100, 0}, {130, 120, 5}, box).ok());
    ASSERT_TRUE(harness.show_body(box));
    harness.tools().ActivateTool(tool_transform, true);
    harness.move_model(115, 110);
    harness.click_model(115, 110);
    ASSERT_TRUE(tool->selected());
    ASSERT_EQ(tool->object().body, box);
    const int markers = harness.undo_markers();
    harness.drag(harness.pixel_of(115, 110), harness.pixel_of(125, 95));
    EXPECT_EQ(harness.undo_markers(), markers + 1);
    ASSERT_NE(box->transform(), nullptr);
    const SPAposition moved = SPAposition(100, 100, 0) * box->transform()->transform();
    EXPECT_NEAR(moved.x(), 110.0, 1e-9);
    EXPECT_NEAR(moved.y(), 85.0, 1e-9);
    EXPECT_NEAR(moved.z(), 0.0, 1e-9);
    ASSERT_TRUE(harness.undo());
    EXPECT_EQ(box->transform(), nullptr);
    ASSERT_TRUE(harness.redo());
    ASSERT_NE(box->transform(), nullptr);
    EXPECT_NEAR((SPAposition(100, 100, 0) * box->transform()->transform()).x(), 110.0, 1e-9);
}

}  // namespace transform_tool_body_tests
