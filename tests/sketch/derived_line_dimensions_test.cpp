// What the derived lines show beside their segment: the dimensions of an
// angular line's length, a point-to-point line's driven length and an offset
// line's distance, when they show, their menus, their editing through the
// dialogs, their cursors and the drags of their dimensions.

#include "display/dimension_display_object.h"
#include "display/sketch_display_object_maker.h"
#include "model/framework/context_menu.h"
#include "model/history/history_manager.h"
#include "model/neighbours/dialogs_neighbour.h"
#include "model/neighbours/regeneration_neighbour.h"
#include "model_test_support.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/services/command_ids.h"
#include "platform/services/messages.h"
#include "platform/vm/input/input_event.h"
#include "sketch/construction_bend_line.h"
#include "sketch/construction_line_dialogs.h"
#include "sketch/derived_lines.h"
#include "sketch/snap_point_kinds.h"
#include "sketch/snap_types.h"
#include "sketch_test_support.h"

#include <map>
#include <utility>
#include <vector>

namespace {

namespace command_ids = services::ids;
using sketch_test::expect_position_near;

// Compares the components within 1e-9. The default z suits vectors in the sketch plane; model
// vectors pass their own.
void expect_vector_near(const SPAvector& v, double x, double y, double z = 0.0)
{
    EXPECT_NEAR(v.x(), x, 1e-9);
    EXPECT_NEAR(v.y(), y, 1e-9);
    EXPECT_NEAR(v.z(), z, 1e-9);
}

// Keeps what the lines give their dimensions.
struct RecordedDimensions : SketchDisplayObjects {
    // Entries are keyed by line and widget, so the flat and the model dimension of one line are
    // kept apart. A later placement replaces the earlier one, and tests read the latest.
    bool place_dimension(ENTITY* line, const construction_line_dimension& d) override
    {
        placed[{line, d.widget}] = d;
        return true;
    }
    // Keeps the last state reported for a line. A line that has reported nothing has no entry, so
    // reading it with at() throws instead of passing as hidden.
    bool set_dimensions_shown(ENTITY* line, bool on) override
    {
        shown[line] = on;
        return true;
    }
    bool is_dimension_of(ENTITY* /*line*/, IVMDisplayObject* object) override { return object == own_dimension; }
    // Stages are appended in the order they arrive, so a test can check the whole sequence and not
    // just the last step.
    bool drag_dimension(ENTITY* line, IVMInputPosition* /*event*/, int stage) override
    {
        drags.emplace_back(line, stage);
        return true;
    }
    int active_view_display_type() override { return 2; }

    std::map<std::pair<const ENTITY*, int>, construction_line_dimension> placed;
    std::map<const ENTITY*, bool> shown;
    std::vector<std::pair<const ENTITY*, int>> drags;
    // A made-up address that serves as an identity for is_dimension_of to compare. There is no
    // object behind it, so it must not be dereferenced.
    IVMDisplayObject* own_dimension = reinterpret_cast<IVMDisplayObject*>(0x10);
};

// Answers the edit dialogs without showing them. The new values are written even when the answer
// is cancelled, so the caller has to look at the answer before it uses them.
struct AnsweringDialogs : ConstructionLineDialogs {
    construction_dialog_answer edit_angular_line(angular_line&, bool, double& length, double& degrees) override
    {
        length = new_length;
        degrees = new_degrees;
        return answer;
    }
    construction_dialog_answer edit_offset_line(offset_line&, bool, double& distance) override
    {
        distance = new_distance;
        return answer;
    }
    construction_dialog_answer answer = construction_dialog_answer::confirmed;
    double new_length = 0.0;
    double new_degrees = 0.0;
    double new_distance = 0.0;
};

// Counts the requests and reports success without rebuilding anything, so geometry in a test that
// installs it changes only through the test's or the line's own calls.
struct CountedRegenerations : RegenerationNeighbour {
    bool regenerate_part(smpart*) override
    {
        ++count;
        return true;
    }
    int count = 0;
};

// Stands in for the prompt for a single number. It keeps the title it was asked with and gives
// back the prepared answer as if the user had confirmed it.
struct AnsweredValue : DialogsNeighbour {
    bool ask_value(const std::string& asked, double& value) override
    {
        title = asked;
        value = answer;
        return true;
    }
    std::string title;
    double answer = 0.0;
};

// Adds a recorder for dimensions, a message recorder and access to the undo history to the shared
// fixture. The helpers build lines that have already been displayed once, so their dimensions are
// recorded on return.
class DerivedLineDimensions : public sketch_test::SketchPart {
protected:
    void SetUp() override
    {
        // The base has to run first: it provides the root that the next two lines use.
        SketchPart::SetUp();
        active = std::make_unique<model_test::active_root>(root);
        history = root->get_HistoryManager();
    }

