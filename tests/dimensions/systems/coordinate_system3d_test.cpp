// A coordinate system takes its frame from five snap points and keeps it
// through its record.

#include "dimensions/systems/coordinate_system3d.h"
#include "model/history/history_manager.h"
#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"
#include "model/framework/model_version.h"
#include "platform/kernel/sat/sat_file.h"
#include "reference_dimension_test_support.h"
#include "sketch/snap_point_kinds.h"

#include <string>

namespace {

using namespace dimensions;
using CoordinateSystem3d = dimensions_test::ActiveModel;

// A system on a vertex at (30, 40, 0) whose major axis runs along model y
// and whose minor direction points along model -x.
coordinate_system3d* snapped_system()
{
    coordinate_system3d* system = nullptr;
    EXPECT_TRUE(api_run([&] {
        system = new coordinate_system3d();
        const auto place = [system](ParameterId id, const SPAposition& p) {
            system->set_SnapPointParameter(id, new snap_point_position(system, nullptr, false, p), 0);
        };
        place(system_origin, SPAposition(30.0, 40.0, 0.0));
        place(system_major_start, SPAposition(30.0, 40.0, 0.0));
        place(system_major_end, SPAposition(30.0, 55.0, 0.0));
        place(system_minor_start, SPAposition(30.0, 40.0, 0.0));
        place(system_minor_end, SPAposition(22.0, 41.0, 0.0));
    }).ok());
    return system;
}

TEST_F(CoordinateSystem3d, APartPlacedInTheFrameSitsOnTheSnappedVertexAndTurnsWithIt)
{
    coordinate_system3d* system = snapped_system();
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->regenerate_end().is_done());

    const SPAposition local_corner(10.0, 0.0, 0.0);
    const SPAposition placed = local_corner * system->get_FrameTransform();
    EXPECT_NEAR(placed.x(), 30.0, 1e-12);
    EXPECT_NEAR(placed.y(), 50.0, 1e-12);
    EXPECT_NEAR(placed.z(), 0.0, 1e-12);
    EXPECT_NEAR(system->get_Axes().y.x(), -1.0, 1e-12);
    EXPECT_NEAR(system->get_Axes().z.z(), 1.0, 1e-12);

    // Moving the vertex it was snapped to moves the part with it.
    ASSERT_TRUE(api_run([&] {
        system->set_SnapPointParameter(system_origin,
                                       new snap_point_position(system, nullptr, false, SPAposition(0.0, 0.0, 5.0)), 0);
    }).ok());
    (void)system->regenerate_end();
    const SPAposition moved = local_corner * system->get_FrameTransform();
    EXPECT_NEAR(moved.x(), 0.0, 1e-12);
    EXPECT_NEAR(moved.y(), 10.0, 1e-12);
    EXPECT_NEAR(moved.z(), 5.0, 1e-12);
}

// Counts the regenerations the system asks for.
class counting_regeneration final : public RegenerationNeighbour {
public:
    bool regenerate_part(smpart* part) override
    {
        regenerated.push_back(part);
        return true;
    }
    std::vector<smpart*> regenerated;
};

// A part placed by the system: dragging the major end from (30, 55) onto a
// snap point at (45, 40) turns the frame's x axis onto model x; the commit is
// one undo group that gives the old reference and frame back, and the part
// is regenerated in the new frame.
TEST_F(CoordinateSystem3d, ACommittedDragUndoesInOneStep)
{
    counting_regeneration regeneration;
    ScopedNeighbour<RegenerationNeighbour> installed(&regeneration);
    smpart* part = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(root, &part, 1.0, 1.0, "Steel").ok());
    coordinate_system3d* system = snapped_system();
    snap_point* target = nullptr;
    ASSERT_TRUE(api_run([&] {
        system->set_OwnerEntity(part);
        target = new snap_point_position(part, nullptr, false, SPAposition(45.0, 40.0, 0.0));
    }).ok());
    system->update_Axes();
    snap_point* before = system->get_MajorAxisEnd();

    ASSERT_TRUE(api_run([&] {
        ASSERT_TRUE(system->begin_Drag(system_major_end));
        system->drag_To(SPAposition(44.0, 41.0, 0.0), target);
        EXPECT_NEAR(system->get_ReferencePositions()[2].x(), 45.0, 1e-12) << "the drag sits on the snap point";
        EXPECT_TRUE(system->end_Drag());
    }).ok());
    ASSERT_NE(system->get_MajorAxisEnd(), before);
    EXPECT_NEAR(system->get_Axes().x.x(), 1.0, 1e-12);
    EXPECT_NEAR(system->get_Axes().y.y(), 1.0, 1e-12) << "the minor direction (-8, 1) keeps y on its side";
    ASSERT_EQ(regeneration.regenerated.size(), 1u);
    EXPECT_EQ(regeneration.regenerated[0], part);

    ASSERT_TRUE(root->get_HistoryManager()->undo_last_group());
    EXPECT_EQ(system->get_MajorAxisEnd(), before);
    system->update_Axes();
    EXPECT_NEAR(system->get_Axes().x.y(), 1.0, 1e-12);
    EXPECT_NEAR(system->get_Axes().y.x(), -1.0, 1e-12);

    ASSERT_TRUE(root->get_HistoryManager()->redo_last_group());
    EXPECT_NE(system->get_MajorAxisEnd(), before);
}

