// Making, dragging and deleting reference dimensions, each step as the undo
// groups of the active model's history see it.

#include "dimensions/operations/reference_dimension_operations.h"
#include "dimensions/entities/reference_dimension_drawing.h"
#include "model/framework/context_menu.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_edges.h"
#include "model/part/smpart.h"
#include "platform/kernel/topology/edge.h"
#include "../entities/reference_dimension_test_support.h"
#include "../systems/drag_pick_tool_manager.h"
#include "dimensions/entities/reference_dimension_plane.h"
#include "model/history/event_qvl.h"
#include "model/history/history_manager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using namespace dimensions;
using dimensions_test::ActiveModel;

using ReferenceDimensionOperations = ActiveModel;

// Walks the manager's own chain by get_Next, so the result is in list order and comparing two
// results checks places as well as membership. The manager is dereferenced at once and must not be
// null; an empty chain gives an empty vector.
std::vector<reference_dimension*> listed(const reference_dimension_manager* m)
{
    std::vector<reference_dimension*> all;
    for (reference_dimension* d = m->get_FirstReferenceDimension(); d != nullptr; d = d->get_Next())
        all.push_back(d);
    return all;
}

TEST_F(ReferenceDimensionOperations, ACreationInsideTheCallersGroupIsUndoneWithIt)
{
    // The mark comes before the creation, so the undo below takes the creation back as part of
    // this group. The measured value is the distance from (0, 0, 0) to (100, 0, 0), that is 100;
    // the third point places the text and does not enter the value.
    record_delta_state_event();
    ASSERT_TRUE(create_reference_dimension({0, 0, 0}, {100, 0, 0}, {50, 20, 0}, 0, 0, 0.0, "<>"));
    reference_dimension* d = get_first_reference_dimension();
    ASSERT_NE(d, nullptr);
    EXPECT_DOUBLE_EQ(d->compute_Value(), 100.0);
    EXPECT_EQ(d->get_DisplayString(), "100");
    // Comparing the whole vector also checks that the new dimension was shown once and that
    // nothing else was.
    EXPECT_EQ(view.shown, std::vector<ENTITY*>{d});
    EXPECT_EQ(d->get_DisplayConfiguration(), 0);
    EXPECT_EQ(d->get_Space(), model_space);

    ASSERT_TRUE(root->get_HistoryManager()->undo_last_group());
    EXPECT_EQ(get_first_reference_dimension(), nullptr);
    ASSERT_TRUE(root->get_HistoryManager()->redo_last_group());
    // The redo has to give back the same object, not an equal one, so a pointer held from before
    // the undo is still the listed dimension.
    EXPECT_EQ(get_first_reference_dimension(), d);
}

