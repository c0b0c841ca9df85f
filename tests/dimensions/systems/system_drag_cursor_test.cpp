// The cursor side of a system's reference drag: the flat under the cursor
// offers its sketch plane, the pick ray meets that plane, and the dragged
// reference sits on the nearest snap point there; the end commits it. The
// widgets and the tool manager report each move through on_widget_release
// and the end through on_widget_drag.

#include "dimensions/systems/coordinate_system3d.h"
#include "dimensions/systems/dimension_system3d.h"
#include "dimensions/systems/system_create_operations.h"
#include "drag_pick_tool_manager.h"
#include "model/history/history_manager.h"
#include "model/neighbours/regeneration_neighbour.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"
#include "objects_test_support.h"
#include "reference_dimension_test_support.h"
#include "sketch/sketch_create_operations.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point_kinds.h"

namespace {

using namespace dimensions;
using dimensions_test::DragPickToolManager;

// Only counts: the drags' own regeneration of the placed part is not what
// these tests look at.
class counting_regeneration final : public RegenerationNeighbour {
public:
    bool regenerate_part(smpart*) override
    {
        ++count;
        return true;
    }
    int count = 0;
};

const SPAvector down(0.0, 0.0, -1.0);
// Along the plane: this ray never meets it.
const SPAvector sideways(1.0, 0.0, 0.0);

class SystemDragCursor : public dimensions_test::ActiveModel {
protected:
    void SetUp() override
    {
        dimensions_test::ActiveModel::SetUp();
        base_plate = plate_on_own_plane(base, base_plane, 45.0, 40.0);
        placed_plate = plate_on_own_plane(placed, placed_plane, 10.0, 5.0);
    }

    // A part with a sketch plane and a plate of w × h on it from the origin,
    // regenerated so that its corners are snap points of the plane.
    flat_object* plate_on_own_plane(smpart*& part, sketch_plane*& plane, double w, double h)
    {
        flat_object* flat = nullptr;
        EXPECT_TRUE(api_qvl_create_smpart(root, &part, 1.0, 1.0, "Steel").ok());
        EXPECT_TRUE(api_qvl_create_sketch_plane(part, {}, {}, 0, &plane).ok());
        auto* plates = new objects_test::plate_feature(part, "Plates");
        EXPECT_TRUE(api_qvl_create_flat_object(plates, 0, true, plane, &flat).ok());
        EXPECT_TRUE(flat->build_Body1D(objects_test::rectangle(0.0, 0.0, w, h)).ok());
        plates->objects.push_back(flat);
        EXPECT_FALSE(regenerate_part(part).status.is_error());
        return flat;
    }

    template <class System>
    void place(System* system, ParameterId id, const SPAposition& p)
    {
        ASSERT_TRUE(api_run([&] {
            system->set_SnapPointParameter(id, new snap_point_position(system, nullptr, false, p), 0);
        }).ok());
    }

