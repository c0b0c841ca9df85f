// The editable dimension: its geometry, arrows at two zooms, drags with
// snapping and the keys, and the undo step a drag makes.

#include <cmath>

#include "display/dimension_display_object.h"
#include "display/display_geometry.h"
#include "display_test_support.h"
#include "model/design/feature.h"
#include "model/framework/active_model_root.h"
#include "model/history/change_value_events.h"
#include "model/history/event_qvl.h"
#include "model/history/history_manager.h"
#include "model/operations/create_operations.h"
#include "model/root/smpart_manager.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"

using namespace display_test;

namespace {

// The key under which the owner keeps the dimensioned value. SetLinear and SetAngular receive the
// same id, so a drag or an edit ends up in owner->values[value_id].
constexpr int value_id = 7;

// Holds one dimension through three interfaces: IQVLDimension to build it, EntityDisplayObject for
// events and flags, and IVMDisplayObject for drawing. All three pointers refer to the same object.
class Dimension : public ::testing::Test {
protected:
    void SetUp() override
    {
        dimension = create<IQVLDimension>(CLSID_qvl_dimension);
        entity = dimension.query<EntityDisplayObject>();
        object = dimension.query<IVMDisplayObject>();
        entity->set_Entity(owner.get());
        entity->set_Visible(true);
    }
    // Members are destroyed in reverse order, so the dimension's pointers would go before the
    // owner. Detaching here unties the two while both are still alive.
    void TearDown() override { entity->set_Entity(nullptr); }

    // A: (0,0,0), B: (100,0,0), the line 12 above them; drags along x.
    void set_linear(const vm_vec3& b = {100, 0, 0}, int view_kind = 3)
    {
        // The arguments fix a plane through the origin with normal z and an offset along y. The
        // last axis is the direction in which pointer movement counts towards the value.
        dimension->SetLinear(origin, b, y_axis, origin, z_axis, &origin, &x_axis, value_id, 0, view_kind);
    }

