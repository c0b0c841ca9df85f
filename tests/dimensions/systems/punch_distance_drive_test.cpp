// A reference dimension drives a punch: a horizontal dimension in a plane
// turned 60°, from a 100 x 100 x 2 plate's corner vertex to the centre of a
// Ø10 punch, makes the punch's first distance whatever brings the measured
// value to 30, once or as a constraint the part keeps.

#include "dimensions/entities/reference_dimension_ids.h"
#include "dimensions/systems/dimension_system3d_ver2.h"
#include "dimensions/systems/system_create_operations.h"
#include "features/feature_create_operations.h"
#include "features/flat_feature.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/edge_vertex_changes.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "objects_test_support.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "punch/punch_centre_answers.h"
#include "punch/punch_feature_circular.h"
#include "punch/punch_feature_create_operations.h"
#include "reference_dimension_test_support.h"
#include "sketch/snap_point_kinds.h"

#include <cmath>
#include <numbers>

namespace {

using namespace dimensions;

// The id handed to the system as the value to drive; the tests read the result back through
// get_Distance1.
constexpr ParameterId distance1 = 18;
// Its cosine is 0.5, so the measured value changes by half of what Distance 1 changes by, and a
// solve has to move the distance twice as far as the error.
constexpr double sixty_degrees = std::numbers::pi / 3.0;

// Builds a regenerated plate with one round hole, then a dimension from the plate's corner to the
// hole's centre and a free system that drives the punch through it. Each test starts with the
// system unsolved.
class PunchDistanceDrive : public dimensions_test::ActiveModel {
protected:
    void SetUp() override
    {
        dimensions_test::ActiveModel::SetUp();
        register_punch_feature_classes();
        // The 2.0 is the thickness that the first test's volume expectation counts on.
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 1.0, "").ok());
        ASSERT_TRUE(api_qvl_create_flat_feature(part, &plate).ok());
        ASSERT_TRUE(plate->create_FlatObject({}, {}, 0, true, nullptr).ok());
        ASSERT_TRUE(plate->get_FlatObject()->build_Body1D(objects_test::rectangle(0, 0, 100, 100)).ok());
        ASSERT_FALSE(regenerate_part(part).status.is_error());

