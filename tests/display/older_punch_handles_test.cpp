// What the older punch's handles tell through the display's real objects, on
// a 100 x 100 x 2 plate drawn on the part's base sketch plane: both Origin
// widgets show its position (Origin, 25), its dimensions' texts come from
// the dimensions' floor, "Show All" brings back what the user hid, and a
// drag of the flat-pattern widget onto a snap point makes that point the
// punch's measure origin in one undo step.

#include "display/coordinate_system_display_object.h"
#include "display/punch_display_object_maker.h"
#include "display_test_support.h"
#include "features/feature_create_operations.h"
#include "features/flat_feature.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/neighbours/dimensions_neighbour.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "options/options_holder.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/command_ids.h"
#include "platform/services/settings_profile.h"
#include "platform/vm/math/spa_convert.h"
#include "punch/punch_feature.h"
#include "punch/punch_feature_create_operations.h"
#include "root/model_test_support.h"
#include "sketch/sketch_create_operations.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point_kinds.h"

#include <map>
#include <string>

using namespace display_test;

namespace {

// Stands for the dimensions' floor: the objects it drew and the parameter
// each one shows.
class DrawnDimensions : public DimensionsNeighbour {
public:
    // Answers only for the punch set by the test and for an object listed in the map. Otherwise it
    // returns false and leaves the parameter as it was.
    bool feature_dimension_parameter(ENTITY* owner, IVMDisplayObject* object, int& parameter) override
    {
        const auto found = shown.find(object);
        if (owner != punch || found == shown.end())
            return false;
        parameter = found->second;
        return true;
    }
    // Stays null until a test sets it, and until then no real punch gets an answer.
    const ENTITY* punch = nullptr;
    std::map<IVMDisplayObject*, int> shown;
};

class OlderPunchHandles : public ::testing::Test {
protected:
    // The order matters: the root must exist before it is made active, the part before its plane
    // and plate, and the plane before the flat object that is drawn on it.
    void SetUp() override
    {
        register_punch_feature_classes();
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<model_test::active_root>(root);
        // The thickness of 2 is what later lifts the model view's handles to z 2.
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 1.0, "").ok());
        ASSERT_TRUE(api_qvl_create_sketch_plane(part, {}, {}, 0, &plane).ok());
        // Snap points within 2 x 5 of the handle are taken.
        plane->set_SnapSpacingX(5.0);
        plane->set_SnapSpacingY(5.0);
        ASSERT_TRUE(api_qvl_create_flat_feature(part, &plate).ok());
        ASSERT_TRUE(plate->create_FlatObject({}, {}, 0, true, plane).ok());
        const SPAposition corners[] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
        std::vector<EDGE*> edges;
        // The modulo closes the outline: at i = 3 the line runs from (0, 100) back to (0, 0).
        for (int i = 0; i < 4; ++i) {
            EDGE* e = nullptr;
            ASSERT_TRUE(api_curve_line(corners[i], corners[(i + 1) % 4], e).ok());
            edges.push_back(e);
        }
        ASSERT_TRUE(plate->get_FlatObject()->build_Body1D(edges).ok());
        // The helpers look up the plate's corner vertex, so the plate is regenerated before any
        // punch is placed.
        ASSERT_FALSE(regenerate_part(part).status.is_error());
    }

    // A round punch measured from the plate's corner (0, 0), shown.
    punch_feature* shown_round(double diameter, double d1, double d2)
    {
        punch_feature* punch = nullptr;
        // The helpers use EXPECT because the ASSERT macros return without a value and so don't
        // compile in a function that returns a pointer.
        EXPECT_TRUE(api_qvl_create_punch_feature(part, &punch).ok());
        punch->set_Diameter(diameter);
        punch->set_SketchPlane(plane);
        VERTEX_REFERENCE corner;
        VERTEX* vertex = nullptr;
        EXPECT_TRUE(find_vertex_reference_at(plate->get_FlatObject(), SPAposition(0, 0, 0), corner, vertex));
        EXPECT_TRUE(punch->set_MeasureOriginSnapPoint(new snap_point_vertex(punch, punch, true, corner)));
        // The distances count from the measure origin, here the corner (0, 0), so they give the
        // punch's centre directly.
        punch->set_Distances(d1, d2);
        EXPECT_TRUE(punch->build_Outline().ok());
        EXPECT_FALSE(regenerate_part(part).status.is_error());
        // The maker makes its objects at the first show, so the outline object, widgets and
        // handles can be asked for only after this.
        punch->set_ShowDisplayObjects(true);
        return punch;
    }

    // A 20 x 10 rectangle turned by 90 degrees about its centre, which
    // stands at (30, 20) from the plate's corner: corners (35, 10),
    // (35, 30), (25, 30), (25, 10); its own x axis runs along the plate's y.
    punch_feature* shown_turned_rectangle()
    {
        punch_feature* punch = nullptr;
        EXPECT_TRUE(api_qvl_create_punch_feature(part, &punch).ok());
        punch->set_Kind(punch_feature::Kind::rectangular);
        punch->set_SizeX(20.0);
        punch->set_SizeY(10.0);
        punch->set_Rotation(90.0);
        punch->set_SketchPlane(plane);
        VERTEX_REFERENCE corner;
        VERTEX* vertex = nullptr;
        EXPECT_TRUE(find_vertex_reference_at(plate->get_FlatObject(), SPAposition(0, 0, 0), corner, vertex));
        EXPECT_TRUE(punch->set_MeasureOriginSnapPoint(new snap_point_vertex(punch, punch, true, corner)));
        // The distances lead to the centre, not to a corner. The rectangle's own corner (10, 5)
        // turns by 90 degrees to (-5, 10) and lands at (25, 30).
        punch->set_Distances(30.0, 20.0);
        EXPECT_TRUE(punch->build_Outline().ok());
        EXPECT_FALSE(regenerate_part(part).status.is_error());
        punch->set_ShowDisplayObjects(true);
        return punch;
    }

    IVMDisplayObject* as_shown(EntityDisplayObject* object) const
    {
        // Both interface pointers are temporaries, so the raw pointer returned is good only while
        // someone else, the maker or the test, holds the object.
        return InterfacePtr<EntityDisplayObject>(object).query<IVMDisplayObject>().get();
    }

    static SPAposition hole_centre(const punch_feature* punch)
    {
        // Takes the centre from the built outline's box and not from the punch's stored position,
        // so it shows whether the geometry really followed a change.
        return punch->get_OutlineObject()->get_OutlineBox().mid();
    }

    fixed_options options;
    display::PunchDisplayObjectMaker maker;
    // Members are destroyed in reverse order, so each installer must be declared after the object
    // it points to. It is then gone before that object is.
    ScopedNeighbour<PunchDisplayObjects> installed_maker{&maker};
    DrawnDimensions dimensions;
    ScopedNeighbour<DimensionsNeighbour> installed_dimensions{&dimensions};
    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    sketch_plane* plane = nullptr;
    flat_feature* plate = nullptr;
    std::unique_ptr<model_test::active_root> active;
};