TEST_F(ReferenceDimensionOperations, CodesOutOfRangeMakeNothing)
{
    // Stored before the creations because it comes back at the end of the test as the display
    // configuration of the one dimension that gets made. Without this setting the first test reads
    // 0 there.
    services::SettingsProfile::current().set_int("DialogReferenceDimension", "m_intDimensionDisplayConfig", 3);
    // Each refused call has one code out of range while its other arguments are plain: 3 and -1 as
    // the first code, 3 as the second, then 4 in a defined plane and 5 between lines. The empty
    // list afterwards shows that a refusal leaves no half-made dimension behind.
    EXPECT_FALSE(create_reference_dimension({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 3, 0, 0.0, "<>"));
    EXPECT_FALSE(create_reference_dimension({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0, 3, 0.0, "<>"));
    EXPECT_FALSE(create_reference_dimension({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, -1, 0, 0.0, "<>"));
    EXPECT_FALSE(create_reference_dimension_in_plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 4, {0, 0, 0}, {1, 0, 0},
                                                     {0, 1, 0}, 0.0, "<>"));
    EXPECT_FALSE(create_reference_dimension_between_lines({0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}, 5,
                                                          0.0, "<>"));
    EXPECT_EQ(get_first_reference_dimension(), nullptr);
    // The form in a defined plane between lines tests nothing.
    EXPECT_TRUE(create_reference_dimension_between_lines_in_plane({0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0},
                                                                  {1, 1, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0.0,
                                                                  "<>"));
    reference_dimension* d = get_first_reference_dimension();
    ASSERT_NE(d, nullptr);
    // The two lines run from the origin along x and along y, so the angle between them is 90, in
    // degrees.
    EXPECT_NEAR(d->compute_Value(), 90.0, 1e-9);
    EXPECT_EQ(d->get_DisplayConfiguration(), 3);

    // Both codes are in range in the call below, so its refusal comes from the missing root alone.
    // This step stands last because creation no longer works once the root is gone.
    NeighbourSlot<ActiveModelRoot>::install(nullptr);
    EXPECT_FALSE(create_reference_dimension({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0, 0, 0.0, "<>"));
}

TEST_F(ReferenceDimensionOperations, DeletingAsksAndNoLeavesTheDimensionShownUnhighlighted)
{
    // Three lengths give three neighbours in the list. Deleting the middle one is the stricter
    // case: an undo that merely appended the dimension again would give the order first, third,
    // second and fail the comparison.
    for (double x : {10.0, 20.0, 30.0})
        ASSERT_TRUE(create_reference_dimension({0, 0, 0}, {x, 0, 0}, {5, 5, 0}, 0, 0, 0.0, "<>"));
    const std::vector<reference_dimension*> three = listed(manager());
    ASSERT_EQ(three.size(), 3u);
    reference_dimension* middle = three[1];

    // The answer is queued before the call because the question is asked and answered inside it.
    // The call returns true for No as well as for Yes, so its result does not tell whether the
    // dimension is gone; the list does.
    messages->queue_answer(services::MessageResult::no);
    EXPECT_TRUE(delete_reference_dimension(middle, true));
    ASSERT_EQ(messages->message_box_count(), 1u);
    EXPECT_EQ(messages->message_boxes()[0].text, "Delete dimension.");
    EXPECT_EQ(listed(manager()), three);
    EXPECT_TRUE(middle->get_ShowDisplayObjects());
    EXPECT_FALSE(middle->get_Highlighted());

    messages->queue_answer(services::MessageResult::yes);
    EXPECT_TRUE(delete_reference_dimension(middle, true));
    EXPECT_EQ(listed(manager()), (std::vector<reference_dimension*>{three[0], three[2]}));
    // The test marks no group of its own, so the deletion must have made one. Had it joined the
    // group of the last creation, this undo would take the third dimension away instead of just
    // bringing the middle one back.
    ASSERT_TRUE(root->get_HistoryManager()->undo_last_group());
    // Undo puts it back where it was.
    EXPECT_EQ(listed(manager()), three);
    EXPECT_FALSE(delete_reference_dimension(nullptr, true));
}

TEST_F(ReferenceDimensionOperations, ErasingADimensionLeavesTheRestOfTheModel)
{
    // Erasing an annotation never takes model geometry with it.
    ASSERT_TRUE(create_reference_dimension({0, 0, 0}, {30, 0, 0}, {5, 5, 0}, 0, 0, 0.0, "<>"));
    reference_dimension* d = get_first_reference_dimension();
    smpart* driven = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(root, &driven, 2.0, 2.0, "").ok());
    // Marked after the dimension and the part both exist, so the undo reverses the erase and
    // nothing earlier. A mark set before the part was made would let the undo remove the part too.
    record_delta_state_event();
    EXPECT_TRUE(erase_reference_dimension(d, true));
    EXPECT_EQ(get_first_reference_dimension(), nullptr);
    EXPECT_EQ(root->get_FirstSMPart(), driven);
    ASSERT_TRUE(root->get_HistoryManager()->undo_last_group());
    EXPECT_EQ(get_first_reference_dimension(), d);
    EXPECT_DOUBLE_EQ(d->compute_Value(), 30.0);
}

TEST_F(ReferenceDimensionOperations, TheIntersectionEdgeReturnsAfterTheEraseIsUndone)
{
    // The first three points span the xy plane. The other three span a plane through the x axis
    // tilted by 30 degrees, its third point being about (0, 8.66, 5). The planes meet along the x
    // axis, and the points on it at 0 and 10 give the edge its ends.
    const double c = std::cos(std::numbers::pi / 6);
    const double s = std::sin(std::numbers::pi / 6);
    reference_dimension* line = make_dimension(intersection_line_dimension, plane_across_intersection,
                                               {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}},
                                               {{10, 0, 0}, {0, 0, 0}, {0, 10 * c, 10 * s}});
    // The display is switched on and the end regeneration run before the edge is asked for; the
    // test needs an existing edge to see the erase remove it.
    line->set_ShowDisplayObjects(true);
    (void)line->regenerate_end();
    ASSERT_NE(line->get_IntersectionEdge(), nullptr);
    record_delta_state_event();
    ASSERT_TRUE(erase_reference_dimension(line, true));
    EXPECT_EQ(line->get_IntersectionEdge(), nullptr);
    ASSERT_TRUE(root->get_HistoryManager()->undo_last_group());
    // No regeneration runs between the undo and this check, so the undo itself must bring the edge
    // back. The erase had cleared the dimension's reference to it.
    ASSERT_NE(line->get_IntersectionEdge(), nullptr);
    EXPECT_TRUE(is_equal(line->get_IntersectionEdge()->end_pos(), SPAposition(10, 0, 0)));
}

// Every snap point of the end is replaced by one at the given place, each
// change recorded as an end point drop records it.
void move_end_recorded(reference_dimension_point* point, const std::vector<SPAposition>& at)
{
    // The ids of an end's snap points follow one another, so index 2 addresses the third one. The
    // old snap point is read before the set, since afterwards the slot returns the new one and the
    // event needs both. A failed ASSERT leaves this helper but not the test that called it.
    for (std::size_t i = 0; i < at.size(); ++i) {
        const ParameterId id = parameter::snap_point_1 + static_cast<int>(i);
        ATTRIB* old_snap = point->get_SnapPointParameter(id);
        snap_point* made = make_snap_point(nullptr, at[i], point);
        ASSERT_TRUE(point->set_SnapPointParameter(id, made, 0));
        record_change_snap_point_event(point, id, old_snap, made);
    }
}

TEST_F(ReferenceDimensionOperations, UndoingAMoveOfTheFacesPutsTheSameEdgeBack)
{
    const double c = std::cos(std::numbers::pi / 6);
    const double s = std::sin(std::numbers::pi / 6);
    reference_dimension* line = make_dimension(intersection_line_dimension, plane_across_intersection,
                                               {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}},
                                               {{10, 0, 0}, {0, 0, 0}, {0, 10 * c, 10 * s}});
    line->set_ShowDisplayObjects(true);
    (void)line->regenerate_end();
    EDGE* edge = line->get_IntersectionEdge();
    ASSERT_NE(edge, nullptr);

    // Both planes are raised by 3 and the points on their common line now lie at x = 0 and x = 20,
    // so the edge has to run from (0, 0, 3) to (20, 0, 3). Both ends are moved inside one group,
    // so a single undo returns all six snap points.
    record_delta_state_event();
    move_end_recorded(line->get_StartPoint(), {{0, 0, 3}, {20, 0, 3}, {0, 10, 3}});
    move_end_recorded(line->get_EndPoint(), {{20, 0, 3}, {0, 0, 3}, {0, 10 * c, 3 + 10 * s}});
    (void)line->regenerate_end();
    // Regeneration reshapes the existing edge instead of making another. The pointer taken earlier
    // is used for the rest of the test, which is why this is an ASSERT.
    ASSERT_EQ(line->get_IntersectionEdge(), edge);
    EXPECT_TRUE(is_equal(edge->end_pos(), SPAposition(20, 0, 3)));

    // The undo gives the ends their old snap points; the next regeneration
    // moves the same edge back.
    ASSERT_TRUE(root->get_HistoryManager()->undo_last_group());
    (void)line->regenerate_end();
    EXPECT_EQ(line->get_IntersectionEdge(), edge);
    EXPECT_TRUE(is_equal(edge->start_pos(), SPAposition(0, 0, 0)));
    EXPECT_TRUE(is_equal(edge->end_pos(), SPAposition(10, 0, 0)));
    // The midpoint is checked besides the two ends to show that the whole edge has moved back:
    // halfway from 0 to 10 is 5. After the redo it is halfway from 0 to 20, at height 3.
    EXPECT_TRUE(is_equal(edge->mid_pos(), SPAposition(5, 0, 0)));
    ASSERT_TRUE(root->get_HistoryManager()->redo_last_group());
    (void)line->regenerate_end();
    EXPECT_EQ(line->get_IntersectionEdge(), edge);
    EXPECT_TRUE(is_equal(edge->mid_pos(), SPAposition(10, 0, 3)));
}

TEST_F(ReferenceDimensionOperations, ATextDragIsOneUndoGroup)
{
    ASSERT_TRUE(create_reference_dimension({0, 0, 0}, {100, 0, 0}, {50, 20, 0}, 0, 0, 0.0, "<>"));
    reference_dimension* d = get_first_reference_dimension();
    const SPAposition before = d->get_Location();
    const double offset_before = d->get_PlacementOffset();
    // The order matters: the press starts the drag, set_DragPlacement gives it a trial offset and
    // text parameter, and the release with true stores them. The release makes its own undo group,
    // so one undo returns the old location and leaves the dimension itself in the model.
    d->press_widget(parameter::location);
    d->set_DragPlacement(offset_before - 10.0, 30.0);
    d->release_widget(true);
    EXPECT_NEAR(d->get_TextParameter(), 30.0, 1e-9);
    EXPECT_NEAR(d->get_PlacementOffset(), offset_before - 10.0, 1e-9);
    EXPECT_FALSE(is_equal(d->get_Location(), before));
    ASSERT_TRUE(root->get_HistoryManager()->undo_last_group());
    EXPECT_TRUE(is_equal(d->get_Location(), before));
    // Released away from the widget, nothing is stored.
    d->press_widget(parameter::location);
    d->set_DragPlacement(offset_before + 40.0, 5.0);
    d->release_widget(false);
    EXPECT_TRUE(is_equal(d->get_Location(), before));
}

// The text's display object follows the pointer itself; the dimension reads
// where it stands only when asked.
struct FollowingText : ReferenceDimensionDrawing {
    // Only compared, never reached through.
    IVMDisplayObject* text_object = reinterpret_cast<IVMDisplayObject*>(this);
    double offset = 0.0;
    double t = 0.0;
    int widget_id(IVMDisplayObject* object) override { return object == text_object ? parameter::location : 0; }
    // Hands out whatever the test last wrote into offset and t, and the true result says that a
    // placement is available. Changing the two fields between calls therefore plays the part of
    // the moving pointer.
    bool drag_placement(ENTITY*, double& o, double& at) override
    {
        o = offset;
        at = t;
        return true;
    }
};

// The widgets report every move of a drag through on_widget_release and its
// end through on_widget_drag: the text follows every move and the end
// stores where it stands last, as one undo group.
TEST_F(ReferenceDimensionOperations, ATextDragFollowsEveryMoveAndStoresWhereItEnds)
{
    ASSERT_TRUE(create_reference_dimension({0, 0, 0}, {100, 0, 0}, {50, 20, 0}, 0, 0, 0.0, "<>"));
    reference_dimension* d = get_first_reference_dimension();
    const SPAposition before = d->get_Location();
    const double offset_before = d->get_PlacementOffset();
    const double t_before = d->get_TextParameter();
    // Declared before the scope object that holds its address, so it is destroyed after it.
    FollowingText text;
    ScopedNeighbour<ReferenceDimensionDrawing> drawn{&text};
    // A press on the text returns false although the drag does begin, as the moves and the stored
    // end below show. The end point and plane widgets answer their press with true, so the result
    // must not be read as a sign of a started drag.
    EXPECT_FALSE(d->on_widget_press(nullptr, text.text_object));
    // The three placements all differ, so storing the first or second one by mistake would show:
    // the offset must end 15 below the start and the text parameter at 35.
    const double moves[][2] = {{offset_before - 5.0, 10.0}, {offset_before - 10.0, 20.0}, {offset_before - 15.0, 35.0}};
    for (const auto& move : moves) {
        text.offset = move[0];
        text.t = move[1];
        (void)d->on_widget_release(nullptr, text.text_object);
        // Nothing is stored while the drag goes on.
        EXPECT_TRUE(is_equal(d->get_Location(), before));
        EXPECT_NEAR(d->get_TextParameter(), t_before, 1e-9);
    }
    (void)d->on_widget_drag(nullptr, text.text_object);
    EXPECT_NEAR(d->get_PlacementOffset(), offset_before - 15.0, 1e-9);
    EXPECT_NEAR(d->get_TextParameter(), 35.0, 1e-9);
    EXPECT_FALSE(is_equal(d->get_Location(), before));
    // A second end is no drag.
    (void)d->on_widget_drag(nullptr, text.text_object);
    // One undo must reach the state before the drag. If the second end had stored the placement
    // again as a group of its own, this undo would take back that group and the text would still
    // stand at 35.
    ASSERT_TRUE(root->get_HistoryManager()->undo_last_group());
    EXPECT_TRUE(is_equal(d->get_Location(), before));
    EXPECT_NEAR(d->get_TextParameter(), t_before, 1e-9);
}

TEST_F(ReferenceDimensionOperations, AnEndDroppedOnAVertexIsOneUndoGroupAndEmptySpacePutsItBack)
{
    ASSERT_TRUE(create_reference_dimension({0, 0, 0}, {100, 0, 0}, {50, 20, 0}, 0, 0, 0.0, "<>"));
    reference_dimension* d = get_first_reference_dimension();
    EDGE* side = nullptr;
    // The edge starts at the dimension's present end and reaches 20 further, so dropping on its
    // far vertex changes the value from 100 to 120.
    ASSERT_TRUE(api_curve_line(SPAposition(100, 0, 0), SPAposition(120, 0, 0), side).ok());
    reference_dimension_point* end = d->get_EndPoint();
    ATTRIB* old_snap = end->get_SnapPointParameter(parameter::snap_point_1);

    // With no entity under the drop the position is ignored; taking it would make the value 140.
    EXPECT_FALSE(end->drop_widget(parameter::snap_point_1, nullptr, SPAposition(140, 0, 0)));
    EXPECT_DOUBLE_EQ(d->compute_Value(), 100.0);

    ASSERT_TRUE(end->drop_widget(parameter::snap_point_1, side->end(), SPAposition(120, 0, 0)));
    EXPECT_NE(end->get_SnapPointParameter(parameter::snap_point_1), old_snap);
    // The drop brings the value up to date by itself. After the undo only the snap point is back
    // at once, so the test regenerates the end before it measures again.
    EXPECT_DOUBLE_EQ(d->compute_Value(), 120.0);
    ASSERT_TRUE(root->get_HistoryManager()->undo_last_group());
    EXPECT_EQ(end->get_SnapPointParameter(parameter::snap_point_1), old_snap);
    (void)d->regenerate_end();
    EXPECT_DOUBLE_EQ(d->compute_Value(), 100.0);
    // The test made this edge directly in the kernel and deletes it itself, after the undo has
    // taken the dimension's end off its vertex.
    api_del_entity(side);
}

TEST_F(ReferenceDimensionOperations, ADiameterEndTakesAFullCircleOnly)
{
    reference_dimension* d = make_dimension(diameter_dimension, plane_of_circle, {{50, 25, 0}}, {{50, 25, 0}});
    // The start point carries a circle of radius 5, which makes the diameter 10 the value that a
    // refused drop must leave alone.
    d->get_StartPoint()->set_Circle(SPAposition(50, 25, 0), 5.0, 1.0, SPAunit_vector(1, 0, 0), SPAunit_vector(0, 0, 1),
                                    0.0, 2 * std::numbers::pi);
    (void)d->regenerate_end();
    EDGE* half = nullptr;
    EDGE* full = nullptr;
    ASSERT_TRUE(api_curve_arc(SPAposition(0, 0, 0), 8.0, 0.0, std::numbers::pi, half).ok());
    // Equal start and end angles give a closed circle, while 0 to pi gives half of one.
    ASSERT_TRUE(api_curve_arc(SPAposition(20, 0, 0), 3.0, 0.0, 0.0, full).ok());
    reference_dimension_point* start = d->get_StartPoint();
    // The drop position lies on the half arc, so the refusal is due to the arc being open and not
    // to a miss. On the full circle the value becomes twice 3, and the end takes the centre (20,
    // 0, 0), not the picked point (23, 0, 0).
    EXPECT_FALSE(start->drop_widget(parameter::snap_point_1, half, SPAposition(0, 8, 0)));
    EXPECT_DOUBLE_EQ(d->compute_Value(), 10.0);
    EXPECT_TRUE(start->drop_widget(parameter::snap_point_1, full, SPAposition(23, 0, 0)));
    EXPECT_DOUBLE_EQ(d->compute_Value(), 6.0);
    EXPECT_TRUE(is_equal(start->get_Position(1), SPAposition(20, 0, 0)));
    api_del_entity(half);
    api_del_entity(full);
}

TEST_F(ReferenceDimensionOperations, TheSwitchesHideByTypeAndEraseAllAsksFirst)
{
    ASSERT_TRUE(create_reference_dimension({0, 0, 0}, {30, 0, 0}, {5, 5, 0}, 0, 0, 0.0, "<>"));
    ASSERT_TRUE(create_reference_dimension({0, 0, 0}, {0, 30, 0}, {5, 5, 0}, 1, 0, 0.0, "<>"));
    ASSERT_TRUE(show_all_reference_dimensions(false));
    for (reference_dimension* d : listed(manager()))
        EXPECT_TRUE(d->get_Hidden());
    EXPECT_FALSE(erase_all_reference_dimensions(true));  // only hidden ones: nothing asked
    EXPECT_EQ(messages->message_box_count(), 0u);
    ASSERT_TRUE(show_all_reference_dimensions(true));
    ASSERT_TRUE(show_all_dimension_points(true));
    // Masking with 3 tests the two lowest bits together and leaves the other display bits free to
    // be set or not.
    for (reference_dimension* d : listed(manager()))
        EXPECT_EQ(d->get_DisplayConfiguration() & 3, 3);

    // A No makes this call return false, unlike the deletion of a single dimension, which returns
    // true for either answer.
    messages->queue_answer(services::MessageResult::no);
    EXPECT_FALSE(erase_all_reference_dimensions(true));
    EXPECT_EQ(listed(manager()).size(), 2u);
    for (reference_dimension* d : listed(manager()))
        EXPECT_FALSE(d->get_Highlighted());
    messages->queue_answer(services::MessageResult::yes);
    EXPECT_TRUE(erase_all_reference_dimensions(true));
    EXPECT_EQ(get_first_reference_dimension(), nullptr);
    // Both dimensions return from one undo, so erasing them all is one group and not one per
    // dimension.
    ASSERT_TRUE(root->get_HistoryManager()->undo_last_group());
    EXPECT_EQ(listed(manager()).size(), 2u);
}

}  // namespace