        ASSERT_TRUE(api_qvl_create_punch_feature_circular(part, &punch).ok());
        double taken = 0.0;
        // Sets the diameter: the expected volumes take out a circle of radius 5.
        punch->set_DoubleParameter(static_cast<ParameterId>(20), 10.0, taken, 0);
        // One vertex serves both as the origin of the punch's distances and as the dimension's
        // start point, so the measured value has no constant offset from the two distances.
        ASSERT_TRUE(find_vertex_reference_at(plate->get_FlatObject(), SPAposition(0, 0, 0), corner));
        ASSERT_TRUE(punch->set_MeasureOriginSnapPoint(new snap_point_vertex(punch, punch, true, corner)));
        // The centre lands at (50, 10) and the hole spans x 45 to 55 and y 5 to 15, wholly inside
        // the plate. It stays inside at every solved distance too, so moving it leaves the volume
        // alone.
        punch->set_Distances(50.0, 10.0);
        ASSERT_TRUE(punch->update_Outline().ok());
        ASSERT_FALSE(regenerate_part(part).status.is_error());
        // Taken before the system exists, as the baseline for the volume after the solve.
        volume_before = part_volume();
        make_dimension_and_system();
    }

    // As the reference dimension tool makes them: the dimension from the
    // corner to the punch's centre, its plane defined by five points with
    // the first axis at 60° about z, and its system driving Distance 1.
    void make_dimension_and_system()
    {
        ASSERT_TRUE(api_run([&] {
            dimension = make_dimension(horizontal_dimension, 3, {}, {});
            dimension->get_StartPoint()->set_SnapPointParameter(
                parameter::snap_point_1, new snap_point_vertex(dimension->get_StartPoint(), nullptr, true, corner), 0);
            dimension->get_EndPoint()->set_SnapPointParameter(
                parameter::snap_point_1, new snap_point_punch_center(dimension->get_EndPoint(), nullptr, true, punch, 256),
                0);
            // The axis ends below are unit vectors, (0.5, 0.866) and (-0.866, 0.5). Their dot
            // product is zero, so the minor axis is the major one turned a further 90°.
            reference_dimension_coordinat_system* plane = dimension->get_Plane();
            const auto place = [plane](ParameterId id, const SPAposition& p) {
                plane->set_SnapPointParameter(id, new snap_point_position(plane, nullptr, false, p), 0);
            };
            place(parameter::plane_origin, SPAposition(0.0, 0.0, 0.0));
            place(parameter::major_axis_start, SPAposition(0.0, 0.0, 0.0));
            place(parameter::major_axis_end, SPAposition(std::cos(sixty_degrees), std::sin(sixty_degrees), 0.0));
            place(parameter::minor_axis_start, SPAposition(0.0, 0.0, 0.0));
            place(parameter::minor_axis_end, SPAposition(-std::sin(sixty_degrees), std::cos(sixty_degrees), 0.0));
            ASSERT_TRUE(api_qvl_create_dimension_system3d_ver2(part, &system).ok());
            // Dimension and system are linked in both directions, here and by
            // set_ReferenceDimension below. The system goes under the root rather than the part,
            // which leaves it free until a test stores it.
            dimension->set_ParametricDimension(system);
            root->add_Feature(system);
            system->set_ReferenceDimension(dimension);
            system->set_DrivenEntity(punch, distance1);
            // Setting the wanted value does not solve: the first test still measures 33.66 after
            // this.
            system->set_WantedValue(30.0);
        }).ok());
    }

    double measured()
    {
        // The axes are refreshed before the value is read, because the punch may have moved since
        // the last reading.
        system->update_Axes();
        return system->get_DoubleParameter(measured_x);
    }

    double part_volume()
    {
        // The united body is made for this measurement and is deleted here once its volume is
        // known. Without a body the expectation fails and the result is 0.
        BODY* solid = part->unite_Bodies3D();
        double volume = 0.0;
        EXPECT_NE(solid, nullptr);
        if (solid != nullptr) {
            EXPECT_TRUE(api_body_volume(solid, volume).ok());
            api_delent(solid);
        }
        return volume;
    }

    // The centre of the punch's outline circle, in the plate's coordinates.
    SPAposition hole_centre()
    {
        ENTITY_LIST edges;
        EXPECT_TRUE(api_get_edges(punch->get_OutlineFlat()->get_Body1D(), edges).ok());
        SPAposition centre, start;
        EXPECT_TRUE(api_qvl_get_circle_edge(static_cast<EDGE*>(edges[0]), centre, start).ok());
        return centre;
    }

    // The dimension's snap point on the punch asks for its centre.
    punch::PunchCentreAnswers punch_centres;
    // Declared after the object it points to, so it is destroyed first and the installed pointer
    // does not outlive the answers.
    ScopedNeighbour<PunchCentres> punch_centres_installed{&punch_centres};
    smpart* part = nullptr;
    flat_feature* plate = nullptr;
    punch_feature_circular* punch = nullptr;
    VERTEX_REFERENCE corner;
    reference_dimension* dimension = nullptr;
    dimension_system3d_ver2* system = nullptr;
    double volume_before = 0.0;
};

// Measured along the turned axis the centre reads 0.5·d1 + (√3/2)·d2: 30 at
// d1 = 60 − 10√3. The relation is linear, so the second change gets there.
constexpr double solved_distance1 = 60.0 - 10.0 * 1.7320508075688772;

