// The sketch tool appending sketches at an edge of a 40 x 20 plate: with the
// edge picked before "Create Sketch...", waiting for the edge otherwise, and
// the freeform start of the flange creation, with what each does to the
// part's press-brake tooling.

#include <gtest/gtest.h>

#include <cmath>

#include "display/draw_options.h"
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
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/modeling/mass_props.h"
#include "tools/tool_manager.h"
#include "sketch/derived_lines.h"
#include "sketch/projected_lines.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point.h"
#include "tool_harness.h"
#include "tools/sketch_tool.h"
#include "tools/sketch_tool_drawing.h"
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

    // The plate's long edge on y = 0 of its face at z = 0, as a click on it
    // leaves the manager's pick.
    EDGE* pick_long_edge()
    {
        if (sketches().empty())
            return nullptr;
        ENTITY_LIST edges;
        get_edges(sketches().front()->get_FlatObject()->get_Body3D(), edges);
        for (ENTITY* e : edges) {
            auto* edge = dynamic_cast<EDGE*>(e);
            if (edge == nullptr || std::fabs(edge->length() - 40.0) > 1e-9)
                continue;
            const SPAposition a = edge->start_pos(), b = edge->end_pos();
            if (std::fabs(a.y()) + std::fabs(b.y()) + std::fabs(a.z()) + std::fabs(b.z()) > 1e-9)
                continue;
            harness.tools().set_PickedEntity(edge);
            if (harness.tools().get_PickedEdge() == edge && harness.tools().get_PickedFlatObject() != nullptr)
                return edge;
        }
        return nullptr;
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

namespace {

// The offset lines on the plane of the plate's outline.
std::vector<offset_line*> offset_lines_on(sketch_feature* sketch)
{
    std::vector<offset_line*> found;
    auto* plane = sketch == nullptr ? nullptr : dynamic_cast<sketch_plane*>(sketch->get_SketchPlane());
    if (plane != nullptr)
        for (construction_entity* e : plane->get_ConstructionEntities())
            if (auto* line = dynamic_cast<offset_line*>(e))
                found.push_back(line);
    return found;
}

TEST_F(SketchAppend, AfterTheEdgeClickOfAFreeformSketchTheNextClickPicksItsOrigin)
{
    dialog.answer.sketch_type = vm_qvl_sketch_tool::sketch_freeform;
    harness.tools().set_PickedEntity(nullptr);
    ASSERT_TRUE(harness.command(ids::ID_CREATE_SKETCH));
    ASSERT_EQ(tool->get_Mode(), vm_qvl_sketch_tool::mode_edge);
    // A click on the plate.
    harness.show_part_bodies();
    harness.click_model(20, 10);
    ASSERT_EQ(tool->get_Mode(), vm_qvl_sketch_tool::mode_drawing);
    ASSERT_NE(tool->sketch(), nullptr);
    EXPECT_TRUE(tool->origin_pending());
    // Away from the snap points (over one the tip names what it would take).
    EXPECT_EQ(harness.prompt_at(harness.pixel_of(25, 12)), "Select Origin");
    sketch_feature* drawn = tool->sketch();
    EXPECT_EQ(drawn->get_OriginSnapPoint(), nullptr);

    // Beside the plate's far corner: the corner's snap point is the origin,
    // and no vertex is placed by that click.
    harness.click_model(39.5, 19.5);
    EXPECT_FALSE(tool->origin_pending());
    ASSERT_NE(drawn->get_OriginSnapPoint(), nullptr);
    SPAposition origin;
    ASSERT_TRUE(drawn->get_OriginSnapPoint()->get_ModelPosition(origin));
    EXPECT_NEAR(origin.x(), 40.0, 1e-6);
    EXPECT_NEAR(origin.y(), 20.0, 1e-6);
    // On the plate's face the view looks at, a thickness of 2 up.
    EXPECT_NEAR(origin.z(), 2.0, 1e-6);
    EXPECT_EQ(tool->vertex_index(), 0);
    EXPECT_NE(harness.prompt_at(harness.pixel_of(10, 10)), "Select Origin");
    // The following clicks place vertices.
    harness.click_model(10, 0);
    EXPECT_EQ(tool->vertex_index(), 1);
}

TEST_F(SketchAppend, TheFirstTwoFreeformVerticesAtAFlatStayOnTheEdgesLine)
{
    EDGE* edge = pick_long_edge();
    ASSERT_NE(edge, nullptr);
    ASSERT_TRUE(harness.command(vm_qvl_sketch_tool::append_freeform_command));
    sketch_feature* drawn = tool->sketch();
    ASSERT_NE(drawn, nullptr);
    // Points along the edge, off it into the plate by 3 and 4: the
    // first two vertices drop back onto the edge's line, the third keeps its
    // distance of 10 from it.
    const SPAposition start = edge->start_pos();
    const SPAvector along = normalise(edge->end_pos() - start);
    const SPAvector into(0, 1, 0);
    const auto at = [&](double a, double b) { return start + a * along + b * into; };
    const double off[3] = {3.0, 4.0, 10.0};
    const double at_x[3] = {10.0, 30.0, 30.0};
    for (int i = 0; i < 3; ++i) {
        const SPAposition p = at(at_x[i], off[i]);
        harness.move_model(p.x(), p.y());
        const SPAposition in_edge_frame = drawn->get_ReferenceVertexPosition(i);
        if (i < 2)
            EXPECT_NEAR(in_edge_frame.y(), 0.0, 1e-9) << "vertex " << i;
        else
            EXPECT_NEAR(std::fabs(in_edge_frame.y()), 10.0, 1e-6);
        EXPECT_NEAR(in_edge_frame.x(), at_x[i], 1e-6) << "vertex " << i;
        harness.click_model(p.x(), p.y());
        EXPECT_EQ(tool->vertex_index(), i + 1);
    }
}

struct OffsetSideCase {
    bool plate;
    double distance;
};

TEST_F(SketchAppend, TheOffsetLineLiesOnTheSideTheOriginFlatsOperationGives)
{
    for (const OffsetSideCase c : {OffsetSideCase{true, 5.0}, OffsetSideCase{false, -5.0}}) {
        ASSERT_NE(pick_long_edge(), nullptr);
        flat_object* flat = sketches().front()->get_FlatObject();
        ASSERT_NE(flat, nullptr);
        (void)api_run([&] { flat->set_Operation(c.plate); });
        const std::size_t before = offset_lines_on(sketches().front()).size();
        ASSERT_TRUE(harness.command(vm_qvl_sketch_tool::append_freeform_command));
        const auto lines = offset_lines_on(sketches().front());
        ASSERT_EQ(lines.size(), before + 1);
        offset_line* added = nullptr;
        for (offset_line* line : lines)
            if (dynamic_cast<projected_edge*>(line->get_SourceLine()) != nullptr)
                added = line;
        ASSERT_NE(added, nullptr);
        EXPECT_DOUBLE_EQ(added->get_Distance(), c.distance) << (c.plate ? "plate" : "cut");
        // Switching tools takes the start back, lines included.
        harness.tools().ActivateTool(tool_none, true);
        EXPECT_EQ(offset_lines_on(sketches().front()).size(), before);
    }
}

}  // namespace

namespace {

double volume_of(smpart* part)
{
    double volume = 0.0;
    for (ENTITY* body : part->get_Bodies3D()) {
        double one = 0.0;
        EXPECT_TRUE(api_body_volume(static_cast<BODY*>(body), one).ok());
        volume += one;
    }
    return volume;
}

// The Punch panel's "Freeform Sketch": a click on the plate, the origin at
// its corner, then a triangle drawn on the plate's own plane off any base
// line, which cuts it.
TEST_F(SketchAppend, AFreeformSketchOnAClickedFlatCutsItsOutlineFromThePlate)
{
    ASSERT_NE(part, nullptr);
    const double plate = volume_of(part);
    EXPECT_NEAR(plate, 40.0 * 20.0 * 2.0, 1e-6);
    const std::size_t lines_before = offset_lines_on(sketches().front()).size();
    ASSERT_TRUE(start_freeform_sketch_on_flat(harness.tools()));
    EXPECT_EQ(tool->get_Mode(), vm_qvl_sketch_tool::mode_edge);
    EXPECT_EQ(harness.prompt_at(harness.pixel_of(20, 10)), "Select Sketch");
    harness.show_part_bodies();
    harness.click_model(20, 10);
    ASSERT_EQ(tool->get_Mode(), vm_qvl_sketch_tool::mode_drawing);
    ASSERT_NE(tool->sketch(), nullptr);
    EXPECT_EQ(tool->sketch()->get_SketchPlane(), sketches().front()->get_SketchPlane());
    EXPECT_FALSE(tool->get_SelectSketchPrompt());
    EXPECT_EQ(harness.prompt_at(harness.pixel_of(20, 10)), "Select Origin");
    // Off the base line: no edge line and no offset line are added.
    EXPECT_EQ(offset_lines_on(sketches().front()).size(), lines_before);

    harness.click_model(0.5, 0.5);
    ASSERT_FALSE(tool->origin_pending());
    for (const auto& [x, y] : {std::pair{10.0, 5.0}, {30.0, 5.0}, {20.0, 15.0}})
        harness.click_model(x, y);
    EXPECT_EQ(tool->vertex_index(), 3);
    harness.click_model(10, 5);
    EXPECT_EQ(tool->get_Mode(), vm_qvl_sketch_tool::mode_idle);
    EXPECT_EQ(sketches().size(), 2u);
    // The triangle of base 20 and height 10 goes through the sheet of 2.
    EXPECT_NEAR(volume_of(part), plate - 0.5 * 20.0 * 10.0 * 2.0, 1e-6);
}

}  // namespace

namespace {

TEST_F(SketchAppend, WhileTheOriginIsPendingTheSnapPointUnderTheCursorIsLit)
{
    dialog.answer.sketch_type = vm_qvl_sketch_tool::sketch_freeform;
    harness.tools().set_PickedEntity(nullptr);
    ASSERT_TRUE(harness.command(ids::ID_CREATE_SKETCH));
    harness.show_part_bodies();
    harness.click_model(20, 10);
    ASSERT_TRUE(tool->origin_pending());

    auto lit_points = [&] {
        std::vector<vm_recorded_primitive> points;
        for (const vm_recorded_primitive& p : harness.draw())
            if (p.object == static_cast<const IVMDisplayObject*>(&tool->drawing()) &&
                p.kind == vm_primitive_kind::points)
                points.push_back(p);
        return points;
    };
    // Beside the plate's far corner: the corner on the face the view looks
    // at, in the highlight colour, two sizes above the General points.
    harness.move_model(39.5, 19.5);
    ASSERT_TRUE(tool->hover_valid());
    std::vector<vm_recorded_primitive> lit = lit_points();
    ASSERT_EQ(lit.size(), 1u);
    ASSERT_EQ(lit[0].points.size(), 1u);
    EXPECT_NEAR(lit[0].points[0].x, 40.0, 1e-6);
    EXPECT_NEAR(lit[0].points[0].y, 20.0, 1e-6);
    EXPECT_NEAR(lit[0].points[0].z, 2.0, 1e-6);
    const display::DrawOptions options = display::current_options();
    EXPECT_EQ(lit[0].look.color, options.highlight);
    EXPECT_EQ(lit[0].look.point_size, options.point_size + 2);
    // The rubber band waits: no vertex moves while the origin is picked.
    EXPECT_EQ(tool->vertex_index(), 0);

    // Beside the near corner the light moves there.
    harness.move_model(0.5, 0.4);
    lit = lit_points();
    ASSERT_EQ(lit.size(), 1u);
    EXPECT_NEAR(lit[0].points[0].x, 0.0, 1e-6);
    EXPECT_NEAR(lit[0].points[0].y, 0.0, 1e-6);

    // The click takes the lit point and the light goes out.
    harness.click_model(0.5, 0.4);
    EXPECT_FALSE(tool->origin_pending());
    EXPECT_FALSE(tool->hover_valid());
    EXPECT_TRUE(lit_points().empty());
    SPAposition origin;
    ASSERT_TRUE(tool->sketch()->get_OriginSnapPoint()->get_ModelPosition(origin));
    EXPECT_NEAR(origin.x(), 0.0, 1e-6);
    EXPECT_NEAR(origin.y(), 0.0, 1e-6);
}

}  // namespace
