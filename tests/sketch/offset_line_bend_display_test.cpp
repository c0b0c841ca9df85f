// What a flange's offset line shows and how it answers the views: its
// dimension and origin marker, its texts and menu, Edit Flange while the
// dialog is missing, and drags of the origin marker. The views are a
// recording stand-in that reports the marker and dimension by address.

#include "display/dimension_display_object.h"
#include "display/sketch_display_object_maker.h"
#include "features/flange_bend_feature.h"
#include "features/register_feature_classes.h"
#include "flange_bend_test_support.h"
#include "model/framework/context_menu.h"
#include "model/history/change_value_events.h"
#include "model/history/history_manager.h"
#include "model_test_support.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/services/messages.h"
#include "platform/vm/display/display_interfaces.h"
#include "sketch/construction_line_dialogs.h"
#include "sketch/offset_line_bend_xy.h"
#include "sketch/sketch_display_seam.h"
#include "sketch/snap_point.h"
#include "sketch/snap_references.h"
#include "sketch_test_support.h"

#include <optional>

namespace {

// Keeps what a line last told its views. The optional fields start empty, so a test can tell
// "never told" from "told to hide"; each new call replaces the earlier value.
struct RecordingLineViews : SketchDisplayObjects {
    // The tests set 2 for the 2D view; 3 leaves dragging available.
    int view_type = 3;
    std::optional<construction_line_dimension> dimension;
    std::optional<bool> dimension_shown;
    std::optional<bool> marker_shown;
    std::optional<SPAposition> marker;
    int dimension_drags = 0;
    // These three bytes lend their addresses as display object identities. Being separate members,
    // they give distinct pointers, which are compared but never read through.
    char marker_token = 0;
    char dimension_token = 0;
    char other_token = 0;
    // What edge_or_vertex_under answers.
    ENTITY* under_cursor = nullptr;
    SPAposition under_cursor_at{0.0, 0.0, 0.0};

    IVMDisplayObject* marker_object() { return reinterpret_cast<IVMDisplayObject*>(&marker_token); }
    IVMDisplayObject* dimension_object() { return reinterpret_cast<IVMDisplayObject*>(&dimension_token); }
    IVMDisplayObject* other_object() { return reinterpret_cast<IVMDisplayObject*>(&other_token); }

    bool place_dimension(ENTITY*, const construction_line_dimension& d) override
    {
        dimension = d;
        return true;
    }
    bool set_dimensions_shown(ENTITY*, bool on) override
    {
        dimension_shown = on;
        return true;
    }
    bool is_dimension_of(ENTITY*, IVMDisplayObject* object) override { return object == dimension_object(); }
    // Counts calls without regard to the phase, so a press and a release that are both passed on
    // add up to 2.
    bool drag_dimension(ENTITY*, IVMInputPosition*, int) override
    {
        ++dimension_drags;
        return true;
    }
    bool place_origin_marker(ENTITY*, const SPAposition& at, const SPAvector&) override
    {
        marker = at;
        return true;
    }
    bool set_origin_marker_shown(ENTITY*, bool on) override
    {
        marker_shown = on;
        return true;
    }
    bool is_origin_marker_of(ENTITY*, IVMDisplayObject* object) override { return object == marker_object(); }
    // Answers from the two fields whatever the event is, so a test moves the cursor by setting
    // them before the next call.
    ENTITY* edge_or_vertex_under(IVMInputPosition*, SPAposition& at) override
    {
        at = under_cursor_at;
        return under_cursor;
    }
    int active_view_display_type() override { return view_type; }
};

// Fixture with a flanged plate and recording views. Members are destroyed in reverse order, so the
// registration of the views ends before the views themselves go.
class OffsetLineDisplay : public sketch_test::SketchPart {
protected:
    // The base set-up comes first because it provides the part and root used here. The classes are
    // registered and the root made active before the flanged plate is built.
    void SetUp() override
    {
        SketchPart::SetUp();
        register_feature_classes();
        active = std::make_unique<model_test::active_root>(root);
        made = flange_test::make_flanged_plate(part, 3.0, 25.0);
        ASSERT_NE(made.bend, nullptr);
    }

