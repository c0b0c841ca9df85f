// The reference dimension tool driven as a user drives it: a 100 x 50 plate
// from the sketch tool, the dialog answered by a stand-in that holds its
// toggles and choices, hovers and clicks at the pixels of model points.

#include "reference_dimension_tool_fixture.h"

namespace {

using namespace reference_dimension_testing;
using namespace dimensions;
namespace ids = services::ids;

// Places three dimensions on the same two corners, so that just the type and the location decide
// what is measured.
TEST_F(ReferenceDimensionTool, DistancesBetweenTwoPlateCornersMeasureItsSidesAndDiagonal)
{
    make_plate();
    struct Case {
        int type;
        double lx, ly;
        double value;
    };
    // The aligned value is the plate's diagonal: the square root of 100 * 100 + 50 * 50 is
    // 111.80339887.
    const Case cases[] = {
        {horizontal_dimension, 50, 80, 100.0},
        {vertical_dimension, 50, 80, 50.0},  // the location above turns it horizontal
        {aligned_dimension, 60, 60, 111.80339887},
    };
    const Case& vertical = cases[1];
    (void)vertical;
    std::vector<double> measured;
    for (const Case& c : cases) {
        // Placing a dimension turns New off, as checked below, so each round has to arm it again.
        start(c.type);
        reference_dimension* made = place(0, 0, 100, 50, c.lx, c.ly);
        ASSERT_NE(made, nullptr) << c.type;
        measured.push_back(std::fabs(made->compute_Value()));
        EXPECT_FALSE(dialogs.dialog->new_on);
        EXPECT_EQ(made->get_Text(), "<>");
        // Cleared so that a failed placement in the next round returns null and not this round's
        // dimension.
        dialogs.dialog->shown = nullptr;
    }
    EXPECT_NEAR(measured[0], 100.0, 1e-6);
    // A vertical dimension whose location lies above the points follows the
    // cursor back to horizontal, as the user drags it there.
    EXPECT_NEAR(measured[1], 100.0, 1e-6);
    EXPECT_NEAR(measured[2], 111.8034, 1e-4);
    EXPECT_EQ(dimensions_made().size(), 3u);
}

// The location (130, 25) lies beyond the points in x but between them in y, so the type flips and
// the value becomes the difference in y, 50 - 0 = 50.
TEST_F(ReferenceDimensionTool, AHorizontalDimensionBesideThePointsTurnsVertical)
{
    make_plate();
    start(horizontal_dimension);
    reference_dimension* made = place(0, 0, 100, 50, 130, 25);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->get_Type(), vertical_dimension);
    EXPECT_NEAR(std::fabs(made->compute_Value()), 50.0, 1e-6);
}

TEST_F(ReferenceDimensionTool, PromptsAndCursorsFollowThePicks)
{
    make_plate();
    start(horizontal_dimension);
    std::string text;
    // Hides the fixture's prompt() on purpose: this one also checks that GetPrompt answers true.
    const auto prompt = [&] {
        EXPECT_TRUE(tool->GetPrompt({0, 0}, text));
        return text;
    };
    EXPECT_EQ(prompt(), "Select start point");
    EXPECT_EQ(tool->GetCursor(), vm_qvl_reference_dimension_tool::cursor_point);
    harness.click(at(0, 0));
    EXPECT_EQ(prompt(), "Select end point");
    harness.click(at(100, 50));
    EXPECT_EQ(prompt(), "Location");
    EXPECT_EQ(tool->GetCursor(), vm_qvl_reference_dimension_tool::cursor_place);
    dialogs.dialog->dimension_type = radius_dimension;
    // The type was written straight into the dialog's field, which tells the tool nothing, so the
    // two point picks are dropped by hand before a curve is asked for.
    tool->reset_Picks(true);
    EXPECT_EQ(prompt(), "Select curve");
    EXPECT_EQ(tool->GetCursor(), vm_qvl_reference_dimension_tool::cursor_edge);
    // The type is still radius here, so the change of prompt and cursor shows that driving a
    // parameter takes precedence over it.
    dialogs.dialog->drive = true;
    EXPECT_EQ(prompt(), "Select sketch");
    EXPECT_EQ(tool->GetCursor(), vm_qvl_reference_dimension_tool::cursor_drive);
}