TEST_F(OlderPunchHandles, TheWidgetsShowTheOriginAndTheDimensionsTheirParameters)
{
    // The second distance is 0 on purpose, for the text without a value checked at the end.
    punch_feature* punch = shown_round(10.0, 30.0, 0.0);
    dimensions.punch = punch;
    // View type 2 is the flat pattern and 3 the model. Each has a widget of its own.
    for (int view_type : {2, 3}) {
        SCOPED_TRACE(view_type);
        IVMDisplayObject* widget = as_shown(maker.origin_widget_of(punch, view_type));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(maker.parameter_of(punch, widget), punch_feature::origin_id);
        std::string text;
        ASSERT_TRUE(punch->get_DisplayText(widget, text, 0));
        EXPECT_EQ(text, "Origin");
    }
    IVMDisplayObject* outline = as_shown(maker.object_of(punch));
    EXPECT_EQ(maker.parameter_of(punch, outline), 0) << "the outline object shows no parameter";
    EXPECT_EQ(maker.parameter_of(nullptr, as_shown(maker.origin_widget_of(punch, 2))), 0) << "another owner's";

    // Two dimension objects the dimensions' floor drew (stand-ins: the
    // punch's own objects are none of them).
    static char drawn[2];
    // The two bytes only provide two distinct addresses. No call may go through these pointers,
    // they are just looked up in the map.
    IVMDisplayObject* distance1 = reinterpret_cast<IVMDisplayObject*>(&drawn[0]);
    IVMDisplayObject* distance2 = reinterpret_cast<IVMDisplayObject*>(&drawn[1]);
    dimensions.shown = {{distance1, punch_feature::distance1_id}, {distance2, punch_feature::distance2_id}};
    std::string text;
    ASSERT_TRUE(punch->get_DisplayText(distance1, text, 0));
    EXPECT_EQ(text, "Distance 1 (30)");
    ASSERT_TRUE(punch->get_DisplayText(distance2, text, 0));
    EXPECT_EQ(text, "Distance 2") << "a zero shows the name alone";
}

