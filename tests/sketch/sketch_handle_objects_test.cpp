// A sketch feature's handle and radius dimension objects as the display
// makes them: a pair of each per index, placed, switched and moved up with
// an inserted vertex, and found again from the object the views report.

#include "display/coordinate_system_display_object.h"
#include "display/dimension_display_object.h"
#include "display/display_seams.h"
#include "display/sketch_display_object_maker.h"
#include "model/framework/context_menu.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model_test_support.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/services/messages.h"
#include "platform/vm/display/display_interfaces.h"
#include "sketch/sketch_editors.h"
#include "sketch/sketch_feature.h"
#include "sketch_test_support.h"

namespace {

// The widget index picks one member of a pair. The flat member is placed in sketch coordinates,
// the model member at the matching point in space.
constexpr int flat_widget = 0;
constexpr int model_widget = 1;

// Turns one of the maker's objects into the interface pointer the views would hand back. The
// result is a bare pointer that holds no reference, so use it only while the pair still exists.
IVMDisplayObject* reported(EntityDisplayObject* object) { return vm_query<IVMDisplayObject>(object).get(); }

class SketchHandleObjects : public sketch_test::SketchPart {
protected:
    // Builds a 40 by 40 square with corner 0 at the origin. Side i runs from corner i to the next
    // one, so side 2 is the top, from (40, 40) to (0, 40).
    void SetUp() override
    {
        SketchPart::SetUp();
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_sketch_feature(part, plane, &sketch).ok());
        ASSERT_TRUE(api_run([&] {
                        // The count has to be set before the corners are moved, because
                        // move_Vertex addresses vertices by index.
                        sketch->reset_Vertices();
                        sketch->set_VertexCount(4);
                        const SPAposition corners[] = {{0, 0, 0}, {40, 0, 0}, {40, 40, 0}, {0, 40, 0}};
                        for (int i = 0; i < 4; ++i)
                            sketch->move_Vertex(i, corners[i]);
                        sketch->create_VertexDimensions(4);
                    }).ok());
        ASSERT_TRUE(sketch->rebuild_Wire(true).ok());
        sketch->set_ShowDisplayObjects(true);
    }

    // The id tells the kind of handle: i is vertex i, ~i is the mid point of side i, and 1000 + i
    // is the centre of side i. So ~2, which is -3, is the middle of the top side.
    EntityDisplayObject* handle(int id, int widget = flat_widget) const
    {
        return maker.sketch_handle_of(sketch, id, widget);
    }

    // Plays a right click and a choice: the menu is filled for the handle first, then the command
    // is sent to the same handle. The menu's own answer is dropped, and only the command's answer
    // is returned.
    bool command_on(int id, int command)
    {
        bool answer = false;
        EXPECT_TRUE(api_run([&] {
                        context_menu menu;
                        (void)sketch->append_context_menu(reported(handle(id)), &menu, 0);
                        answer = sketch->on_context_menu_command(reported(handle(id)), command);
                    }).ok());
        return answer;
    }

    // Must stay declared before installed_maker, which takes its address. Members are destroyed in
    // reverse order, so the installation ends before the maker goes. Both exist before SetUp runs
    // and thus before the sketch is created.
    display::SketchDisplayObjectMaker maker;
    ScopedNeighbour<SketchDisplayObjects> installed_maker{&maker};
    // Held by pointer because it can only be built in SetUp, once the base fixture has run.
    std::unique_ptr<model_test::active_root> active;
    services::ScopedMessageRecorder messages;
    sketch_feature* sketch = nullptr;
};

TEST_F(SketchHandleObjects, EachIndexHasAHandlePairOfEachKindInModeTwoAndARadiusPair)
{
    // Four indices times three kinds of handle (vertex, mid point, centre) give 12 pairs. Radius
    // dimensions have one pair per side.
    EXPECT_EQ(maker.sketch_handle_pair_count(sketch), 12u);
    EXPECT_EQ(maker.radius_dimension_pair_count(sketch), 4u);
    ASSERT_NE(maker.object_of(sketch), nullptr);
    EXPECT_TRUE(maker.object_of(sketch)->get_Visible());

    EntityDisplayObject* flat = handle(2, flat_widget);
    EntityDisplayObject* model = handle(2, model_widget);
    ASSERT_NE(flat, nullptr);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(flat->get_Entity(), sketch);
    EXPECT_TRUE(flat->get_Visible());
    EXPECT_EQ(vm_query<IQVLWidget>(flat)->get_Mode(), 2);
    EXPECT_EQ(flat->get_ParameterId(), 2);
    EXPECT_EQ(flat->get_DragKind(), widget_drag_position);
    EXPECT_EQ(flat->get_DisplayKind(), 2);
    EXPECT_EQ(model->get_DisplayKind(), 3);
    // The flat member reports sketch coordinates, so corner 2 reads (40, 40) wherever the plane
    // lies in space.
    const vm_vec3 at = flat->get_DragOrigin();
    EXPECT_NEAR(at.x, 40.0, 1e-9);
    EXPECT_NEAR(at.y, 40.0, 1e-9);
    // The model member is compared with the position the sketch computes in space, not with a
    // literal, so the check does not depend on the plane's height.
    const SPAposition in_model = sketch->get_Vertex3DPosition(2);
    EXPECT_NEAR(model->get_DragOrigin().z, in_model.z(), 1e-9);
    // The parameter id carries the handle id unchanged, negative ones included.
    EXPECT_EQ(handle(~2)->get_ParameterId(), ~2);

    // A straight side's centre handle cannot be picked; its radius pair is off.
    EXPECT_TRUE(handle(1002)->get_Locked());
    EXPECT_FALSE(handle(2)->get_Locked());
    EXPECT_TRUE(vm_query<IQVLDimension>(maker.radius_dimension_of(sketch, 2, flat_widget))->is_Suppressed());
}

