// The construction line tool driven as a user drives it: a 40 x 20 plate
// from the sketch tool, the plate's sketch plane handed to the tool as the
// document's construction-line commands hand it over, and clicks at the
// pixels of model points.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/objects/flat_object.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"
#include "model/root/smpart_manager.h"
#include "platform/services/command_ids.h"
#include "platform/services/neighbour_slot.h"
#include "sketch/construction_line_dialogs.h"
#include "sketch/derived_lines.h"
#include "sketch/projected_lines.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"
#include "tool_harness.h"
#include "tools/construction_line_tool.h"
#include "tools/construction_line_tool_drawing.h"
#include "tools/sketch_tool.h"
#include "tools/sketch_tool_seams.h"

namespace {

namespace ids = services::ids;

// Stands in for the dialog of the create-sketch command, so the command runs through without a
// window. The rectangle it asks for has corners at (0, 0) and (40, 20), which the tests use as
// snap points.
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

// The edit dialogs answered as the user would: OK with these values, or
// Cancel.
struct AnsweringLineDialogs : ConstructionLineDialogs {
    // Tests change these before the click, because the dialog is run and answered while the click
    // is being handled.
    construction_dialog_answer answer = construction_dialog_answer::confirmed;
    double length = 30.0;
    double angle_degrees = 30.0;
    double distance = 7.0;
    int angular_runs = 0;
    int offset_runs = 0;
    // Starts as true, so a test that finds false knows that the dialog was run and was told the
    // line is a new one.
    bool last_editing = true;
    construction_dialog_answer edit_angular_line(angular_line&, bool editing, double& l, double& a) override
    {
        ++angular_runs;
        last_editing = editing;
        // The outputs are written on OK only; on Cancel the caller keeps the values it passed in.
        // The comma puts both assignments under the one condition.
        if (answer == construction_dialog_answer::confirmed)
            l = length, a = angle_degrees;
        return answer;
    }
    construction_dialog_answer edit_offset_line(offset_line&, bool editing, double& d) override
    {
        ++offset_runs;
        last_editing = editing;
        if (answer == construction_dialog_answer::confirmed)
            d = distance;
        return answer;
    }
    // Differs from the 0 that the box test expects, so an answer taken from this dialog by mistake
    // would show there.
    int projection = 1;
    int projection_runs = 0;
    construction_dialog_answer choose_edge_projection(int& chosen) override
    {
        ++projection_runs;
        if (answer == construction_dialog_answer::confirmed)
            chosen = projection;
        return answer;
    }
};

// Walks the plane's chain of construction entities and keeps those that are a Line or derived from
// it, in chain order, which puts the newest first. The plane is dereferenced at once, so it must
// not be null.
template <class Line>
std::vector<Line*> lines_of(const sketch_plane* plane)
{
    std::vector<Line*> found;
    for (construction_entity* e = plane->get_ConstructionEntity(); e != nullptr; e = e->get_NextConstructionEntity())
        if (auto* line = dynamic_cast<Line*>(e))
            found.push_back(line);
    return found;
}

// Each test gets a fresh harness with both tools registered and one plate already made by the
// sketch command. If no plate comes out, plane stays null; a constructor cannot use the ASSERT
// macros, so the tests check the pointer themselves before they use it.
class ConstructionLineTool : public ::testing::Test {
protected:
    ConstructionLineTool()
    {
        harness.tools().add_tool(tool_sketch, std::make_unique<vm_qvl_sketch_tool>());
        auto made = std::make_unique<vm_qvl_construction_line_tool>();
        // The plain pointer is taken before the move, since the manager owns the tool from then
        // on. It stays usable as long as the harness keeps its manager.
        tool = made.get();
        harness.tools().add_tool(tool_construction_line, std::move(made));
        EXPECT_TRUE(harness.command(ids::ID_CREATE_SKETCH));
        smpart* part = harness.root()->get_FirstSMPart();
        // A null part makes the loop run zero times. There is no break, so with several sketch
        // features the last one would be kept; the fixture makes a single plate.
        for (feature* f = part == nullptr ? nullptr : part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
            if (is_sketch_feature(f)) {
                plate_sketch = static_cast<sketch_feature*>(f);
                // The cast gives null when the feature's plane is of another type, which the
                // tests' check on plane then reports.
                plane = dynamic_cast<sketch_plane*>(f->get_SketchPlane());
            }
    }
    sketch_feature* sketch() const { return plate_sketch; }

    // As a construction-line command of the document starts the tool.
    void start(int kind)
    {
        // Activation comes first: on its own it leaves the tool without a plane, asking for a
        // sketch, as the prompt test shows. The kind and the plane then put it in the state where
        // a click draws.
        harness.tools().ActivateTool(tool_construction_line, true);
        tool->set_line_mode(kind);
        tool->set_current_plane(plane);
    }

    // Infinite lines, such as the horizontal one from the menu, are angular_line objects too.
    // Leaving them out lets the tests count exactly the lines their clicks made.
    std::vector<angular_line*> finite_angular_lines() const
    {
        std::vector<angular_line*> finite;
        for (angular_line* line : lines_of<angular_line>(plane))
            if (!line->is_Infinite())
                finite.push_back(line);
        return finite;
    }

    // The plate's own offset lines come from its base lines, not from this
    // one.
    std::vector<offset_line*> offsets_of(const construction_line* source) const
    {
        // Sources are matched by identity, not by position, so a line lying in the same place but
        // derived from another source is not counted.
        std::vector<offset_line*> from;
        for (offset_line* line : lines_of<offset_line>(plane))
            if (line->get_SourceLine() == source)
                from.push_back(line);
        return from;
    }

    // Members are destroyed in reverse order, so the harness outlives the dialogs and their
    // installations. Each dialog is declared before the ScopedNeighbour that points to it, so it
    // is uninstalled while it still exists.
    tool_harness::ToolHarness harness;
    PlateDialog plate;
    ScopedNeighbour<CreateSketchDialog> plate_installed{&plate};
    AnsweringLineDialogs dialogs;
    ScopedNeighbour<ConstructionLineDialogs> dialogs_installed{&dialogs};
    // These three are borrowed: the manager owns the tool, and the plane and the sketch belong to
    // the model in the harness.
    vm_qvl_construction_line_tool* tool = nullptr;
    sketch_plane* plane = nullptr;
    sketch_feature* plate_sketch = nullptr;
};

TEST_F(ConstructionLineTool, AnAngularLineThroughACornerTakesTheDialogsValuesInOneUndoStep)
{
    ASSERT_NE(plane, nullptr);
    start(line_kind_angular);
    EXPECT_EQ(harness.tools().get_ActiveToolKind(), tool_construction_line);
    // Counted after the tool has started, so that the difference below is due to the click alone.
    const int markers = harness.undo_markers();
    harness.click_model(40, 20);

    // Ends the test on a wrong count, because front() on an empty vector is undefined.
    ASSERT_EQ(finite_angular_lines().size(), 1u);
    angular_line* line = finite_angular_lines().front();
    EXPECT_EQ(dialogs.angular_runs, 1);
    EXPECT_FALSE(dialogs.last_editing);
    EXPECT_NEAR(line->get_Length(), 30.0, 1e-9);
    // The dialog speaks in degrees and the line keeps radians: 30 degrees become pi / 6, about
    // 0.5236.
    EXPECT_NEAR(line->get_Angle(), 30.0 * std::numbers::pi / 180.0, 1e-9);
    // The line starts at the corner it snapped to.
    const SPAposition start_point = line->get_VisibleStart();
    EXPECT_NEAR(start_point.x(), 40.0, 1e-6);
    EXPECT_NEAR(start_point.y(), 20.0, 1e-6);
    // Making the line and giving it the dialog's values share one marker, so a single undo takes
    // back both.
    EXPECT_EQ(harness.undo_markers(), markers + 1);
    EXPECT_EQ(harness.tools().get_ActiveToolKind(), tool_construction_line);

    // The line pointer is not read after this, as the undo takes the line out of the model.
    ASSERT_TRUE(harness.undo());
    EXPECT_TRUE(finite_angular_lines().empty());
    EXPECT_EQ(harness.undo_markers(), markers);
}

TEST_F(ConstructionLineTool, ACancelledAngularLineLeavesNothingToUndoOrRedo)
{
    ASSERT_NE(plane, nullptr);
    dialogs.answer = construction_dialog_answer::cancelled;
    start(line_kind_angular);
    const int markers = harness.undo_markers();
    harness.click_model(40, 20);

    EXPECT_EQ(dialogs.angular_runs, 1);
    EXPECT_TRUE(finite_angular_lines().empty());
    // The line exists while its dialog is open, so Cancel has to take it back without leaving a
    // step behind.
    EXPECT_EQ(harness.undo_markers(), markers);
    // The tool goes on drawing angular lines on the same plane.
    EXPECT_EQ(harness.tools().get_ActiveToolKind(), tool_construction_line);
    EXPECT_EQ(tool->line_mode(), line_kind_angular);
    EXPECT_EQ(tool->current_plane(), plane);
    // Nothing to redo means the cancelled line cannot be brought back that way either.
    EXPECT_FALSE(harness.redo());
    EXPECT_TRUE(finite_angular_lines().empty());
}

TEST_F(ConstructionLineTool, AnOffsetLineFromAPickedLineTakesTheDialogsDistanceInOneUndoStep)
{
    ASSERT_NE(plane, nullptr);
    start(line_kind_angular);
    harness.click_model(40, 20);
    ASSERT_EQ(finite_angular_lines().size(), 1u);
    angular_line* source = finite_angular_lines().front();
    // The ends are read from the line itself, so the click below lands on it whatever direction it
    // was drawn in. Its middle is 15 units from either end, or 75 pixels at the harness's 5 pixels
    // per unit.
    const SPAposition a = source->get_VisibleStart();
    const SPAposition b = source->get_VisibleEnd();

    // Only the kind changes; the plane given at the start stays, so no second activation is
    // needed.
    tool->set_line_mode(line_kind_offset);
    const int markers = harness.undo_markers();
    harness.click_model((a.x() + b.x()) / 2, (a.y() + b.y()) / 2);

    const std::vector<offset_line*> offsets = offsets_of(source);
    ASSERT_EQ(offsets.size(), 1u);
    EXPECT_EQ(dialogs.offset_runs, 1);
    EXPECT_NEAR(offsets.front()->get_Distance(), 7.0, 1e-9);
    EXPECT_EQ(harness.undo_markers(), markers + 1);

    ASSERT_TRUE(harness.undo());
    EXPECT_TRUE(offsets_of(source).empty());
    // The source line was a step of its own, so undoing the offset leaves it in place.
    EXPECT_EQ(finite_angular_lines().size(), 1u);
}

TEST_F(ConstructionLineTool, PromptsFollowThePlaneAndTheLineKind)
{
    // Activated directly and not through start(), which would hand over the plane and skip the
    // prompt for choosing a sketch.
    harness.tools().ActivateTool(tool_construction_line, true);
    EXPECT_EQ(harness.cursor(), vm_qvl_construction_line_tool::cursor_id);
    EXPECT_EQ(harness.prompt_at(harness.pixel_of(10, 10)), "Select Sketch");
    start(line_kind_point_to_point);
    std::string text;
    // This prompt is asked of the tool itself, while the one above is read from the view's tip
    // after a hover.
    ASSERT_TRUE(tool->GetPrompt(harness.pixel_of(10, 10), text));
    EXPECT_EQ(text, "Create Point to Point Line");
}

TEST_F(ConstructionLineTool, APointToPointLineJoinsTwoCornersInOneUndoStep)
{
    ASSERT_NE(plane, nullptr);
    start(line_kind_point_to_point);
    const int markers = harness.undo_markers();
    harness.click_model(0, 0);
    // The first click only remembers a point and changes nothing in the model, hence no marker
    // yet.
    EXPECT_TRUE(tool->first_point_set());
    EXPECT_EQ(harness.undo_markers(), markers);
    harness.click_model(40, 20);
    // The second click uses up the remembered point, so the next click would begin a new line.
    EXPECT_FALSE(tool->first_point_set());
    const auto joined = lines_of<construction_line_2points>(plane);
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(harness.undo_markers(), markers + 1);
}

}  // namespace

namespace {

TEST_F(ConstructionLineTool, APerpendicularLineIsCentredOnTheEndNearestTheClick)
{
    ASSERT_NE(plane, nullptr);
    start(line_kind_angular);
    harness.click_model(40, 20);
    ASSERT_EQ(finite_angular_lines().size(), 1u);
    angular_line* source = finite_angular_lines().front();
    const SPAposition a = source->get_VisibleStart();
    const SPAposition b = source->get_VisibleEnd();

    tool->set_line_mode(line_kind_perpendicular);
    const int markers = harness.undo_markers();
    // A sixth of the way along: nearer the start than the mid point.
    harness.click_model(a.x() + (b.x() - a.x()) / 6, a.y() + (b.y() - a.y()) / 6);

    // Filtered by source, so that perpendicular lines derived from anything else cannot count.
    std::vector<perpendicular_line*> made;
    for (perpendicular_line* line : lines_of<perpendicular_line>(plane))
        if (line->get_SourceLine() == source)
            made.push_back(line);
    ASSERT_EQ(made.size(), 1u);
    const SPAposition s = made.front()->get_VisibleStart();
    const SPAposition e = made.front()->get_VisibleEnd();
    // The middle of the new line must be the source's start, which proves that it extends equally
    // to both sides of that end and does not begin there.
    EXPECT_NEAR((s.x() + e.x()) / 2, a.x(), 1e-6);
    EXPECT_NEAR((s.y() + e.y()) / 2, a.y(), 1e-6);
    // Across the source: the directions' dot product is zero.
    EXPECT_NEAR((e.x() - s.x()) * (b.x() - a.x()) + (e.y() - s.y()) * (b.y() - a.y()), 0.0, 1e-6);
    EXPECT_EQ(harness.undo_markers(), markers + 1);
}

TEST_F(ConstructionLineTool, DeletingAPickedLineAfterYesRemovesIt)
{
    ASSERT_NE(plane, nullptr);
    start(line_kind_angular);
    harness.click_model(40, 20);
    ASSERT_EQ(finite_angular_lines().size(), 1u);
    // The ends are copied out as positions, because the line they come from is gone after the
    // click.
    const SPAposition a = finite_angular_lines().front()->get_VisibleStart();
    const SPAposition b = finite_angular_lines().front()->get_VisibleEnd();

    tool->set_line_mode(line_kind_delete);
    // Queued before the click, since the question is asked while the click is being handled.
    harness.messages().queue_answer(services::MessageResult::yes);
    const int markers = harness.undo_markers();
    harness.click_model((a.x() + b.x()) / 2, (a.y() + b.y()) / 2);
    EXPECT_TRUE(finite_angular_lines().empty());
    // The deletion is one step of its own, and undoing it brings the line back.
    EXPECT_EQ(harness.undo_markers(), markers + 1);
    ASSERT_TRUE(harness.undo());
    EXPECT_EQ(finite_angular_lines().size(), 1u);
}

}  // namespace

namespace {

TEST_F(ConstructionLineTool, WithoutAPlaneAClickOnThePlatesFaceTakesItsSketchPlane)
{
    ASSERT_NE(plane, nullptr);
    harness.tools().ActivateTool(tool_construction_line, true);
    ASSERT_EQ(tool->current_plane(), nullptr);
    // The harness's view shows no part bodies to pick: the plate's top face
    // stands in for the manager's pick under the click.
    FACE* top = nullptr;
    ENTITY_LIST faces;
    // The faces are taken from the plate's 3D body, the one that carries its thickness.
    ASSERT_TRUE(api_get_faces(sketch()->get_FlatObject()->get_Body3D(), faces).ok());
    for (ENTITY* e : faces) {
        auto* face = static_cast<FACE*>(e);
        // Keeps the first planar face that leads back to a feature; from such a face the tool can
        // get to the sketch plane. The last condition stops later matches from replacing it.
        if (is_PLANE(face->geometry()) && find_picked_feature(face) != nullptr && top == nullptr)
            top = face;
    }
    ASSERT_NE(top, nullptr);
    // OnClick is called directly and not through the harness's click, so the manager's picked
    // entity is just what the test has set: nothing here, the face in the second call.
    EXPECT_FALSE(tool->OnClick(harness.pixel_of(20, 10)));  // nothing picked
    harness.tools().set_PickedEntity(top);
    EXPECT_TRUE(tool->OnClick(harness.pixel_of(20, 10)));
    EXPECT_EQ(tool->current_plane(), plane);
    // Taking over a plane also switches its snap points on, which later clicks need to catch
    // corners.
    EXPECT_TRUE(plane->get_SnapPointsActive());
}

TEST_F(ConstructionLineTool, AHorizontalLineFromTheMenuSnapsAtThePlanesOrigin)
{
    ASSERT_NE(plane, nullptr);
    start(line_kind_horizontal);
    // The plane may already hold angular lines from the plate, so the test compares the count
    // before and after.
    const std::size_t lines_before = lines_of<angular_line>(plane).size();
    const int markers = harness.undo_markers();
    EXPECT_TRUE(harness.tools().OnCommand(ids::ID_ADD_HORIZONTAL_LINE));
    const std::vector<angular_line*> lines = lines_of<angular_line>(plane);
    ASSERT_EQ(lines.size(), lines_before + 1);
    angular_line* made = lines.front();  // the newest comes first
    // The finite lines drawn by a click get length and angle from the dialog; this one is infinite
    // at angle 0, so there is nothing to ask.
    EXPECT_TRUE(made->is_Infinite());
    EXPECT_NEAR(made->get_Angle(), 0.0, 1e-12);
    EXPECT_EQ(harness.undo_markers(), markers + 1);
    EXPECT_EQ(dialogs.angular_runs, 0);
}

}  // namespace

namespace {

TEST_F(ConstructionLineTool, AnEdgeOfAnImportedBoxIsProjectedOntoThePlaneByItsEnds)
{
    // A box beside the plate; its top edge along x at y = 60 lies 30 above
    // the plate's plane.
    BODY* box = nullptr;
    ASSERT_TRUE(api_solid_block({60, 60, 10}, {80, 80, 30}, box).ok());
    // Without this the view would have no edge of the box to pick, and the click would find
    // nothing.
    ASSERT_TRUE(harness.show_body(box));
    start(line_kind_projected_edge);
    const int markers = harness.undo_markers();
    // The click aims at the middle of the edge from x = 60 to 80, at its own height of 30, so that
    // the pixel is the one where the edge is seen.
    harness.click(harness.pixel_of(70, 60, 30));

    const auto made = lines_of<projected_positions>(plane);
    ASSERT_EQ(made.size(), 1u);
    // A body's own edge has no map to choose a projection for.
    EXPECT_EQ(dialogs.projection_runs, 0);
    EXPECT_EQ(made[0]->get_Projection(), 0);
    const SPAposition a = made[0]->get_StartPosition();
    const SPAposition b = made[0]->get_EndPosition();
    // Smaller and larger x are compared because the edge may run either way between its ends.
    EXPECT_NEAR(std::min(a.x(), b.x()), 60.0, 1e-6);
    EXPECT_NEAR(std::max(a.x(), b.x()), 80.0, 1e-6);
    EXPECT_NEAR(a.y(), 60.0, 1e-6);
    EXPECT_NEAR(b.y(), 60.0, 1e-6);
    // The edge lies at z = 30 and its projection at z = 0, on the plate's plane.
    EXPECT_NEAR(a.z(), 0.0, 1e-6);
    EXPECT_EQ(harness.undo_markers(), markers + 1);
    ASSERT_TRUE(harness.undo());
    EXPECT_TRUE(lines_of<projected_positions>(plane).empty());
}

TEST_F(ConstructionLineTool, AClickBesideEveryEdgeProjectsNothing)
{
    start(line_kind_projected_edge);
    const int markers = harness.undo_markers();
    // Still inside the view, which shows x and y from -50 to 150, but well away from the plate,
    // and this test shows no box. The click therefore reaches the tool and finds no edge.
    harness.click(harness.pixel_of(120, 120, 0));
    EXPECT_TRUE(lines_of<projected_positions>(plane).empty());
    EXPECT_EQ(harness.undo_markers(), markers);
    // A miss is silent: no line, no undo step and no message.
    EXPECT_TRUE(harness.message_box_texts().empty());
}

}  // namespace

namespace {

// The lines the tool's own picture drew in the view.
std::vector<std::vector<vm_vec3>> band_lines(tool_harness::ToolHarness& harness,
                                             const vm_qvl_construction_line_tool& tool)
{
    std::vector<std::vector<vm_vec3>> found;
    // Drawing renders the whole view, so primitives are kept only when they belong to the tool's
    // drawing. The cast turns its address into the interface pointer that the recorder stores, so
    // that the two can be compared.
    for (const vm_recorded_primitive& p : harness.draw())
        if (p.kind == vm_primitive_kind::lines && p.object == static_cast<const IVMDisplayObject*>(&tool.drawing()))
            found.push_back(p.points);
    return found;
}

TEST_F(ConstructionLineTool, APendingPointToPointLineIsDrawnFromTheFirstPointToTheCursor)
{
    ASSERT_NE(plane, nullptr);
    start(line_kind_point_to_point);
    // Before the first click there is no point to draw from, so the band must be absent.
    EXPECT_TRUE(band_lines(harness, *tool).empty());
    harness.click_model(0, 0);
    harness.move_model(40, 20);
    const auto drawn = band_lines(harness, *tool);
    ASSERT_EQ(drawn.size(), 1u);
    ASSERT_EQ(drawn[0].size(), 2u);
    // From the plate's corner to the snap point under the cursor.
    const SPAposition from = SPAposition(0, 0, 0) * plane->get_SketchToModelTransform();
    // The corners are given in sketch coordinates and the recorded points in model coordinates, so
    // the plane's transform is applied before comparing.
    const SPAposition to = SPAposition(40, 20, 0) * plane->get_SketchToModelTransform();
    EXPECT_NEAR(drawn[0][0].x, from.x(), 1e-6);
    EXPECT_NEAR(drawn[0][0].y, from.y(), 1e-6);
    EXPECT_NEAR(drawn[0][1].x, to.x(), 1e-6);
    EXPECT_NEAR(drawn[0][1].y, to.y(), 1e-6);
    // The second click makes the line and the band goes.
    harness.click_model(40, 20);
    EXPECT_TRUE(band_lines(harness, *tool).empty());
    // A second line is begun and left pending, to check that leaving the tool also removes a band
    // whose line was never finished.
    harness.click_model(0, 0);
    harness.move_model(20, 20);
    EXPECT_EQ(band_lines(harness, *tool).size(), 1u);
    harness.tools().ActivateTool(tool_none, true);
    EXPECT_TRUE(band_lines(harness, *tool).empty());
}

}  // namespace