TEST_F(OlderPunchHandles, ShowAllBringsBackWhatTheUserHid)
{
    punch_feature* punch = shown_round(10.0, 30.0, 20.0);
    std::vector<EntityDisplayObject*> objects = {maker.object_of(punch), maker.origin_widget_of(punch, 2),
                                                 maker.origin_widget_of(punch, 3)};
    for (EntityDisplayObject* o : objects) {
        ASSERT_NE(o, nullptr);
        o->set_HiddenByUser(true);
    }
    // Goes in through the context menu's command, so the punch's handling of the command is tested
    // along with the showing.
    EXPECT_TRUE(punch->on_context_menu_command(nullptr, services::ids::ID_SHOW_ALL));
    for (EntityDisplayObject* o : objects)
        EXPECT_FALSE(o->get_HiddenByUser());
    EXPECT_TRUE(maker.object_of(punch)->get_Visible()) << "still shown";
}

// The flat-pattern widget let go at (52, 4) snaps to the middle of the
// plate's lower edge (50, 0): that point becomes the punch's own measure
// origin, distances (2, 4), and the whole drag undoes in one step.
TEST_F(OlderPunchHandles, ADragOfTheRealWidgetTakesTheSnappedMeasureOrigin)
{
    // The options are read from a test profile that lasts for this test, so it must be in place
    // before the options holder is created and loaded.
    services::ScopedTestProfile profile;
    COptionsHolder::Create();
    COptionsHolder::LoadAll(false);
    PartRegeneration pass;
    // With the regeneration pass installed, the drag and the undo can rebuild the part themselves.
    // The test calls no regeneration after the punch is placed, yet expects the hole to move.
    ScopedNeighbour<RegenerationNeighbour> regeneration(&pass);
    punch_feature* punch = shown_round(4.0, 30.0, 20.0);
    IVMDisplayObject* handle = as_shown(maker.origin_widget_of(punch, 2));
    ASSERT_NE(handle, nullptr);
    snap_point* first_origin = punch->get_MeasureOriginSnapPoint();
    history_manager* history = root->get_HistoryManager();
    // The redo list is emptied before the text is saved, and again after the undo, so the two
    // saved texts differ only if the model itself does.
    history->clear_RedoList();
    const std::string before = model_test::save_text_undated(root);

    // The press returns false and still has an effect: it fills the plane with the snap points
    // that the move looks through.
    EXPECT_FALSE(punch->on_widget_press(nullptr, handle));
    EXPECT_FALSE(plane->get_SnapPoints().empty()) << "the press makes the plane's snap points";
    // The test records the events by hand in the order a drag needs: the state before the move,
    // then the change of position with its old and new values, then the end of the drag.
    record_delta_state_event();
    const SPAposition was = punch->get_Position();
    SPAposition taken;
    // The point (52, 4) is about 4.5 from (50, 0), the root of 2 x 2 + 4 x 4, and so within the
    // reach of 10. The move only notes the snapped point as pending. The measure origin changes
    // when the drag ends.
    ASSERT_TRUE(punch->set_PositionParameter(static_cast<ParameterId>(25), SPAposition(52.0, 4.0, 0.0), taken, 1, 0));
    record_change_position_event(punch, 25, was, punch->get_Position());
    ASSERT_NE(punch->get_PendingMeasureOrigin(), nullptr);
    EXPECT_TRUE(punch->on_widget_drag(nullptr, handle));

    EXPECT_EQ(punch->get_PendingMeasureOrigin(), nullptr);
    snap_point* origin = punch->get_MeasureOriginSnapPoint();
    ASSERT_NE(origin, nullptr);
    EXPECT_NE(origin, first_origin);
    // The punch stays where it was dropped and its distances are measured anew: 52 - 50 = 2 and 4
    // - 0 = 4.
    EXPECT_TRUE(is_equal(punch->get_MeasureOrigin(), SPAposition(50.0, 0.0, 0.0)));
    EXPECT_NEAR(punch->get_Distance1(), 2.0, 1e-9);
    EXPECT_NEAR(punch->get_Distance2(), 4.0, 1e-9);
    EXPECT_TRUE(is_equal(hole_centre(punch), SPAposition(52.0, 4.0, 0.0)));
    EXPECT_TRUE(plane->get_SnapPoints().empty()) << "the drag's end clears them";

    ASSERT_TRUE(history->undo_last_group());
    // The pointers are compared, so the undo must bring back the very same snap point object and
    // not an equal copy.
    EXPECT_EQ(punch->get_MeasureOriginSnapPoint(), first_origin);
    EXPECT_TRUE(is_equal(hole_centre(punch), SPAposition(30.0, 20.0, 0.0)));
    history->clear_RedoList();
    // Comparing inside EXPECT_TRUE keeps a failure short, where EXPECT_EQ would print both saved
    // texts.
    EXPECT_TRUE(model_test::save_text_undated(root) == before);
    COptionsHolder::Destroy();
}