TEST_F(SketchHandleObjects, ReportedObjectsLeadBackToTheirIds)
{
    // Covers all three kinds of id, with the first and last index among them. Both members of a
    // pair must lead back to the same id.
    for (int id : {0, 3, ~1, ~3, 1000, 1002}) {
        for (int widget : {flat_widget, model_widget}) {
            // A value that is no handle id, so a lookup that answers true without writing its
            // result is caught.
            int found = -12345;
            ASSERT_TRUE(maker.sketch_handle_id(sketch, reported(handle(id, widget)), found));
            EXPECT_EQ(found, id);
        }
    }
    int segment = -1;
    EXPECT_TRUE(maker.sketch_radius_dimension_segment(sketch, reported(maker.radius_dimension_of(sketch, 3, 1)),
                                                      segment));
    EXPECT_EQ(segment, 3);
    int id = 0;
    // A lookup takes only its own kind: a radius dimension's object is not a handle, although it
    // belongs to the same sketch.
    EXPECT_FALSE(maker.sketch_handle_id(sketch, reported(maker.radius_dimension_of(sketch, 3, 1)), id));
    // The entity has to match too. This handle belongs to the sketch, so asking for it under the
    // plane finds nothing.
    EXPECT_FALSE(maker.sketch_handle_id(plane, reported(handle(0)), id));
}

TEST_F(SketchHandleObjects, InsertingAVertexMovesTheLaterObjectsUpAndMakesNewOnes)
{
    // The addresses are kept so that the checks below can tell an object moved to a new index from
    // one made afresh.
    EntityDisplayObject* vertex2 = handle(2);
    EntityDisplayObject* vertex3 = handle(3);
    EntityDisplayObject* radius3 = maker.radius_dimension_of(sketch, 3, flat_widget);
    // Splitting side 2 puts the new vertex at index 3. Vertex 2 keeps its index and the old vertex
    // 3 becomes 4, and their objects must go with them.
    EXPECT_TRUE(command_on(~2, sketch_feature::insert_vertex_command));
    ASSERT_EQ(sketch->get_VertexCount(), 5);
    EXPECT_EQ(maker.sketch_handle_pair_count(sketch), 15u);
    EXPECT_EQ(maker.radius_dimension_pair_count(sketch), 5u);
    EXPECT_EQ(handle(2), vertex2);
    EXPECT_EQ(handle(4), vertex3);
    EXPECT_EQ(maker.radius_dimension_of(sketch, 4, flat_widget), radius3);
    EntityDisplayObject* made = handle(3);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, vertex3);
    EXPECT_TRUE(made->get_Visible());
    EXPECT_EQ(vm_query<IQVLWidget>(made)->get_Mode(), 2);
    // Placed where the new vertex stands.
    EXPECT_NEAR(made->get_DragOrigin().x, 20.0, 1e-9);
    // The side's middle is (20, 40), and the new vertex stands an eighth of the side's length
    // outside it: 40 / 8 = 5, hence y = 45.
    EXPECT_NEAR(made->get_DragOrigin().y, 45.0, 1e-9);
    EXPECT_NEAR(handle(4)->get_DragOrigin().x, 0.0, 1e-9);
    EXPECT_NEAR(handle(4)->get_DragOrigin().y, 40.0, 1e-9);
}