namespace {

using namespace dimensions;
using ReferenceDimensionMenu = dimensions_test::ActiveModel;

// Keeps the menu's order, so the comparisons below fix the sequence of the entries as well as
// their presence.
std::vector<int> commands_of(const context_menu& menu)
{
    std::vector<int> ids;
    for (const context_menu::item& i : menu.items())
        ids.push_back(i.command);
    return ids;
}

TEST_F(ReferenceDimensionMenu, TheMenuOffersWhatTheDimensionAllows)
{
    ASSERT_TRUE(create_reference_dimension_in_plane({0, 0, 0}, {10, 0, 0}, {5, 5, 0}, 0, {0, 0, 0}, {1, 0, 0},
                                                    {0, 1, 0}, 0.0, "<>"));
    reference_dimension* d = get_first_reference_dimension();
    context_menu menu;
    ASSERT_TRUE(d->append_context_menu(nullptr, &menu, 0));
    EXPECT_EQ(commands_of(menu), (std::vector<int>{command::edit_dimension, command::delete_dimension,
                                                   command::hide_dimension, command::toggle_major_axis,
                                                   command::toggle_minor_axis}));
    EXPECT_TRUE(d->on_context_menu_command(nullptr, command::toggle_major_axis));
    EXPECT_EQ(d->get_DisplayConfiguration() & display_bits::major_axis_widgets, display_bits::major_axis_widgets);
    EXPECT_TRUE(d->on_context_menu_command(nullptr, command::hide_dimension));
    EXPECT_TRUE(d->get_Hidden());
    context_menu hidden;
    ASSERT_TRUE(d->append_context_menu(nullptr, &hidden, 0));
    EXPECT_FALSE(hidden.contains(command::hide_dimension));
    // The index relies on the hide entry being gone: edit is 0, delete is 1 and the major axis
    // toggle moves up from 3 to 2. It is checked because the toggle command was run above.
    EXPECT_TRUE(hidden.items()[2].checked);  // the major axis shows

    reference_dimension* line = make_dimension(intersection_line_dimension, plane_across_intersection,
                                               {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 0}, {0, 0, 1}});
    line->set_ShowDisplayObjects(true);
    context_menu of_line;
    ASSERT_TRUE(line->append_context_menu(nullptr, &of_line, 0));
    // The intersection line has neither an edit entry nor axis toggles, so its menu is down to two
    // commands.
    EXPECT_EQ(commands_of(of_line), (std::vector<int>{command::delete_dimension, command::hide_dimension}));
    EXPECT_FALSE(line->on_context_menu_command(nullptr, 1));
}

}  // namespace

