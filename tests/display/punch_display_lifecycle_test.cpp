// Punch features make their display object when they are made, show and hide
// it through undo, redo and erase, and let it go when they end; the object
// draws the punch's outline where the feature placed it on a 100 x 100 x 2
// plate.

#include <cmath>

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
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/edge.h"
#include "punch/punch_feature_circular.h"
#include "punch/punch_feature_create_operations.h"
#include "root/model_test_support.h"
#include "sketch/snap_point_kinds.h"

using namespace display_test;

namespace {

// Follows a punch's display object through creation, showing, undo, redo, suppression and erasure.
// The fixture installs a PunchDisplayObjectMaker and a regeneration pass, then builds a plate to
// place punches on. The tests change the punch or the history and ask the maker which object
// belongs to the punch, so the maker is the link between model and display. Its owner count shows
// whether an object was left behind.
constexpr double plate_thickness = 2.0;

// Punches come in two ways here: made directly, where history plays no part, or through
// recorded_punch, which the undo and redo tests need.
class PunchDisplayLifecycle : public ::testing::Test {
protected:
    void SetUp() override
    {
        register_punch_feature_classes();
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, plate_thickness, 1.0, "").ok());
        ASSERT_TRUE(api_qvl_create_flat_feature(part, &plate).ok());
        ASSERT_TRUE(plate->create_FlatObject({}, {}, 0, true, nullptr).ok());
        const SPAposition corners[] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
        std::vector<EDGE*> edges;
        for (int i = 0; i < 4; ++i) {
            EDGE* e = nullptr;
            // The modulo joins the last corner to the first, which closes the outline.
            ASSERT_TRUE(api_curve_line(corners[i], corners[(i + 1) % 4], e).ok());
            edges.push_back(e);
        }
        ASSERT_TRUE(plate->get_FlatObject()->build_Body1D(edges).ok());
        // place() looks up a vertex of this plate, so the plate must be regenerated before any
        // punch is placed.
        ASSERT_FALSE(regenerate_part(part).status.is_error());
        history = root->get_HistoryManager();
    }

    // A circle of diameter 10 measured from the plate's corner (0, 0),
    // placed and regenerated as the punch tool leaves it.
    void place(punch_feature_circular* punch, double d1, double d2)
    {
        double taken = 0.0;
        punch->set_DoubleParameter(static_cast<ParameterId>(punch_feature_ver2::diameter_id), 10.0, taken, 0);
        VERTEX_REFERENCE corner;
        VERTEX* vertex = nullptr;
        ASSERT_TRUE(find_vertex_reference_at(plate->get_FlatObject(), SPAposition(0, 0, 0), corner, vertex));
        ASSERT_TRUE(punch->set_MeasureOriginSnapPoint(new snap_point_vertex(punch, punch, true, corner)));
        punch->set_Distances(d1, d2);
        // Runs after the diameter, origin and distances are set, because the outline depends on
        // all three.
        ASSERT_TRUE(punch->update_Outline().ok());
        ASSERT_FALSE(regenerate_part(part).status.is_error());
    }

    // A punch made as the punch tool makes it: one undo group.
    punch_feature_circular* recorded_punch(double d1, double d2)
    {
        // Opens the undo group before the punch exists. Creation and placement then fall into one
        // group, and a single undo takes back both.
        record_delta_state_event();
        punch_feature_circular* punch = nullptr;
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(api_qvl_create_punch_feature_circular(part, &punch).ok());
        record_create_entity_event(punch);
        place(punch, d1, d2);
        return punch;
    }

    // A punch with no object and a punch with a hidden object both count as not shown.
    bool shown(const ENTITY* punch) const
    {
        EntityDisplayObject* object = maker.object_of(punch);
        return object != nullptr && object->get_Visible();
    }

    // The outline the punch's object draws in the flat-pattern view.
    std::vector<vm_vec3> drawn_flat_outline(const ENTITY* punch) const
    {
        auto drawn = InterfacePtr<EntityDisplayObject>(maker.object_of(punch)).query<IVMDisplayObject>();
        // Takes the first polyline, which is the outline; the marker rings come after it. The
        // result is empty when nothing is drawn.
        for (const auto& p : draw(drawn.get(), flat_filter().get()))
            if (p.kind == vm_primitive_kind::polyline)
                return p.points;
        return {};
    }

    // Installed before any punch is made.
    display::PunchDisplayObjectMaker maker;
    // Declared after the maker, so it is destroyed before it and the slot does not outlive what it
    // refers to. The regeneration pair below follows the same order.
    ScopedNeighbour<PunchDisplayObjects> installed_maker{&maker};
    PartRegeneration pass;
    ScopedNeighbour<RegenerationNeighbour> regeneration{&pass};
    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    flat_feature* plate = nullptr;
    std::unique_ptr<model_test::active_root> active;
    history_manager* history = nullptr;
};

