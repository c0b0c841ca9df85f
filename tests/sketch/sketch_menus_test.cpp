// The context menus of sketch planes and construction lines: what they
// offer and what their commands make, with the pick of the menu's event
// reaching the commands that place a line there.

#include "display/sketch_plane_display_object.h"
#include "display_test_support.h"
#include "fake_tool_manager.h"
#include "model/framework/context_menu.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model_test_support.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/services/command_ids.h"
#include "platform/services/messages.h"
#include "platform/vm/input/input_event.h"
#include "sketch/derived_lines.h"
#include "sketch/snap_types.h"
#include "sketch_test_support.h"

#include <numbers>
#include <utility>
#include <vector>

namespace {

namespace command_ids = services::ids;
using sketch_test::expect_position_near;

// A pick straight down onto the plane at (x, y): the view of the flat
// pattern looks along -z.
context_pick pick_down_at(double x, double y)
{
    context_pick pick;
    // The ray starts 50 above the plane and runs along -z, so it meets z = 0 at exactly (x, y).
    // The pick's view members are not filled in here, so commands given this pick have to work
    // from the ray.
    pick.has_ray = true;
    pick.ray_origin = SPAposition(x, y, 50.0);
    pick.ray_direction = SPAvector(0.0, 0.0, -1.0);
    return pick;
}

// Keeps the command and text of each top-level item in menu order, so one comparison checks the
// offer, its wording and its order. The checked state and the contents of popups are dropped, and
// tests that need those look at the items directly.
std::vector<std::pair<int, std::string>> items_of(const context_menu& menu)
{
    std::vector<std::pair<int, std::string>> items;
    for (const context_menu::item& i : menu.items())
        items.emplace_back(i.command, i.text);
    return items;
}

// Shared setup for the menu tests. The plane, the part and the root come from SketchPart, and a
// test stands in for the user's picked feature by setting tools.picked_feature. The history
// pointer is borrowed from the root and must not be deleted here.
class SketchMenus : public sketch_test::SketchPart {
protected:
    void SetUp() override
    {
        SketchPart::SetUp();
        // The base SetUp has to come first, since both this line and the next use the inherited
        // root.
        active = std::make_unique<model_test::active_root>(root);
        history = root->get_HistoryManager();
    }

    // Adds a line with two ends to the plane; the false passed to the constructor is what makes it
    // finite, as true gives an endless one. The whole edit runs inside api_run, and both ends are
    // set before update_display so that the display is built from the final positions.
    construction_line* finite_line(const SPAposition& start, const SPAposition& end)
    {
        construction_line* line = nullptr;
        EXPECT_TRUE(api_run([&] {
                        line = new construction_line(plane, false);
                        line->set_StartPosition(start);
                        line->set_EndPosition(end);
                        line->update_display();
                    }).ok());
        return line;
    }

