// A sketch feature's handles, radius dimensions, context menu, Edit Radius
// dialog and texts, as the sketch hands them to the views: the views are a
// recording stand-in that tells the sketch which handle an event came from.

#include "model/framework/context_menu.h"
#include "model/history/change_value_events.h"
#include "sketch/sketch_outline_event.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model_test_support.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/services/messages.h"
#include "sketch/sketch_editors.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_vertex_dimensions.h"
#include "sketch_test_support.h"

#include <array>
#include <map>
#include <string>

namespace {

// Counts the pairs the sketch asks for and keeps where it placed them. The
// objects the views would report are addresses in two token arrays, one per
// handle id and one per radius dimension.
struct RecordingSketchViews : SketchDisplayObjects {
    // Shifts ids into array range, since mid-point ids are negative: ~2 is -3 and lands at 1997,
    // and centre 1002 lands at 3002. With 4000 tokens, ids from -2000 to 1999 fit.
    static constexpr int id_offset = 2000;
    // Counts what the sketch asks for, which is one per vertex. A square gives 4 here although 12
    // handle ids are placed.
    int handle_pairs = 0;
    int dimension_pairs = 0;
    bool handles_shown = false;
    // Holds the latest placement per id. Placing a handle again overwrites its entry, so the size
    // counts distinct ids and not calls.
    std::map<int, sketch_handle_placement> handles;
    std::map<int, sketch_radius_dimension> dimensions;
    std::array<char, 4000> handle_tokens{};
    std::array<char, 1000> dimension_tokens{};

    // The address serves only as an identity to be compared. No object stands behind it, so
    // nothing may be called through it.
    IVMDisplayObject* handle(int id) { return reinterpret_cast<IVMDisplayObject*>(&handle_tokens[id + id_offset]); }
    IVMDisplayObject* dimension(int segment)
    {
        return reinterpret_cast<IVMDisplayObject*>(&dimension_tokens[static_cast<std::size_t>(segment)]);
    }

    bool create_sketch_handles(ENTITY*, int n) override
    {
        // Sets the count rather than adding to it, so making the pairs again for a new number of
        // vertices does not pile up.
        handle_pairs = n;
        return true;
    }
    bool create_segment_dimensions(ENTITY*, int n) override
    {
        dimension_pairs = n;
        return true;
    }
    bool free_sketch_handles(ENTITY*) override
    {
        handle_pairs = 0;
        // Old placements go with the pairs. Otherwise a handle of a removed vertex would still be
        // found in the map.
        handles.clear();
        return true;
    }
    bool free_segment_dimensions(ENTITY*) override
    {
        dimension_pairs = 0;
        dimensions.clear();
        return true;
    }
    bool insert_sketch_slot(ENTITY*, int) override
    {
        // One slot is one more of both kinds. The stored placements are not shifted here, so the
        // entries after an insertion are right only once the sketch has placed its handles again.
        ++handle_pairs;
        ++dimension_pairs;
        return true;
    }
    bool place_sketch_handle(ENTITY*, const sketch_handle_placement& h) override
    {
        handles[h.id] = h;
        return true;
    }
    bool place_radius_dimension(ENTITY*, const sketch_radius_dimension& d) override
    {
        dimensions[d.segment] = d;
        return true;
    }
    bool set_sketch_handles_shown(ENTITY*, bool on) override
    {
        handles_shown = on;
        return true;
    }
    // Works back from address to id. An address outside the handle array, such as a dimension
    // token, is declined and leaves the id untouched. Otherwise the position less the offset is
    // the id: 3002 - 2000 = 1002.
    bool sketch_handle_id(ENTITY*, IVMDisplayObject* object, int& id) override
    {
        const auto* p = reinterpret_cast<const char*>(object);
        if (p < handle_tokens.data() || p >= handle_tokens.data() + handle_tokens.size())
            return false;
        id = static_cast<int>(p - handle_tokens.data()) - id_offset;
        return true;
    }
    // The same for radius dimensions, where no offset is needed because segments start at 0.
    bool sketch_radius_dimension_segment(ENTITY*, IVMDisplayObject* object, int& segment) override
    {
        const auto* p = reinterpret_cast<const char*>(object);
        if (p < dimension_tokens.data() || p >= dimension_tokens.data() + dimension_tokens.size())
            return false;
        segment = static_cast<int>(p - dimension_tokens.data());
        return true;
    }
    // A fixed up direction along y makes label positions predictable. A label for a vertex at y =
    // 40 is expected at 44.
    bool active_view_up(SPAvector& up) override
    {
        up = SPAvector(0.0, 1.0, 0.0);
        return true;
    }
};

// Answers the Edit Radius dialog as told and keeps what it was shown.
struct ScriptedEditors : SketchEditors {
    edit_radius_answer answer = edit_radius_answer::cancelled;
    // Copied into the dialog's values only when the answer is confirmed. A cancelled or convert
    // answer leaves them as the sketch filled them in.
    edit_radius_values typed;
    int opened = 0;
    // Starts at a value no radius can have, so a dialog that was never opened is easy to tell.
    double shown_radius = -1.0;
    // Points at dimensions owned elsewhere and stays null until the sketch hands some over.
    sketch_vertex_dimensions* panel_dimensions = nullptr;