TEST_F(PunchDisplayLifecycle, ANewPunchHasItsObjectFromTheStartAndItDrawsTheOutline)
{
    fixed_options options;
    punch_feature_circular* punch = nullptr;
    ASSERT_TRUE(api_qvl_create_punch_feature_circular(part, &punch).ok());
    EntityDisplayObject* object = maker.object_of(punch);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->get_Entity(), punch);
    // The object exists from creation on but stays hidden until the display objects are switched
    // on.
    EXPECT_FALSE(object->get_Visible());
    EXPECT_EQ(maker.owner_count(), 1u);

    place(punch, 20.0, 30.0);
    punch->set_ShowDisplayObjects(true);
    EXPECT_TRUE(shown(punch));
    // The 24-point circle of radius 5 about (20, 30), starting on its +x side.
    const std::vector<vm_vec3> outline = drawn_flat_outline(punch);
    ASSERT_EQ(outline.size(), 24u);
    for (const vm_vec3& p : outline)
        EXPECT_NEAR(std::hypot(p.x - 20.0, p.y - 30.0), 5.0, 1e-9);
    // The first point is the centre moved by the radius along +x: 20 + 5 = 25.
    expect_near(outline[0], {25.0, 30.0, 0.0}, 1e-9);

    punch->set_ShowDisplayObjects(false);
    EXPECT_FALSE(shown(punch));
}

TEST_F(PunchDisplayLifecycle, UndoHidesANewPunchAndRedoShowsItAgain)
{
    fixed_options options;
    punch_feature_circular* punch = recorded_punch(20.0, 30.0);
    punch->set_ShowDisplayObjects(true);
    ASSERT_TRUE(shown(punch));
    // The punch pointer stays usable after the undo: the checks below go on asking the maker about
    // the same punch, and the redo brings that one back.
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_FALSE(shown(punch));
    ASSERT_TRUE(history->redo_last_group());
    EXPECT_TRUE(shown(punch));
    // The redo restores the placement as well as the visibility. Using at() turns an empty outline
    // into a test failure instead of an invalid read.
    expect_near(drawn_flat_outline(punch).at(0), {25.0, 30.0, 0.0}, 1e-9);
}

TEST_F(PunchDisplayLifecycle, ASuppressedPunchStaysDrawnUntilItIsUndone)
{
    punch_feature_circular* punch = recorded_punch(20.0, 30.0);
    // Suppressing is enough to show the outline; set_ShowDisplayObjects(true) has not been called.
    punch->set_Suppressed(true);
    EXPECT_TRUE(shown(punch)) << "a suppressed punch's outline is drawn";
    // Switching the display objects off does not hide a suppressed punch, but the undo below does.
    punch->set_ShowDisplayObjects(false);
    EXPECT_TRUE(shown(punch));
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_FALSE(shown(punch)) << "an undone punch is not drawn, suppressed or not";
}

TEST_F(PunchDisplayLifecycle, AnErasedPunchHidesItsObjectWhichGoesWhenThePunchEnds)
{
    punch_feature_circular* punch = nullptr;
    ASSERT_TRUE(api_qvl_create_punch_feature_circular(part, &punch).ok());
    place(punch, 20.0, 30.0);
    punch->set_ShowDisplayObjects(true);
    // Holds the object past the erase, because the maker no longer returns it by then and its
    // final state could not be checked otherwise.
    InterfacePtr<EntityDisplayObject> kept(maker.object_of(punch));
    ASSERT_TRUE(api_run([&] { punch->erase(); }).ok());
    EXPECT_EQ(maker.object_of(punch), nullptr);
    EXPECT_FALSE(kept->get_Visible());
    // The object has dropped its punch, so a holder such as this one does not reach an erased
    // entity through it.
    EXPECT_EQ(kept->get_Entity(), nullptr);
    EXPECT_EQ(maker.owner_count(), 0u);
}

TEST_F(PunchDisplayLifecycle, APunchMadeInAFailedTransactionLeavesNoObject)
{
    const auto result = api_run([&] {
        punch_feature_circular* punch = nullptr;
        (void)api_qvl_create_punch_feature_circular(part, &punch);
        // Raised after the punch was made, so the transaction fails with a new punch in it and the
        // rollback has to remove the display object too.
        sys_error(KERN_BAD_ARGUMENT, "stop");
    });
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(maker.owner_count(), 0u);
}

TEST_F(PunchDisplayLifecycle, APunchWithoutObjectGetsOneAtItsFirstShow)
{
    // A punch read from a file is made without its constructor's object.
    punch_feature_circular* restored = nullptr;
    // Calls the default constructor directly instead of the create operation, and that leaves the
    // maker without an object for this punch.
    ASSERT_TRUE(api_run([&] { restored = new punch_feature_circular(); }).ok());
    EXPECT_EQ(maker.object_of(restored), nullptr);
    restored->set_ShowDisplayObjects(true);
    EXPECT_TRUE(shown(restored));
    EXPECT_EQ(maker.object_of(restored)->get_Entity(), restored);
    // This punch was made without a part, so the test erases it itself.
    ASSERT_TRUE(api_run([&] { restored->erase(); }).ok());
}

}  // namespace