    // The method chooses the direction the distance is measured in. A failure is recorded without
    // stopping the test, so callers check for null.
    offset_line_bend_xy* make_line(double distance, int method)
    {
        offset_line_bend_xy* line = nullptr;
        EXPECT_TRUE(api_qvl_create_offset_line_bend_xy(plane, made.bend, nullptr, distance, method, 0, 0, 0, &line).ok());
        return line;
    }

    // A line made, its end regenerated and its display brought up to date;
    // null when it could not be made or regenerated.
    offset_line_bend_xy* made_shown(double distance, int method)
    {
        offset_line_bend_xy* line = make_line(distance, method);
        if (line == nullptr)
            return nullptr;
        // The end is regenerated before the display is updated, so the views receive the line's
        // current positions rather than those from before regeneration.
        const bool shown = api_run([&] {
                               (void)line->regenerate_end();
                               line->update_display();
                           }).ok();
        EXPECT_TRUE(shown);
        return shown ? line : nullptr;
    }

    // A non-null event whose content is never read by the recording views; they answer from their
    // fields.
    IVMInputPosition* event() { return reinterpret_cast<IVMInputPosition*>(&event_token); }

    objects_test::constant_k_factor k_half{50};
    RecordingLineViews views;
    ScopedNeighbour<SketchDisplayObjects> views_installed{&views};
    services::ScopedMessageRecorder messages;
    // Held by pointer because the root is available only after the base set-up has run, later than
    // this member is constructed.
    std::unique_ptr<model_test::active_root> active;
    flange_test::FlangedPlate made;
    char event_token = 0;
};

// The dimension runs from the origin to the midpoint of the visible part of the line, and its
// anchor is that same midpoint. Since the line was made by the vertical method, the vertical
// direction is the measured one.
TEST_F(OffsetLineDisplay, TheDimensionMeasuresFromTheOriginToTheMiddleOfTheLine)
{
    offset_line_bend_xy* line = made_shown(10.0, offset_line_bend_xy::vertical);
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(line->is_Measured());
    ASSERT_TRUE(views.dimension.has_value());
    const construction_line_dimension& d = *views.dimension;
    EXPECT_EQ(d.parameter, 96);
    EXPECT_EQ(d.widget, 3);
    sketch_test::expect_position_near(d.first, line->get_OriginPosition().x(), line->get_OriginPosition().y(),
                                      line->get_OriginPosition().z());
    const SPAposition middle = line->get_VisibleStart() + (line->get_VisibleEnd() - line->get_VisibleStart()) / 2.0;
    sketch_test::expect_position_near(d.second, middle.x(), middle.y(), middle.z());
    sketch_test::expect_position_near(d.anchor, middle.x(), middle.y(), middle.z());
    // Measured along the vertical direction, set off along the horizontal.
    const SPAvector vertical = line->get_VerticalDirection();
    const SPAvector horizontal = line->get_HorizontalDirection();
    // For these vectors % is the dot product and * the cross product, so 1.0 between unit vectors
    // means the same direction. The normal is tested through fabs because it may point to either
    // side.
    EXPECT_NEAR(d.measured_direction % vertical, 1.0, 1e-12);
    EXPECT_NEAR(d.set_off % horizontal, 1.0, 1e-12);
    EXPECT_NEAR(std::fabs(d.normal % (horizontal * vertical)), 1.0, 1e-12);
    // A built-in origin has no marker.
    ASSERT_TRUE(views.marker_shown.has_value());
    EXPECT_FALSE(*views.marker_shown);
}

// The display's own maker: the flange's length shows as one dimension of
// the model views, measuring the length; the flat-pattern views have none.
// Showing, highlighting and hiding reach it alone.
TEST_F(OffsetLineDisplay, TheDisplaysMakerShowsTheLengthAsOneDimensionOfTheModelViews)
{
    display::SketchDisplayObjectMaker maker;
    // Takes the place of the fixture's recording views until the end of this test, so the line
    // made next talks to the real maker.
    ScopedNeighbour<SketchDisplayObjects> real_views{&maker};
    offset_line_bend_xy* line = made_shown(10.0, offset_line_bend_xy::vertical);
    ASSERT_NE(line, nullptr);
    (void)line->set_ShowDisplayObjects(true);
    EXPECT_EQ(maker.dimension_of(line, construction_flat_widget), nullptr);
    // The flat-pattern look-up above gives null, so this single object carries the dimension. The
    // checks below tie it to the line, to parameter 96 and to the interface pointer by which the
    // views would report it.
    EntityDisplayObject* shown = maker.dimension_of(line, construction_model_widget);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->get_Visible());
    EXPECT_EQ(shown->get_DisplayKind(), construction_model_widget);
    EXPECT_EQ(shown->get_Entity(), line);
    EXPECT_TRUE(maker.is_dimension_of(line, vm_query<IVMDisplayObject>(shown).get()));
    auto dimension = vm_query<IQVLDimension>(shown);
    ASSERT_TRUE(dimension);
    EXPECT_EQ(shown->get_ParameterId(), 96);
    // The number is compared with a tolerance, but the text exactly: a length of 10.0 reads "10",
    // with no trailing zeros.
    EXPECT_NEAR(dimension->get_Shape().measured, 10.0, 1e-9);
    EXPECT_EQ(dimension->get_Shape().text, "10");
    (void)line->set_Highlighted(true);
    EXPECT_TRUE(shown->get_Highlighted());
    (void)line->set_ShowDisplayObjects(false);
    EXPECT_FALSE(shown->get_Visible());
}