// Compares marker counts and the manager's list around undo and redo. After the redo the dimension
// is looked up in the list again, so the test does not depend on the old pointer.
TEST_F(ReferenceDimensionTool, APlacedDimensionIsOneUndoStepAndRedoBringsItBack)
{
    make_plate();
    start(horizontal_dimension);
    const int markers = harness.undo_markers();
    ASSERT_NE(place(0, 0, 100, 50, 50, 80), nullptr);
    EXPECT_EQ(harness.undo_markers(), markers + 1);
    EXPECT_EQ(dimensions_made().size(), 1u);
    ASSERT_TRUE(harness.undo());
    EXPECT_EQ(harness.undo_markers(), markers);
    EXPECT_TRUE(dimensions_made().empty());
    ASSERT_TRUE(harness.redo());
    ASSERT_EQ(dimensions_made().size(), 1u);
    EXPECT_NEAR(std::fabs(dimensions_made().front()->compute_Value()), 100.0, 1e-6);
}

// Shows two wires directly in the view, without a plate, then picks a curve and a location for
// each case. The half arc accepts a radius but refuses a diameter.
TEST_F(ReferenceDimensionTool, RadiusAndDiameterOfACircleAndNoDiameterOfAHalfArc)
{
    EDGE* circle = nullptr;
    // Equal start and end angles give the full circle. The half arc below runs from 0 to pi, so
    // its top point (20, 75) lies on it.
    ASSERT_TRUE(api_curve_arc(SPAposition(60, 70, 0), 5.0, 0.0, 0.0, circle).ok());
    EDGE* half = nullptr;
    ASSERT_TRUE(api_curve_arc(SPAposition(20, 70, 0), 5.0, 0.0, 3.14159265358979, half).ok());
    // Holds the display objects for the whole test, because the same objects must be handed back
    // to the host for removal at the end.
    std::vector<InterfacePtr<IVMDisplayObject>> shown;
    std::vector<BODY*> wires;
    vm_provide_kernel_mesh();
    for (EDGE* edge : {circle, half}) {
        BODY* wire = nullptr;
        ASSERT_TRUE(api_make_ewire(1, &edge, wire).ok());
        wires.push_back(wire);
        shown.push_back(vm_create_entity_display_object(wire));
        ASSERT_TRUE(shown.back());
        shown.back()->set_DisplayType(vm_register_display_type(display_type_model));
        harness.window().view().host().AddDisplayObject(shown.back().get());
    }
    struct Case {
        int type;
        double x, y;
        bool made;
        double value;
    };
    // The points lie on the curves: (65, 70) is the circle's centre plus its radius 5 in x, and
    // (20, 75) is the half arc's centre plus 5 in y.
    const Case cases[] = {
        {radius_dimension, 65, 70, true, 5.0},
        {diameter_dimension, 65, 70, true, 10.0},
        {radius_dimension, 20, 75, true, 5.0},
        {diameter_dimension, 20, 75, false, 0.0},
    };
    for (const Case& c : cases) {
        start(c.type);
        dialogs.dialog->shown = nullptr;
        harness.click(harness.pixel_of(c.x, c.y));
        harness.click(harness.pixel_of(c.x + 20, c.y + 20));
        reference_dimension* made = dialogs.dialog->shown;
        // Compares existence both ways, so a diameter made for the half arc fails the test just as
        // a missing radius does.
        ASSERT_EQ(made != nullptr, c.made) << c.type << " at " << c.x;
        if (made != nullptr) {
            EXPECT_NEAR(made->compute_Value(), c.value, 1e-9);
            EXPECT_EQ(made->get_Text(), c.type == radius_dimension ? "R<>" : "<>");
        }
        // A refused diameter may leave its curve picked; resetting makes the next round start with
        // the curve again.
        tool->reset_Picks(true);
    }
    // The tool is switched off before the objects it picked from leave the view.
    harness.tools().ActivateTool(tool_none, true);
    for (auto& object : shown)
        harness.window().view().host().RemoveDisplayObject(object.get());
    shown.clear();
}

// Calls press_new_button directly instead of sending a key. Its answer is whether the dialog took
// the press: the first does, the second meets New already on, and the last meets a hidden dialog.
TEST_F(ReferenceDimensionTool, TheNKeyPressesTheDialogsNewWhileTheToolIsActive)
{
    make_plate();
    start(horizontal_dimension);
    dialogs.dialog->new_on = false;
    EXPECT_TRUE(tool->press_new_button());
    EXPECT_EQ(dialogs.dialog->new_presses, 1);
    EXPECT_FALSE(tool->press_new_button());  // already pressed
    harness.tools().ActivateTool(tool_none, true);
    EXPECT_FALSE(dialogs.dialog->visible);
    EXPECT_FALSE(tool->press_new_button());
}