    services::ScopedMessageRecorder messages;
    sketch_test::FakeToolManager tools;
    std::unique_ptr<model_test::active_root> active;
    history_manager* history = nullptr;
};

TEST_F(SketchMenus, ThePlaneOffersFlipOnlyWhileShownAndActivationAlways)
{
    // Visibility is set outright for both halves of the test, so the result does not depend on how
    // a new plane starts out.
    plane->set_ShowDisplayObjects(false);
    context_menu hidden;
    EXPECT_TRUE(plane->append_context_menu(nullptr, &hidden, 0));
    // The ids are written as plain numbers rather than through command_ids, so the test pins the
    // values the menu carries as well as its texts.
    EXPECT_EQ(items_of(hidden), (std::vector<std::pair<int, std::string>>{{32955, "Activate Sketch Plane"}}));

    plane->set_ShowDisplayObjects(true);
    context_menu shown;
    EXPECT_TRUE(plane->append_context_menu(nullptr, &shown, 0));
    EXPECT_EQ(items_of(shown), (std::vector<std::pair<int, std::string>>{{33007, "Flip sketch plane"},
                                                                         {32955, "Activate Sketch Plane"}}));
    // The feature's own commands reach the plane only when it is the
    // feature picked for the menu.
    EXPECT_FALSE(plane->on_context_menu_command(nullptr, command_ids::ID_DISPLAY_OBJECTS));
    tools.picked_feature = plane;
    // The command toggles: the plane was set to shown above, so handling it must leave the plane
    // hidden. The same command was refused just before, when no feature was picked, which makes
    // the pick the only difference between the two calls.
    EXPECT_TRUE(plane->on_context_menu_command(nullptr, command_ids::ID_DISPLAY_OBJECTS));
    EXPECT_FALSE(plane->get_ShowDisplayObjects());
}

// Picked as the menu's feature, the plane adds the "Feature" popup after
// its own items; as the part's first feature it offers no suppression.
TEST_F(SketchMenus, ThePickedPlaneAddsTheFeaturePopup)
{
    plane->set_ShowDisplayObjects(true);
    tools.picked_feature = plane;
    context_menu menu;
    EXPECT_TRUE(plane->append_context_menu(nullptr, &menu, 0));
    EXPECT_EQ(items_of(menu), (std::vector<std::pair<int, std::string>>{
                                  {33007, "Flip sketch plane"}, {32955, "Activate Sketch Plane"}, {0, "Feature"}}));
    // The popup entry itself carries command 0, so it is found by its position after the two plane
    // items. The assertion stops the test before the popup is dereferenced below.
    ASSERT_TRUE(menu.items()[2].popup);
    EXPECT_EQ(items_of(*menu.items()[2].popup), (std::vector<std::pair<int, std::string>>{
                                                    {33012, "Display objects"},
                                                    {33013, "Show All"},
                                                    {32974, "Edit..."},
                                                    {32828, "Delete Feature..."},
                                                }));
    // The check mark follows the plane's visibility, which was switched on at the start of the
    // test.
    EXPECT_TRUE(menu.items()[2].popup->items()[0].checked);
    // The top level holds just 33007, 32955 and 0, so this succeeds only if contains also searches
    // inside popups.
    EXPECT_TRUE(menu.contains(32828));
}

TEST_F(SketchMenus, ActivatingThePlaneShowsItsOwnDisplayObjectsOnly)
{
    add_plate(100.0, 60.0);
    feature* plate = plane->get_NextFeature();
    ASSERT_NE(plate, nullptr);
    // Both features start in the opposite state to the one expected, so the command has to show
    // the plane and hide the plate, and neither check can pass by default.
    plate->set_ShowDisplayObjects(true);
    plane->set_ShowDisplayObjects(false);
    EXPECT_TRUE(plane->on_context_menu_command(nullptr, command_ids::ID_ACTIVATE_SKETCH_PLANE));
    EXPECT_TRUE(plane->get_ShowDisplayObjects());
    EXPECT_FALSE(plate->get_ShowDisplayObjects());
    // A suppressed plane refuses to be edited.
    plane->set_Suppressed(true);
    EXPECT_FALSE(plane->edit(1));
}

TEST_F(SketchMenus, HorizontalAndVerticalLinesPassThroughTheSnapPointNearestThePick)
{
    flat_object* flat = add_plate(100.0, 60.0);
    // The plate's right side runs from (100, 0) to (100, 60) with its middle at (100, 30), about
    // 1.4 from this pick. The next pick is about 0.9 from (50, 60), the middle of the top side.
    // The plate's corners are far from both.
    EXPECT_TRUE(
        plane->on_context_menu_command_at(pick_down_at(99.0, 29.0), nullptr, command_ids::ID_ADD_HORIZONTAL_LINE));
    EXPECT_TRUE(
        plane->on_context_menu_command_at(pick_down_at(49.5, 59.2), nullptr, command_ids::ID_ADD_VERTICAL_LINE));
    const std::vector<construction_entity*> lines = plane->get_ConstructionEntities();
    // Stops before the indexing below if a line is missing. The list is in order of creation, so
    // the horizontal line is first.
    ASSERT_EQ(lines.size(), 2u);
    auto* across = dynamic_cast<angular_line*>(lines[0]);
    auto* up = dynamic_cast<angular_line*>(lines[1]);
    ASSERT_NE(across, nullptr);
    ASSERT_NE(up, nullptr);
    EXPECT_TRUE(across->is_Infinite());
    EXPECT_EQ(across->get_Angle(), 0.0);
    expect_position_near(across->get_StartPosition(), 100.0, 30.0);
    // An endless line still reports two positions, here 10 apart along its angle: (100, 30) to
    // (110, 30) at angle 0, and (50, 60) to (50, 70) at a right angle.
    expect_position_near(across->get_EndPosition(), 110.0, 30.0);
    EXPECT_NEAR(up->get_Angle(), std::numbers::pi / 2.0, 1e-15);
    expect_position_near(up->get_StartPosition(), 50.0, 60.0);
    expect_position_near(up->get_EndPosition(), 50.0, 70.0);
    // The snapping set is gone again and each line is one undo step.
    EXPECT_FALSE(plane->get_SnapPointsActive());
    EXPECT_TRUE(plane->get_SnapPoints().empty());
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(plane->get_ConstructionEntities(), (std::vector<construction_entity*>{across}));
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_TRUE(plane->get_ConstructionEntities().empty());
    ASSERT_TRUE(history->redo_last_group());
    ASSERT_TRUE(history->redo_last_group());
    // This compares pointers, so redo must bring back the same objects rather than equal copies.
    // The check after the outline edit relies on that, as it goes on using the pointer taken
    // before the undo.
    EXPECT_EQ(plane->get_ConstructionEntities(), lines);

    // The line stays bound to the edge's mid point through an outline edit.
    ASSERT_TRUE(flat->move_OutlineVertex(sketch_test::outline_vertex_at(flat, 100.0, 60.0), {100.0, 80.0, 0.0}, true));
    // Moving the corner from (100, 60) to (100, 80) makes the right side 80 long, so its middle
    // goes from y = 30 to y = 40. The line follows once the part is regenerated.
    regenerate();
    expect_position_near(across->get_StartPosition(), 100.0, 40.0);
}

TEST_F(SketchMenus, WithoutASnapPointNearTheAddCommandsMakeNothing)
{
    plane->update_SnapPoints(snap_every_kind, nullptr);
    // No plate has been added yet, so no outline point lies near (40, 40). The command still
    // returns true: it counts as handled even though no line results.
    EXPECT_TRUE(
        plane->on_context_menu_command_at(pick_down_at(40.0, 40.0), nullptr, command_ids::ID_ADD_VERTICAL_LINE));
    EXPECT_TRUE(plane->get_ConstructionEntities().empty());
    EXPECT_FALSE(plane->get_SnapPointsActive());
    // A menu opened without an event has no pick to place a line at.
    add_plate(100.0, 60.0);
    // The plate now supplies points to snap to, so the lack of a pick is what keeps a line from
    // being made.
    EXPECT_TRUE(plane->on_context_menu_command(nullptr, command_ids::ID_ADD_HORIZONTAL_LINE));
    EXPECT_TRUE(plane->get_ConstructionEntities().empty());
}

TEST_F(SketchMenus, ALineOffersAnOffsetLineAndItsDeletion)
{
    construction_line* line = finite_line({0.0, 0.0, 0.0}, {40.0, 0.0, 0.0});
    context_menu menu;
    EXPECT_TRUE(line->append_context_menu(nullptr, &menu, 0));
    EXPECT_EQ(items_of(menu), (std::vector<std::pair<int, std::string>>{{32949, "Add Offset Construction Line"},
                                                                        {32922, "Delete Construction Entity"}}));

    plane->update_SnapPoints(snap_every_kind, nullptr);
    // The offset is taken from the source line itself, so this command works with a null event,
    // unlike the plane's commands that place a line at the pick.
    EXPECT_TRUE(line->on_context_menu_command(nullptr, command_ids::ID_ADD_OFFSET_CONSTRUCTION_LINE));
    ASSERT_EQ(plane->get_ConstructionEntities().size(), 2u);
    auto* offset = dynamic_cast<offset_line*>(plane->get_ConstructionEntity());
    ASSERT_NE(offset, nullptr);
    // The Designer's offset, to the right of the source's direction.
    EXPECT_EQ(offset->get_Distance(), 10.0);
    // The source runs along +x, so its right is -y, and a distance of 10 takes the start from (0,
    // 0) to (0, -10).
    expect_position_near(offset->get_StartPosition(), 0.0, -10.0);
    EXPECT_TRUE(offset->get_ShowDisplayObjects());
    // The snapping set came back with the new line's points in it.
    EXPECT_TRUE(plane->get_SnapPointsActive());
    // Two finite lines with a start, a middle and an end each give 2 x 3 = 6 points.
    EXPECT_EQ(plane->get_SnapPoints().size(), 6u);
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(plane->get_ConstructionEntities(), (std::vector<construction_entity*>{line}));
    ASSERT_TRUE(history->redo_last_group());
    EXPECT_EQ(plane->get_ConstructionEntities(), (std::vector<construction_entity*>{line, offset}));
}

TEST_F(SketchMenus, ThePickedEndOfALineIsTheOneNearestInTheView)
{
    construction_line* line = finite_line({0.0, 0.0, 0.0}, {40.0, 0.0, 0.0});
    context_pick pick;
    // A view that shows the plane as it is, one unit a pixel.
    pick.to_view = [](const SPAposition& model, SPAposition& in_view) {
        in_view = SPAposition(model.x(), model.y(), 0.0);
        return true;
    };
    // The source's start, middle and end are at x = 0, 20 and 40. The first three picks lie about
    // 2.2, 1.4 and 3.2 from the expected one, and the last is exactly 10 from both the start and
    // the middle.
    const std::pair<SPAposition, int> cases[] = {{{2.0, 1.0, 0.0}, snap_start},
                                                 {{21.0, -1.0, 0.0}, snap_mid_point},
                                                 {{39.0, 3.0, 0.0}, snap_end},
                                                 // Equally near the start and the middle: the middle.
                                                 {{10.0, 0.0, 0.0}, snap_mid_point}};
    for (const auto& [at, kind] : cases) {
        pick.in_view = at;
        EXPECT_EQ(line->get_PickedSnapKind(pick), kind) << at.x();
    }
    // A default pick has no to_view function to compare positions with, and the middle is the
    // fallback.
    EXPECT_EQ(line->get_PickedSnapKind(context_pick{}), snap_mid_point) << "no view";

    // The perpendicular goes through the picked end, as long as its source.
    pick.in_view = SPAposition(39.0, 3.0, 0.0);
    EXPECT_TRUE(line->on_context_menu_command_at(pick, nullptr, command_ids::ID_ADD_PERPENDICULAR_LINE));
    auto* across = dynamic_cast<perpendicular_line*>(plane->get_ConstructionEntity());
    ASSERT_NE(across, nullptr);
    // The source is 40 long and the picked end is (40, 0), so the new line reaches 20 to either
    // side of it, starting on the +y side.
    expect_position_near(across->get_StartPosition(), 40.0, 20.0);
    expect_position_near(across->get_EndPosition(), 40.0, -20.0);

    construction_line* endless = nullptr;
    ASSERT_TRUE(api_run([&] { endless = new construction_line(plane, true); }).ok());
    // An endless line has no ends to choose from, so the kind is 0 and the perpendicular command
    // is refused, even with the pick that worked for the finite line.
    EXPECT_EQ(endless->get_PickedSnapKind(pick), 0);
    EXPECT_TRUE(endless->on_context_menu_command_at(pick, nullptr, command_ids::ID_ADD_PERPENDICULAR_LINE) == false);
}

// An event whose pick ray looks straight down at a place of the plane.
class downward_pick_event : public vm_input_event {
public:
    bool get_PickRay(vm_ray* ray) override
    {
        ray->origin = at;
        ray->direction = {0.0, 0.0, -1.0};
        return true;
    }
    vm_vec3 at;
};

TEST_F(SketchMenus, ThePlanesDisplayObjectCarriesTheEventsPickToItsCommands)
{
    add_plate(100.0, 60.0);
    // The flip item is offered only while the plane is shown, so the menu check below depends on
    // this.
    plane->set_ShowDisplayObjects(true);
    auto object = display_test::create<EntityDisplayObject>(CLSID_qvl_sketch_plane);
    object->set_Entity(plane);
    context_menu menu;
    EXPECT_TRUE(object->AppendContextMenu(nullptr, &menu));
    EXPECT_TRUE(menu.contains(command_ids::ID_FLIP_SIDE));
    EXPECT_TRUE(menu.contains(command_ids::ID_ACTIVATE_SKETCH_PLANE));

    auto event = vm_make<downward_pick_event>();
    // The ray comes down at (99.5, 30.8), about 0.9 from the right side's middle at (100, 30),
    // where the line must start. The height of 20 does not affect where it meets the plane.
    event->at = {99.5, 30.8, 20.0};
    EXPECT_TRUE(object->OnContextMenuCommand(event.get(), command_ids::ID_ADD_HORIZONTAL_LINE));
    ASSERT_EQ(plane->get_ConstructionEntities().size(), 1u);
    expect_position_near(static_cast<construction_line*>(plane->get_ConstructionEntity())->get_StartPosition(), 100.0,
                         30.0);
    // Detaches the display object from the plane, so it no longer refers to it when the fixture is
    // taken down.
    object->set_Entity(nullptr);
}

}  // namespace