    edit_radius_answer edit_radius(sketch_feature&, int, edit_radius_values& values) override
    {
        ++opened;
        // Read before typed overwrites the values, so it keeps the radius the user would have been
        // shown.
        shown_radius = values.radius;
        if (answer == edit_radius_answer::confirmed)
            values = typed;
        return answer;
    }
    void take_vertex_dimensions(sketch_feature&, sketch_vertex_dimensions* d) override { panel_dimensions = d; }
};

class SketchHandles : public sketch_test::SketchPart {
protected:
    // Makes no sketch: the pointer stays null until a test calls make_square or make_profile,
    // since the tests need different outlines.
    void SetUp() override
    {
        SketchPart::SetUp();
        active = std::make_unique<model_test::active_root>(root);
        history = root->get_HistoryManager();
    }

    // Side i starts at corner i and runs to the next, with the last side closing back to corner 0.
    void make_square() { make_profile({{0, 0, 0}, {40, 0, 0}, {40, 40, 0}, {0, 40, 0}}); }

    // Creates the sketch, then sets the count before moving vertices by index, and gives each
    // vertex its dimensions. The wire is rebuilt from the finished outline before the display is
    // switched on.
    void make_profile(std::vector<SPAposition> corners)
    {
        ASSERT_TRUE(api_qvl_create_sketch_feature(part, plane, &sketch).ok());
        const int n = static_cast<int>(corners.size());
        ASSERT_TRUE(api_run([&] {
                        sketch->reset_Vertices();
                        sketch->set_VertexCount(n);
                        for (int i = 0; i < n; ++i)
                            sketch->move_Vertex(i, corners[static_cast<std::size_t>(i)]);
                        sketch->create_VertexDimensions(n);
                    }).ok());
        ASSERT_TRUE(sketch->rebuild_Wire(true).ok());
        ASSERT_TRUE(sketch->set_ShowDisplayObjects(true));
    }

    // The top side (segment 2, from (40, 40) to (0, 40)) made a half circle
    // of radius 20 around (20, 40) by dragging its mid point.
    void make_top_side_arc()
    {
        SPAposition taken;
        ASSERT_TRUE(api_run([&] {
                        // Recorded before the outline is touched, then the drag, then the commit.
                        record_delta_state_event();
                        ASSERT_TRUE(sketch->set_PositionParameter(~2, SPAposition(20, 60, 0), taken, 1, 0));
                        ASSERT_TRUE(sketch->commit_Edit());
                    }).ok());
        // Brings the recorded placements up to the committed arc, as the tests read them straight
        // after this helper.
        sketch->update_display();
        ASSERT_NEAR(sketch->get_Radius(2), 20.0, 1e-9);
    }

    // Fills the caller's menu for the handle and sends the command to the same handle. The return
    // value is the command's answer, which is true for a refused removal as well, so tests must
    // look at the outline to see what happened.
    bool run_command(int handle_id, int command, context_menu& menu)
    {
        bool answer = false;
        EXPECT_TRUE(api_run([&] {
                        (void)sketch->append_context_menu(views.handle(handle_id), &menu, 0);
                        answer = sketch->on_context_menu_command(views.handle(handle_id), command);
                    }).ok());
        return answer;
    }