// Each handle stands at its end of a distance or the middle of a side and
// drags its value up away from the punch: outward for the sizes.
TEST_F(OlderPunchHandles, TheSixHandlesStandAtTheDistancesEndsAndTheSidesMiddles)
{
    punch_feature* punch = shown_turned_rectangle();
    // What one handle must show: its parameter, its place in the flat pattern, the unit direction
    // in which dragging raises the value, and its text.
    struct Expected {
        int parameter;
        SPAposition at;
        SPAvector direction;
        const char* text;
    };
    // The order is that of the maker's slots, 0 to 5. The sizes' handles stand half a size from
    // the centre (30, 20): Size X 10 up and down, as its axis is turned onto the plate's y, and
    // Size Y 5 to the left and right.
    const Expected expected[] = {
        {punch_feature::distance1_id, {30, 0, 0}, {1, 0, 0}, "Distance 1 (30)"},
        {punch_feature::distance2_id, {0, 20, 0}, {0, 1, 0}, "Distance 2 (20)"},
        {punch_feature::size_x_id, {30, 30, 0}, {0, 1, 0}, "Size X (20)"},
        {punch_feature::size_x_id, {30, 10, 0}, {0, -1, 0}, "Size X (20)"},
        {punch_feature::size_y_id, {25, 20, 0}, {-1, 0, 0}, "Size Y (10)"},
        {punch_feature::size_y_id, {35, 20, 0}, {1, 0, 0}, "Size Y (10)"},
    };
    // The model places the sketch plane on the plate's upper face, z 2.
    constexpr double lift = 2.0;
    for (int view_type : {2, 3}) {
        for (int slot = 0; slot < 6; ++slot) {
            SCOPED_TRACE(testing::Message() << "view " << view_type << " handle " << slot + 1);
            const Expected& e = expected[slot];
            EntityDisplayObject* handle = maker.handle_of(punch, view_type, slot);
            ASSERT_NE(handle, nullptr);
            EXPECT_TRUE(handle->get_Visible());
            EXPECT_EQ(handle->get_Entity(), punch);
            EXPECT_EQ(handle->get_ParameterId(), e.parameter);
            EXPECT_EQ(handle->get_DragKind(), widget_drag_length);
            // The flat pattern is drawn at z 0, so only the model view's handle is lifted.
            const SPAposition at = view_type == 2 ? e.at : e.at + SPAvector(0.0, 0.0, lift);
            EXPECT_TRUE(is_equal(vm_to_position(handle->get_DragOrigin()), at));
            // With the origin already checked, comparing the tip of the arrow checks the direction
            // and its length of 1 together.
            EXPECT_TRUE(is_equal(vm_to_position(handle->get_DragOrigin() + handle->get_DragDirection()),
                                 e.at + e.direction + (view_type == 2 ? SPAvector() : SPAvector(0.0, 0.0, lift))));
            EXPECT_EQ(maker.parameter_of(punch, as_shown(handle)), e.parameter) << "found by its object";
            std::string text;
            ASSERT_TRUE(punch->get_DisplayText(as_shown(handle), text, 0));
            EXPECT_EQ(text, e.text);
        }
    }

    // Size X to 30: the handles follow the new sides at the next display.
    double taken = 0.0;
    // The centre stays at (30, 20) and half the new size is 15, so the two Size X handles move
    // from y 30 and 10 to y 35 and 5.
    ASSERT_TRUE(punch->set_DoubleParameter(static_cast<ParameterId>(punch_feature::size_x_id), 30.0, taken, 0));
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    punch->update_display();
    EXPECT_TRUE(is_equal(vm_to_position(maker.handle_of(punch, 2, 2)->get_DragOrigin()), SPAposition(30, 35, 0)));
    EXPECT_TRUE(is_equal(vm_to_position(maker.handle_of(punch, 2, 3)->get_DragOrigin()), SPAposition(30, 5, 0)));
}

