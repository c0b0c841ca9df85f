// The closed form of a flanged plate: a 100 x 60 x t plate with a 90 degree
// flange bend over its whole 100 edge, inner radius r and flange flat L has
// the volume 100 t (60 + L) + 100 t (r + t/2) pi/2 and the flat length
// 60 + L + (r + K t/2) pi/2, for every compensation method, after a
// thickness change and after save, reopen and regeneration.

#include "flange_bend_test_support.h"
#include "model/root/model_file.h"
#include "options/options_holder.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "model_test_support.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using flange_test::FlangedPlate;

constexpr double flange_radius = 3.0;
constexpr double flange_length = 25.0;

struct MethodCase {
    int method;
    int constant_percent;
};

class FlangeClosedForm : public ::testing::TestWithParam<MethodCase> {
protected:
    void SetUp() override
    {
        register_feature_classes();
        COptionsHolder::Create();
        COptionsHolder::GetCompensation().m_intCompensationMethod = GetParam().method;
        COptionsHolder::GetCompensation().m_intConstantKFactor = GetParam().constant_percent;
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.0, flange_radius, "").ok());
    }
    void TearDown() override { COptionsHolder::Destroy(); }

    static double volume_expected(double t, double r)
    {
        return 100.0 * t * (60.0 + flange_length) + 100.0 * t * (r + t / 2.0) * std::numbers::pi / 2.0;
    }

    // The part's volume, its flat length across the bend and the bend's
    // K-factor, checked against the closed form.
    static void expect_closed_form(smpart* p, const FlangedPlate& made, double t)
    {
        bend_object* zone = made.bend->get_BendObject();
        ASSERT_NE(zone, nullptr);
        const std::optional<double> k = zone->get_KFactor();
        ASSERT_TRUE(k.has_value());
        BODY* solid = p->unite_Bodies3D();
        ASSERT_NE(solid, nullptr);
        double volume = 0.0;
        ASSERT_TRUE(api_body_volume(solid, volume).ok());
        EXPECT_NEAR(volume, volume_expected(t, flange_radius), 1e-4);
        api_delent(solid);

        ASSERT_NE(zone->get_Body3D(), nullptr);
        double ring = 0.0;
        ASSERT_TRUE(api_body_volume(zone->get_Body3D(), ring).ok());
        const double r = flange_radius;
        EXPECT_NEAR(ring, 100.0 * std::numbers::pi / 4.0 * ((r + t) * (r + t) - r * r), 1e-4)
            << "the bend's faces have radii r and r + t";

        // The flat pattern's far edge: the flange's 2D body, in the plane
        // the plate's outline is drawn in.
        ENTITY_LIST vertices;
        ASSERT_TRUE(api_get_vertices(made.flange->get_FlatObject()->get_Body2D(), vertices).ok());
        double flat_length = 0.0;
        for (ENTITY* v : vertices)
            flat_length = std::max(flat_length, static_cast<VERTEX*>(v)->position().y());
        EXPECT_NEAR(flat_length, 60.0 + flange_length + (r + *k * t / 2.0) * std::numbers::pi / 2.0, 1e-6);
    }

    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    std::unique_ptr<model_test::active_root> active;
};

TEST_P(FlangeClosedForm, VolumeAndFlatLengthHoldThroughThicknessChangeAndReopen)
{
    const FlangedPlate made = flange_test::make_flanged_plate(part, flange_radius, flange_length);
    ASSERT_NE(made.flange, nullptr);
    expect_closed_form(part, made, 2.0);

    part->set_Thickness(1.5);
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    expect_closed_form(part, made, 1.5);

    smpart_manager* reopened = nullptr;
    const outcome opened = api_open_model_text(model_test::save_text(root), reopened);
    ASSERT_TRUE(opened.ok()) << opened.message();
    smpart* read_part = reopened->get_FirstSMPart();
    ASSERT_NE(read_part, nullptr);
    ASSERT_FALSE(regenerate_part(read_part).status.is_error());
    FlangedPlate read;
    read.plate = static_cast<flat_feature*>(read_part->get_FirstFeature());
    ASSERT_TRUE(is_flange_bend_feature(read.plate->get_NextFeature()));
    read.bend = static_cast<flange_bend_feature*>(read.plate->get_NextFeature());
    read.flange = static_cast<flat_feature*>(read.bend->get_NextFeature());
    EXPECT_EQ(read.bend->get_FeatureName(), "Bend 1");
    expect_closed_form(read_part, read, 1.5);
}

INSTANTIATE_TEST_SUITE_P(Methods, FlangeClosedForm,
                         ::testing::Values(MethodCase{compensation_constant, 50},
                                           MethodCase{compensation_projected_outside, 0}));

}  // namespace