    services::ScopedTestProfile profile;
    services::ScopedMessageRecorder messages;
    fixed_options options;
    scoped_owner owner;
    InterfacePtr<IQVLDimension> dimension;
    InterfacePtr<EntityDisplayObject> entity;
    InterfacePtr<IVMDisplayObject> object;
};

TEST_F(Dimension, LinearLineTextAndArrowsHaveTheirSizes)
{
    set_linear();
    const DimensionShape& s = dimension->get_Shape();
    expect_near(s.t, {0, 12, 0});
    expect_near(s.u, {100, 12, 0});
    EXPECT_EQ(s.text, "100");
    expect_near(s.text_position, {50, 11.35, 0});
    expect_near(s.extension_end[0], {0, 13.25, 0});
    // At t the barbs run 3.5 back along the line and 0.937822 to either side.
    const vm_vec3 barb = s.barb_direction[0] * s.barb_length;
    // The two numbers together fix the barb's angle: 0.937822 / 3.5 is the tangent of 15 degrees.
    // Only magnitudes are compared here, as the barb may lie on either side of the line.
    EXPECT_NEAR(std::abs(barb.x), 3.5, 1e-9);
    EXPECT_NEAR(std::abs(barb.y), 0.937822, 1e-6);
    EXPECT_GT(barb.x, 0) << "the barbs of the arrow at t point back into the line";
}

// The offset of 12 counts from the farther point: 5 + 12 = 17 for both ends, which keeps the line
// parallel to x. The extension lines make up the difference: 17 + 1.25 = 18.25 from the point at y
// = 0 and 17 - 5 + 1.25 = 13.25 from the one at y = 5.
TEST_F(Dimension, MeasuredPointsAtDifferentDistancesGiveOneStraightLine)
{
    set_linear({100, 5, 0});
    const DimensionShape& s = dimension->get_Shape();
    expect_near(s.t, {0, 17, 0});
    expect_near(s.u, {100, 17, 0});
    EXPECT_NEAR(length(s.extension_end[0] - s.g), 18.25, 1e-9);
    EXPECT_NEAR(length(s.extension_end[1] - s.l), 13.25, 1e-9);
}

// The extent given to the draw and whether the arrows are expected to move outside the line at
// that extent.
struct zoom_case {
    double extent;
    bool flipped;
};

class DimensionZoom : public Dimension, public ::testing::WithParamInterface<zoom_case> {};

TEST_P(DimensionZoom, ArrowsFlipOutsideWhenTheLineIsShortOnScreen)
{
    set_linear();
    // The draw has to come before the shape is examined: whether the arrows flip depends on the
    // extent, which building the dimension does not know.
    const auto p = draw(object.get(), model_filter().get(), GetParam().extent);
    const DimensionShape& s = dimension->get_Shape();
    // Arrows keep their size on screen, so their model size grows with the extent. The barb length
    // is 3.5 / cos 15° = 3.62347, which gives 9.059 at extent 1000 and 40.764 at 4500.
    const double size = GetParam().extent * s.barb_length * 0.0025;
    if (GetParam().flipped) {
        // Twice the arrow size at this extent: 2 · 40.764 = 81.528.
        EXPECT_NEAR(s.outside[0], 81.528, 1e-3);
        EXPECT_NEAR(s.outside[1], 81.528, 1e-3);
    } else {
        EXPECT_EQ(s.outside[0], 0);
    }
    // The arrow at t: its barbs lie inside the line, or outside once flipped.
    bool found = false;
    // Primitives carry no name, so the arrow is recognised by its form: a lines primitive of six
    // points that starts at t.
    for (const auto& q : p)
        if (q.kind == vm_primitive_kind::lines && q.points.size() == 6 && length(q.points[0] - s.t) < 1e-9) {
            found = true;
            // The barb length cancels out, leaving extent · 0.0025 · 3.5 along x: 8.75 into the
            // line at extent 1000, and 39.375 in the other direction at 4500.
            EXPECT_NEAR(q.points[1].x, GetParam().flipped ? -size * 3.5 / s.barb_length : size * 3.5 / s.barb_length,
                        1e-6);
        }
    // Without this the test would pass if no primitive had the expected form, because the check
    // inside the loop would not run.
    EXPECT_TRUE(found);
    // Counts the single segments that start at t and run away from the line, towards negative x.
    // One is expected when the arrows are outside, none otherwise.
    std::size_t beyond = 0;
    for (const auto& q : p)
        if (q.kind == vm_primitive_kind::lines && q.points.size() == 2 && length(q.points[0] - s.t) < 1e-9 &&
            q.points[1].x < -1)
            ++beyond;
    EXPECT_EQ(beyond, GetParam().flipped ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Extents, DimensionZoom, ::testing::Values(zoom_case{1000, false}, zoom_case{4500, true}));

// The dimension is built for view kind 2, so the model and bend filters must give nothing. The
// flat draw then shows that the empty results come from the kind and not from a failed build.
TEST_F(Dimension, DrawsOnlyInItsOwnViewKind)
{
    set_linear({100, 0, 0}, 2);
    EXPECT_TRUE(draw(object.get(), model_filter().get()).empty());
    EXPECT_TRUE(draw(object.get(), bend_filter().get()).empty());
    const auto p = draw(object.get(), flat_filter().get());
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(count_of(p, vm_primitive_kind::text), 1u);
    EXPECT_EQ(count_of(p, vm_primitive_kind::triangles), 2u);
}

TEST_F(Dimension, NonFiniteInputDrawsNothingAndIsNeverHit)
{
    // Only x is not a number; one bad component is enough to suppress the whole dimension.
    const vm_vec3 nan{std::nan(""), 0, 0};
    dimension->SetLinear(origin, nan, y_axis, origin, z_axis, &origin, &x_axis, value_id, 0, 3);
    EXPECT_TRUE(dimension->is_Suppressed());
    EXPECT_TRUE(draw(object.get(), model_filter().get()).empty());
    // A zero offset direction and a zero normal still give a usable frame.
    dimension->SetLinear(origin, {100, 0, 0}, {}, origin, {}, nullptr, nullptr, value_id, 0, 3);
    // Suppression is decided anew by each build, so a later call with usable points brings the
    // dimension back.
    EXPECT_FALSE(dimension->is_Suppressed());
    for (const auto& q : draw(object.get(), model_filter().get()))
        for (const auto& point : q.points)
            EXPECT_TRUE(is_finite(point));
}

TEST_F(Dimension, HitOnTheTextOrTheLineWithinTolerance)
{
    set_linear();
    auto view = test_view();
    double distance = 0;
    EXPECT_TRUE(entity->HitTest(at_model(view.get(), 50, 11.35).get(), view, 3, 5, distance));
    EXPECT_LT(distance, 1);
    EXPECT_TRUE(entity->HitTest(at_model(view.get(), 20, 12.2).get(), view, 3, 5, distance));
    // The line is at y = 12 and the pointer at 12.2: 0.2 units at ten pixels per unit makes 2
    // pixels. At y = 14 the gap is 20 pixels, well over the tolerance of 5.
    EXPECT_NEAR(distance, 2, 1e-6);
    EXPECT_FALSE(entity->HitTest(at_model(view.get(), 20, 14).get(), view, 3, 5, distance));
    EXPECT_FALSE(entity->HitTest(at_model(view.get(), 50, 11.35).get(), view, 2, 5, distance)) << "other view kind";
    // The same point hit the text above, so the miss that follows is due to the lock alone.
    entity->set_Locked(true);
    EXPECT_FALSE(entity->HitTest(at_model(view.get(), 50, 11.35).get(), view, 3, 5, distance));
}

// The text as a draw left it: anchored at the origin, 40 pixels wide, 12
// over its base line and 3 under it; the line 30 pixels below it. The view
// shows ten pixels per model unit, its y growing downwards.
TEST(DimensionText, OverTheDrawnTextOnlyWithinToleranceOfItsBoxAndTheShapeKeepsItsAnchor)
{
    // A bare shape filled in by hand takes the place of a built and drawn dimension, which lets
    // the test choose the text's extent exactly.
    DimensionShape shape;
    shape.text_anchor = origin;
    shape.text_position = {50, 50, 0};  // where the build put it; the draw moved it
    shape.text_extent = {40.0, 12.0, 3.0};
    shape.t = {-10, -3, 0};
    shape.u = {10, -3, 0};
    auto view = test_view();
    // The two functions are expected to disagree: over_text is about the box of the drawn text,
    // shape_distance about the shape's own geometry in pixels.
    struct Case {
        double x, y;
        bool over_text;
        double shape_distance;
    };
    const Case cases[] = {
        {0.0, 0.0, true, 0.0},                     // the anchor
        {2.0, 0.5, true, std::hypot(20.0, 5.0)},   // inside the text, away from its anchor
        {4.5, 1.5, true, std::hypot(45.0, 15.0)},  // 5 right of it and 3 over it
        {5.0, 3.0, false, std::hypot(50.0, 30.0)}, // 10 right of it and 18 over it
        {1.0, -2.8, false, 2.0},                   // on the line, 25 under the text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at (" << c.x << ", " << c.y << ")");
        const auto at = at_model(view.get(), c.x, c.y);
        // The tolerance of 8 widens the text's box on each side. The point 5 right and 3 over is
        // still inside it, while its distance from the shape stays the 47.4 pixels to the anchor.
        EXPECT_EQ(is_over_drawn_text(shape, at.get(), 8), c.over_text);
        EXPECT_NEAR(dimension_hit_distance(shape, at.get(), 8), c.shape_distance, 1e-6);
    }
    // Before any draw there is no text to be over; the build's position is the anchor.
    shape.text_extent = {};
    // The pointer is where the first case was over the text. With an empty extent the same place
    // no longer counts.
    EXPECT_FALSE(is_over_drawn_text(shape, at_model(view.get(), 0, 0).get(), 8));
    EXPECT_NEAR(dimension_hit_distance(shape, at_model(view.get(), 50, 50).get(), 8), 0.0, 1e-6);
}

// Drags: the view shows ten pixels per model unit.
class DimensionDrag : public Dimension {
protected:
    void SetUp() override
    {
        // The base goes first, as the dimension must exist before set_linear() builds it below.
        Dimension::SetUp();
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        current_root() = root;
        // Static, because the slot keeps a pointer to it. It is made once and shared by later
        // tests, so the lambda reads current_root() on each call and does not hold on to one
        // test's root.
        static ActiveModelRootFunction active_root_lookup([]() -> entity_qvl* { return current_root(); });
        NeighbourSlot<ActiveModelRoot>::install(&active_root_lookup);
        owner->values[value_id] = 10;
        set_linear();
    }
    void TearDown() override
    {
        // The lookup is removed before the root is cleared, so nothing can ask for the active root
        // in between and get a stale answer.
        NeighbourSlot<ActiveModelRoot>::install(nullptr);
        current_root() = nullptr;
        Dimension::TearDown();
    }
    // A static function and not a member, so that the lookup's lambda can reach the root without
    // capturing a fixture.
    static smpart_manager*& current_root()
    {
        static smpart_manager* root = nullptr;
        return root;
    }
    int undo_events() const
    {
        // A root without a history manager counts as having no events. Otherwise the walk goes
        // from the first undo event through the newer ones.
        history_manager* h = root->get_HistoryManager();
        int n = 0;
        for (event_qvl* e = h ? h->get_FirstUndoEvent() : nullptr; e; e = e->get_NewerEvent())
            ++n;
        return n;
    }
    // Presses at (20, 20), moves by (dx, dy) with the keys, releases there.
    bool drag(double dx, double dy, int keys = 0)
    {
        // A refused press ends the drag here, so false can mean either that no drag began or that
        // its end was not accepted.
        if (!entity->OnBeginDrag(at_model(view.get(), 20, 20).get()))
            return false;
        auto to = at_model(view.get(), 20 + dx, 20 + dy, keys);
        // The move and the release use the same event, so the release adds no movement of its own.
        entity->OnDrag(to.get());
        return entity->OnEndDrag(to.get());
    }

    smpart_manager* root = nullptr;
    InterfacePtr<vm_view> view = test_view();
};

TEST_F(DimensionDrag, ValueTruncatesToTheSnapStep)
{
    EXPECT_TRUE(drag(1.3, 0));
    EXPECT_DOUBLE_EQ(owner->values[value_id], 12.5) << "10 + 1.3 * 2 = 12.6, truncated to steps of 0.5";
}

// With a step of zero there is nothing to truncate to, and dividing by it would be no use either,
// so the plain 10 + 1.3 · 2 = 12.6 must come through.
TEST_F(DimensionDrag, AStepNotAboveZeroLeavesTheValueUnsnapped)
{
    options.values.dimension_drag_snap = 0;
    EXPECT_TRUE(drag(1.3, 0));
    EXPECT_NEAR(owner->values[value_id], 12.6, 1e-9);
}

// The same movement, 1.3 along the line and 3 away from it, is made with each key, so that the
// keys alone decide which part counts. With both held the value stays as it was.
TEST_F(DimensionDrag, ShiftMovesOnlyTheValueAndCtrlOnlyThePlacement)
{
    drag(1.3, 3, vm_modifier_shift);
    EXPECT_DOUBLE_EQ(owner->values[value_id], 12.5);
    EXPECT_NEAR(dimension->get_Shape().t.y, 12, 1e-9);

    // The previous drag left 12.5 in the owner; the start value is put back so that an unchanged
    // value can be recognised.
    owner->values[value_id] = 10;
    drag(1.3, 3, vm_modifier_control);
    EXPECT_DOUBLE_EQ(owner->values[value_id], 10);
    // The line began at 12 and the pointer moved 3 outwards: 12 + 3 = 15.
    EXPECT_NEAR(dimension->get_Shape().t.y, 15, 1e-9) << "the line follows the pointer outwards";

    owner->values[value_id] = 10;
    drag(1.3, 3, vm_modifier_shift | vm_modifier_control);
    EXPECT_DOUBLE_EQ(owner->values[value_id], 10);
}

// Whether a step is recorded depends on the value at the end, not on whether the pointer moved. A
// drag that ends on its start value does not reach the owner's end handler either.
TEST_F(DimensionDrag, ADragIsOneUndoStepAndOneEndingOnItsStartRecordsNone)
{
    EXPECT_FALSE(drag(0.1, 0)) << "12.2 truncates back to the start value";
    EXPECT_EQ(undo_events(), 0);
    EXPECT_EQ(owner->drag_ends, 0);
    EXPECT_EQ(messages->message_box_count(), 1u) << "the tip is offered all the same";

    EXPECT_TRUE(drag(1.3, 0));
    // One user step is two events in the history: the delta state event is first, and the change
    // of the double is the one added last.
    ASSERT_EQ(undo_events(), 2);
    history_manager* h = root->get_HistoryManager();
    EXPECT_TRUE(is_delta_state_event(h->get_FirstUndoEvent()));
    EXPECT_TRUE(is_change_double_event(h->get_LastAddedUndoEvent()));
}

// The value changes while the pointer moves, so a refusal at the release has to undo what is
// already in the owner and must leave no event behind.
TEST_F(DimensionDrag, AnOwnerRefusingTheEndGetsItsStartValueBack)
{
    owner->accept_drag_end = false;
    EXPECT_FALSE(drag(1.3, 0));
    EXPECT_DOUBLE_EQ(owner->values[value_id], 10);
    EXPECT_EQ(undo_events(), 0);
    // The owner's end handler is called twice in the one refused drag; an owner has to expect
    // that.
    EXPECT_EQ(owner->drag_ends, 2);
}

TEST_F(DimensionDrag, AMissedPickStartsNoDrag)
{
    // A view looking along the plane: the pick ray never meets it.
    view->camera().set_PositionTargetUp({0, -1000, 0}, {0, 0, 0}, {0, 0, 1});
    // The dimension lies in the plane z = 0, which this view sees edge on. Without a point on that
    // plane there is no place to measure a drag from, so the press must be turned down.
    EXPECT_FALSE(entity->OnBeginDrag(vm_make_input_event(view.get(), 1000, 1000, 1, 0, true, false).get()));
}

// The angle before the drag and the one stored after a quarter turn has been added, both in
// degrees.
struct angle_case {
    double start, applied;
};

class AngleDrag : public DimensionDrag, public ::testing::WithParamInterface<angle_case> {};

TEST_P(AngleDrag, WholeTurnsAreTakenOff)
{
    // Legs along x and y about the origin; the arc at radius 12. A quarter
    // turn from the x axis to the y axis adds 90 degrees.
    dimension->SetAngular(origin, x_axis, origin, y_axis, -y_axis, origin, z_axis, &origin, &x_axis, value_id, 0, 3);
    owner->values[value_id] = GetParam().start;
    ASSERT_TRUE(entity->OnBeginDrag(at_model(view.get(), 20, 0).get()));
    entity->OnDrag(at_model(view.get(), 0, 20).get());
    // Checked before the release: the value is already written to the owner while the drag is
    // going on.
    EXPECT_NEAR(owner->values[value_id], GetParam().applied, 1e-9);
    entity->OnEndDrag(at_model(view.get(), 0, 20).get());
}

// 270 + 90 = 360 becomes 0 and 275 + 90 = 365 becomes 5. A negative angle within one turn is kept
// as it is: -200 + 90 = -110, not 250.
INSTANTIATE_TEST_SUITE_P(Turns, AngleDrag,
                         ::testing::Values(angle_case{270, 0}, angle_case{275, 5}, angle_case{-200, -110},
                                           angle_case{0, 90}));

TEST_F(Dimension, AngularArcAndValue)
{
    dimension->SetAngular({0, 0, 0}, x_axis, {0, 0, 0}, y_axis, -y_axis, origin, z_axis, &origin, &x_axis, value_id, 0,
                          3);
    const DimensionShape& s = dimension->get_Shape();
    EXPECT_EQ(s.text, "90");
    // The arc runs from the first leg to the second, each end 12 from the origin along its leg,
    // which spans the quarter turn that the text gives as 90.
    expect_near(s.arc.front(), {12, 0, 0});
    expect_near(s.arc.back(), {0, 12, 0});
    // Parallel legs do not meet: the arc still builds from finite points.
    dimension->SetAngular({0, 0, 0}, x_axis, {0, 5, 0}, x_axis, -y_axis, origin, z_axis, &origin, &x_axis, value_id, 0,
                          3);
    // With no meeting point there is no natural centre for the arc; a division by zero there would
    // show up as a point that is not finite.
    for (const auto& p : dimension->get_Shape().arc)
        EXPECT_TRUE(is_finite(p));
}

}  // namespace

namespace {

// A value dialog that answers by itself. It sits in the slot while it lives and records what it
// was asked, so a test can compare the offered value with the one it returned.
class typed_value : public display::ValueDialog {
public:
    explicit typed_value(double v) : value(v) { NeighbourSlot<display::ValueDialog>::install(this); }
    ~typed_value() override { NeighbourSlot<display::ValueDialog>::install(nullptr); }
    bool ask_value(const std::string& title, double& v) override
    {
        asked_title = title;
        offered = v;
        // Written even when ok is false, so the caller must go by the return value and drop the
        // number after a Cancel.
        v = value;
        return ok;
    }
    void reset_view_cursor() override { ++cursor_resets; }
    double value, offered = 0;
    bool ok = true;
    std::string asked_title;
    int cursor_resets = 0;
};

TEST_F(DimensionDrag, DoubleClickEditsTheValueThroughTheDialogAsOneUndoStep)
{
    typed_value dialog(33);
    EXPECT_TRUE(entity->OnDoubleClick(nullptr));
    EXPECT_EQ(dialog.asked_title, "Edit Dimension");
    EXPECT_DOUBLE_EQ(dialog.offered, 10);
    EXPECT_DOUBLE_EQ(owner->values[value_id], 33);
    // The same pair of events as a drag leaves, so an edit through the dialog is undone in one
    // step too.
    EXPECT_EQ(undo_events(), 2);
    EXPECT_EQ(dialog.cursor_resets, 1);
    dialog.ok = false;
    // A different number is offered together with the Cancel. If the result were ignored, the
    // value would become 50 instead of staying at 33.
    dialog.value = 50;
    EXPECT_TRUE(entity->OnContextMenuCommand(nullptr, command_edit_dimension)) << "Cancel is handled too";
    EXPECT_DOUBLE_EQ(owner->values[value_id], 33);
    EXPECT_EQ(undo_events(), 2);
}

// No dialog is in the slot here. The command still counts as handled, but neither the value nor
// the history may change.
TEST_F(DimensionDrag, WithoutADialogNothingChanges)
{
    EXPECT_TRUE(entity->OnContextMenuCommand(nullptr, command_edit_dimension));
    EXPECT_DOUBLE_EQ(owner->values[value_id], 10);
    EXPECT_EQ(undo_events(), 0);
}

}  // namespace

namespace {
// The strictest answer a view can give: no part is shown, whichever entity is asked about.
class no_parts_shown : public display::ViewedParts {
public:
    no_parts_shown() { NeighbourSlot<display::ViewedParts>::install(this); }
    ~no_parts_shown() override { NeighbourSlot<display::ViewedParts>::install(nullptr); }
    bool is_part_shown(ENTITY*, IVMDrawContext*) override { return false; }
};

// One dimension is drawn twice under the same view and differs only in its owner, so the
// difference in the result comes from the owner alone.
TEST(DimensionOwners, AFeaturesDimensionNeedsItsPartShownAToolsDoesNot)
{
    fixed_options options;
    no_parts_shown views;
    auto dimension = create<IQVLDimension>(CLSID_qvl_dimension);
    auto entity = dimension.query<EntityDisplayObject>();
    auto object = dimension.query<IVMDisplayObject>();
    dimension->SetLinear(origin, {100, 0, 0}, y_axis, origin, z_axis, nullptr, nullptr, value_id, 0, 3);
    entity->set_Visible(true);
    // Held by a plain pointer and ended with lose() at the bottom, once the dimension no longer
    // refers to it.
    auto* part_feature = new feature;
    entity->set_Entity(part_feature);
    EXPECT_TRUE(draw(object.get(), model_filter().get()).empty());
    // The marker is no feature and has no part to ask about, so the check that blocked the first
    // draw does not apply.
    entity->set_Entity(tool_owned_marker);
    EXPECT_FALSE(draw(object.get(), model_filter().get()).empty());
    // Cleared before the feature is lost, so that ending it does not involve the dimension.
    entity->set_Entity(nullptr);
    part_feature->lose();
}
}  // namespace