// Dropped on the snap point it already references, or on none, the drag
// records nothing, springs back and only regenerates the owner part.
TEST_F(CoordinateSystem3d, ADragOntoItsOwnSnapPointOrNothingCommitsNothing)
{
    counting_regeneration regeneration;
    ScopedNeighbour<RegenerationNeighbour> installed(&regeneration);
    smpart* part = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(root, &part, 1.0, 1.0, "Steel").ok());
    coordinate_system3d* system = snapped_system();
    snap_point* same_place = nullptr;
    ASSERT_TRUE(api_run([&] {
        system->set_OwnerEntity(part);
        same_place = new snap_point_position(part, nullptr, false, SPAposition(30.0, 55.0, 0.0));
    }).ok());
    snap_point* before = system->get_MajorAxisEnd();
    history_manager* history = get_active_history_manager();
    const auto* last_event = history != nullptr ? history->get_LastAddedUndoEvent() : nullptr;

    for (const snap_point* found : {same_place, static_cast<snap_point*>(nullptr)}) {
        ASSERT_TRUE(system->begin_Drag(system_major_end));
        system->drag_To(SPAposition(0.0, 0.0, 0.0), found);
        EXPECT_FALSE(system->end_Drag());
        EXPECT_EQ(system->get_MajorAxisEnd(), before);
        EXPECT_NEAR(system->get_ReferencePositions()[2].y(), 55.0, 1e-12) << "springs back";
    }
    EXPECT_EQ(regeneration.regenerated.size(), 2u);
    history = get_active_history_manager();
    EXPECT_EQ(history != nullptr ? history->get_LastAddedUndoEvent() : nullptr, last_event);
    EXPECT_FALSE(system->begin_Drag(system_measure_point)) << "a coordinate system has no measure point";
}

TEST_F(CoordinateSystem3d, AnEmptyOrUnknownReferenceIsRefusedOrKeepsTheFrame)
{
    coordinate_system3d* system = snapped_system();
    (void)system->regenerate_end();
    EXPECT_FALSE(system->set_SnapPointParameter(system_measure_point, nullptr, 0));
    EXPECT_EQ(system->get_SnapPointParameter(system_measure_point), nullptr);
    // Both axis directions along y: the frame stays as it was.
    ASSERT_TRUE(api_run([&] {
        system->set_SnapPointParameter(system_minor_end,
                                       new snap_point_position(system, nullptr, false, SPAposition(30.0, 90.0, 0.0)), 0);
    }).ok());
    (void)system->regenerate_end();
    EXPECT_NEAR(system->get_Axes().y.x(), -1.0, 1e-12);
    EXPECT_EQ(system->get_IntegerParameter(system_origin), 0);
    EXPECT_EQ(system->get_Cursor(), qvl_cursor::coordinate_system);
}

TEST_F(CoordinateSystem3d, ItsRecordReadsBackWithTheSameFrame)
{
    coordinate_system3d* system = snapped_system();
    ASSERT_TRUE(api_run([&] {
        system->set_MajorAxis(1);
        system->set_MinorSide(0);
        system->set_Size(7.5);
        system->set_XAxisWidgets(true);
    }).ok());
    (void)system->regenerate_end();

    ENTITY_LIST list;
    list.add(system);
    std::string text;
    ASSERT_TRUE(api_save_entity_list_to_text(list, text).ok());
    EXPECT_NE(text.find("coordinate_system3d"), std::string::npos);

    // A bare entity list carries no model root to name its model version.
    const int file_version = get_file_model_version();
    set_file_model_version(get_current_model_version());
    ENTITY_LIST read;
    const outcome restored = api_restore_entity_list_from_text(text, read);
    set_file_model_version(file_version);
    ASSERT_TRUE(restored.ok()) << restored.message();
    coordinate_system3d* again = nullptr;
    for (ENTITY* e : read)
        if (is_coordinate_system3d(e)) again = static_cast<coordinate_system3d*>(e);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->get_MajorAxis(), 1);
    EXPECT_EQ(again->get_MinorSide(), 0);
    EXPECT_EQ(again->get_Size(), 7.5);
    EXPECT_EQ(again->get_DisplayFlags(), 18 | coordinate_system3d::x_axis_widgets_bit);
    ASSERT_NE(again->get_MinorAxisEnd(), nullptr);
    (void)again->regenerate_end();
    // Major along y as the y axis, minor side 0: x from the minor direction.
    EXPECT_NEAR(again->get_Axes().y.y(), 1.0, 1e-12);
    EXPECT_TRUE(is_equal(again->get_FrameTransform(), system->get_FrameTransform()));
    const SPAposition p = SPAposition(1.0, 2.0, 3.0) * again->get_FrameTransform();
    EXPECT_NEAR(p.x(), 29.0, 1e-12);
    EXPECT_NEAR(p.y(), 42.0, 1e-12);
    EXPECT_NEAR(p.z(), -3.0, 1e-12);
}

}  // namespace