// The sign of the distance says which way the line lies and is dropped from the text: -20 by the
// along method reads "Length (20)". The marker's text is the same for each method.
TEST_F(OffsetLineDisplay, TextsFollowTheMethodWithTheAbsoluteDistance)
{
    struct Case {
        int method;
        double distance;
        const char* text;
    };
    const Case cases[] = {
        {offset_line_bend_xy::horizontal, 12.5, "Dimension  X (12.5)"},
        {offset_line_bend_xy::vertical, 10.0, "Dimension  Y (10)"},
        {offset_line_bend_xy::along, -20.0, "Length (20)"},
    };
    for (const Case& c : cases) {
        // Adds the expected text to a failure message, which shows which of the three cases went
        // wrong.
        SCOPED_TRACE(c.text);
        offset_line_bend_xy* line = make_line(c.distance, c.method);
        ASSERT_NE(line, nullptr);
        std::string text;
        EXPECT_TRUE(line->get_DisplayText(views.dimension_object(), text, 0));
        EXPECT_EQ(text, c.text);
        EXPECT_TRUE(line->get_DisplayText(views.marker_object(), text, 0));
        EXPECT_EQ(text, "Click and drag origin");
    }
}

// The line can be told to show itself and still keep its dimension back: the plane's setting
// decides as well. An empty optional equals neither true nor false, so these checks also fail if
// the views were never told.
TEST_F(OffsetLineDisplay, DimensionIsWithheldWhileSnapPointsAreOfferedOrVertexDimensionsEdited)
{
    offset_line_bend_xy* line = make_line(10.0, offset_line_bend_xy::vertical);
    ASSERT_NE(line, nullptr);
    (void)line->set_ShowDisplayObjects(true);
    EXPECT_EQ(views.dimension_shown, true);
    plane->set_ShowConstructionDimensions(false);
    (void)line->set_ShowDisplayObjects(true);
    EXPECT_EQ(views.dimension_shown, false);
    plane->set_ShowConstructionDimensions(true);
    (void)line->set_ShowDisplayObjects(false);
    EXPECT_EQ(views.dimension_shown, false);
}

