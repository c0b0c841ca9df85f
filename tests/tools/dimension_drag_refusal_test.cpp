// A feature's dimension dragged with the mouse until the part refuses it
// takes back only what its own drag recorded. The drag opens its undo group
// when it starts and records its value only once the part took it, so the
// refusal finds its own group still empty: the part, the undo list and the
// redo list stay exactly as they were before the press, whatever the step
// before it was (a rename in the Part Manager, a menu change, a step in
// another document, or none at all).
//
// The part: a 100 x 60 x 2 plate (inner radius 2) with a flange 60 wide in
// the middle of its back edge (y 60), its relief with a gap of 2 and slots
// 2 deeper than the relief, set to "Distance" through its menu (depth 4).
// The plate is 60 deep under the relief. Its dimensions are shown in the
// model view of the tool harness and dragged through the tool manager as
// the window hands it the mouse: press on the dimension's line, moves,
// release. The depth and the extra depth are dragged on a rectangular
// relief until its band or its slots would reach the plate's far side;
// the gap on a round-ended one, whose slots reach half the gap deeper.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/dimension_display_object.h"
#include "display/feature_dimension_object_maker.h"
#include "flange_tray_fixture.h"
#include "model/groups/tree_edits.h"
#include "model/neighbours/walls_over_bends_neighbour.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/vm/input/input_event.h"
#include "session/active_root.h"

namespace dimension_drag_refusal {

// One list of a history, newest first: the events and their kinds.
struct ListSeen {
    std::vector<const event_qvl*> events;
    std::vector<std::string> kinds;
    bool operator==(const ListSeen&) const = default;
};

ListSeen newest_first(const event_qvl* newest)
{
    ListSeen seen;
    for (const event_qvl* e = newest; e != nullptr; e = e->get_OlderEvent()) {
        seen.events.push_back(e);
        seen.kinds.emplace_back(e->type_name());
    }
    return seen;
}

// What a refusal must leave as it found it.
struct ModelSeen {
    std::string text;
    ListSeen undo;
    ListSeen redo;
};

ModelSeen seen_in(tool_harness::ToolHarness& harness)
{
    const history_manager* history = harness.history();
    return {harness.model_text(), newest_first(history->get_LastAddedUndoEvent()),
            newest_first(history->get_LastAddedRedoEvent())};
}

// The step the user took just before the drag.
enum class StepBefore { rename, menu_change, other_document, none };

struct RefusedDrag {
    const char* name;
    int parameter;  // the relief's dimension dragged
    StepBefore before;
};

// A rectangular relief, but round-ended slots for a gap to reach deeper.
flange_creation::ReliefMethod relief_for(int parameter)
{
    return parameter == relief_profile::gap_id ? flange_creation::relief_circular
                                               : flange_creation::relief_rectangular;
}

// How far the mouse goes: in this view each model unit moved along the
// dimension adds about 1.5 to the value, and the cut must reach 60 into the
// plate (the band or the slots, depth 4 plus extra depth 2, and half the
// gap for round ends, so a gap past 108): the mouse goes 45 along a depth's
// dimension and 75 along the gap's, well past that.
double drag_length(int parameter) { return parameter == relief_profile::gap_id ? 75.0 : 45.0; }

void PrintTo(const RefusedDrag& c, std::ostream* out) { *out << c.name; }

constexpr int model_view = 3;

// The plate, its flange and the relief's dimensions shown; what a test
// takes as the step before the drag, and the drag itself.
class DimensionDrags : public flange_tray::PlateTopEdge {
protected:
    void make_flange(flange_creation::ReliefMethod relief)
    {
        flange_tray::ask_middle_flange_with_slots(request, relief);
        made = flange_creation::apply(request);
        EXPECT_TRUE(made.ok) << made.why;
        if (made.relief == nullptr)
            return;
        EXPECT_TRUE(made.relief->on_context_menu_command(nullptr, relief_feature::cmd_align_distance));
        EXPECT_EQ(made.relief->get_Align(), relief_profile::distance);
        made.relief->set_ShowDisplayObjects(true);
    }