TEST_F(PunchDistanceDrive, DrivesDistanceOneToReadThirtyOnTheSecondChangeMovingTheHoleNotTheVolume)
{
    // 0.5 · 50 + 0.866 · 10 = 33.66, so the solve starts 3.66 above the wanted 30.
    EXPECT_NEAR(measured(), 25.0 + 5.0 * std::sqrt(3.0), 1e-9);
    EXPECT_NEAR(hole_centre().x(), 50.0, 1e-9);
    EXPECT_NEAR(volume_before, 100.0 * 100.0 * 2.0 - std::numbers::pi * 25.0 * 2.0, 1e-6);

    record_delta_state_event();
    bool solved = false;
    // The solver's own answer is captured separately, since a successful run does not by itself
    // say that the wanted value was reached. With a slope of 0.5, losing 3.66 takes 7.32 off the
    // distance: 50 becomes 42.68.
    ASSERT_TRUE(api_run([&] { solved = system->solve_constraint(); }).ok());
    ASSERT_TRUE(solved);
    // The old distance is written as a literal because the solve has already replaced it in the
    // punch.
    record_change_double_event(punch, distance1, 50.0, punch->get_Distance1());

    EXPECT_NEAR(punch->get_Distance1(), solved_distance1, 1e-9);
    EXPECT_NEAR(measured(), 30.0, 1e-9);
    EXPECT_NEAR(hole_centre().x(), solved_distance1, 1e-9) << "the hole has moved";
    // The second distance is not driven, so y keeps its 10 while x moves.
    EXPECT_NEAR(hole_centre().y(), 10.0, 1e-9);
    EXPECT_NEAR(part_volume(), volume_before, 1e-6) << "the same hole elsewhere";

    ASSERT_TRUE(root->get_HistoryManager()->undo_last_group());
    EXPECT_NEAR(punch->get_Distance1(), 50.0, 1e-12) << "undo restores the distance";
    // The outline follows the restored distance after a regeneration, and the system, still free,
    // leaves the distance at 50.
    ASSERT_FALSE(regenerate_part(part).status.is_part_failed());
    EXPECT_NEAR(hole_centre().x(), 50.0, 1e-9);
    EXPECT_NEAR(measured(), 25.0 + 5.0 * std::sqrt(3.0), 1e-9) << "a free system does not solve again";
}

// Stored, the constraint holds when the plate is edited and regenerated,
// and when the punch's other distance moves the measured point.
TEST_F(PunchDistanceDrive, StoredAsAConstraintItStillReadsThirtyAfterThePlateIsEditedAndRegenerated)
{
    bool stored = false;
    ASSERT_TRUE(api_run([&] { stored = system->store_Constraint(); }).ok());
    ASSERT_TRUE(stored);
    EXPECT_EQ(punch->get_NextFeature(), system) << "after the punch and the plate it measures from";

    const RegenerationResult first = regenerate_part(part);
    // The first pass finds 33.66 and makes a change, the second uses the slope that change
    // revealed, and the third finds 30 and stops.
    EXPECT_EQ(first.passes, 3) << "stored unsolved: the part's regeneration solves it, on the second change";
    EXPECT_NEAR(measured(), 30.0, 1e-9);

    // Thickness acts along z, while both axes of the measuring plane lie in the xy plane, so the
    // measured value stays at 30.
    part->set_Thickness(3.0);
    const RegenerationResult thicker = regenerate_part(part);
    ASSERT_FALSE(thicker.status.is_part_failed());
    EXPECT_EQ(thicker.passes, 1) << "already at the wanted value: nothing to change";
    EXPECT_NEAR(measured(), 30.0, 1e-9);
    EXPECT_NEAR(punch->get_Distance1(), solved_distance1, 1e-9);
    EXPECT_NEAR(part_volume(), (100.0 * 100.0 - std::numbers::pi * 25.0) * 3.0, 1e-6);

    double taken = 0.0;
    // Raising the second distance from 10 to 20 lifts the measured value to 0.5 · 42.68 + 0.866 ·
    // 20 = 38.66. Taking off 8.66 costs Distance 1 twice that, 17.32, which leaves 25.36.
    punch->set_DoubleParameter(static_cast<ParameterId>(19), 20.0, taken, 0);
    const RegenerationResult moved = regenerate_part(part, punch);
    ASSERT_FALSE(moved.status.is_part_failed());
    EXPECT_EQ(moved.passes, 3) << "two changes, then the error is zero";
    EXPECT_NEAR(measured(), 30.0, 1e-9);
    EXPECT_NEAR(punch->get_Distance1(), 60.0 - 20.0 * std::sqrt(3.0), 1e-9);
    // Reads the outline itself, to show that the geometry followed the parameter.
    EXPECT_NEAR(hole_centre().x(), 60.0 - 20.0 * std::sqrt(3.0), 1e-9);
}

}  // namespace