    counting_regeneration regeneration;
    ScopedNeighbour<RegenerationNeighbour> regeneration_installed{&regeneration};
    DragPickToolManager tools;
    smpart* base = nullptr;
    smpart* placed = nullptr;
    sketch_plane* base_plane = nullptr;
    sketch_plane* placed_plane = nullptr;
    flat_object* base_plate = nullptr;
    flat_object* placed_plate = nullptr;
};

SPAposition model_position(const snap_point* s)
{
    SPAposition p(-1.0, -1.0, -1.0);
    EXPECT_NE(s, nullptr);
    if (s != nullptr) {
        EXPECT_TRUE(s->get_ModelPosition(p));
    }
    return p;
}

// The placed part's system has its major axis along model y from (30, 40).
// Dragged over the base plate, the major end snaps onto the plate's corner
// (45, 40) nearest to the cursor at (44, 41): the x axis turns onto model
// x. A flat of the placed part itself, which would move with the frame,
// offers no plane; a ray along the plane moves nothing. The release commits
// the corner as one undo step.
TEST_F(SystemDragCursor, ACoordinateSystemsDragSnapsOntoTheCornerUnderTheCursorOnAnotherPart)
{
    coordinate_system3d* system = nullptr;
    ASSERT_TRUE(api_run([&] { ASSERT_TRUE(api_qvl_create_coordinate_system3d(placed, &system).ok()); }).ok());
    place(system, system_origin, SPAposition(30.0, 40.0, 1.0));
    place(system, system_major_start, SPAposition(30.0, 40.0, 1.0));
    place(system, system_major_end, SPAposition(30.0, 55.0, 1.0));
    place(system, system_minor_start, SPAposition(30.0, 40.0, 1.0));
    place(system, system_minor_end, SPAposition(22.0, 41.0, 1.0));
    system->update_Axes();
    snap_point* before = system->get_MajorAxisEnd();

    ASSERT_TRUE(api_run([&] {
        ASSERT_TRUE(system->begin_Drag(system_major_end));
        EXPECT_EQ(system->get_SnapPlane(), nullptr) << "the origin lies on no plane";

        tools.cursor(SPAposition(44.0, 41.0, 50.0), down, base_plate);
        EXPECT_TRUE(system->on_widget_release(nullptr, nullptr));
        EXPECT_EQ(system->get_SnapPlane(), base_plane);
        const SPAposition snapped = system->get_ReferencePositions()[2];
        EXPECT_NEAR(snapped.x(), 45.0, 1e-9);
        EXPECT_NEAR(snapped.y(), 40.0, 1e-9);
        EXPECT_NEAR(snapped.z(), 1.0, 1e-9) << "the corners lie on the plate's top, 1.0 thick";
        EXPECT_NEAR(system->get_Axes().x.x(), 1.0, 1e-9);

        tools.cursor(SPAposition(1.0, 4.0, 50.0), down, placed_plate);
        EXPECT_TRUE(system->on_widget_release(nullptr, nullptr));
        EXPECT_EQ(system->get_SnapPlane(), base_plane) << "the placed part's own flat";
        EXPECT_NEAR(system->get_ReferencePositions()[2].x(), 0.0, 1e-9) << "the base corner (0, 0)";
        EXPECT_NEAR(system->get_ReferencePositions()[2].y(), 0.0, 1e-9);

        tools.cursor(SPAposition(44.0, 39.0, 50.0), down, nullptr);
        EXPECT_TRUE(system->on_widget_release(nullptr, nullptr));
        tools.cursor(SPAposition(1.0, 4.0, 0.0), sideways, nullptr);
        EXPECT_TRUE(system->on_widget_release(nullptr, nullptr)) << "ignored, not refused";
        EXPECT_NEAR(system->get_ReferencePositions()[2].x(), 45.0, 1e-9) << "the missed event moved nothing";
        EXPECT_NEAR(system->get_ReferencePositions()[2].y(), 40.0, 1e-9);

        EXPECT_FALSE(system->on_widget_drag(nullptr, nullptr));
    }).ok());
    EXPECT_FALSE(system->is_dragging());
    EXPECT_EQ(system->get_SnapPlane(), nullptr);
    const SPAposition committed = model_position(system->get_MajorAxisEnd());
    EXPECT_NEAR(committed.x(), 45.0, 1e-9);
    EXPECT_NEAR(committed.y(), 40.0, 1e-9);
    EXPECT_EQ(regeneration.count, 1) << "the placed part follows its frame";

    ASSERT_TRUE(root->get_HistoryManager()->undo_last_group());
    EXPECT_EQ(system->get_MajorAxisEnd(), before);
    EXPECT_FALSE(system->on_widget_release(nullptr, nullptr)) << "no drag under way";
}

// Without a widget the press drags the system by its origin, or its measure
// point when the pick found the measure point's ball (code 1024). Any flat
// offers its plane: the origin snaps onto one plate's corner (0, 5), the
// measure point onto the other's (45, 40), measured x 45, y 35 in the
// model-aligned frame.
TEST_F(SystemDragCursor, ADimensionSystemsPressOnItsMeasureBallDragsTheMeasurePointOntoACorner)
{
    dimension_system3d* system = nullptr;
    ASSERT_TRUE(api_run([&] { system = new dimension_system3d(dimension_system_name); }).ok());
    place(system, system_origin, SPAposition(0.0, 0.0, 0.0));
    place(system, system_major_start, SPAposition(0.0, 0.0, 0.0));
    place(system, system_major_end, SPAposition(1.0, 0.0, 0.0));
    place(system, system_minor_start, SPAposition(0.0, 0.0, 0.0));
    place(system, system_minor_end, SPAposition(0.0, 1.0, 0.0));
    place(system, system_measure_point, SPAposition(5.0, 5.0, 0.0));
    system->update_Axes();

    ASSERT_TRUE(system->on_widget_press(nullptr, nullptr));
    ASSERT_TRUE(api_run([&] {
        tools.cursor(SPAposition(1.0, 4.0, 9.0), down, placed_plate);
        ASSERT_TRUE(system->on_widget_release(nullptr, nullptr));
        EXPECT_NEAR(system->get_ReferencePositions()[0].x(), 0.0, 1e-9) << "the origin, onto the corner (0, 5)";
        EXPECT_NEAR(system->get_ReferencePositions()[0].y(), 5.0, 1e-9);
        (void)system->on_widget_drag(nullptr, nullptr);
    }).ok());

    int ball = 0;
    tools.picked_code = 1024;
    tools.picked_entity = reinterpret_cast<ENTITY*>(&ball);
    ASSERT_TRUE(system->on_widget_press(nullptr, nullptr));
    ASSERT_TRUE(api_run([&] {
        tools.cursor(SPAposition(44.0, 41.0, 9.0), down, base_plate);
        ASSERT_TRUE(system->on_widget_release(nullptr, nullptr));
        EXPECT_EQ(system->get_SnapPlane(), base_plane);
        EXPECT_NEAR(system->get_ReferencePositions()[1].x(), 45.0, 1e-9);
        EXPECT_NEAR(system->get_ReferencePositions()[1].y(), 40.0, 1e-9);
        EXPECT_FALSE(system->on_widget_drag(nullptr, nullptr));
    }).ok());
    tools.picked_entity = nullptr;

    const SPAposition measured = model_position(system->get_MeasurePoint());
    EXPECT_NEAR(measured.x(), 45.0, 1e-9);
    EXPECT_EQ(system->get_MeasurePoint()->get_Feature(), system) << "one of the system's snap points";
    system->update_Axes();
    EXPECT_NEAR(system->get_DoubleParameter(measured_x), 45.0, 1e-9);
    EXPECT_NEAR(system->get_DoubleParameter(measured_y), 35.0, 1e-9) << "from the origin at (0, 5)";
    EXPECT_NEAR(system->get_DoubleParameter(measured_z), 0.0, 1e-9) << "both corners on a plate's top";
}

}  // namespace