// A dimension is placed and shown, so what is missing is the system that create_DimensionSystem
// would make. Both calls report the same message and leave the undo history as it was.
TEST_F(ReferenceDimensionTool, SolveBeforeADimensionToDriveWasPickedSaysSoAndAnswersFalse)
{
    make_plate();
    start(horizontal_dimension);
    ASSERT_NE(place(0, 0, 100, 50, 50, 80), nullptr);
    const int markers = harness.undo_markers();
    EXPECT_FALSE(dialogs.link->solve_Constraint());
    EXPECT_FALSE(dialogs.link->store_Constraint());
    EXPECT_EQ(harness.message_box_texts(),
              (std::vector<std::string>{"No entity to change.", "No entity to change."}));
    EXPECT_EQ(harness.undo_markers(), markers);
}

// The system and its dimension must point at each other, and making them is one undo step.
TEST_F(ReferenceDimensionTool, TheFirstDrivenDimensionMakesTheSystemInAGroupDimensionSystem3D)
{
    make_plate();
    start(horizontal_dimension);
    reference_dimension* made = place(0, 0, 100, 50, 50, 80);
    ASSERT_NE(made, nullptr);
    const int markers = harness.undo_markers();
    dimension_system3d_ver2* system = tool->create_DimensionSystem();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(made->get_ParametricDimension(), system);
    EXPECT_EQ(system->get_ReferenceDimension(), made);
    EXPECT_EQ(harness.undo_markers(), markers + 1);
    group* holder = nullptr;
    // The group is found by membership, so its name is checked on the group that really holds the
    // system.
    for (group* g = harness.root()->get_GroupManager()->get_SubGroup(); g != nullptr; g = g->get_NextGroup())
        if (g->is_Member(system))
            holder = g;
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->get_GroupName(), "Dimension System 3D");
}

// The inner slot covers the fixture's dialogs with null until the test ends. One message is
// expected although a click follows the activation, so the click must not repeat it.
TEST_F(ReferenceDimensionTool, WithoutADialogTheToolSaysSoAndDoesNothing)
{
    ScopedNeighbour<ReferenceDimensionDialogs> none{nullptr};
    make_plate();
    harness.tools().ActivateTool(tool_reference_dimension, true);
    harness.click(at(0, 0));
    EXPECT_EQ(harness.message_box_texts(),
              std::vector<std::string>{"The Reference Dimension dialog is not available in this version."});
    EXPECT_EQ(dimensions_made().size(), 0u);
}

}  // namespace

#include "model/objects/part_regeneration.h"
#include "dimensions/operations/reference_dimension_operations.h"
#include "model/history/event_recorders.h"
#include "model/part/smpart.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_vertex_dimensions.h"
#include "sketch/derived_lines.h"
#include "sketch/sketch_plane.h"
#include "dimensions/entities/reference_dimension_point.h"
#include "sketch/snap_point.h"

