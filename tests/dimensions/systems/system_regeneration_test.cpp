// The systems inside the part's regeneration: a stored dimension system is
// solved by every regeneration of its part, and a part stands in the frame
// its coordinate system takes from another part.

#include "dimensions/systems/coordinate_system3d.h"
#include "dimensions/systems/dimension_system3d.h"
#include "dimensions/systems/source_parts_regeneration.h"
#include "dimensions/systems/system_create_operations.h"
#include "driven_plate.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"
#include "objects_test_support.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "reference_dimension_test_support.h"
#include "sketch/sketch_create_operations.h"
#include "sketch/sketch_plane.h"
#include "sketch/sketch_plane_answers.h"
#include "sketch/snap_point_kinds.h"

#include <cmath>
#include <numbers>

namespace {

using namespace dimensions;
using dimensions_test::plate_length;
using dimensions_test::sixty_degrees;
using dimensions_test::test_plate_corner;
using dimensions_test::test_plate_feature;

class SystemRegeneration : public dimensions_test::ActiveModel {
protected:
    void SetUp() override
    {
        dimensions_test::ActiveModel::SetUp();
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 1.0, 1.0, "Steel").ok());
    }

    // A system stored in the plate's part, its x axis turned by `angle`
    // about z at the model origin, measuring the plate's corner (or the
    // fixed origin when `fixed`). The origin and the measured corner lie on
    // the given sketch planes.
    dimension_system3d* stored_system(test_plate_feature* plate, double angle, double wanted, bool fixed = false,
                                      sketch_plane* origin_plane = nullptr, sketch_plane* measured_plane = nullptr)
    {
        dimension_system3d* s = nullptr;
        EXPECT_TRUE(api_run([&] {
            s = new dimension_system3d(dimension_system_name);
            root->add_Feature(s);
            const auto place = [s](ParameterId id, const SPAposition& p) {
                s->set_SnapPointParameter(id, new snap_point_position(s, nullptr, false, p), 0);
            };
            s->set_SnapPointParameter(system_origin, new test_plate_corner(s, nullptr, origin_plane), 0);
            place(system_major_start, SPAposition(0.0, 0.0, 0.0));
            place(system_major_end, SPAposition(std::cos(angle), std::sin(angle), 0.0));
            place(system_minor_start, SPAposition(0.0, 0.0, 0.0));
            place(system_minor_end, SPAposition(-std::sin(angle), std::cos(angle), 0.0));
            s->set_SnapPointParameter(system_measure_point,
                                      new test_plate_corner(s, fixed ? nullptr : plate, measured_plane), 0);
            s->set_DrivenEntity(plate, plate_length);
            s->set_WantedValue(wanted);
            EXPECT_TRUE(s->store_Constraint());
        }).ok());
        return s;
    }

    smpart* part = nullptr;
};

// In a frame turned 60° the corner's x is half the length: the first change
// moves the length by the error, the second is exact, the third step finds
// the error zero, so three passes.
TEST_F(SystemRegeneration, AStoredHalfSlopeRelationIsReachedOnTheSecondChangeOfARegeneration)
{
    auto* plate = new test_plate_feature(part, "Plate");
    dimension_system3d* system = stored_system(plate, sixty_degrees, 30.0);
    ASSERT_EQ(plate->get_NextFeature(), system);

    const RegenerationResult result = regenerate_part(part);

    EXPECT_NEAR(plate->length, 60.0, 1e-9);
    EXPECT_EQ(plate->changes, 2);
    EXPECT_EQ(result.passes, 3);
    EXPECT_NEAR(system->get_DoubleParameter(measured_x), 30.0, 1e-9);
    EXPECT_FALSE(system->is_solving());
    EXPECT_EQ(system->get_Invalid(), 0);

    // The constraint holds through the next edit of the plate.
    plate->length = 140.0;
    (void)regenerate_part(part, plate);
    EXPECT_NEAR(plate->length, 60.0, 1e-9);
}

// A measured value that never reacts: eleven changes, then the twelfth step
// gives the start value back and marks the system invalid; the pass that
// follows skips it. The next regeneration clears the mark before it solves.
TEST_F(SystemRegeneration, ARelationThatNeverConvergesRestoresTheValueAfterElevenChangesAndMarksTheSystemInvalid)
{
    auto* plate = new test_plate_feature(part, "Plate");
    dimension_system3d* system = stored_system(plate, 0.0, 80.0, true);

    const RegenerationResult result = regenerate_part(part);

    EXPECT_EQ(plate->length, 100.0);
    EXPECT_EQ(plate->changes, 12);
    EXPECT_EQ(result.passes, 13);
    EXPECT_NE(system->get_Invalid(), 0);
    EXPECT_FALSE(result.repeat_bound_hit);

    system->set_WantedValue(0.0);
    (void)regenerate_part(part);
    EXPECT_EQ(system->get_Invalid(), 0);
    EXPECT_EQ(plate->changes, 12) << "the origin already reads the wanted 0";
}

