// The Origin widgets of a punch feature: where they stand in the flat-pattern
// and model views, the drag that moves the punch as one undo step, the text
// they show and "Show All", on a 100 x 100 x 2 plate.

#include "display/coordinate_system_display_object.h"
#include "display/punch_display_object_maker.h"
#include "display_test_support.h"
#include "features/feature_create_operations.h"
#include "features/flat_feature.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/command_ids.h"
#include "platform/vm/math/spa_convert.h"
#include "punch/punch_feature_circular.h"
#include "punch/punch_feature_create_operations.h"
#include "root/model_test_support.h"
#include "sketch/sketch_create_operations.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point_kinds.h"

using namespace display_test;

namespace {

// Exercises the two Origin widgets of a punch, one for the flat pattern and one for the model
// view. The fixture sets up a plate, the display object maker and the history; the tests then make
// punches as recorded undo groups and fetch their widgets from the maker by view type. Dragging a
// widget changes the punch's distances, which in turn move the widget and the outline. Saved model
// text is compared to show that undo and redo restore the model exactly.
class PunchOriginWidget : public ::testing::Test {
protected:
    void SetUp() override
    {
        register_punch_feature_classes();
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 1.0, "").ok());
        ASSERT_TRUE(api_qvl_create_flat_feature(part, &plate).ok());
        ASSERT_TRUE(plate->create_FlatObject({}, {}, 0, true, nullptr).ok());
        const SPAposition corners[] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
        std::vector<EDGE*> edges;
        for (int i = 0; i < 4; ++i) {
            EDGE* e = nullptr;
            ASSERT_TRUE(api_curve_line(corners[i], corners[(i + 1) % 4], e).ok());
            edges.push_back(e);
        }
        ASSERT_TRUE(plate->get_FlatObject()->build_Body1D(edges).ok());
        // Corner references are looked up on the regenerated plate, so this comes before any call
        // of plate_corner.
        ASSERT_FALSE(regenerate_part(part).status.is_error());
        history = root->get_HistoryManager();
    }

    // Takes flat-pattern coordinates that must match a corner of the plate. If none is found the
    // test is marked failed, but the function still returns a reference that was not filled in by
    // a match.
    VERTEX_REFERENCE plate_corner(double x, double y)
    {
        VERTEX_REFERENCE corner;
        VERTEX* vertex = nullptr;
        EXPECT_TRUE(find_vertex_reference_at(plate->get_FlatObject(), SPAposition(x, y, 0), corner, vertex));
        return corner;
    }

    // A circle of diameter 10 measured from the plate's corner at `from`,
    // made as the punch tool makes it: one undo group.
    punch_feature_circular* recorded_punch(double d1, double d2, sketch_plane* plane = nullptr,
                                           SPAposition from = SPAposition(0, 0, 0))
    {
        // Starts the undo group before the punch is made, so that one undo removes the creation
        // together with the size, origin and distances set below.
        record_delta_state_event();
        punch_feature_circular* punch = nullptr;
        EXPECT_TRUE(api_qvl_create_punch_feature_circular(part, &punch).ok());
        record_create_entity_event(punch);
        double taken = 0.0;
        punch->set_DoubleParameter(static_cast<ParameterId>(punch_feature_ver2::diameter_id), 10.0, taken, 0);
        // Null when the caller gives no plane; the distances then run along the x and y of the
        // flat pattern, as the drag test relies on.
        punch->set_SketchPlane(plane);
        EXPECT_TRUE(punch->set_MeasureOriginSnapPoint(
            new snap_point_vertex(punch, punch, true, plate_corner(from.x(), from.y()))));
        punch->set_Distances(d1, d2);
        // Brings the outline up to date without regenerating the part, so a recorded punch has its
        // flat outline but has not gone through a regeneration here.
        EXPECT_TRUE(punch->update_Outline().ok());
        return punch;
    }

    // View type 2 is the flat pattern and 3 is the model view, the same numbers the widgets report
    // as their display kind.
    EntityDisplayObject* widget(const ENTITY* punch, int view_type) const
    {
        return maker.origin_widget_of(punch, view_type);
    }

    fixed_options options;
    display::PunchDisplayObjectMaker maker;
    // Declared after the maker and so destroyed before it, which keeps the slot from outliving the
    // maker. The regeneration pair below is ordered likewise.
    ScopedNeighbour<PunchDisplayObjects> installed_maker{&maker};
    PartRegeneration pass;
    ScopedNeighbour<RegenerationNeighbour> regeneration{&pass};
    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    flat_feature* plate = nullptr;
    std::unique_ptr<model_test::active_root> active;
    history_manager* history = nullptr;
};

