// The K-factor of a bend rebuilt by a program of the model alone (model,
// options and compensation, no application and no neighbours installed): the
// Compensation options give it, and when they give none the regeneration
// fails and says why instead of bending about a made-up neutral fibre.
//
// The L bracket: sheet 2, inner radius 2, width 40; a base leg 30 long, a
// right-angle bend and a flange 20 long, each its own feature.

#include "model/objects/bend_object.h"
#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "objects_test_support.h"
#include "options/options_holder.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"
#include "../root/model_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <optional>
#include <string>

namespace {

using objects_test::add_flat;
using objects_test::plate_feature;
using objects_test::volume_of;

constexpr double thickness = 2.0;
constexpr double radius = 2.0;
constexpr double width = 40.0;
constexpr double base_length = 30.0;
constexpr double flange_length = 20.0;

class LBracket : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, thickness, radius, "").ok());
    }
    void TearDown() override { COptionsHolder::Destroy(); }

    // The Compensation options as a program loads them, with the method.
    static COptionsCompensation& load_options(int method)
    {
        COptionsHolder::Create();
        COptionsHolder::LoadAll(true);
        COptionsCompensation& options = COptionsHolder::GetCompensation();
        options.m_intCompensationMethod = method;
        return options;
    }

    // The flat pattern with a bend strip of the length (by default the
    // bend's own allowance), the bend up about the axis x = 30.
    void build(std::optional<double> strip = std::nullopt)
    {
        add_flat(new plate_feature(part, "Base"), true, 0.0, 0.0, base_length, width);
        auto* bend_feature = new plate_feature(part, "Bend");
        ASSERT_TRUE(api_qvl_create_bend_object(bend_feature, 0, 90.0, radius, nullptr, &bend).ok());
        if (!strip)
            strip = bend->get_BendAllowance();
        ASSERT_TRUE(strip.has_value());
        const double strip_length = *strip;
        ASSERT_TRUE(
            bend->build_Body1D(objects_test::rectangle(base_length, 0.0, base_length + strip_length, width)).ok());
        bend->set_BendAxis(SPAposition(base_length, 0.0, 0.0), SPAunit_vector(0.0, 1.0, 0.0),
                           SPAunit_vector(0.0, 0.0, 1.0));
        bend_feature->objects.push_back(bend);
        flange = add_flat(new plate_feature(part, "Flange"), true, base_length + strip_length, 0.0,
                          base_length + strip_length + flange_length, width);
    }

    double part_volume() const
    {
        double sum = 0.0;
        for (ENTITY* body : part->get_Bodies3D())
            sum += volume_of(static_cast<BODY*>(body));
        return sum;
    }

    double flange_top() const
    {
        ENTITY_LIST list;
        list.add(flange->get_Body3D());
        SPAposition low, high;
        EXPECT_TRUE(api_get_entity_box(list, low, high).ok());
        return (high * part->get_PartTransf().inverse()).z();
    }

    services::ScopedTestProfile profile;
    services::ScopedMessageRecorder messages;
    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    bend_object* bend = nullptr;
    flat_object* flange = nullptr;
    std::unique_ptr<model_test::active_root> active;
};

// The options' constant K = 1 puts the neutral fibre in the middle of the
// sheet: the strip developed with it (3 pi / 2) spans the bend zone exactly
// and the bracket is two legs and a quarter ring. The middle K-factor of the
// old silent default, 0.5, would have run a straight rest of pi / 4 on past
// the zone: 62.832 more material and a flange 0.785 higher.
TEST_F(LBracket, TheOptionsKFactorBuildsTheBracket)
{
    load_options(compensation_constant).m_intConstantKFactor = 100;
    const double strip = (1.0 * thickness / 2.0 + radius) * std::numbers::pi / 2.0;
    build(strip);
    EXPECT_NEAR(strip, 4.712389, 1e-6);
    EXPECT_NEAR(base_length + strip + flange_length, 54.712389, 1e-6) << "the flat length";
    EXPECT_NEAR(bend->get_BendAllowance().value(), strip, 1e-12);

    const RegenerationResult result = regenerate_part(part);
    ASSERT_FALSE(result.status.is_error());
    EXPECT_TRUE(result.messages.empty());
    ASSERT_NE(bend->get_Body3D(), nullptr);
    EXPECT_TRUE(bend->is_SimpleBend());
    const double ring =
        std::numbers::pi / 4.0 * ((radius + thickness) * (radius + thickness) - radius * radius) * width;
    EXPECT_NEAR(volume_of(bend->get_Body3D()), ring, 1e-6);
    EXPECT_NEAR(ring, 376.991118, 1e-6);
    EXPECT_NEAR(part_volume(), (base_length + flange_length) * thickness * width + ring, 1e-6);
    EXPECT_NEAR(part_volume(), 4376.991118, 1e-6);
    EXPECT_NEAR(flange_top(), radius + flange_length, 1e-6) << "the flange rises from the bend's far end";
    EXPECT_EQ(messages->message_box_count(), 0u);
}