namespace {

// The offset line of the plate plane at that distance from its axis (either
// side): 100 the plate's length, 50 its width.
offset_line* offset_line_at(sketch_feature* sketch, double distance)
{
    auto* plane = dynamic_cast<sketch_plane*>(sketch->get_SketchPlane());
    // The cast gives null for any other kind of plane, and the loop is then skipped. The sign of
    // the distance is ignored, so a line at -50 answers to 50.
    for (construction_entity* e = plane == nullptr ? nullptr : plane->get_ConstructionEntity(); e != nullptr;
         e = e->get_NextConstructionEntity())
        if (auto* line = dynamic_cast<offset_line*>(e);
            line != nullptr && std::fabs(std::fabs(line->get_Distance()) - distance) < 1e-9)
            return line;
    return nullptr;
}
// Finds the line while the length is still 100; once a solve has moved it to 120 this returns
// null, so tests fetch the pointer first and keep it.
offset_line* length_line(sketch_feature* sketch) { return offset_line_at(sketch, 100.0); }
// Tells set_DrivenEntity which parameter of the offset line the system may vary; the tests see its
// effect through get_Distance.
constexpr ParameterId offset_distance = 36;

// Takes the first sketch of the first part, and gives null when there is no part or no sketch. The
// kind check is what makes the static_cast valid.
sketch_feature* plate_sketch(smpart_manager* root)
{
    smpart* part = root->get_FirstSMPart();
    for (feature* f = part == nullptr ? nullptr : part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
        if (is_sketch_feature(f))
            return static_cast<sketch_feature*>(f);
    return nullptr;
}

// Follows one constraint through its life: solved once, undone, stored in the part, kept through a
// regeneration and removed. Every stage is checked on the dimension's value, and the first solve
// and its undo on the driven line too.
TEST_F(ReferenceDimensionTool, ADimensionDrivesThePlatesLengthOnceAndThenAsAStoredConstraint)
{
    make_plate();
    start(horizontal_dimension);
    // Just inside the corners along the long sides: the ends snap to the
    // corner vertices, which the dimension then follows.
    reference_dimension* made = place(5, 0, 95, 50, 50, 80);
    ASSERT_NE(made, nullptr);
    // The clicks are 95 - 5 = 90 apart in x, so a value of 100 proves that the ends snapped to the
    // corners.
    EXPECT_NEAR(std::fabs(made->compute_Value()), 100.0, 1e-6);

    sketch_feature* sketch = plate_sketch(harness.root());
    ASSERT_NE(sketch, nullptr);
    offset_line* length = length_line(sketch);
    ASSERT_NE(length, nullptr);
    dimension_system3d_ver2* system = tool->create_DimensionSystem();
    ASSERT_NE(system, nullptr);
    // Has to come before the solve: it names the length line as what may move to bring the
    // dimension to the wanted value.
    system->set_DrivenEntity(length, offset_distance);

    dialogs.dialog->wanted = 120.0;
    const int markers = harness.undo_markers();
    ASSERT_TRUE(dialogs.link->solve_Constraint());
    EXPECT_NEAR(std::fabs(made->compute_Value()), 120.0, 1e-4);
    EXPECT_NEAR(length->get_Distance(), 120.0, 1e-4);
    EXPECT_EQ(harness.undo_markers(), markers + 1);
    // The success text is expected second to last, with one more message after it. If fewer than
    // two were shown, at() throws instead of reading out of range.
    EXPECT_EQ(harness.message_box_texts().at(harness.message_box_texts().size() - 2), "Constraint Solved OK");

    ASSERT_TRUE(harness.undo());
    EXPECT_NEAR(length->get_Distance(), 100.0, 1e-6);
    EXPECT_NEAR(std::fabs(made->compute_Value()), 100.0, 1e-6);

    // Store takes the wanted value the dialog shows, not the one the last
    // Solve left in the system.
    // Undo ended the tool; the user opens the dimension in it again.
    start(horizontal_dimension);
    // start has just turned New on, so the dialog is pointed at the existing dimension and New is
    // switched off again, as if the user had opened it.
    dialogs.dialog->shown = made;
    dialogs.dialog->new_on = false;
    // A decoy: the system holds 90 while the dialog still wants 120, so the 120 checked below can
    // come from the dialog alone.
    system->set_WantedValue(90.0);
    ASSERT_TRUE(dialogs.link->store_Constraint());
    EXPECT_TRUE(system->is_stored_in_part());
    EXPECT_NEAR(std::fabs(made->compute_Value()), 120.0, 1e-4);
    smpart* part = harness.root()->get_FirstSMPart();
    // An unrelated change gives the part a reason to regenerate; the stored constraint has to hold
    // 120 through it.
    part->set_Thickness(3.0);
    (void)regenerate_part(part);
    EXPECT_NEAR(std::fabs(made->compute_Value()), 120.0, 1e-4);

    // Pressed again, it removes the constraint.
    ASSERT_TRUE(dialogs.link->store_Constraint());
    EXPECT_FALSE(system->is_stored_in_part());
    EXPECT_EQ(harness.message_box_texts().back(), "Constraint Removed");
}

// Drives the wrong line on purpose. The failed attempt must leave the value, the length line and
// the undo count as they were.
TEST_F(ReferenceDimensionTool, AnUnreachableValueAnswersFalseAndChangesNothing)
{
    make_plate();
    start(horizontal_dimension);
    reference_dimension* made = place(5, 0, 95, 50, 50, 80);
    ASSERT_NE(made, nullptr);
    sketch_feature* sketch = plate_sketch(harness.root());
    ASSERT_NE(sketch, nullptr);
    offset_line* length = length_line(sketch);
    ASSERT_NE(length, nullptr);
    offset_line* width = nullptr;
    // Takes the last offset line on the plane that is not the length; in this plate that is the
    // width.
    for (construction_entity* e = length->get_SketchPlane()->get_ConstructionEntity(); e != nullptr;
         e = e->get_NextConstructionEntity())
        if (auto* line = dynamic_cast<offset_line*>(e); line != nullptr && line != length)
            width = line;
    ASSERT_NE(width, nullptr);
    dimension_system3d_ver2* system = tool->create_DimensionSystem();
    ASSERT_NE(system, nullptr);
    // The plate's width never changes its length.
    system->set_DrivenEntity(width, offset_distance);
    dialogs.dialog->wanted = 120.0;
    const int markers = harness.undo_markers();
    EXPECT_FALSE(dialogs.link->solve_Constraint());
    EXPECT_EQ(harness.message_box_texts().back(), "Can't control dimension...");
    EXPECT_EQ(harness.undo_markers(), markers);
    EXPECT_NEAR(std::fabs(made->compute_Value()), 100.0, 1e-6);
    EXPECT_NEAR(length->get_Distance(), 100.0, 1e-6);
}

}  // namespace

namespace {

TEST_F(ReferenceDimensionTool, AFailedCreationErasesWhatItMadeAndSaysWhy)
{
    make_plate();
    start(horizontal_dimension);
    // A defined plane that was never picked cannot hold the dimension.
    dialogs.dialog->kind = plane_by_snap_points;
    const int markers = harness.undo_markers();
    // Null comes back because nothing was ever shown in this dialog, so the fixture has no older
    // dimension to return.
    EXPECT_EQ(place(5, 0, 95, 50, 50, 80), nullptr);
    ASSERT_FALSE(harness.message_box_texts().empty());
    EXPECT_EQ(harness.message_box_texts().back(),
              "The reference dimension was not created: no plane is defined; pick one with the location's Pick>> "
              "first.");
    EXPECT_TRUE(dimensions_made().empty());
    EXPECT_EQ(harness.undo_markers(), markers);
    // The picks stay: with a standard plane the next click places it.
    dialogs.dialog->kind = plane_xy;
    // A single click is enough: the two corner picks survived the failure, and this one gives the
    // location again.
    harness.click(at(50, 80));
    ASSERT_NE(dialogs.dialog->shown, nullptr);
    EXPECT_NEAR(std::fabs(dialogs.dialog->shown->compute_Value()), 100.0, 1e-6);
}

}  // namespace

namespace {

TEST_F(ReferenceDimensionTool, TheMenuSwitchesAllDimensionsOnceThereAreSome)
{
    make_plate();
    std::vector<ContextMenuItem> menu;
    // Asked before the tool is started and before any dimension exists, when there is nothing to
    // offer.
    EXPECT_FALSE(tool->AddContextMenuItems({0, 0}, menu));
    start(horizontal_dimension);
    ASSERT_NE(place(5, 0, 95, 50, 50, 80), nullptr);
    ASSERT_TRUE(tool->AddContextMenuItems({0, 0}, menu));
    ASSERT_EQ(menu.size(), 4u);
    EXPECT_EQ(menu[0].text, "Delete all ref. dimensions");
    EXPECT_EQ(menu[1].text, "Show/Hide all ref. dimensions");
    EXPECT_TRUE(menu[1].checked);
    EXPECT_EQ(menu[2].text, "Show/Hide all int. lines");
    EXPECT_EQ(menu[3].text, "Show/Hide all dim. points");
    ASSERT_TRUE(tool->OnCommand(vm_qvl_reference_dimension_tool::command_show_dimensions));
    // Emptied first so that index 1 below is the newly built entry and not the one from before the
    // command.
    menu.clear();
    ASSERT_TRUE(tool->AddContextMenuItems({0, 0}, menu));
    EXPECT_FALSE(menu[1].checked);
    // A command number the tool does not know is answered with false, which leaves it to others.
    EXPECT_FALSE(tool->OnCommand(12345));
}

}  // namespace

#include "model/framework/model_version.h"
#include "model/root/model_file.h"
#include "platform/kernel/sat/sat_file.h"

namespace {

// Writes the model to text, opens the text as a second model, checks the dimension there and
// writes that model again. Comparing the two texts catches anything lost in reading that the
// single checks do not name.
TEST_F(ReferenceDimensionTool, APlacedDimensionIsSavedAndReadBack)
{
    make_plate();
    start(horizontal_dimension);
    reference_dimension* placed = place(5, 0, 95, 50, 50, 80);
    ASSERT_NE(placed, nullptr);
    ENTITY_LIST model;
    model.add(harness.root());
    std::string saved;
    set_whole_model_io(true);
    const outcome written = api_save_entity_list_to_text(model, saved);
    // Switched off before the result is asserted, because a failed ASSERT returns at once and
    // would leave the setting on for later tests.
    set_whole_model_io(false);
    ASSERT_TRUE(written.ok()) << written.message();
    smpart_manager* reopened = nullptr;
    const outcome opened = api_open_model_text(saved, reopened);
    ASSERT_TRUE(opened.ok()) << opened.message();
    auto* manager = dynamic_cast<reference_dimension_manager*>(reopened->get_ReferenceDimensionManager());
    ASSERT_NE(manager, nullptr);
    reference_dimension* dimension = manager->get_FirstReferenceDimension();
    ASSERT_NE(dimension, nullptr);
    EXPECT_EQ(dimension->get_Type(), horizontal_dimension);
    EXPECT_EQ(dimension->get_Text(), "<>");
    EXPECT_NEAR(dimension->get_Location().y(), 80.0, 1e-6);
    (void)dimension->regenerate_end();
    EXPECT_NEAR(std::fabs(dimension->compute_Value()), 100.0, 1e-6);
    ENTITY_LIST again;
    again.add(reopened);
    std::string resaved;
    set_whole_model_io(true);
    const outcome rewritten = api_save_entity_list_to_text(again, resaved);
    set_whole_model_io(false);
    ASSERT_TRUE(rewritten.ok()) << rewritten.message();
    // The header's date line aside, the model reads back as it was written.
    const auto undated = [](std::string text) {
        // Cuts out the second line with its line break: in "ab\ncd\nef" first_end is 2 and the
        // next break is at 5, so 3 characters go from index 3 and "ab\nef" remains.
        const std::size_t first_end = text.find('\n');
        text.erase(first_end + 1, text.find('\n', first_end + 1) - first_end);
        return text;
    };
    EXPECT_EQ(undated(resaved), undated(saved));
    // The reopened model is separate from the harness's root, so the test deletes it itself.
    api_del_entity(reopened);
}

}  // namespace

namespace {

// Stores a constraint that works, then retargets it so that it cannot. A stored constraint that
// fails has its own message, different from the one an unstored system gives.
TEST_F(ReferenceDimensionTool, AStoredConstraintThatMissesTheWantedValueSaysSoAndAnswersFalse)
{
    make_plate();
    start(horizontal_dimension);
    reference_dimension* made = place(5, 0, 95, 50, 50, 80);
    ASSERT_NE(made, nullptr);
    sketch_feature* sketch = plate_sketch(harness.root());
    ASSERT_NE(sketch, nullptr);
    offset_line* length = length_line(sketch);
    ASSERT_NE(length, nullptr);
    dimension_system3d_ver2* system = tool->create_DimensionSystem();
    ASSERT_NE(system, nullptr);
    system->set_DrivenEntity(length, offset_distance);
    dialogs.dialog->wanted = 120.0;
    ASSERT_TRUE(dialogs.link->store_Constraint());
    ASSERT_TRUE(system->is_stored_in_part());
    // Solving the stored constraint again reaches what it holds.
    EXPECT_TRUE(dialogs.link->solve_Constraint());
    // A wanted length the part's regeneration cannot give.
    offset_line* width = nullptr;
    for (construction_entity* e = length->get_SketchPlane()->get_ConstructionEntity(); e != nullptr;
         e = e->get_NextConstructionEntity())
        if (auto* line = dynamic_cast<offset_line*>(e); line != nullptr && line != length)
            width = line;
    ASSERT_NE(width, nullptr);
    // The stored system now varies the width, which has no effect on the horizontal length, so the
    // 130 asked for next is out of reach.
    system->set_DrivenEntity(width, offset_distance);
    dialogs.dialog->wanted = 130.0;
    EXPECT_FALSE(dialogs.link->solve_Constraint());
    EXPECT_EQ(harness.message_box_texts().back(), "Can not find a solution.");
}

// Edits made directly on the dimension and a solve from the dialog have to collapse into one undo
// step, so the marker count is compared after the tool is switched off and the edit is over.
TEST_F(ReferenceDimensionTool, EditDimensionOpensItInTheDialogAndItsChangesWithASolveAreOneUndoStep)
{
    make_plate();
    start(horizontal_dimension);
    reference_dimension* made = place(5, 0, 95, 50, 50, 80);
    ASSERT_NE(made, nullptr);
    offset_line* length = length_line(plate_sketch(harness.root()));
    ASSERT_NE(length, nullptr);
    dimension_system3d_ver2* system = tool->create_DimensionSystem();
    ASSERT_NE(system, nullptr);
    system->set_DrivenEntity(length, offset_distance);
    harness.tools().ActivateTool(tool_none, true);
    // Leaving the tool empties the dialog, so the dimension found there after the menu command was
    // put there by that command.
    ASSERT_EQ(dialogs.dialog->shown, nullptr);

    // "Edit dimension" activates the tool with the dimension in its dialog,
    // not a new one.
    ASSERT_TRUE(made->on_context_menu_command(nullptr, command::edit_dimension));
    EXPECT_EQ(harness.tools().get_ActiveToolKind(), tool_reference_dimension);
    EXPECT_EQ(dialogs.dialog->shown, made);
    EXPECT_FALSE(dialogs.dialog->new_on);

    // The dialog writes its changes live; a solve joins them.
    const int markers = harness.undo_markers();
    made->set_Text("L = <>");
    made->set_DisplayConfiguration(made->get_DisplayConfiguration() | display_bits::start_point_widgets);
    dialogs.dialog->wanted = 120.0;
    ASSERT_TRUE(dialogs.link->solve_Constraint());
    EXPECT_NEAR(length->get_Distance(), 120.0, 1e-4);
    harness.tools().ActivateTool(tool_none, true);
    EXPECT_EQ(harness.undo_markers(), markers + 1);

    // This single undo has to take back all three changes: the length, the text and the widget
    // bit.
    ASSERT_TRUE(harness.undo());
    EXPECT_NEAR(length->get_Distance(), 100.0, 1e-6);
    EXPECT_EQ(made->get_Text(), "<>");
    EXPECT_EQ(made->get_DisplayConfiguration() & display_bits::start_point_widgets, 0);
    EXPECT_NEAR(std::fabs(made->compute_Value()), 100.0, 1e-6);
}

// Opens and closes a dimension without touching it, by edit and then by activating its display
// object, and expects no marker from the first.
TEST_F(ReferenceDimensionTool, EditingWithoutAChangeLeavesNoUndoStepAndAnIntersectionLineIsNotEdited)
{
    make_plate();
    start(horizontal_dimension);
    reference_dimension* made = place(5, 0, 95, 50, 50, 80);
    ASSERT_NE(made, nullptr);
    harness.tools().ActivateTool(tool_none, true);
    const int markers = harness.undo_markers();
    ASSERT_TRUE(made->edit(1));
    EXPECT_EQ(dialogs.dialog->shown, made);
    harness.tools().ActivateTool(tool_none, true);
    EXPECT_EQ(harness.undo_markers(), markers);

    // A double click opens it the same way.
    EXPECT_TRUE(made->on_display_object_activate(nullptr, nullptr));
    EXPECT_EQ(dialogs.dialog->shown, made);
    harness.tools().ActivateTool(tool_none, true);

    // Turns the same dimension into an intersection line. edit still answers true, yet the tool
    // stays off, and asking the tool itself gives false.
    made->set_Type(intersection_line_dimension);
    EXPECT_TRUE(made->edit(1));
    EXPECT_EQ(harness.tools().get_ActiveToolKind(), tool_none);
    EXPECT_FALSE(tool->Edit(made));
}

// The value is signed, start y minus end y: 50 - 0 = 50 from the far corner, 0 - 50 = -50 from the
// near one. The solve must reach 60 in either direction without flipping the sign.
TEST_F(ReferenceDimensionTool, AVerticalDimensionDrivesThePlatesWidthWhicheverEndIsTheStart)
{
    struct Case {
        double x0, y0, x1, y1;
        double measured;
    };
    // From the far corner down, the value is +50; from the near corner up, -50.
    for (const Case c : {Case{95, 50, 5, 0, 50.0}, Case{5, 0, 95, 50, -50.0}}) {
        SCOPED_TRACE(c.measured);
        make_plate();
        start(vertical_dimension);
        reference_dimension* made = place(c.x0, c.y0, c.x1, c.y1, 130, 25);
        ASSERT_NE(made, nullptr);
        ASSERT_EQ(made->get_Type(), vertical_dimension);
        ASSERT_NEAR(made->compute_Value(), c.measured, 1e-6);
        // Searched for by its distance of 50, so it has to be fetched before the solve makes it
        // 60.
        offset_line* width = offset_line_at(plate_sketch(harness.root()), 50.0);
        ASSERT_NE(width, nullptr);
        dimension_system3d_ver2* system = tool->create_DimensionSystem();
        ASSERT_NE(system, nullptr);
        system->set_DrivenEntity(width, offset_distance);
        // As the dialog gives it: the typed 60 with the value's sign.
        dialogs.dialog->wanted = c.measured < 0 ? -60.0 : 60.0;
        EXPECT_TRUE(dialogs.link->solve_Constraint());
        EXPECT_NEAR(std::fabs(width->get_Distance()), 60.0, 1e-4);
        EXPECT_NEAR(made->compute_Value(), c.measured < 0 ? -60.0 : 60.0, 1e-4);
        harness.tools().ActivateTool(tool_none, true);
        // Solving, making the system and placing the dimension are one step each, so three undos
        // take all of them back before the next round.
        ASSERT_TRUE(harness.undo());
        ASSERT_TRUE(harness.undo());
        ASSERT_TRUE(harness.undo());
    }
}

// The group holding the system, among the model's groups; null none.
group* group_holding(smpart_manager* root, const ENTITY* system)
{
    // Walks the manager's own chain of groups and does not descend into groups inside them.
    for (group* g = root->get_GroupManager()->get_SubGroup(); g != nullptr; g = g->get_NextGroup())
        if (g->is_Member(system))
            return g;
    return nullptr;
}

int group_count(smpart_manager* root)
{
    int count = 0;
    for (group* g = root->get_GroupManager()->get_SubGroup(); g != nullptr; g = g->get_NextGroup())
        ++count;
    return count;
}

TEST_F(ReferenceDimensionTool, ErasingADrivenDimensionTakesItsEmptiedSystemGroupAlongAndUndoBringsItBack)
{
    make_plate();
    start(horizontal_dimension);
    reference_dimension* made = place(5, 0, 95, 50, 50, 80);
    ASSERT_NE(made, nullptr);
    // Counted before the system exists, so that the group made for it shows up as exactly one
    // more.
    const int groups_before = group_count(harness.root());
    dimension_system3d_ver2* system = tool->create_DimensionSystem();
    ASSERT_NE(system, nullptr);
    group* holder = group_holding(harness.root(), system);
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(group_count(harness.root()), groups_before + 1);
    harness.tools().ActivateTool(tool_none, true);

    // The erase below is called directly and not through the tool, so the test records the undo
    // event itself; the later undo returns to this point.
    record_delta_state_event();
    ASSERT_TRUE(erase_reference_dimension(made, true));
    EXPECT_EQ(group_count(harness.root()), groups_before) << "no empty \"Dimension System 3D\" is left";

    ASSERT_TRUE(harness.undo());
    EXPECT_EQ(group_count(harness.root()), groups_before + 1);
    // Compared by pointer: undo has to bring back the same group and the same system, not equal
    // copies.
    EXPECT_EQ(group_holding(harness.root(), system), holder);
    EXPECT_EQ(made->get_ParametricDimension(), system);
}

TEST_F(ReferenceDimensionTool, TheDimensionPointsSwitchShowsInTheDialogOpenOnADimensionAndIsNoEdit)
{
    make_plate();
    start(horizontal_dimension);
    reference_dimension* made = place(5, 0, 95, 50, 50, 80);
    ASSERT_NE(made, nullptr);
    harness.tools().ActivateTool(tool_none, true);
    ASSERT_TRUE(made->edit(1));
    const int markers = harness.undo_markers();
    // The points start shown: the first switch hides them, the second shows.
    for (const int bits : {0, 3}) {
        ASSERT_TRUE(tool->OnCommand(vm_qvl_reference_dimension_tool::command_show_points));
        EXPECT_EQ(made->get_DisplayConfiguration() & 3, bits);
        // The dialog is open on this dimension, so the new configuration must be pushed to it;
        // otherwise it would go on showing the old bits.
        EXPECT_EQ(dialogs.dialog->display_config_shown, made->get_DisplayConfiguration());
    }
    harness.tools().ActivateTool(tool_none, true);
    // Although the switch changes the configuration of the dimension being edited, closing the
    // edit must not count it as a change by the user.
    EXPECT_EQ(harness.undo_markers(), markers);
}

}  // namespace