    RecordingSketchViews views;
    ScopedNeighbour<SketchDisplayObjects> views_installed{&views};
    ScriptedEditors editors;
    ScopedNeighbour<SketchEditors> editors_installed{&editors};
    services::ScopedMessageRecorder messages;
    std::unique_ptr<model_test::active_root> active;
    history_manager* history = nullptr;
    sketch_feature* sketch = nullptr;
};

TEST_F(SketchHandles, RegenerationMakesAPairOfEachKindPerVertexAndPlacesThem)
{
    make_square();
    EXPECT_EQ(views.handle_pairs, 4);
    EXPECT_EQ(views.dimension_pairs, 4);
    EXPECT_TRUE(views.handles_shown);
    // Three handles for each of the four vertices: the vertex itself, the middle of the side that
    // starts there, and that side's centre.
    ASSERT_EQ(views.handles.size(), 12u);
    sketch_test::expect_position_near(views.handles.at(2).sketch_position, 40, 40);
    sketch_test::expect_position_near(views.handles.at(~2).sketch_position, 20, 40);
    // A straight side has no centre: its handle rests on the side's start.
    const sketch_handle_placement& centre = views.handles.at(1002);
    sketch_test::expect_position_near(centre.sketch_position, 40, 40);
    // The flag is set while the side is straight and cleared once it is an arc, as the next test
    // shows.
    EXPECT_TRUE(centre.flag);
    EXPECT_FALSE(views.dimensions.at(2).on);
    EXPECT_EQ(sketch->get_Cursor(), qvl_cursor::sketch_feature);
    // The number is pinned besides the name, so inserting a cursor ahead of this one in the enum
    // fails here.
    EXPECT_EQ(static_cast<int>(qvl_cursor::sketch_feature), 257);
}

TEST_F(SketchHandles, AnArcSideMovesItsCentreHandleAndSwitchesItsRadiusDimensionOn)
{
    make_square();
    make_top_side_arc();
    const sketch_handle_placement& centre = views.handles.at(1002);
    sketch_test::expect_position_near(centre.sketch_position, 20, 40);
    EXPECT_FALSE(centre.flag);
    const sketch_radius_dimension& d = views.dimensions.at(2);
    ASSERT_TRUE(d.on);
    EXPECT_NEAR(d.radius, 20.0, 1e-9);
    sketch_test::expect_position_near(d.sketch_centre, 20, 40);
    // The direction is the unit vector from the centre (20, 40) towards the arc's mid point (20,
    // 60), which is (0, 1).
    EXPECT_NEAR(d.sketch_direction.x(), 0.0, 1e-9);
    EXPECT_NEAR(d.sketch_direction.y(), 1.0, 1e-9);
    // The Designer's offset from the contour and extension beyond the lines.
    EXPECT_NEAR(d.offset, 12.0 + 1.25, 1e-12);
}

TEST_F(SketchHandles, InsertVertexOnAMidPointHandleSplitsThatSide)
{
    make_square();
    context_menu offered;
    // The menu depends on the handle: a mid point offers insertion but no removal, and a vertex
    // handle does the reverse.
    ASSERT_TRUE(sketch->append_context_menu(views.handle(~2), &offered, 0));
    EXPECT_TRUE(offered.contains(sketch_feature::insert_vertex_command));
    EXPECT_FALSE(offered.contains(sketch_feature::remove_vertex_command));
    EXPECT_EQ(offered.items().front().text, "Insert Vertex");

    context_menu menu;
    EXPECT_TRUE(run_command(~2, sketch_feature::insert_vertex_command, menu));
    EXPECT_EQ(sketch->get_VertexCount(), 5);
    EXPECT_EQ(views.handle_pairs, 5);
    EXPECT_EQ(views.dimension_pairs, 5);
    // The vertex dimensions have to grow with the outline, since they are looked up by vertex
    // index.
    EXPECT_EQ(sketch->get_VertexDimensionsCount(), 5);
    // One eighth of the side's 40 outside its middle, both halves straight.
    sketch_test::expect_position_near(sketch->get_VertexPosition(3), 20, 45);
    // Vertex 3 now divides the old side 2, so sides 2 and 3 are its halves.
    EXPECT_EQ(sketch->get_Radius(2), 0.0);
    EXPECT_EQ(sketch->get_Radius(3), 0.0);
    EXPECT_EQ(views.handles.size(), 15u);
}

TEST_F(SketchHandles, RemovingAVertexOfATriangleIsRefusedAndLeavesNoEmptyUndoStep)
{
    // Three corners are the fewest that removal may leave, so a triangle already stands at the
    // limit.
    make_profile({{0, 0, 0}, {40, 0, 0}, {20, 30, 0}});
    context_menu offered;
    ASSERT_TRUE(sketch->append_context_menu(views.handle(1), &offered, 0));
    EXPECT_TRUE(offered.contains(sketch_feature::remove_vertex_command));
    EXPECT_FALSE(offered.contains(sketch_feature::insert_vertex_command));

    // Compared by address after the refusal: if the newest undo event is still this one, no step
    // was added.
    event_qvl* last_before = history->get_LastAddedUndoEvent();
    context_menu menu;
    // The command is answered true even though it is refused, because the sketch has dealt with it
    // by telling the user.
    EXPECT_TRUE(run_command(1, sketch_feature::remove_vertex_command, menu));
    ASSERT_EQ(messages->message_box_count(), 1u);
    EXPECT_EQ(messages->message_boxes().front().text, "Removing this vertex is not allowed!");
    EXPECT_EQ(sketch->get_VertexCount(), 3);
    EXPECT_EQ(views.handle_pairs, 3);
    EXPECT_EQ(history->get_LastAddedUndoEvent(), last_before);
}

TEST_F(SketchHandles, RemovingAVertexOfASquareLeavesThreePairsOfEach)
{
    make_square();
    context_menu menu;
    EXPECT_TRUE(run_command(1, sketch_feature::remove_vertex_command, menu));
    EXPECT_EQ(sketch->get_VertexCount(), 3);
    EXPECT_EQ(views.handle_pairs, 3);
    EXPECT_EQ(views.dimension_pairs, 3);
}

TEST_F(SketchHandles, DoubleClickOnAStraightMidPointDoesNothingOnAnArcOpensEditRadius)
{
    make_square();
    // False means the double-click was not used. A straight side has no radius, so the editor is
    // not even opened.
    EXPECT_FALSE(sketch->on_display_object_activate(nullptr, views.handle(~1)));
    EXPECT_EQ(editors.opened, 0);
    make_top_side_arc();
    editors.answer = edit_radius_answer::cancelled;
    // True although the dialog is cancelled: opening it counts as handling the event, and the
    // radius stays at 20.
    EXPECT_TRUE(sketch->on_display_object_activate(nullptr, views.handle(~2)));
    EXPECT_EQ(editors.opened, 1);
    EXPECT_NEAR(editors.shown_radius, 20.0, 1e-9);
    EXPECT_NEAR(sketch->get_Radius(2), 20.0, 1e-9);
    // The radius dimension opens it too.
    EXPECT_TRUE(sketch->on_display_object_activate(nullptr, views.dimension(2)));
    EXPECT_EQ(editors.opened, 2);
}

TEST_F(SketchHandles, EditRadiusWithoutADialogSaysSoAndChangesNothing)
{
    make_square();
    make_top_side_arc();
    // Overrides the fixture's editors with none until the end of this test.
    ScopedNeighbour<SketchEditors> none{nullptr};
    // Still answered true, since the message box is the response.
    EXPECT_TRUE(sketch->on_display_object_activate(nullptr, views.handle(~2)));
    ASSERT_EQ(messages->message_box_count(), 1u);
    EXPECT_EQ(messages->message_boxes().front().text, "The Edit Radius dialog is not available in this version.");
    EXPECT_NEAR(sketch->get_Radius(2), 20.0, 1e-9);
}

// Edit Radius is one step of the outline: the outline before and after
// recorded whole. Moving the centre, a radius below half the side's chord
// (0.001 is raised to the smallest radius, 0.01, and is still below it)
// cannot join its corners and is refused in a message box, leaving no step.
TEST_F(SketchHandles, EditRadiusIsOneOutlineStepAndRefusesARadiusThatCannotJoinTheCorners)
{
    make_square();
    make_top_side_arc();
    struct Case {
        double typed;
        bool move_centre;
        bool taken;
    };
    // The refused case comes first, so it starts from the radius of 20. The side's corners are 40
    // apart, which makes 20 the smallest radius that can join them; 0.01 is refused and 25 is
    // taken.
    for (const Case c : {Case{0.001, true, false}, Case{25.0, true, true}}) {
        const event_qvl* newest = history->get_LastAddedUndoEvent();
        // The box count is compared with this earlier value rather than a fixed number, so the
        // check holds in whichever order the cases run.
        const std::size_t told = messages->message_box_count();
        editors.answer = edit_radius_answer::confirmed;
        editors.typed = {c.typed, c.move_centre};
        ASSERT_TRUE(api_run([&] { EXPECT_TRUE(sketch->on_display_object_activate(nullptr, views.handle(~2))); }).ok());
        if (!c.taken) {
            EXPECT_EQ(history->get_LastAddedUndoEvent(), newest) << c.typed;
            ASSERT_EQ(messages->message_box_count(), told + 1) << c.typed;
            // The text gives the raised radius and not the typed one, and counts sides from 1, so
            // segment 2 appears as side 3.
            EXPECT_EQ(messages->message_boxes().back().text,
                      "Setting the radius of side 3 to 0.01 is refused: an arc of radius 0.01 cannot join corners 40 "
                      "apart.");
            continue;
        }
        EXPECT_TRUE(is_sketch_outline_event(history->get_LastAddedUndoEvent())) << c.typed;
        // An accepted edit leaves the edited side's mid point as the current point.
        EXPECT_EQ(sketch->get_CurrentPoint(), ~2);
    }
    EXPECT_NEAR(sketch->get_Radius(2), 25.0, 1e-9);
    // The placed dimension must follow without a separate call to update the display.
    EXPECT_NEAR(views.dimensions.at(2).radius, 25.0, 1e-9);
}

TEST_F(SketchHandles, ConvertToLineStraightensTheSideAndSwitchesItsDimensionOff)
{
    make_square();
    make_top_side_arc();
    ASSERT_TRUE(views.dimensions.at(2).on);
    editors.answer = edit_radius_answer::convert_to_line;
    ASSERT_TRUE(api_run([&] { EXPECT_TRUE(sketch->on_display_object_activate(nullptr, views.handle(~2))); }).ok());
    EXPECT_EQ(sketch->get_Radius(2), 0.0);
    EXPECT_FALSE(views.dimensions.at(2).on);
    // Conversion undoes what the arc had changed: the flag is set again and the centre handle goes
    // back to the start of the side.
    EXPECT_TRUE(views.handles.at(1002).flag);
    sketch_test::expect_position_near(views.handles.at(1002).sketch_position, 40, 40);
}

TEST_F(SketchHandles, DraggingAnArcMidPointClearsTheLocksOfItsEndVertices)
{
    make_square();
    make_top_side_arc();
    // Side 2 ends at vertices 2 and 3. Vertex 1 is locked as well to show that locks elsewhere are
    // left alone.
    for (int v : {1, 2, 3})
        sketch->get_VertexDimensions(v)->set_LockedParameter(sketch_vertex_dimensions::locked_distance_x);
    // Only the drag notice is sent and no position is changed, so the locks are cleared by the
    // notice itself.
    ASSERT_TRUE(api_run([&] { EXPECT_TRUE(sketch->on_widget_drag(nullptr, views.handle(~2))); }).ok());
    EXPECT_EQ(sketch->get_VertexDimensions(2)->get_LockedParameter(), sketch_vertex_dimensions::locked_none);
    EXPECT_EQ(sketch->get_VertexDimensions(3)->get_LockedParameter(), sketch_vertex_dimensions::locked_none);
    EXPECT_EQ(sketch->get_VertexDimensions(1)->get_LockedParameter(), sketch_vertex_dimensions::locked_distance_x);
}

TEST_F(SketchHandles, PressOnAVertexHandleSelectsItsDimensionsAndHandsThemToThePanel)
{
    make_square();
    // Locked beforehand, so that the cleared lock at the end can only come from the press.
    sketch->get_VertexDimensions(2)->set_LockedParameter(sketch_vertex_dimensions::locked_angle);
    // A press on no object is declined and must not reach the selection.
    EXPECT_FALSE(sketch->on_widget_press(nullptr, nullptr));
    EXPECT_TRUE(sketch->on_widget_press(nullptr, views.handle(2)));
    EXPECT_EQ(sketch->get_SelectedVertexIndex(), 2);
    // The panel gets the sketch's own dimensions object, the same address and not a copy.
    EXPECT_EQ(editors.panel_dimensions, sketch->get_VertexDimensions(2));
    EXPECT_EQ(sketch->get_VertexDimensions(2)->get_LockedParameter(), sketch_vertex_dimensions::locked_none);
}

// A click is a press let go where it began: on a vertex handle it selects
// the vertex as the press does; on a mid-point handle it selects none.
TEST_F(SketchHandles, AClickOnAVertexHandleSelectsItsDimensionsAsAPressDoes)
{
    make_square();
    sketch->get_VertexDimensions(1)->set_LockedParameter(sketch_vertex_dimensions::locked_angle);
    // The click on a mid point is answered true yet selects nothing. It is tried first, while no
    // vertex is selected, so -1 and the null panel pointer show that it had no effect.
    EXPECT_TRUE(sketch->on_display_object_select(nullptr, views.handle(~1)));
    EXPECT_EQ(sketch->get_SelectedVertexIndex(), -1);
    EXPECT_EQ(editors.panel_dimensions, nullptr);
    EXPECT_TRUE(sketch->on_display_object_select(nullptr, views.handle(1)));
    EXPECT_EQ(sketch->get_SelectedVertexIndex(), 1);
    EXPECT_EQ(editors.panel_dimensions, sketch->get_VertexDimensions(1));
    EXPECT_EQ(sketch->get_VertexDimensions(1)->get_LockedParameter(), sketch_vertex_dimensions::locked_none);
}

TEST_F(SketchHandles, HandleTextsAndVertexLabelsFollowTheMeasureMode)
{
    make_square();
    struct Case {
        int mode;
        const char* text;
        const char* label;
    };
    // The vertex lies 40 along and 40 up, so its length is sqrt(3200) = 56.57 and its angle 45.
    // Modes 1 and 2 share a label only because both distances are equal; their texts tell them
    // apart. A mode outside 0 to 3, here 7, gives empty strings.
    const Case cases[] = {
        {0, "Distance X (40), Distance Y (40)", "40 , 40"},
        {1, "Distance X (40), Angle (45)", "40 <45"},
        {2, "Distance Y (40), Angle (45)", "40 <45"},
        {3, "Length (56.57), Angle (45)", "56.57 <45"},
        {7, "", ""},
    };
    const SPAposition vertex = sketch->get_Vertex3DPosition(2);
    ASSERT_NEAR(vertex.x(), 40.0, 1e-9);
    ASSERT_NEAR(vertex.y(), 40.0, 1e-9);
    for (const Case& c : cases) {
        sketch->get_VertexDimensions(2)->set_MeasureMode(c.mode);
        // Prefilled so that the empty result of mode 7 is seen to be written, not merely left
        // over.
        std::string text = "old";
        EXPECT_TRUE(sketch->get_DisplayText(views.handle(2), text, 0));
        EXPECT_EQ(text, c.text);
        SPAposition at;
        std::string label = "old";
        EXPECT_TRUE(sketch->get_VertexLabel(2, at, label));
        EXPECT_EQ(label, c.label);
        // A third of the offset from the contour up the view.
        sketch_test::expect_position_near(at, 40, 44, vertex.z());
    }
    std::string unused;
    SPAposition at;

    // With four vertices the valid indices are 0 to 3, so 4 is the first one past the end. -1 is
    // declined too, although as a handle id it would be the mid point of side 0.
    EXPECT_FALSE(sketch->get_VertexLabel(4, at, unused));
    EXPECT_FALSE(sketch->get_VertexLabel(-1, at, unused));
}

TEST_F(SketchHandles, CentreAndRadiusTextsGiveTheRadiusWithFalse)
{
    make_square();
    make_top_side_arc();
    std::string text;
    // False does not mean there is no text: the radius is filled in all the same, so a caller has
    // to look at the string as well as the answer.
    EXPECT_FALSE(sketch->get_DisplayText(views.handle(1002), text, 0));
    EXPECT_EQ(text, "Radius (20)");
    text.clear();
    EXPECT_FALSE(sketch->get_DisplayText(views.dimension(2), text, 0));
    EXPECT_EQ(text, "Radius (20)");
    // A mid-point handle answers false too, even on an arc. Only vertex handles are seen to answer
    // true in these tests.
    EXPECT_FALSE(sketch->get_DisplayText(views.handle(~2), text, 0));
}

}  // namespace