    // The step before the drag, as the user takes it.
    void take_step_before(StepBefore step)
    {
        switch (step) {
        case StepBefore::rename:
            ASSERT_TRUE(rename_in_tree(plate, "Base plate"));
            break;
        case StepBefore::menu_change:
            // The menu change the test made last ("Align > Distance" of the
            // relief, a mode of the bend) is the newest step.
            break;
        case StepBefore::other_document: {
            ASSERT_TRUE(api_qvl_create_smpart_manager(&other_root).ok());
            const session::ActiveModelRoot other_active(other_root);
            smpart* other_part = nullptr;
            flange_tray::make_plate(other_root, other_part, 50.0, 50.0);
            ASSERT_TRUE(rename_in_tree(other_part, "Other part"));
            break;
        }
        case StepBefore::none: {
            // A history holding no step at all, as the part had been made
            // without one.
            history_manager* history = harness.history();
            ASSERT_TRUE(api_run([&] {
                            while (event_qvl* e = history->get_LastAddedUndoEvent())
                                history->erase_UndoEvent(e);
                        }).ok());
            break;
        }
        }
    }

    // A mouse event at the pixel as the window hands it to the tool
    // manager: with the view's own input position, which a dimension
    // measures its drag on.
    void mouse(int kind, ToolPoint at, bool left)
    {
        const InterfacePtr<IVMInputPosition> position = vm_make_input_event(
            &harness.window().view(), at.x, at.y, left ? vm_button_left : vm_button_none, 0, left, false);
        if (kind == 1)
            harness.tools().set_ButtonState(1);
        (void)harness.tools().ProcessMouseEvent(kind, ToolMouse{at, left, false, position.get()});
        if (kind == 2)
            harness.tools().set_ButtonState(0);
    }

    // The owner's dimension of the parameter pressed on its line and
    // dragged `length` the way that grows its value, in steps, then let
    // go; false when the press did not take that dimension.
    bool drag_dimension(entity_qvl* owner, int parameter, double length)
    {
        InterfacePtr<EntityDisplayObject> object(maker.object_of(owner, model_view, parameter));
        if (!object) {
            ADD_FAILURE() << "no dimension of parameter " << parameter;
            return false;
        }
        const DimensionShape& shape = object.query<IQVLDimension>()->get_Shape();
        const vm_vec3 on_line = shape.t + (shape.u - shape.t) * 0.5;
        const vm_vec3 to = on_line + object->get_DragDirection() * length;
        const ToolPoint from_pixel = harness.pixel_of(on_line.x, on_line.y, on_line.z);
        const ToolPoint to_pixel = harness.pixel_of(to.x, to.y, to.z);
        const double start = owner->get_DoubleParameter(parameter);
        mouse(0, from_pixel, false);
        mouse(1, from_pixel, true);
        constexpr int steps = 4;
        for (int i = 1; i <= steps; ++i)
            mouse(0,
                  {from_pixel.x + (to_pixel.x - from_pixel.x) * i / steps,
                   from_pixel.y + (to_pixel.y - from_pixel.y) * i / steps},
                  true);
        const bool taken = owner->get_DoubleParameter(parameter) != start;
        mouse(2, to_pixel, true);
        return taken;
    }

    // What the test saw before the drag, with the other document's
    // history when it has one.
    struct Before {
        ModelSeen model;
        ListSeen other_undo;
    };
    Before seen_before()
    {
        return {seen_in(harness), other_root != nullptr
                                      ? newest_first(other_root->get_HistoryManager()->get_LastAddedUndoEvent())
                                      : ListSeen{}};
    }
    // The part saves to the text it saved before, and both histories hold
    // the very events, in the same order, they held before.
    void expect_as_before(const Before& before)
    {
        const ModelSeen after = seen_in(harness);
        EXPECT_TRUE(after.text == before.model.text) << "the part saves as before the drag";
        EXPECT_EQ(after.undo, before.model.undo);
        EXPECT_EQ(after.redo, before.model.redo);
        if (other_root != nullptr) {
            EXPECT_EQ(newest_first(other_root->get_HistoryManager()->get_LastAddedUndoEvent()), before.other_undo);
        }
    }