TEST_F(SketchHandleObjects, RemovingAVertexMakesThePairsAgainForTheNewCount)
{
    EntityDisplayObject* old_vertex0 = handle(0);
    // An extra reference keeps the object alive after the maker lets go of it, so its final state
    // can still be read. The Release below balances it.
    old_vertex0->AddRef();
    EXPECT_TRUE(command_on(1, sketch_feature::remove_vertex_command));
    ASSERT_EQ(sketch->get_VertexCount(), 3);
    EXPECT_EQ(maker.sketch_handle_pair_count(sketch), 9u);
    EXPECT_EQ(maker.radius_dimension_pair_count(sketch), 3u);
    // The old objects are let go: hidden and no longer reading the sketch.
    EXPECT_FALSE(old_vertex0->get_Visible());
    EXPECT_EQ(old_vertex0->get_Entity(), nullptr);
    old_vertex0->Release();
    EXPECT_TRUE(handle(0)->get_Visible());
    // With corner 1 gone, the old corner 2 at (40, 40) takes index 1.
    EXPECT_NEAR(handle(1)->get_DragOrigin().x, 40.0, 1e-9);
    EXPECT_NEAR(handle(1)->get_DragOrigin().y, 40.0, 1e-9);
}

TEST_F(SketchHandleObjects, AnArcSwitchesItsRadiusPairOnAndConvertToLineOff)
{
    SPAposition taken;
    // A drag is played as record, set, commit inside one api block. An ASSERT in the lambda leaves
    // only the lambda, not the test.
    ASSERT_TRUE(api_run([&] {
                    record_delta_state_event();
                    // The mid point is pulled 20 away from a side whose half length is also 20,
                    // which gives a half circle of radius 20 around (20, 40).
                    ASSERT_TRUE(sketch->set_PositionParameter(~2, SPAposition(20, 60, 0), taken, 1, 0));
                    ASSERT_TRUE(sketch->commit_Edit());
                }).ok());
    sketch->update_display();
    // Kept across the conversion below, so the same object is seen switched on and then off again.
    auto radius = vm_query<IQVLDimension>(maker.radius_dimension_of(sketch, 2, flat_widget));
    EXPECT_FALSE(radius->is_Suppressed());
    EXPECT_FALSE(handle(1002)->get_Locked());
    EXPECT_NEAR(handle(1002)->get_DragOrigin().x, 20.0, 1e-9);
    EXPECT_NEAR(handle(1002)->get_DragOrigin().y, 40.0, 1e-9);

    // Stands in for the dialog and answers at once that the arc is to become a line.
    struct ConvertingEditors : SketchEditors {
        edit_radius_answer edit_radius(sketch_feature&, int, edit_radius_values&) override
        {
            return edit_radius_answer::convert_to_line;
        }
    } editors;
    ScopedNeighbour<SketchEditors> installed{&editors};
    ASSERT_TRUE(api_run([&] {
                    // The double-click goes to the model member while the flat one is being
                    // watched, which shows that both members are switched together.
                    EXPECT_TRUE(sketch->on_display_object_activate(
                        nullptr, reported(maker.radius_dimension_of(sketch, 2, model_widget))));
                }).ok());
    // A straight side has a radius of exactly zero, so no tolerance is used.
    EXPECT_EQ(sketch->get_Radius(2), 0.0);
    EXPECT_TRUE(radius->is_Suppressed());
    EXPECT_TRUE(handle(1002)->get_Locked());
}

TEST_F(SketchHandleObjects, HidingAndShowAll)
{
    // One flat handle and one model dimension are hidden. Show all, sent from a single handle, has
    // to clear the mark on both.
    handle(1)->set_HiddenByUser(true);
    maker.radius_dimension_of(sketch, 0, model_widget)->set_HiddenByUser(true);
    EXPECT_TRUE(command_on(1, sketch_feature::show_all_command));
    EXPECT_FALSE(handle(1)->get_HiddenByUser());
    EXPECT_FALSE(maker.radius_dimension_of(sketch, 0, model_widget)->get_HiddenByUser());

    // Switching the display off acts on visibility. It is separate from the hidden-by-user mark
    // that was just cleared.
    sketch->set_ShowDisplayObjects(false);
    EXPECT_FALSE(handle(1)->get_Visible());
    EXPECT_FALSE(maker.radius_dimension_of(sketch, 0, model_widget)->get_Visible());
    EXPECT_FALSE(maker.object_of(sketch)->get_Visible());
    EXPECT_EQ(sketch->get_Cursor(), qvl_cursor::sketch_feature);
}

}  // namespace

namespace {

TEST_F(SketchHandleObjects, UndoAndRedoOfAnInsertionKeepThePairsInStep)
{
    history_manager* history = root->get_HistoryManager();
    EXPECT_TRUE(command_on(~0, sketch_feature::insert_vertex_command));
    ASSERT_EQ(sketch->get_VertexCount(), 5);
    // A single undo must take back the whole insertion, with the pairs following the vertex count
    // down to 4 and up again on redo.
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(sketch->get_VertexCount(), 4);
    EXPECT_EQ(maker.sketch_handle_pair_count(sketch), 12u);
    EXPECT_EQ(maker.radius_dimension_pair_count(sketch), 4u);
    ASSERT_TRUE(history->redo_last_group());
    EXPECT_EQ(sketch->get_VertexCount(), 5);
    EXPECT_EQ(maker.sketch_handle_pair_count(sketch), 15u);
    EXPECT_EQ(maker.radius_dimension_pair_count(sketch), 5u);
    sketch->update_display();
    // Counts alone would not show objects sitting at the wrong index after the redo, so each
    // vertex handle is compared with its own vertex.
    for (int i = 0; i < 5; ++i) {
        const SPAposition p = sketch->get_VertexPosition(i);
        EXPECT_NEAR(handle(i)->get_DragOrigin().x, p.x(), 1e-9) << i;
        EXPECT_NEAR(handle(i)->get_DragOrigin().y, p.y(), 1e-9) << i;
    }
}

}  // namespace