    // A finite angular line from (10, 5) at the angle, of the length.
    angular_line* finite_angular(double angle, double length)
    {
        angular_line* line = nullptr;
        EXPECT_TRUE(api_run([&] {
                        // The flag makes the line finite, so the length fixes its end: angle 0 and
                        // length 25 from the anchor (10, 5) end at (35, 5).
                        line = new angular_line(plane, false, angle, length);
                        new snap_point_position(line, plane, true, {10.0, 5.0, 0.0});
                        line->regenerate_placement();
                        // This is the step that hands the dimensions to the recorder, so it
                        // follows the placement it measures.
                        line->update_display();
                    }).ok());
        return line;
    }

    // The start is not set and stays at the origin, so the line runs along +X from (0, 0) to
    // (length, 0).
    construction_line* along_x(double length)
    {
        construction_line* line = nullptr;
        EXPECT_TRUE(api_run([&] {
                        line = new construction_line(plane, false);
                        line->set_EndPosition({length, 0.0, 0.0});
                        line->update_display();
                    }).ok());
        return line;
    }

    // Declared before the neighbour that takes its address. Members are destroyed in reverse
    // order, so the recorder outlives its installation.
    RecordedDimensions recorded;
    ScopedNeighbour<SketchDisplayObjects> installed{&recorded};
    services::ScopedMessageRecorder messages;
    std::unique_ptr<model_test::active_root> active;
    history_manager* history = nullptr;
};

// The flat dimension is given in sketch coordinates and the model dimension in model coordinates,
// so the second is compared with the line's visible ends and the plane's normal. An infinite line
// has no length to measure and must report itself hidden.
TEST_F(DerivedLineDimensions, AnAngularLinesDimensionMeasuresItsLengthSetOffToItsRight)
{
    angular_line* line = finite_angular(0.0, 25.0);
    const construction_line_dimension& flat = recorded.placed.at({line, construction_flat_widget});
    expect_position_near(flat.first, 10.0, 5.0);
    expect_position_near(flat.second, 35.0, 5.0);
    // The line runs along +X, so its right side, where the dimension is set off, is -Y.
    expect_vector_near(flat.set_off, 0.0, -1.0);
    expect_position_near(flat.anchor, 10.0, 5.0);
    expect_vector_near(flat.normal, 0.0, 0.0, 1.0);
    expect_vector_near(flat.measured_direction, 1.0, 0.0);
    EXPECT_EQ(flat.parameter, construction_length_parameter);
    const construction_line_dimension& model = recorded.placed.at({line, construction_model_widget});
    expect_position_near(model.first, line->get_VisibleStart().x(), line->get_VisibleStart().y(),
                         line->get_VisibleStart().z());
    expect_position_near(model.second, line->get_VisibleEnd().x(), line->get_VisibleEnd().y(),
                         line->get_VisibleEnd().z());
    expect_vector_near(model.normal, plane->get_Normal().x(), plane->get_Normal().y(), plane->get_Normal().z());

    // An infinite angular line hides them and places none.
    angular_line* endless = nullptr;
    ASSERT_TRUE(api_run([&] {
                    endless = new angular_line(plane, true, 0.0, 10.0);
                    new snap_point_position(endless, plane, true, {0.0, 0.0, 0.0});
                    endless->update_display();
                }).ok());
    // The entry must exist: the line has to report its dimensions as hidden, not merely keep
    // silent about them.
    EXPECT_FALSE(recorded.shown.at(endless));
    EXPECT_EQ(recorded.placed.count({endless, construction_flat_widget}), 0u);
}

// The source lies along +X and the distance is 5, so the offset line is at y -5. The dimension
// runs across the gap between the two starts, not along the line.
TEST_F(DerivedLineDimensions, AnOffsetLinesDimensionMeasuresAcrossTheOffset)
{
    construction_line* source = along_x(40.0);
    offset_line* offset = nullptr;
    ASSERT_TRUE(api_qvl_create_offset_line(source, 5.0, &offset).ok());
    offset->update_display();
    const construction_line_dimension& flat = recorded.placed.at({offset, construction_flat_widget});
    expect_position_near(flat.first, 0.0, -5.0);
    expect_position_near(flat.second, 0.0, 0.0);
    // The dimension is set off backwards from the start, against the direction of the lines, so it
    // stands clear of both.
    expect_vector_near(flat.set_off, -1.0, 0.0);
    // The measured direction goes from the source to the offset line, which is opposite to the way
    // from the first point to the second.
    expect_vector_near(flat.measured_direction, 0.0, -1.0);
    EXPECT_EQ(flat.parameter, offset_dimension_parameter);
    const construction_line_dimension& model = recorded.placed.at({offset, construction_model_widget});
    expect_position_near(model.reference, source->get_VisibleStart().x(), source->get_VisibleStart().y(),
                         source->get_VisibleStart().z());
}

// The points are 50 apart, but without a driven length nothing is dimensioned. Once a length of 10
// is set, the line keeps its direction (0.6, 0.8) and ends at (6, 8).
TEST_F(DerivedLineDimensions, APointToPointLineIsDimensionedOnlyWhenItsLengthIsDriven)
{
    construction_line_2points* line = nullptr;
    ASSERT_TRUE(api_run([&] {
                    line = new construction_line_2points(plane);
                    new snap_point_position(line, plane, true, {0.0, 0.0, 0.0});
                    new snap_point_position(line, plane, true, {30.0, 40.0, 0.0});
                    line->regenerate_placement();
                    line->update_display();
                }).ok());
    EXPECT_EQ(recorded.placed.count({line, construction_flat_widget}), 0u);
    ASSERT_TRUE(api_run([&] {
                    // The line is made dimensioned first, then given its length, then placed and
                    // displayed. The display comes last because it records the dimension of the
                    // placement as it then stands.
                    line->set_Dimensioned(true);
                    double taken = 0.0;
                    line->set_DoubleParameter(construction_length_parameter, 10.0, taken, 0);
                    line->regenerate_placement();
                    line->update_display();
                }).ok());
    const construction_line_dimension& flat = recorded.placed.at({line, construction_flat_widget});
    expect_position_near(flat.second, 6.0, 8.0);
    // Set off to the left of the line.
    expect_vector_near(flat.set_off, -0.8, 0.6);
}

// Showing a line does not by itself show its dimensions: the plane can hold them back, either
// while it offers snap points or through its own setting.
TEST_F(DerivedLineDimensions, DimensionsShowWithTheLineExceptWhileTheyWouldBeInTheWay)
{
    angular_line* line = finite_angular(0.0, 25.0);
    line->set_ShowDisplayObjects(true);
    EXPECT_TRUE(recorded.shown.at(line));
    plane->update_SnapPoints(snap_every_kind, nullptr);
    // The recorder learns of a change through this call, so it is repeated after every change to
    // the plane, even though the line itself is already shown.
    line->set_ShowDisplayObjects(true);
    EXPECT_FALSE(recorded.shown.at(line)) << "while the plane offers snap points";
    plane->clear_SnapPoints();
    plane->set_ShowConstructionDimensions(false);
    line->set_ShowDisplayObjects(true);
    EXPECT_FALSE(recorded.shown.at(line)) << "while a sketch vertex's dimensions are edited";
    // The setting is restored before the line is hidden, so that the last check depends on the
    // line alone.
    plane->set_ShowConstructionDimensions(true);
    line->set_ShowDisplayObjects(false);
    EXPECT_FALSE(recorded.shown.at(line));
}

TEST_F(DerivedLineDimensions, EachKindOffersItsEditItemFirst)
{
    angular_line* angular = finite_angular(0.0, 25.0);
    construction_line* source = along_x(40.0);
    offset_line* offset = nullptr;
    ASSERT_TRUE(api_qvl_create_offset_line(source, 5.0, &offset).ok());
    context_menu angular_menu;
    EXPECT_TRUE(angular->append_context_menu(nullptr, &angular_menu, 0));
    // The size is asserted before the items are indexed, so a short menu ends the test here and is
    // not read past its end.
    ASSERT_EQ(angular_menu.items().size(), 3u);
    EXPECT_EQ(angular_menu.items()[0].command, 32998);
    EXPECT_EQ(angular_menu.items()[0].text, "Edit Angular Line");
    EXPECT_EQ(angular_menu.items()[1].command, 32949);
    // An offset line's dimension item is added once.
    context_menu offset_menu;
    // The item is already in the menu before the line adds its own. The count of 3 below includes
    // it; a second copy would make 4.
    offset_menu.append(command_ids::ID_EDIT_DIMENSION, "Edit Dimension");
    EXPECT_TRUE(offset->append_context_menu(nullptr, &offset_menu, 0));
    EXPECT_EQ(offset_menu.items().size(), 3u);
    context_menu fresh;
    EXPECT_TRUE(offset->append_context_menu(nullptr, &fresh, 0));
    EXPECT_EQ(fresh.items()[0].command, command_ids::ID_EDIT_DIMENSION);
}

// An angular line, an offset line and a point-to-point line are edited in turn, and a single undo
// must restore the former values without taking the line itself away.
TEST_F(DerivedLineDimensions, ConfirmedEditsAreOneUndoStepEach)
{
    AnsweringDialogs dialogs;
    ScopedNeighbour<ConstructionLineDialogs> installed_dialogs{&dialogs};
    angular_line* angular = finite_angular(0.0, 25.0);
    dialogs.new_length = 30.0;
    dialogs.new_degrees = 90.0;
    EXPECT_TRUE(angular->on_context_menu_command(nullptr, command_ids::ID_EDIT_ANGULAR_LINE));
    EXPECT_EQ(angular->get_Length(), 30.0);
    // From the anchor (10, 5), 30 units at 90 degrees end at (10, 35). The end has moved already,
    // without a placement call from the test.
    expect_position_near(angular->get_EndPosition(), 10.0, 35.0);
    // Length and angle were changed by one dialog, so one undo must bring back both.
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(angular->get_Length(), 25.0);
    EXPECT_EQ(angular->get_Angle(), 0.0);

    construction_line* source = along_x(40.0);
    offset_line* offset = nullptr;
    ASSERT_TRUE(api_qvl_create_offset_line(source, 5.0, &offset).ok());
    dialogs.new_distance = -7.0;
    EXPECT_TRUE(offset->edit(1));
    // A negative distance puts the line on the left of the source: -7 gives y +7.
    expect_position_near(offset->get_StartPosition(), 0.0, 7.0);
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(offset->get_Distance(), 5.0);

    AnsweredValue value;
    ScopedNeighbour<DialogsNeighbour> installed_value{&value};
    CountedRegenerations regenerations;
    ScopedNeighbour<RegenerationNeighbour> installed_regeneration{&regenerations};
    construction_line_2points* two = nullptr;
    ASSERT_TRUE(api_run([&] {
                    two = new construction_line_2points(plane);
                    new snap_point_position(two, plane, true, {0.0, 0.0, 0.0});
                    new snap_point_position(two, plane, true, {30.0, 40.0, 0.0});
                    two->regenerate_placement();
                }).ok());
    // The refusal comes before any value is prepared; the same line accepts the edit once it is
    // dimensioned.
    EXPECT_FALSE(two->edit(1)) << "an undimensioned line has no length to edit";
    ASSERT_TRUE(api_run([&] { two->set_Dimensioned(true); }).ok());
    value.answer = 20.0;
    EXPECT_TRUE(two->on_context_menu_command(nullptr, command_ids::ID_EDIT_DIMENSION));
    EXPECT_EQ(value.title, "Edit Dimension");
    EXPECT_EQ(two->get_Length(), 20.0);
    // Exactly one rebuild is counted, from the confirmed edit. The refused edit and the change to
    // a dimensioned line have requested none.
    EXPECT_EQ(regenerations.count, 1);
    ASSERT_TRUE(history->undo_last_group());
    // The length here is the driven value, which was 0 before the edit. It is not the distance of
    // 50 between the points.
    EXPECT_EQ(two->get_Length(), 0.0);
}

// The command creates the line before the dialog is answered, so cancelling has to remove it
// again. The command still returns true, because it was handled.
TEST_F(DerivedLineDimensions, CancellingTheDialogOfANewOffsetLineTakesTheLineBack)
{
    AnsweringDialogs dialogs;
    ScopedNeighbour<ConstructionLineDialogs> installed_dialogs{&dialogs};
    construction_line* source = along_x(40.0);
    dialogs.answer = construction_dialog_answer::cancelled;
    EXPECT_TRUE(source->on_context_menu_command(nullptr, command_ids::ID_ADD_OFFSET_CONSTRUCTION_LINE));
    EXPECT_EQ(plane->get_ConstructionEntities(), (std::vector<construction_entity*>{source}));
    // An ordinary undo would leave a redo step that could bring the cancelled line back, so the
    // history must hold none.
    EXPECT_EQ(history->get_FirstRedoEvent(), nullptr);
    EXPECT_FALSE(history->redo_last_group());
}

// No dialogs are installed here. The new line stays at the distance 10 and a message tells the
// user why no dialog opened; editing an existing line is refused and changes nothing.
TEST_F(DerivedLineDimensions, WithoutTheDialogsANewOffsetLineKeepsTheDesignersDistance)
{
    construction_line* source = along_x(40.0);
    EXPECT_TRUE(source->on_context_menu_command(nullptr, command_ids::ID_ADD_OFFSET_CONSTRUCTION_LINE));
    ASSERT_EQ(plane->get_ConstructionEntities().size(), 2u);
    // The cast is unchecked, so it relies on the plane returning the line just added and not the
    // source.
    EXPECT_EQ(static_cast<offset_line*>(plane->get_ConstructionEntity())->get_Distance(), 10.0);
    ASSERT_EQ(messages->message_box_count(), 1u);
    EXPECT_EQ(messages->message_boxes()[0].text, "The Edit Offset Line dialog is not available in this version.");
    angular_line* angular = finite_angular(0.0, 25.0);
    EXPECT_FALSE(angular->edit(1));
    EXPECT_EQ(angular->get_Length(), 25.0);
}

TEST_F(DerivedLineDimensions, EachKindHasItsCursor)
{
    construction_line* source = along_x(40.0);
    offset_line* offset = nullptr;
    ASSERT_TRUE(api_qvl_create_offset_line(source, 5.0, &offset).ok());
    perpendicular_line* across = nullptr;
    construction_line_2points* two = nullptr;
    construction_bend_line* bend = nullptr;
    ASSERT_TRUE(api_run([&] {
                    // The lines are compared by kind alone: the point-to-point line has no points
                    // yet and the bend line gets a null argument, so the cursor must not depend on
                    // finished geometry.
                    across = new perpendicular_line(plane, source, snap_mid_point);
                    two = new construction_line_2points(plane);
                    bend = new construction_bend_line(plane, nullptr);
                }).ok());
    // The plain construction line is the control case: it has no cursor of its own and answers 0.
    const std::pair<entity_qvl*, int> cases[] = {
        {finite_angular(0.0, 5.0), 290}, {two, 366}, {offset, 258}, {across, 263}, {bend, 261}, {source, 0}};
    for (const auto& [line, cursor] : cases)
        EXPECT_EQ(static_cast<int>(line->get_Cursor()), cursor) << line->type_name();
}

// The object passed along with the event decides the outcome. A null object stands for a drag on
// the line itself, which moves the dimension; the dimension's own object means that its drag has
// ended and the part must be rebuilt.
TEST_F(DerivedLineDimensions, ADragOnTheLineMovesItsDimensionAndADimensionsDragRegenerates)
{
    CountedRegenerations regenerations;
    ScopedNeighbour<RegenerationNeighbour> installed_regeneration{&regenerations};
    construction_line* source = along_x(40.0);
    offset_line* offset = nullptr;
    ASSERT_TRUE(api_qvl_create_offset_line(source, 5.0, &offset).ok());
    auto event = vm_make_input_event(nullptr, 3, 4, 0, 0, true, false);
    EXPECT_TRUE(offset->on_widget_press(event.get(), nullptr));
    // The stage follows the handler that is called: press gives begin, release gives move and drag
    // gives end. The expected list below fixes this mapping.
    EXPECT_TRUE(offset->on_widget_release(event.get(), nullptr));
    EXPECT_TRUE(offset->on_widget_drag(event.get(), nullptr));
    EXPECT_EQ(recorded.drags,
              (std::vector<std::pair<const ENTITY*, int>>{
                  {offset, dimension_drag_begin}, {offset, dimension_drag_move}, {offset, dimension_drag_end}}));
    // Passing the three stages on to the dimension must not rebuild the part.
    EXPECT_EQ(regenerations.count, 0);
    // The dimension itself reports the end of its drag: the part is rebuilt.
    EXPECT_TRUE(offset->on_widget_drag(event.get(), recorded.own_dimension));
    EXPECT_EQ(regenerations.count, 1);
    // Without an event there is nothing to act on, and the press is refused.
    EXPECT_FALSE(offset->on_widget_press(nullptr, nullptr));
}

// The display's own maker: a dimensioned line's two dimensions exist, show
// with the line and measure it.
TEST(DerivedLineDimensionObjects, TheMakersDimensionsMeasureTheLine)
{
    // The sketch classes are registered before the manager, part and plane are created. This test
    // does not use the fixture, so it builds that chain itself.
    register_sketch_classes();
    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    sketch_plane* plane = nullptr;
    // Declared before its installation for the same reason as the fixture's recorder: it has to
    // outlive the neighbour that points to it.
    display::SketchDisplayObjectMaker maker;
    ScopedNeighbour<SketchDisplayObjects> installed{&maker};
    ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
    ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 2.0, "").ok());
    ASSERT_TRUE(api_qvl_create_sketch_plane(part, {}, {}, 0, &plane).ok());
    angular_line* line = nullptr;
    ASSERT_TRUE(api_run([&] {
                    line = new angular_line(plane, false, 0.0, 25.0);
                    new snap_point_position(line, plane, true, {10.0, 5.0, 0.0});
                    line->regenerate_placement();
                }).ok());
    // There is no separate update_display here, so showing the line must be enough for both
    // dimensions to exist with the right measure.
    line->set_ShowDisplayObjects(true);
    for (int widget : {construction_flat_widget, construction_model_widget}) {
        EntityDisplayObject* dimension = maker.dimension_of(line, widget);
        // Stops the test before the pointer is used, since the next lines dereference it.
        ASSERT_NE(dimension, nullptr);
        EXPECT_TRUE(dimension->get_Visible());
        EXPECT_EQ(dimension->get_DisplayKind(), widget);
        auto shape = InterfacePtr<EntityDisplayObject>(dimension).query<IQVLDimension>();
        ASSERT_TRUE(shape);
        // Both widgets must measure 25, the length given to the line, whether the dimension is
        // drawn in the flat or in the model.
        EXPECT_NEAR(shape->get_Shape().measured, 25.0, 1e-9);
    }
    auto flat = InterfacePtr<EntityDisplayObject>(maker.dimension_of(line, construction_flat_widget));
    // The maker must recognise its own dimension through another of its interfaces, and a null
    // object must not count as one.
    EXPECT_TRUE(maker.is_dimension_of(line, flat.query<IVMDisplayObject>().get()));
    EXPECT_FALSE(maker.is_dimension_of(line, nullptr));
}

}  // namespace