    display::FeatureDimensionObjectMaker maker;
    ScopedNeighbour<dimensions::FeatureDimensionDrawing> installed_maker{&maker};
    flange_creation::Result made;
    smpart_manager* other_root = nullptr;
};

class ReliefDimensionDrag : public DimensionDrags, public ::testing::WithParamInterface<RefusedDrag> {
protected:
    ReliefDimensionDrag() { make_flange(relief_for(GetParam().parameter)); }

    // The relief draws no dimension of its gap; one is drawn for it by the
    // same maker, along the slot at the flange's end nearer x 100, that
    // grows the gap as the mouse goes towards x 0 (the room the view has),
    // to drag the gap as the relief's own dimensions are dragged.
    void draw_gap_dimension()
    {
        FeatureDimension gap;
        gap.parameter = relief_profile::gap_id;
        gap.view_type = model_view;
        gap.placed = true;
        gap.from = SPAposition(80.0 + made.relief->get_Sizes().gap, plate_width, 2.0);
        gap.to = SPAposition(80.0, plate_width, 2.0);
        gap.offset_direction = SPAvector(0.0, 1.0, 0.0);
        gap.offset = 8.0;
        ASSERT_TRUE(maker.show(made.relief, gap, true));
    }
};

constexpr int depth = relief_profile::depth_id;
constexpr int gap = relief_profile::gap_id;
constexpr int extra = relief_profile::extra_depth_id;

TEST_P(ReliefDimensionDrag, PastThePlateIsRefusedAndLeavesEverythingAsBeforeThePress)
{
    ASSERT_NE(made.relief, nullptr);
    const RefusedDrag& drag = GetParam();
    if (drag.parameter == relief_profile::gap_id) {
        ASSERT_NO_FATAL_FAILURE(draw_gap_dimension());
    }
    ASSERT_NO_FATAL_FAILURE(take_step_before(drag.before));
    const Before before = seen_before();
    const relief_profile::Sizes sizes = made.relief->get_Sizes();
    const std::size_t shown = harness.message_box_texts().size();

    EXPECT_TRUE(drag_dimension(made.relief, drag.parameter, drag_length(drag.parameter)))
        << "the press took another dimension";

    const std::vector<std::string> boxes = harness.message_box_texts();
    ASSERT_EQ(boxes.size(), shown + 1) << "one message";
    // The band under the flange reaches the far side before the slots do
    // when the depth is dragged; the slots go first otherwise.
    const std::string why = drag.parameter == depth ? "deep, would be deeper than the plate under it (60)"
                                                    : "deeper than the plate there (60): they would cut it through.";
    EXPECT_EQ(boxes.back().rfind("The relief \"Relief 1\"", 0), 0u) << boxes.back();
    EXPECT_NE(boxes.back().find(why), std::string::npos) << boxes.back();
    expect_as_before(before);
    EXPECT_EQ(made.relief->get_Align(), relief_profile::distance);
    const relief_profile::Sizes left = made.relief->get_Sizes();
    EXPECT_DOUBLE_EQ(left.depth, sizes.depth);
    EXPECT_DOUBLE_EQ(left.gap, sizes.gap);
    EXPECT_DOUBLE_EQ(left.extra_depth, sizes.extra_depth);
}

INSTANTIATE_TEST_SUITE_P(
    RefusalTable, ReliefDimensionDrag,
    ::testing::Values(RefusedDrag{"DepthAfterARename", depth, StepBefore::rename},
                      RefusedDrag{"DepthAfterAMenuChange", depth, StepBefore::menu_change},
                      RefusedDrag{"DepthAfterAStepInAnotherDocument", depth, StepBefore::other_document},
                      RefusedDrag{"DepthWithNothingBefore", depth, StepBefore::none},
                      RefusedDrag{"GapAfterARename", gap, StepBefore::rename},
                      RefusedDrag{"GapAfterAMenuChange", gap, StepBefore::menu_change},
                      RefusedDrag{"GapAfterAStepInAnotherDocument", gap, StepBefore::other_document},
                      RefusedDrag{"GapWithNothingBefore", gap, StepBefore::none},
                      RefusedDrag{"ExtraDepthAfterARename", extra, StepBefore::rename},
                      RefusedDrag{"ExtraDepthAfterAMenuChange", extra, StepBefore::menu_change},
                      RefusedDrag{"ExtraDepthAfterAStepInAnotherDocument", extra, StepBefore::other_document},
                      RefusedDrag{"ExtraDepthWithNothingBefore", extra, StepBefore::none}),
    [](const ::testing::TestParamInfo<RefusedDrag>& info) { return std::string(info.param.name); });

// A wall that cannot stand over its bend whatever the edit: the rebuild
// after the drag is refused by the walls.
class WallThatCannotStand : public WallsOverBendsNeighbour {
public:
    static constexpr const char* refusal =
        "The wall \"Sketch 1\" can no longer stand over its bend \"Bend 1\": the change leaves the bend no length.";