namespace {

using namespace dimensions;
using ReferenceDimensionPrompts = dimensions_test::ActiveModel;

// A drawing whose every object is the widget of one id.
class OneWidget final : public ReferenceDimensionDrawing {
public:
    int widget_id(IVMDisplayObject*) override { return id; }
    int id = 0;
};

TEST_F(ReferenceDimensionPrompts, TheWidgetsNameWhatTheyDrag)
{
    OneWidget drawing;
    ScopedNeighbour<ReferenceDimensionDrawing> installed(&drawing);
    // Serves merely as a non-null token: the drawing answers with its id whatever object it is
    // given, so the pointer is never used as a display object.
    auto* any_object = reinterpret_cast<IVMDisplayObject*>(&drawing);
    reference_dimension* angle = make_dimension(line_angle_dimension, plane_xy, {{0, 0, 0}, {1, 0, 0}},
                                                {{0, 0, 0}, {0, 1, 0}});
    reference_dimension* radius = make_dimension(radius_dimension, plane_of_circle, {{0, 0, 0}}, {{0, 0, 0}});
    // The owner is held by its base type because end points and planes both answer the prompt. The
    // wording depends on the dimension as well as the id: a snap point is a numbered point for the
    // line angle and the center for the radius.
    struct Case {
        entity_qvl* owner;
        int id;
        const char* prompt;
    };
    const Case cases[] = {
        {angle->get_EndPoint(), parameter::snap_point_2, "Click and drag point 2"},
        {radius->get_StartPoint(), parameter::snap_point_1, "Click and drag center"},
        {angle->get_Plane(), parameter::major_axis_end, "Click and drag X-Axis Endpoint"},
        {angle->get_Plane(), parameter::plane_origin, "Click and drag Origin"},
    };
    for (const Case& c : cases) {
        drawing.id = c.id;
        std::string text;
        EXPECT_TRUE(c.owner->get_DisplayText(any_object, text, 0));
        EXPECT_EQ(text, c.prompt);
    }
    // Each end of the line angle was made from two snap points, so the third id names nothing
    // there. The call returns false and must leave the caller's string as it was, which the preset
    // text shows.
    drawing.id = parameter::snap_point_3;
    std::string none = "kept";
    EXPECT_FALSE(angle->get_StartPoint()->get_DisplayText(any_object, none, 0));
    EXPECT_EQ(none, "kept");
}

// The widgets of an end point and of a plane of snap points, dragged as the
// views drag them: a press, moves reported through on_widget_release, the
// end through on_widget_drag. Onto a model point the snap point is replaced
// as one undo group; let go over nothing the item goes back.
using ReferenceDimensionWidgetDrags = dimensions_test::ActiveModel;

TEST_F(ReferenceDimensionWidgetDrags, EndPointAndPlaneWidgetsFollowTheCursorAndCommitOnlyOntoAModelPoint)
{
    struct Case {
        const char* name;
        bool plane_widget;
        int widget;
        SPAposition onto;  // the model point dropped on
        double measured;   // the horizontal value after the drop
    };
    const Case cases[] = {
        {"end point onto (120, 0)", false, parameter::snap_point_1, {120, 0, 0}, 120.0},
        // The major axis turned by 45 degrees: 100 measured along it.
        {"major axis end onto (100, 100)", true, parameter::major_axis_end, {100, 100, 0}, 100.0 / std::sqrt(2.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(create_reference_dimension_in_plane({0, 0, 0}, {100, 0, 0}, {50, 20, 0}, horizontal_dimension,
                                                        {0, 0, 0}, {100, 0, 0}, {0, 100, 0}, 0.0, "<>"));
        // The last dimension is taken, not the first, since the one from the previous round is
        // still in the model.
        reference_dimension* d = manager()->get_LastReferenceDimension();
        ASSERT_NE(d, nullptr);
        (void)d->regenerate_end();
        ASSERT_NEAR(d->compute_Value(), 100.0, 1e-9);
        entity_qvl* owner = c.plane_widget ? static_cast<entity_qvl*>(d->get_Plane())
                                           : static_cast<entity_qvl*>(d->get_EndPoint());
        // Reads the dragged item afresh at each call, so the same checks serve both cases: the
        // plane reports the place of its widget, the end point its first snap point.
        const auto dragged_position = [&] {
            SPAposition at;
            if (c.plane_widget)
                (void)d->get_Plane()->widget_position(c.widget, at);
            else
                at = d->get_EndPoint()->get_Position(1);
            return at;
        };
        const SPAposition start = dragged_position();
        OneWidget drawing;
        drawing.id = c.widget;
        ScopedNeighbour<ReferenceDimensionDrawing> installed(&drawing);
        auto* widget = reinterpret_cast<IVMDisplayObject*>(&drawing);
        dimensions_test::DragPickToolManager tools;
        EDGE* target = nullptr;
        ASSERT_TRUE(api_curve_line(c.onto, c.onto + SPAvector(0, 0, 20), target).ok());
        // Taken once the dimension and the target edge exist, so any later difference in the
        // newest event comes from the drags.
        const event_qvl* newest = root->get_HistoryManager()->get_LastAddedUndoEvent();

        // Over nothing: the item follows the cursor on the plane, then goes back.
        tools.cursor(SPAposition(140, 10, 50), SPAvector(0, 0, -1), nullptr);
        ASSERT_TRUE(owner->on_widget_press(nullptr, widget));
        EXPECT_TRUE(owner->on_widget_release(nullptr, widget));
        // The cursor ray starts at (140, 10, 50) and runs straight down, so it meets the
        // dimension's plane z = 0 at (140, 10, 0).
        EXPECT_TRUE(is_equal(dragged_position(), SPAposition(140, 10, 0)));
        (void)owner->on_widget_drag(nullptr, widget);
        EXPECT_TRUE(is_equal(dragged_position(), start));
        EXPECT_NEAR(d->compute_Value(), 100.0, 1e-9);
        // Following the cursor and springing back leave no event behind, so a drag let go over
        // nothing adds no undo step.
        EXPECT_EQ(root->get_HistoryManager()->get_LastAddedUndoEvent(), newest);

        // Onto the model point: replaced, one undo group.
        ASSERT_TRUE(owner->on_widget_press(nullptr, widget));
        // The pick is set after the press, as when the pointer reaches a vertex in mid-drag. The
        // cursor ray still points at (140, 10), so the item standing on the vertex shows that a
        // picked model point goes before the cursor.
        tools.edge_point_entity = target->start();
        tools.edge_point = c.onto;
        EXPECT_TRUE(owner->on_widget_release(nullptr, widget));
        EXPECT_TRUE(is_equal(dragged_position(), c.onto));
        (void)owner->on_widget_drag(nullptr, widget);
        EXPECT_TRUE(is_equal(dragged_position(), c.onto));
        // For the turned axis the end stays at (100, 0, 0) and is projected on the direction (1,
        // 1) / sqrt(2), which gives about 70.71.
        EXPECT_NEAR(d->compute_Value(), c.measured, 1e-9);
        EXPECT_NE(root->get_HistoryManager()->get_LastAddedUndoEvent(), newest);

        ASSERT_TRUE(root->get_HistoryManager()->undo_last_group());
        (void)d->regenerate_end();
        EXPECT_NEAR(d->compute_Value(), 100.0, 1e-9);
        EXPECT_TRUE(is_equal(dragged_position(), start));
        // Each round makes its own target and deletes it after the undo has put the old snap point
        // back.
        api_del_entity(target);
    }
}

}  // namespace