// DIN 6935 gives K = 0.65 + 0.5 log10(r / t) = 0.65 for r = t: the model
// takes it for the allowance and the bend, and the strip of that allowance
// again spans the zone.
TEST_F(LBracket, DinKFactorOfTheOptionsGivesTheAllowance)
{
    load_options(compensation_din_6935);
    build();
    EXPECT_NEAR(bend->get_KFactor().value(), 0.65, 1e-12);
    const double allowance = bend->get_BendAllowance().value();
    EXPECT_NEAR(allowance, (0.65 * thickness / 2.0 + radius) * std::numbers::pi / 2.0, 1e-12);
    EXPECT_NEAR(allowance, 4.162610, 1e-6);

    const RegenerationResult result = regenerate_part(part);
    ASSERT_FALSE(result.status.is_error());
    EXPECT_TRUE(bend->is_SimpleBend());
    EXPECT_NEAR(volume_of(bend->get_Body3D()), 376.991118, 1e-6);
    EXPECT_NEAR(flange_top(), radius + flange_length, 1e-6);
}

// No options loaded: the bend has no K-factor, so it fails with the reason
// and keeps no solid; the legs are still built.
TEST_F(LBracket, WithoutOptionsTheBendFailsAndSaysWhy)
{
    build((1.0 * thickness / 2.0 + radius) * std::numbers::pi / 2.0);
    std::string why_not;
    EXPECT_FALSE(bend->get_KFactor(&why_not).has_value());
    EXPECT_EQ(why_not, "no Compensation options are loaded");
    EXPECT_FALSE(bend->get_BendAllowance().has_value());

    const RegenerationResult result = regenerate_part(part);
    EXPECT_TRUE(result.status.is_error());
    EXPECT_TRUE(result.failed.lookup(bend) >= 0);
    EXPECT_EQ(bend->get_Body3D(), nullptr);
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_EQ(result.messages[0], "A bend cannot be built without a K-factor: no Compensation options are loaded. "
                                  "Choose a compensation method that gives one in the Compensation options.");
}

// The options name a K-factor table that cannot be read: the failure names
// the file, and the application's regeneration shows it through the message
// service even without a dialog to show it in.
TEST_F(LBracket, AnUnreadableTableFailsTheBendLoudly)
{
    COptionsCompensation& options = load_options(compensation_k_factor_file);
    options.m_strKFactorFileName = "no_such_table.kkf";
    build((1.0 * thickness / 2.0 + radius) * std::numbers::pi / 2.0);

    const RegenerationResult result = regenerate_part(part);
    EXPECT_TRUE(result.status.is_error());
    EXPECT_EQ(bend->get_Body3D(), nullptr);
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_NE(result.messages[0].find("cannot read no_such_table.kkf"), std::string::npos) << result.messages[0];

    PartRegeneration regeneration;
    EXPECT_TRUE(regeneration.regenerate_part(part)) << "the part stands; its bend failed";
    ASSERT_EQ(messages->message_box_count(), 1u);
    EXPECT_EQ(messages->message_boxes()[0].text, result.messages[0]);
    EXPECT_EQ(messages->message_boxes()[0].icon, services::MessageIcon::warning);
}

// A regeneration reads the Compensation options once for all its bends; a
// change of the options between two regenerations is taken by the next,
// both ways, and a table that cannot be read fails the bend only while it
// is named. The strip is developed with K = 1: with K = 0.5 a straight rest
// of pi / 4 runs on past the zone and the flange stands that much higher.
TEST_F(LBracket, EachRegenerationTakesTheOptionsInForce)
{
    COptionsCompensation& options = load_options(compensation_constant);
    options.m_intConstantKFactor = 100;
    build((1.0 * thickness / 2.0 + radius) * std::numbers::pi / 2.0);
    struct Step {
        const char* what;
        int method;
        int percent;
        const char* file;
        std::optional<double> top;  // none: the bend fails
    };
    const double on_zone = radius + flange_length;
    const Step steps[] = {
        {"K 1", compensation_constant, 100, "", on_zone},
        {"K 0.5", compensation_constant, 50, "", on_zone + std::numbers::pi / 4.0},
        {"K 1 again", compensation_constant, 100, "", on_zone},
        {"a table that cannot be read", compensation_k_factor_file, 100, "no_such_table.kkf", std::nullopt},
        {"K 0.5 after it", compensation_constant, 50, "", on_zone + std::numbers::pi / 4.0},
    };
    for (const Step& step : steps) {
        options.m_intCompensationMethod = step.method;
        options.m_intConstantKFactor = step.percent;
        options.m_strKFactorFileName = step.file;
        const RegenerationResult result = regenerate_part(part);
        if (!step.top) {
            EXPECT_TRUE(result.status.is_error()) << step.what;
            EXPECT_EQ(bend->get_Body3D(), nullptr) << step.what;
            continue;
        }
        ASSERT_FALSE(result.status.is_error()) << step.what;
        ASSERT_NE(bend->get_Body3D(), nullptr) << step.what;
        EXPECT_NEAR(flange_top(), *step.top, 1e-6) << step.what;
    }
}

}  // namespace