    std::unique_ptr<NotedWalls> note_walls(smpart*) override { return std::make_unique<Noted>(); }

private:
    struct Noted : NotedWalls {
        WallsFitted fit() override { return {refusal, {}}; }
    };
};

// The bend's width, shown once its menu's "Distance and Width" was chosen,
// dragged narrower while the walls refuse the rebuild: the walls' one
// message, and everything as before the press, the bend 60 wide.
class BendDimensionDrag : public DimensionDrags, public ::testing::WithParamInterface<StepBefore> {
protected:
    BendDimensionDrag()
    {
        make_flange(flange_creation::relief_rectangular);
        if (made.bend == nullptr)
            return;
        EXPECT_TRUE(made.bend->on_context_menu_command(nullptr, flange_bend_feature::cmd_distance_and_width));
        made.bend->set_ShowDisplayObjects(true);
    }
};

TEST_P(BendDimensionDrag, ThatTheWallsRefuseLeavesEverythingAsBeforeThePress)
{
    ASSERT_NE(made.bend, nullptr);
    ASSERT_NO_FATAL_FAILURE(take_step_before(GetParam()));
    const Before before = seen_before();
    const double width = made.bend->get_DoubleParameter(flange_placement::width_id);
    ASSERT_DOUBLE_EQ(width, 60.0);
    const std::size_t shown = harness.message_box_texts().size();
    WallThatCannotStand walls;
    const ScopedNeighbour<WallsOverBendsNeighbour> refusing(&walls);

    EXPECT_TRUE(drag_dimension(made.bend, flange_placement::width_id, -10.0)) << "the press took another dimension";

    const std::vector<std::string> boxes = harness.message_box_texts();
    ASSERT_EQ(boxes.size(), shown + 1) << "one message";
    EXPECT_EQ(boxes.back(), WallThatCannotStand::refusal);
    expect_as_before(before);
    EXPECT_DOUBLE_EQ(made.bend->get_DoubleParameter(flange_placement::width_id), width);
}

std::string step_name(StepBefore step)
{
    switch (step) {
    case StepBefore::rename:
        return "AfterARename";
    case StepBefore::menu_change:
        return "AfterAMenuChange";
    case StepBefore::other_document:
        return "AfterAStepInAnotherDocument";
    case StepBefore::none:
        break;
    }
    return "WithNothingBefore";
}

void PrintTo(StepBefore step, std::ostream* out) { *out << step_name(step); }

INSTANTIATE_TEST_SUITE_P(RefusalTable, BendDimensionDrag,
                         ::testing::Values(StepBefore::rename, StepBefore::menu_change, StepBefore::other_document,
                                           StepBefore::none),
                         [](const ::testing::TestParamInfo<StepBefore>& info) { return step_name(info.param); });

}  // namespace dimension_drag_refusal