// The menu is filled twice on purpose, as happens when several objects add to one menu; the item
// must be found there and not added again.
TEST_F(OffsetLineDisplay, EditDimensionIsOfferedOnceAndSaysTheDialogIsMissing)
{
    offset_line_bend_xy* line = make_line(10.0, offset_line_bend_xy::vertical);
    ASSERT_NE(line, nullptr);
    context_menu menu;
    ASSERT_TRUE(line->append_context_menu(views.dimension_object(), &menu, 0));
    ASSERT_FALSE(menu.items().empty());
    EXPECT_EQ(menu.items().front().command, 32962);
    EXPECT_EQ(menu.items().front().text, "Edit Dimension");
    ASSERT_TRUE(line->append_context_menu(views.dimension_object(), &menu, 0));
    int edit_items = 0;
    // Counts the command over the whole menu, not just at the front, so a second copy further down
    // would raise the count to 2.
    for (const context_menu::item& i : menu.items())
        edit_items += i.command == 32962 ? 1 : 0;
    EXPECT_EQ(edit_items, 1);
    bool answered = false;
    // The command counts as handled even though no dialog opens: one message box is recorded and
    // the distance stays 10.
    ASSERT_TRUE(api_run([&] { answered = line->on_context_menu_command(views.dimension_object(), 32962); }).ok());
    EXPECT_TRUE(answered);
    ASSERT_EQ(messages->message_boxes().size(), 1u);
    EXPECT_EQ(line->get_Distance(), 10.0);
    EXPECT_EQ(static_cast<int>(line->get_Cursor()), 258);
}

// The press is refused outright: no origin drag starts, and it is not passed on to the dimension
// either, so the drag count stays 0.
TEST_F(OffsetLineDisplay, MarkerDragInThe2DViewDoesNothing)
{
    offset_line_bend_xy* line = make_line(10.0, offset_line_bend_xy::vertical);
    ASSERT_NE(line, nullptr);
    views.view_type = 2;
    EXPECT_FALSE(line->on_widget_press(event(), views.marker_object()));
    EXPECT_FALSE(line->is_DraggingOrigin());
    EXPECT_EQ(views.dimension_drags, 0);
}

// In these calls on_widget_press starts the drag, on_widget_release reports each place the cursor
// passes and may take a candidate, and on_widget_drag ends it. Keep to that order when adding
// cases. Ending without a candidate puts the origin back.
TEST_F(OffsetLineDisplay, AnOriginDragThatNeverReachesAnAcceptableEdgeRestoresTheOrigin)
{
    offset_line_bend_xy* line = make_line(10.0, offset_line_bend_xy::vertical);
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(api_run([&] { (void)line->regenerate_end(); }).ok());
    // Read after regeneration, so it is the settled position that the end of the drag is compared
    // with.
    const SPAposition start = line->get_OriginPosition();
    ASSERT_TRUE(line->on_widget_press(event(), views.marker_object()));
    EXPECT_TRUE(line->is_DraggingOrigin());
    // Over empty space, then over a flat with no sketch plane of its own:
    // neither is taken.
    EXPECT_TRUE(line->on_widget_release(event(), views.marker_object()));
    // The entity offered is the line itself, not an edge of a flat. Its position lies far from the
    // plate, so an origin taken from it by mistake would be plain to see.
    views.under_cursor = line;
    views.under_cursor_at = SPAposition(500.0, 500.0, 500.0);
    EXPECT_TRUE(line->on_widget_release(event(), views.marker_object()));
    EXPECT_EQ(line->get_AcceptedCandidate(), nullptr);
    ASSERT_TRUE(api_run([&] { EXPECT_TRUE(line->on_widget_drag(event(), views.marker_object())); }).ok());
    EXPECT_FALSE(line->is_DraggingOrigin());
    sketch_test::expect_position_near(line->get_OriginPosition(), start.x(), start.y(), start.z());
    // Still null: the line keeps its built-in origin and no snap point was made along the way.
    EXPECT_EQ(line->get_SourceReference(), nullptr);
}

// An object that is neither marker nor dimension has its press and release passed on, which makes
// the count 2. A press on the dimension itself is answered with false and adds nothing, and in the
// 2D view nothing is passed on.
TEST_F(OffsetLineDisplay, DragsOffTheMarkerGoToTheDimensionOutsideThe2DView)
{
    offset_line_bend_xy* line = make_line(10.0, offset_line_bend_xy::vertical);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->on_widget_press(event(), views.other_object()));
    EXPECT_TRUE(line->on_widget_release(event(), views.other_object()));
    EXPECT_EQ(views.dimension_drags, 2);
    EXPECT_FALSE(line->on_widget_press(event(), views.dimension_object()));
    views.view_type = 2;
    EXPECT_FALSE(line->on_widget_press(event(), views.other_object()));
    EXPECT_EQ(views.dimension_drags, 2);
}

}  // namespace