namespace {

// Ctrl held in the views while a mid-point handle is dragged (flag 1) rounds
// the radius and makes the near half circle of a side of 40 a true one.
TEST_F(SketchHandleObjects, AHandleDragTakesCtrlAsTheViewsHoldIt)
{
    // Replaces the real keyboard, so that each case decides whether Ctrl is held.
    struct HeldKeys : display::KeyStates {
        bool control = false;
        bool control_down() override { return control; }
    } keys;
    ScopedNeighbour<display::KeyStates> held{&keys};
    // For a half side of 20 and radius r the arc rises r - sqrt(r * r - 20 * 20) above its side.
    // With r = 20.04 that is about 18.774, so a mid point placed there gives an unrounded radius
    // of 20.04.
    const double drawn = 20.04;
    const double sagitta = drawn - std::sqrt(drawn * drawn - 400.0);
    struct Case {
        bool control;
        int side;
        SPAposition mid;
        double radius;
    };
    // Each case bends its own side, so the first result does not feed the second. Outside the
    // square is -y for side 0 and +x for side 1. With Ctrl 20.04 becomes 20, without it the radius
    // stays as drawn.
    const Case cases[] = {{true, 0, {20.0, -sagitta, 0.0}, 20.0}, {false, 1, {40.0 + sagitta, 20.0, 0.0}, drawn}};
    for (const Case& c : cases) {
        keys.control = c.control;
        SPAposition taken;
        ASSERT_TRUE(api_run([&] {
                        record_delta_state_event();
                        ASSERT_TRUE(sketch->set_PositionParameter(~c.side, c.mid, taken, 1, 0));
                        ASSERT_TRUE(sketch->commit_Edit());
                    }).ok());
        EXPECT_NEAR(sketch->get_Radius(c.side), c.radius, 1e-9) << c.control;
    }
}

}  // namespace

namespace {

TEST_F(SketchHandleObjects, SuppressingTheSketchHidesItsHandles)
{
    // Checked first, since the hidden state below would prove nothing if the handle had never been
    // visible.
    ASSERT_TRUE(handle(0)->get_Visible());
    ASSERT_TRUE(api_run([&] { sketch->set_Suppressed(true); }).ok());
    EXPECT_FALSE(handle(0)->get_Visible());
    EXPECT_FALSE(handle(~0, model_widget)->get_Visible());
    EXPECT_FALSE(maker.radius_dimension_of(sketch, 0, flat_widget)->get_Visible());
    // A suppressed sketch is not shown for editing.
    EXPECT_TRUE(sketch->edit(1));
    // The edit call answers true although the handles stay hidden, so its answer is no sign that
    // they came up.
    EXPECT_FALSE(handle(0)->get_Visible());
}

}  // namespace

namespace {

// The objects themselves hand the menu, the hover text and the double-click
// on to the sketch.
TEST_F(SketchHandleObjects, TheHandleObjectsCarryTheMenuTextAndDoubleClick)
{
    std::string text;
    EXPECT_TRUE(handle(2, model_widget)->GetDisplayText(nullptr, text));
    EXPECT_EQ(text, "Distance X (40), Distance Y (40)");

    // Side 1 is straight and has no radius to edit. The double-click is declined without any
    // message box.
    EXPECT_FALSE(handle(~1)->OnDoubleClick(nullptr));
    EXPECT_EQ(messages->message_box_count(), 0u);

    context_menu menu;
    ASSERT_TRUE(handle(~1, model_widget)->AppendContextMenu(nullptr, &menu));
    EXPECT_TRUE(menu.contains(sketch_feature::insert_vertex_command));
    // The command changes the outline, so it runs inside an api block, while filling the menu
    // above does not need one.
    ASSERT_TRUE(api_run([&] {
                    EXPECT_TRUE(handle(~1, model_widget)->OnContextMenuCommand(nullptr,
                                                                              sketch_feature::insert_vertex_command));
                }).ok());
    EXPECT_EQ(sketch->get_VertexCount(), 5);
    EXPECT_EQ(maker.sketch_handle_pair_count(sketch), 15u);
}

}  // namespace
