// The New data checks of the Edit Bend dialog as plain rules.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "bend_edit/stored_bend_data.h"
#include "dialogs/edit_bend/edit_bend_checks.h"

namespace {

using namespace dialogs;

BendValues quarter_bend(double wanted_radius)
{
    BendValues v;
    v.inner_radius = 3.0;
    v.angle = std::numbers::pi / 2.0;
    v.thickness = 2.0;
    v.k_factor = 1.0;
    v.wanted_k_factor = 1.0;
    v.wanted_radius = wanted_radius;
    return v;
}

// r0 3, t 2, a quarter turn, K 1: the neutral length
// r1 + (4/pi)(3 - r1) stays positive up to r1 = 12 / (4 - pi) = 13.98;
// the second test (2 - 8/pi) r1 + 24/pi - 4 > 0 holds only up to 6.66.
TEST(EditBendChecks, TheSizeCheckRefusesARadiusThatLeavesNoBend)
{
    struct Case {
        double wanted;
        bool passes;
    };
    for (const Case c : {Case{1.0, true}, Case{3.0, true}, Case{13.0, true}, Case{14.5, false}, Case{40.0, false}}) {
        SCOPED_TRACE(c.wanted);
        EXPECT_EQ(bend_size_passes(quarter_bend(c.wanted)), c.passes);
    }
    BendValues no_thickness = quarter_bend(40.0);
    no_thickness.thickness = 0.0;
    EXPECT_TRUE(bend_size_passes(no_thickness));
}

TEST(EditBendChecks, TheFirstErrorNamesItsField)
{
    struct Case {
        NewDataTexts texts;
        std::optional<ErrorField> field;
        bool too_large;
    };
    const std::vector<BendValues> bends{quarter_bend(2.0)};
    const Case cases[] = {
        {{false, "", "1", "2"}, std::nullopt, false},
        {{true, "abc", "1", "2"}, ErrorField::thickness, false},
        {{true, "-2", "1", "2"}, ErrorField::thickness, false},
        {{true, "0", "1", "2"}, ErrorField::thickness, false},
        // The K-factor's text is checked after a thickness error and replaces it.
        {{true, "abc", "x", "2"}, ErrorField::k_factor, false},
        {{false, "", "1", "r"}, ErrorField::radius, false},
        {{false, "", "0", "2"}, ErrorField::k_factor, false},
        {{false, "", "1", "0"}, ErrorField::radius, false},
        {{false, "", "-1", "2"}, ErrorField::k_factor, false},
        {{false, "", "1", "-2"}, ErrorField::radius, false},
        {{false, "", "0,5", "2,5"}, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.thickness + "|" + c.texts.k_factor + "|" + c.texts.radius);
        const auto error = check_new_data(c.texts, bends);
        ASSERT_EQ(error.has_value(), c.field.has_value());
        if (error) {
            EXPECT_EQ(error->field, *c.field);
            EXPECT_EQ(error->too_large, c.too_large);
        }
    }
    const auto large = check_new_data({false, "", "1", "40"}, {quarter_bend(40.0)});
    ASSERT_TRUE(large.has_value());
    EXPECT_EQ(large->field, ErrorField::radius);
    EXPECT_TRUE(large->too_large);
}

}  // namespace