namespace {

// The display's own maker keeps the marker and knows it again.
class OffsetLineMarkerObject : public sketch_test::SketchPart {
protected:
    // The line is made last, when the maker is already installed and the flange exists. Method 1
    // is the vertical one, which is why the text checked later reads "Dimension  Y (10)".
    void SetUp() override
    {
        SketchPart::SetUp();
        register_feature_classes();
        active = std::make_unique<model_test::active_root>(root);
        made = flange_test::make_flanged_plate(part, 3.0, 25.0);
        ASSERT_NE(made.bend, nullptr);
        ASSERT_TRUE(api_qvl_create_offset_line_bend_xy(plane, made.bend, nullptr, 10.0, 1, 0, 0, 0, &line).ok());
    }

    objects_test::constant_k_factor k_half{50};
    display::SketchDisplayObjectMaker maker;
    // Declared after the maker it points to, so the maker exists when it is installed and outlives
    // the registration.
    ScopedNeighbour<SketchDisplayObjects> installed_maker{&maker};
    std::unique_ptr<model_test::active_root> active;
    flange_test::FlangedPlate made;
    offset_line_bend_xy* line = nullptr;
};

// A marker has to be placed before it can be shown; the first call returns false because the line
// has none yet. Placing it creates the object that the later calls find again.
TEST_F(OffsetLineMarkerObject, ThePlacedMarkerIsKnownAgainAndNamesItsDrag)
{
    EXPECT_FALSE(maker.set_origin_marker_shown(line, true));
    ASSERT_TRUE(maker.place_origin_marker(line, SPAposition(1.0, 2.0, 3.0), SPAvector(0.0, 0.0, 1.0)));
    EntityDisplayObject* marker = maker.origin_marker_of(line);
    ASSERT_NE(marker, nullptr);
    ASSERT_TRUE(maker.set_origin_marker_shown(line, true));
    EXPECT_TRUE(marker->get_Visible());
    IVMDisplayObject* reported = vm_query<IVMDisplayObject>(marker).get();
    EXPECT_TRUE(maker.is_origin_marker_of(line, reported));
    std::string text;
    // The line asks the installed maker whether the reported object is its marker. If the answer
    // is no, as with null below, it falls back to the dimension's text.
    EXPECT_TRUE(line->get_DisplayText(reported, text, 0));
    EXPECT_EQ(text, "Click and drag origin");
    EXPECT_TRUE(line->get_DisplayText(nullptr, text, 0));
    EXPECT_EQ(text, "Dimension  Y (10)");
    // Not an offset line of a flange: no marker.
    EXPECT_FALSE(maker.place_origin_marker(plane, SPAposition(), SPAvector(0.0, 0.0, 1.0)));
}

}  // namespace