// On a plane anchored at (100, 0) and (100, 100) a punch 30 and 20 from the
// corner (100, 0) stands at (80, 30) of the flat pattern.
TEST_F(PunchOriginWidget, TheWidgetsStandAtThePunchCentreOfEachViewAndDragItsOrigin)
{
    sketch_plane* plane = nullptr;
    ASSERT_TRUE(api_qvl_create_sketch_plane(part, plate_corner(100, 0), plate_corner(100, 100), 0, &plane).ok());
    // The new plane is regenerated before a punch is measured on it.
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    // The plane's first axis runs from (100, 0) towards (100, 100), which is +y, and its second
    // axis points to -x. So 30 goes up to y = 30, and 20 goes back to x = 80.
    punch_feature_circular* punch = recorded_punch(30.0, 20.0, plane, SPAposition(100, 0, 0));
    punch->set_ShowDisplayObjects(true);
    struct Case {
        int view_type;
        SPAposition centre;
        SPAvector normal;
    };
    SPAvector x, y, z;
    punch->get_PlacedAxes(x, y, z);
    // The flat centre is a fixed expectation, while the model centre and normal are taken from the
    // punch's own placement. Both widgets must then pass the same checks.
    for (const Case& c : {Case{2, {80, 30, 0}, {0, 0, 1}}, Case{3, punch->get_PlacedCenterPosition(), z}}) {
        EntityDisplayObject* w = widget(punch, c.view_type);
        ASSERT_NE(w, nullptr) << c.view_type;
        EXPECT_TRUE(w->get_Visible());
        EXPECT_EQ(w->get_Entity(), punch);
        EXPECT_EQ(w->get_DisplayKind(), c.view_type);
        expect_near(w->get_DragOrigin(), vm_from_spa(c.centre), 1e-9);
        expect_near(w->get_DragDirection(), vm_from_spa(c.normal), 1e-12);
        EXPECT_EQ(w->get_ParameterId(), 25);
        EXPECT_EQ(w->get_DragKind(), widget_drag_position);
        EXPECT_DOUBLE_EQ(InterfacePtr<EntityDisplayObject>(w).query<IQVLWidget>()->get_Size(), 0.0)
            << "a point, no axis";
        std::string text;
        // The text comes from the punch, which is handed the widget and answers for it.
        EXPECT_TRUE(
            punch->get_DisplayText(InterfacePtr<EntityDisplayObject>(w).query<IVMDisplayObject>().get(), text, 0));
        EXPECT_EQ(text, "Origin");
    }
    // One switch on the punch hides both widgets, yet they still exist and can be fetched.
    punch->set_ShowDisplayObjects(false);
    EXPECT_FALSE(widget(punch, 2)->get_Visible());
    EXPECT_FALSE(widget(punch, 3)->get_Visible());
}

// A drag of the flat-pattern widget from the punch at (20, 30) to (40, 50):
// the distances follow every move, the part is regenerated at the end, and
// the drag is its own undo step, apart from the punch's creation.
TEST_F(PunchOriginWidget, ADragMovesThePunchAsOneExactUndoStep)
{
    // Taken before the punch exists, as the state to which undoing everything must return.
    const std::string empty = model_test::save_text_undated(root);
    punch_feature_circular* punch = recorded_punch(20.0, 30.0);
    punch->set_ShowDisplayObjects(true);
    const std::string placed = model_test::save_text_undated(root);
    InterfacePtr<EntityDisplayObject> w(widget(punch, 2));
    ASSERT_TRUE(w);
    auto view = test_view();

    // The drag starts exactly on the widget, at the punch's centre, so the later positions
    // translate directly into distances.
    ASSERT_TRUE(w->OnBeginDrag(at_model(view.get(), 20, 30).get()));
    EXPECT_TRUE(punch->get_OriginDragging());
    // A move in between: the distances and the widget follow at once, with the drag still open.
    w->OnDrag(at_model(view.get(), 35, 45).get());
    EXPECT_DOUBLE_EQ(punch->get_Distance1(), 35.0);
    EXPECT_DOUBLE_EQ(punch->get_Distance2(), 45.0);
    expect_near(w->get_DragOrigin(), {35, 45, 0}, 1e-9);
    // The release point counts as a last move, so the punch ends at (40, 50) and not at the (35,
    // 45) of the move before.
    w->OnEndDrag(at_model(view.get(), 40, 50).get());
    EXPECT_FALSE(punch->get_OriginDragging());
    EXPECT_DOUBLE_EQ(punch->get_Distance1(), 40.0);
    EXPECT_DOUBLE_EQ(punch->get_Distance2(), 50.0);
    // The middle of the outline's box is the circle's centre, which shows that the outline was
    // rebuilt and not just the distances changed.
    EXPECT_TRUE(is_equal(punch->get_OutlineFlat()->get_OutlineBox().mid(), SPAposition(40, 50, 0)));
    const std::string dragged = model_test::save_text_undated(root);
    // If the drag had left the saved text unchanged, the comparisons after undo would prove
    // nothing.
    ASSERT_NE(dragged, placed);

    // A single undo goes from (40, 50) back to (20, 30), past the move in between, so the whole
    // drag is one group.
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_DOUBLE_EQ(punch->get_Distance1(), 20.0);
    EXPECT_DOUBLE_EQ(punch->get_Distance2(), 30.0);
    EXPECT_TRUE(is_equal(punch->get_OutlineFlat()->get_OutlineBox().mid(), SPAposition(20, 30, 0)));
    ASSERT_TRUE(history->redo_last_group());
    EXPECT_TRUE(model_test::save_text_undated(root) == dragged);
    ASSERT_TRUE(history->undo_last_group());
    // The placed text was saved with nothing to redo, so the redo list is emptied to compare like
    // with like.
    history->clear_RedoList();
    EXPECT_TRUE(model_test::save_text_undated(root) == placed);
    // The creation is the step before, whole.
    ASSERT_TRUE(history->undo_last_group());
    history->clear_RedoList();
    EXPECT_TRUE(model_test::save_text_undated(root) == empty);
}