// Zero has either sign: the first step from 0.0 goes towards the wanted
// value, not away from it.
TEST_F(SystemRegeneration, ADrivenValueStartingAtZeroConverges)
{
    auto* plate = new test_plate_feature(part, "Plate");
    plate->length = 0.0;
    dimension_system3d* system = stored_system(plate, sixty_degrees, 30.0);

    (void)regenerate_part(part);

    EXPECT_NEAR(plate->length, 60.0, 1e-9);
    EXPECT_EQ(plate->changes, 2);
    EXPECT_EQ(system->get_Invalid(), 0);
}

// Each part's system measures from the other part: a step regenerates the
// other part, whose system's step would regenerate the first part again.
// The part already under way is not regenerated again and the regeneration
// says so once; both systems still reach their values.
TEST_F(SystemRegeneration, TwoSystemsDrivingEachOthersPartsStopWithAMessage)
{
    SketchPlaneAnswers answers;
    ScopedNeighbour<SketchesNeighbour> installed(&answers);
    smpart* other = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(root, &other, 1.0, 1.0, "Steel").ok());
    sketch_plane* plane = nullptr;
    sketch_plane* other_plane = nullptr;
    ASSERT_TRUE(api_qvl_create_sketch_plane(part, {}, {}, 0, &plane).ok());
    ASSERT_TRUE(api_qvl_create_sketch_plane(other, {}, {}, 0, &other_plane).ok());
    auto* plate = new test_plate_feature(part, "Plate");
    auto* other_plate = new test_plate_feature(other, "Plate");
    (void)stored_system(plate, sixty_degrees, 30.0, false, other_plane, plane);
    (void)stored_system(other_plate, sixty_degrees, 20.0, false, plane, other_plane);

    const RegenerationResult result = regenerate_part(part);

    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_EQ(result.messages[0], mutual_solve_message(part));
    EXPECT_NE(result.messages[0].find("Two dimension systems drive each other's parts"), std::string::npos);
    EXPECT_NEAR(plate->length, 60.0, 1e-9);
    EXPECT_NEAR(other_plate->length, 40.0, 1e-9);
}

VERTEX* vertex_at(BODY* body, const SPAposition& p)
{
    ENTITY_LIST vertices;
    EXPECT_TRUE(api_get_vertices(body, vertices).ok());
    for (ENTITY* e : vertices)
        if (auto* v = static_cast<VERTEX*>(e); is_equal(v->position(), p)) return v;
    return nullptr;
}

// A part whose coordinate system snaps onto the corner (30, 40) of another
// part's plate, its x axis along that plate's right edge (+y) and its y axis
// along the top edge (-x), stands in that frame; when the plate moves up by
// 10 the part follows at its next regeneration.
TEST_F(SystemRegeneration, APartSnappedOntoAnotherPartsVertexSitsInThatFrameAndFollowsIt)
{
    auto* base_plates = new objects_test::plate_feature(part, "Base");
    flat_object* base = objects_test::add_flat(base_plates, true, 0, 0, 30, 40);
    ASSERT_FALSE(regenerate_part(part).status.is_error());

    smpart* placed = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(root, &placed, 1.0, 1.0, "Steel").ok());
    auto* plates = new objects_test::plate_feature(placed, "Plates");
    flat_object* flat = objects_test::add_flat(plates, true, 0, 0, 10, 5);
    coordinate_system3d* system = nullptr;
    ASSERT_TRUE(api_run([&] {
        ASSERT_TRUE(api_qvl_create_coordinate_system3d(placed, &system).ok());
        placed->set_PartCoordinateSystem3D(system);
        const auto snap = [&](ParameterId id, double x, double y) {
            VERTEX* v = vertex_at(base->get_Body1D(), SPAposition(x, y, 0.0));
            ASSERT_NE(v, nullptr);
            system->set_SnapPointParameter(id, new snap_point_vertex(system, nullptr, false, {v, 0, 0}), 0);
        };
        snap(system_origin, 30, 40);
        snap(system_major_start, 30, 0);
        snap(system_major_end, 30, 40);
        snap(system_minor_start, 30, 40);
        snap(system_minor_end, 0, 40);
    }).ok());

    ASSERT_FALSE(regenerate_part(placed).status.is_error());
    SPAposition origin;
    ASSERT_TRUE(system->get_Origin()->get_ModelPosition(origin));
    EXPECT_NEAR(origin.x(), 30.0, 1e-9);
    EXPECT_NEAR(origin.y(), 40.0, 1e-9);
    const SPAposition corner = SPAposition(10.0, 0.0, 0.0) * get_owner_body_transf(flat->get_Body3D());
    EXPECT_NEAR(corner.x(), 30.0, 1e-9);
    EXPECT_NEAR(corner.y(), 50.0, 1e-9);
    // The part's own gap (its thickness) is taken along the frame's z.
    EXPECT_NEAR(corner.z(), origin.z() + 1.0, 1e-9);

    part->set_Gap(part->get_Gap() + 10.0);
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    ASSERT_FALSE(regenerate_part(placed).status.is_error());
    const SPAposition followed = SPAposition(10.0, 0.0, 0.0) * get_owner_body_transf(flat->get_Body3D());
    EXPECT_NEAR(followed.x(), 30.0, 1e-9);
    EXPECT_NEAR(followed.y(), 50.0, 1e-9);
    EXPECT_NEAR(followed.z(), corner.z() + 10.0, 1e-9);
    placed->set_PartCoordinateSystem3D(nullptr);
}

}  // namespace