namespace {

// Edit Flange as the user leaves it: the distance and method changed on OK,
// or everything put back on cancel.
struct ScriptedFlangeDialog : ConstructionLineDialogs {
    construction_dialog_answer answer = construction_dialog_answer::confirmed;
    int opened = 0;
    // Changes the line only when the answer is confirmed. The distance is set before the method,
    // so the method change is the newest event in the history, which the undo test relies on.
    construction_dialog_answer edit_flange_offset_line(offset_line_bend_xy& line) override
    {
        ++opened;
        if (answer != construction_dialog_answer::confirmed)
            return answer;
        double taken = 0.0;
        int mode = 0;
        (void)line.set_DoubleParameter(0, 15.0, taken, 1);
        (void)line.set_IntegerParameter(offset_line_bend_xy::method_parameter, offset_line_bend_xy::along, mode, 1);
        return answer;
    }
};

// Opens the dialog twice, first cancelled and then confirmed. The line is activated through its
// dimension both times, so the count of 2 shows that each activation opened the dialog once.
TEST_F(OffsetLineDisplay, EditFlangeRecordsItsChangesAsOneUndoStep)
{
    ScriptedFlangeDialog dialog;
    ScopedNeighbour<ConstructionLineDialogs> dialog_installed{&dialog};
    offset_line_bend_xy* line = make_line(10.0, offset_line_bend_xy::vertical);
    ASSERT_NE(line, nullptr);
    history_manager* history = root->get_HistoryManager();
    dialog.answer = construction_dialog_answer::cancelled;
    // Compared by pointer after the cancelled dialog: the newest event being the same object shows
    // that cancelling left nothing in the history.
    event_qvl* before = history->get_LastAddedUndoEvent();
    ASSERT_TRUE(api_run([&] { EXPECT_TRUE(line->on_display_object_activate(nullptr, views.dimension_object())); })
                    .ok());
    EXPECT_EQ(history->get_LastAddedUndoEvent(), before);

    dialog.answer = construction_dialog_answer::confirmed;
    ASSERT_TRUE(api_run([&] { EXPECT_TRUE(line->on_display_object_activate(nullptr, views.dimension_object())); })
                    .ok());
    EXPECT_EQ(dialog.opened, 2);
    EXPECT_EQ(line->get_Distance(), 15.0);
    // The newest event is the method change, parameter 98 going from vertical (1) to along (2).
    // The cast gives null for another kind of event, so it is asserted before use.
    auto* method = dynamic_cast<change_integer_event*>(history->get_LastAddedUndoEvent());
    ASSERT_NE(method, nullptr);
    EXPECT_EQ(method->get_ParameterChanged(), 98);
    EXPECT_EQ(method->get_OldValue(), 1);
    EXPECT_EQ(method->get_NewValue(), 2);
    // One undo must bring back both the distance, 15 to 10, and the method; were they in separate
    // groups, the distance would still read 15.
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(line->get_Distance(), 10.0);
    EXPECT_EQ(line->get_DirectionMode(), offset_line_bend_xy::vertical);
}

}  // namespace

namespace {

// Offers the line an edge from its own plane, then one from another plane, then empty space, and
// checks the candidate after each. The drag goes on throughout and ends with the last call.
TEST_F(OffsetLineDisplay, AnOriginIsTakenOnlyFromAFlatOfAnotherSketchPlane)
{
    offset_line_bend_xy* line = make_line(10.0, offset_line_bend_xy::vertical);
    ASSERT_NE(line, nullptr);
    // A plate on the line's own plane and one on a plane of its own.
    flat_object* own = add_plate(50.0, 20.0);
    sketch_plane* other_plane = nullptr;
    ASSERT_TRUE(api_qvl_create_sketch_plane(part, {}, {}, 0, &other_plane).ok());
    // Built by hand because the second flat needs its own plane. The flat gets its outline body
    // first and is then added to the feature's objects, before the part is regenerated.
    auto* owner = new objects_test::plate_feature(part, "Other plate");
    flat_object* other = nullptr;
    ASSERT_TRUE(api_qvl_create_flat_object(owner, 0, true, other_plane, &other).ok());
    ASSERT_TRUE(other->build_Body1D(objects_test::rectangle(0.0, 0.0, 30.0, 30.0)).ok());
    owner->objects.push_back(other);
    regenerate();

    ASSERT_TRUE(line->on_widget_press(event(), views.marker_object()));
    // The middle of the plate's 50 long lower edge. It is a proper edge, so it is the shared plane
    // that rules it out.
    views.under_cursor = sketch_test::outline_edge_at(own, 25.0, 0.0);
    ASSERT_NE(views.under_cursor, nullptr);
    ASSERT_TRUE(api_run([&] { EXPECT_TRUE(line->on_widget_release(event(), views.marker_object())); }).ok());
    EXPECT_EQ(line->get_AcceptedCandidate(), nullptr);

    EDGE* edge = sketch_test::outline_edge_at(other, 15.0, 0.0);
    ASSERT_NE(edge, nullptr);
    views.under_cursor = edge;
    views.under_cursor_at = SPAposition(15.0, 0.0, 0.0);
    ASSERT_TRUE(api_run([&] { EXPECT_TRUE(line->on_widget_release(event(), views.marker_object())); }).ok());
    EXPECT_EQ(line->get_AcceptedCandidate(), edge);
    // Passing over empty space afterwards keeps the last acceptable one.
    views.under_cursor = nullptr;
    ASSERT_TRUE(api_run([&] { EXPECT_TRUE(line->on_widget_release(event(), views.marker_object())); }).ok());
    EXPECT_EQ(line->get_AcceptedCandidate(), edge);
    // Ending the drag uses up the candidate: it is null again afterwards, so the next drag starts
    // without one.
    ASSERT_TRUE(api_run([&] { EXPECT_TRUE(line->on_widget_drag(event(), views.marker_object())); }).ok());
    EXPECT_FALSE(line->is_DraggingOrigin());
    EXPECT_EQ(line->get_AcceptedCandidate(), nullptr);
}

}  // namespace

