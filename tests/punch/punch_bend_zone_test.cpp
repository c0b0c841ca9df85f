// A punch whose hole lies in a flange's bend zone: the bent body keeps the
// hole, and the zone's volume is that of the bent strip less the hole's.

#include "flange_bend_test_support.h"
#include "punch/punch_feature_circular.h"
#include "punch/punch_feature_create_operations.h"

#include "model/objects/bend_object.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/body_ops.h"
#include "sketch/snap_point_kinds.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

TEST(PunchInABendZone, TheBentZoneKeepsItsHoleAndItsVolumeInClosedForm)
{
    register_punch_feature_classes();
    smpart_manager* root = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
    model_test::active_root active(root);
    smpart* part = nullptr;
    const double t = 2.0, r = 10.0, w = 100.0;
    ASSERT_TRUE(api_qvl_create_smpart(root, &part, t, r, "").ok());
    objects_test::constant_k_factor k_half{50};
    const flange_test::FlangedPlate made = flange_test::make_flanged_plate(part, r, 30.0);
    ASSERT_NE(made.bend, nullptr);
    const bend_object* zone = made.bend->get_BendObject();
    ASSERT_NE(zone, nullptr);
    // K-factor 0.5: the neutral fibre at radius r + k t / 2; the zone's
    // developed length is that radius times the angle.
    const double neutral = r + 0.5 * t / 2.0;
    const double zone_length = neutral * std::numbers::pi / 2.0;

    punch_feature_circular* punch = nullptr;
    ASSERT_TRUE(api_qvl_create_punch_feature_circular(part, &punch).ok());
    double taken = 0.0;
    const double d = 6.0;
    punch->set_DoubleParameter(static_cast<ParameterId>(20), d, taken, 0);
    ASSERT_TRUE(punch->set_MeasureOriginSnapPoint(
        new snap_point_vertex(punch, punch, true, flange_test::reference_at(made.plate->get_FlatObject(), 0, 60))));
    punch->set_Distances(50.0, zone_length / 2.0);
    const outcome outlined = punch->update_Outline();
    ASSERT_TRUE(outlined.ok()) << outlined.message();
    const RegenerationResult regenerated = regenerate_part(part);
    EXPECT_FALSE(regenerated.status.is_error());
    for (const std::string& m : regenerated.messages)
        ADD_FAILURE() << m;

    double volume = 0.0;
    ASSERT_NE(zone->get_Body3D(), nullptr);
    ASSERT_TRUE(api_body_volume(zone->get_Body3D(), volume).ok());
    // The hole of area A lies wholly in the zone: a fibre at radius rho is
    // stretched by rho / neutral, so it takes A t (r + t/2) / neutral.
    const double hole = std::numbers::pi * d * d / 4.0;
    const double bent_strip = w * t * (r + t / 2.0) * std::numbers::pi / 2.0;
    EXPECT_NEAR(volume, bent_strip - hole * t * (r + t / 2.0) / neutral, 1e-6);
    api_delent(root);
}

}  // namespace