TEST_F(PunchOriginWidget, ShowAllClearsWhatTheUserHidAndSwitchesTheDisplayObjectsOff)
{
    punch_feature_circular* punch = recorded_punch(20.0, 30.0);
    punch->set_ShowDisplayObjects(true);
    // The outline object and both widgets, since the command has to reach all three.
    std::vector<EntityDisplayObject*> objects = {maker.object_of(punch), widget(punch, 2), widget(punch, 3)};
    for (EntityDisplayObject* o : objects)
        o->set_HiddenByUser(true);
    // The return value reports that the punch handled the command.
    EXPECT_TRUE(punch->on_context_menu_command(nullptr, services::ids::ID_SHOW_ALL));
    for (EntityDisplayObject* o : objects)
        EXPECT_FALSE(o->get_HiddenByUser());
    // Clearing the hidden flags does not by itself show anything. That flag and visibility are
    // separate, and the widgets are hidden here because the display switch is now off.
    EXPECT_FALSE(punch->get_ShowDisplayObjects());
    EXPECT_FALSE(widget(punch, 2)->get_Visible());
    EXPECT_FALSE(widget(punch, 3)->get_Visible());
}

TEST_F(PunchOriginWidget, WithoutItsDimensionDisplayAPunchStillShowsItsWidgets)
{
    punch_feature_circular* punch = recorded_punch(20.0, 30.0);
    bool taken = true;
    // Turned off before the display objects are shown, so the widgets are shown for the first time
    // with the dimension rows already absent.
    punch->set_BooleanParameter(static_cast<ParameterId>(punch_feature_ver2::dimension_display_id), false, taken, 1);
    punch->set_ShowDisplayObjects(true);
    EXPECT_FALSE(punch->get_DimensionRows().shown());
    EXPECT_TRUE(widget(punch, 2)->get_Visible());
    EXPECT_TRUE(widget(punch, 3)->get_Visible());
}

TEST_F(PunchOriginWidget, AnUndoneOrErasedPunchTakesItsWidgetsOutOfTheViews)
{
    punch_feature_circular* punch = recorded_punch(20.0, 30.0);
    punch->set_ShowDisplayObjects(true);
    ASSERT_TRUE(widget(punch, 2)->get_Visible());
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_FALSE(widget(punch, 2)->get_Visible());
    EXPECT_FALSE(widget(punch, 3)->get_Visible());
    ASSERT_TRUE(history->redo_last_group());
    // Switched on again after the redo, so the erase below starts from shown widgets.
    punch->set_ShowDisplayObjects(true);
    // Keeps the model view's widget at hand after the erase, when the maker can no longer be
    // relied on to return it.
    InterfacePtr<EntityDisplayObject> kept(widget(punch, 3));
    ASSERT_TRUE(api_run([&] { punch->erase(); }).ok());
    EXPECT_FALSE(kept->get_Visible());
    EXPECT_EQ(kept->get_Entity(), nullptr) << "let go with the punch";
}

}  // namespace