namespace {

// Starts from a line whose origin is already a snap point, so the drag has an old point to
// replace. The replacement must be a new object, and one undo must bring the old one back.
TEST_F(OffsetLineDisplay, AnOriginDraggedOntoAnotherFlatBecomesANewSnapPointInOneUndoStep)
{
    offset_line_bend_xy* line = make_line(10.0, offset_line_bend_xy::vertical);
    ASSERT_NE(line, nullptr);
    sketch_plane* other_plane = nullptr;
    ASSERT_TRUE(api_qvl_create_sketch_plane(part, {}, {}, 0, &other_plane).ok());
    auto* owner = new objects_test::plate_feature(part, "Other plate");
    flat_object* other = nullptr;
    ASSERT_TRUE(api_qvl_create_flat_object(owner, 0, true, other_plane, &other).ok());
    ASSERT_TRUE(other->build_Body1D(objects_test::rectangle(0.0, 0.0, 30.0, 30.0)).ok());
    owner->objects.push_back(other);
    regenerate();
    // The 30 by 30 outline has its lower edge centred at (15, 0) and its right edge at (30, 15).
    // The first carries the old origin and the second is the target of the drag.
    EDGE* first = sketch_test::outline_edge_at(other, 15.0, 0.0);
    EDGE* second = sketch_test::outline_edge_at(other, 30.0, 15.0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    snap_point* old_origin = nullptr;
    // Gives the line its first origin: the snap point is made, handed over together with origin
    // kind 3, and the end is regenerated so that the line counts as measured. An assertion that
    // fails in here leaves just the lambda, not the test.
    ASSERT_TRUE(api_run([&] {
                    old_origin = make_snap_point(first, SPAposition(15.0, 0.0, 0.0), line);
                    ASSERT_NE(old_origin, nullptr);
                    int taken = 0;
                    (void)line->set_SnapPointParameter(offset_line_bend_xy::origin_snap_point_parameter, old_origin, 0);
                    (void)line->set_IntegerParameter(offset_line_bend_xy::origin_kind_parameter, 3, taken, 0);
                    (void)line->regenerate_end();
                }).ok());
    ASSERT_TRUE(line->is_Measured());
    history_manager* history = root->get_HistoryManager();

    ASSERT_TRUE(line->on_widget_press(event(), views.marker_object()));
    views.under_cursor = second;
    views.under_cursor_at = SPAposition(30.0, 15.0, 0.0);
    ASSERT_TRUE(api_run([&] { EXPECT_TRUE(line->on_widget_release(event(), views.marker_object())); }).ok());
    ASSERT_EQ(line->get_AcceptedCandidate(), second);
    ASSERT_TRUE(api_run([&] { EXPECT_TRUE(line->on_widget_drag(event(), views.marker_object())); }).ok());
    snap_point* new_origin = line->get_SourceReference();
    ASSERT_NE(new_origin, nullptr);
    EXPECT_NE(new_origin, old_origin);
    // Creation, the change of parameter 124 and the old point's deletion.
    int events = 0;
    // Walks from the newest event to older ones and stops at the first delta_state_event, so it
    // counts the three events recorded on top of that one.
    for (event_qvl* e = history->get_LastAddedUndoEvent(); e != nullptr && dynamic_cast<delta_state_event*>(e) == nullptr;
         e = e->get_OlderEvent())
        ++events;
    EXPECT_EQ(events, 3);
    ASSERT_TRUE(history->undo_last_group());
    // The same pointer as before the drag, so the undo restores the old snap point itself rather
    // than an equal copy.
    EXPECT_EQ(line->get_SourceReference(), old_origin);
}

}  // namespace