TEST_F(OlderPunchHandles, ACircleShowsThreeHandlesAndAllHideWithTheDisplayObjects)
{
    punch_feature* punch = shown_round(10.0, 30.0, 20.0);
    for (int view_type : {2, 3}) {
        // A circle has handles for its two distances and its diameter, in slots 0 to 2. The maker
        // still has objects for slots 3 to 5, which are only hidden.
        for (int slot = 0; slot < 6; ++slot)
            EXPECT_EQ(maker.handle_of(punch, view_type, slot)->get_Visible(), slot < 3) << view_type << " " << slot;
        EXPECT_EQ(maker.handle_of(punch, view_type, 2)->get_ParameterId(), punch_feature::diameter_id);
    }
    // The centre (30, 20) plus the radius of 5 along x gives (35, 20).
    EXPECT_TRUE(is_equal(vm_to_position(maker.handle_of(punch, 2, 2)->get_DragOrigin()), SPAposition(35, 20, 0)))
        << "on the rim along the plane's x";

    // Hiding keeps the handle objects: they can still be asked for, and the next show makes them
    // visible again.
    punch->set_ShowDisplayObjects(false);
    for (int view_type : {2, 3})
        for (int slot = 0; slot < 6; ++slot)
            EXPECT_FALSE(maker.handle_of(punch, view_type, slot)->get_Visible());
    punch->set_ShowDisplayObjects(true);
    EXPECT_TRUE(maker.handle_of(punch, 3, 0)->get_Visible());

    // Hidden by the user is a state apart from the punch's own showing, and Show All has to clear
    // it on the handles too.
    maker.handle_of(punch, 3, 1)->set_HiddenByUser(true);
    EXPECT_TRUE(punch->on_context_menu_command(nullptr, services::ids::ID_SHOW_ALL));
    EXPECT_FALSE(maker.handle_of(punch, 3, 1)->get_HiddenByUser());

    // Suppressing hides the handles although the display objects are still switched on.
    punch->set_Suppressed(true);
    EXPECT_FALSE(maker.handle_of(punch, 2, 0)->get_Visible()) << "a suppressed punch shows no handle";
}

TEST_F(OlderPunchHandles, TheHandlesGoWithThePunch)
{
    punch_feature* punch = shown_turned_rectangle();
    // This reference of the test's own keeps the handle alive after the maker drops it, so its
    // state can still be read below.
    InterfacePtr<EntityDisplayObject> kept(maker.handle_of(punch, 3, 4));
    ASSERT_TRUE(kept);
    ASSERT_TRUE(api_run([&] { punch->erase(); }).ok());
    // The punch is erased by now, so from here on its pointer serves only to look things up in the
    // maker.
    EXPECT_EQ(maker.handle_of(punch, 3, 4), nullptr);
    EXPECT_FALSE(kept->get_Visible());
    // A handle that outlives its punch must let go of it, or it would go on pointing at an erased
    // entity.
    EXPECT_EQ(kept->get_Entity(), nullptr);
    EXPECT_EQ(maker.parameter_of(punch, as_shown(kept.get())), 0);
}

}  // namespace
