// The caches of formed punch tools build their bodies with the form
// library: once per tool and thickness, the pop-down form in the form frame,
// and nothing for refused values, with the reason.

#include "punch/formed_punch_bodies_of_forms.h"
#include "punch/punch_cache.h"
#include "punch/punch_tool.h"

#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using punch::punch_tool;
using punch::PunchToolKind;

// The form library, counted.
class CountedForms : public punch::FormBuilderBodies {
public:
    BODY* build_formed_body(const punch_tool& tool, double thickness) override
    {
        ++builds;
        return FormBuilderBodies::build_formed_body(tool, thickness);
    }
    int builds = 0;
};

double volume_of(BODY* body)
{
    double volume = 0.0;
    EXPECT_TRUE(api_body_volume(body, volume).ok());
    return volume;
}

TEST(FormedPunchBodies, TheOpenLouverIsBuiltOncePerThicknessPoppedDown)
{
    CountedForms forms;
    ScopedNeighbour<punch::FormedPunchBodies> installed(&forms);
    const double values[] = {30.0, 10.0, 45.0, 3.0};
    punch_tool tool(PunchToolKind::louver_2, values);
    punch::punch_cache* cache = tool.get_Cache(1.0);
    ASSERT_TRUE(cache->has_Body());
    EXPECT_EQ(tool.get_Cache(1.0), cache);
    EXPECT_EQ(tool.get_Cache(1.0 + 1e-12), cache);
    EXPECT_EQ(forms.builds, 1);
    BODY* copy = cache->copy_Body();
    ASSERT_NE(copy, nullptr);
    // (X - b) Y t + X phi t^2 / 2 with the taper b = Y tan 45 = 10.
    const double diagonal = std::sqrt(101.0);
    const double phi = std::asin(2.0 / diagonal) + std::asin(1.0 / diagonal);
    EXPECT_NEAR(volume_of(copy), 20.0 * 10.0 + 30.0 * phi / 2.0, 1e-6 * 204.5);
    EXPECT_NEAR(volume_of(copy), 204.5, 1e-3);
    // Popped down: the tongue lies below the sheet's lower face.
    const SPAbox box = get_entity_box(copy);
    EXPECT_NEAR(box.high().z(), 0.0, 1e-9);
    EXPECT_NEAR(box.low().z(), -3.9553, 1e-4);
    (void)api_delent(copy);
    (void)tool.get_Cache(2.0);
    EXPECT_EQ(forms.builds, 2);
}

// Each kind reaches its own form with its values in the builders' order.
TEST(FormedPunchBodies, EveryFormedKindGetsItsForm)
{
    punch::FormBuilderBodies forms;
    struct Case {
        PunchToolKind kind;
        std::vector<double> values;
        double volume;  // closed form, or 0 for "a solid"
    };
    const double t = 1.0;
    // A ball imprint's cap of height h over D (sphere radius R) less the
    // same cap one thickness smaller is beyond a short formula: the kinds
    // are checked by being solids of their form frame's depth instead.
    const Case cases[] = {
        {PunchToolKind::dimple_circular, {20.0, 5.0, 45.0, 10.0}, 0.0},
        {PunchToolKind::dimple_obround, {30.0, 10.0, 3.0, 1.0}, 0.0},
        {PunchToolKind::louver_1, {30.0, 10.0, 3.0}, 0.0},
        {PunchToolKind::louver_2, {30.0, 10.0, 45.0, 3.0}, 204.5002},
        {PunchToolKind::ball_imprint, {20.0, 3.0}, 0.0},
        {PunchToolKind::anchorage, {20.0}, 0.0},
        {PunchToolKind::countersink, {20.0, 10.0, 90.0}, 0.0},
    };
    for (const Case& c : cases) {
        punch_tool tool(c.kind, c.values);
        BODY* body = forms.build_formed_body(tool, t);
        ASSERT_NE(body, nullptr) << static_cast<int>(c.kind) << ": " << forms.why();
        EXPECT_TRUE(forms.why().empty());
        const double volume = volume_of(body);
        EXPECT_GT(volume, 0.0) << static_cast<int>(c.kind);
        if (c.volume > 0.0) {
            EXPECT_NEAR(volume, c.volume, 1e-4);
        }
        EXPECT_LT(get_entity_box(body).low().z(), -t + 1e-9) << static_cast<int>(c.kind);
        (void)api_delent(body);
    }
    punch_tool plain(PunchToolKind::circular);
    EXPECT_EQ(forms.build_formed_body(plain, t), nullptr);
}

TEST(FormedPunchBodies, ARefusedFormSaysWhichFormAndValues)
{
    punch::FormBuilderBodies forms;
    ScopedNeighbour<punch::FormedPunchBodies> installed(&forms);
    // Equal diameters make no cone.
    const double values[] = {10.0, 10.0, 90.0};
    punch_tool tool(PunchToolKind::countersink, values);
    EXPECT_FALSE(tool.get_Cache(1.0)->has_Body());
    EXPECT_EQ(forms.why(), "the countersink form (10, 10, 90) cannot be built at thickness 1");
    const double anchorage[] = {20.0};
    punch_tool collar(PunchToolKind::anchorage, anchorage);
    EXPECT_EQ(forms.build_formed_body(collar, 0.0), nullptr);
    EXPECT_EQ(forms.why(), "the anchorage form (20) cannot be built at thickness 0");
}

}  // namespace
