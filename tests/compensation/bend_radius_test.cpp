/*
 * Compares the computed bend radius with formulas worked out by hand for one die. The method text
 * stored in the settings profile picks between a fixed share of the effective die width and a rule
 * using the material's RC1, RC2 and RC3. The last argument, the punch radius, acts as a lower
 * limit in both rules.
 */
#include <cmath>
#include <numbers>

#include "compensation/bend_radius.h"
#include "compensation/materials_holder.h"
#include "compensation_test_support.h"

namespace {

using compensation::CalculateBendRadius;

class BendRadius : public CompensationTest {
protected:
    void set_method(const char* text)
    {
        services::SettingsProfile::current().set_string("Edit Bend", "m_strRadiusCalculationMethod", text);
    }
    // Die width 16, die radius 1, die angle 90 degrees, bend angle 90 degrees.
    static double effective_width()
    {
        // 16 + 0.8284 - 1.4142 = 15.4142, the figure the first test repeats as a literal.
        return 16.0 + 2.0 * std::tan(std::numbers::pi / 8) - 2.0 * std::sin(std::numbers::pi / 4);
    }
};

TEST_F(BendRadius, PressBrakeControlRule)
{
    set_method("CYBELEC");
    const double expected = 0.16187778227438285 * effective_width();
    EXPECT_NEAR(CalculateBendRadius(std::numbers::pi / 2, 2.0, "Mild Steel", 16, 1, 90 * radians_per_degree, 0.0),
                expected, 1e-12);
    // Ties the helper to a literal, so a slip in effective_width() cannot shift both sides
    // unnoticed.
    EXPECT_NEAR(expected, 0.16187778227438285 * 15.414213562373096, 1e-12);
    EXPECT_DOUBLE_EQ(CalculateBendRadius(std::numbers::pi / 2, 2.0, "Mild Steel", 16, 1, 90 * radians_per_degree, 5.0),
                     5.0);
}

TEST_F(BendRadius, MaterialRuleWithoutHolderUsesTheLibrarysMildSteel)
{
    // RC1 0.672906, RC2 0.327094, RC3 3.255365; the old fallback's RC3 of
    // 0.327 gave radii ten times too large.
    const double n = 0.5 * 0.672906 * effective_width() + 3.0 * 0.327094 * 2.0;
    const double q = 3.255365 * std::cos(std::numbers::pi / 4);
    // The method text must match exactly: lower case or a trailing space falls through to the
    // material rule. Here n / q = 7.1487 / 2.3019, about 3.106.
    for (const char* method : {"", "KORVANE", "cybelec", "CYBELEC "}) {
        set_method(method);
        EXPECT_NEAR(CalculateBendRadius(std::numbers::pi / 2, 2.0, "Mild Steel", 16, 1, 90 * radians_per_degree, 0.0),
                    n / q, 1e-12)
            << method;
    }
    EXPECT_NEAR(n / q, 3.0, 0.5);  // about the library's reference radius, not ten times it
}

TEST_F(BendRadius, MaterialRuleUsesTheCurrentMaterialWhateverTheNamePassed)
{
    auto& holder = compensation::CMaterialsHolder::Create();
    holder.LoadSettings(true);
    holder.m_dblSelectedRC1 = 0.5;
    holder.m_dblSelectedRC2 = 0.5;
    holder.m_dblSelectedRC3 = 2.0;
    const double expected = (0.25 * effective_width() + 3.0) / (2.0 * std::cos(std::numbers::pi / 4));
    EXPECT_NEAR(CalculateBendRadius(std::numbers::pi / 2, 2.0, "Aluminium", 16, 1, 90 * radians_per_degree, 0.0),
                expected, 1e-12);
    // A zero RC3 would make the divisor zero, so the punch radius comes back instead.
    holder.m_dblSelectedRC3 = 0.0;
    EXPECT_DOUBLE_EQ(CalculateBendRadius(std::numbers::pi / 2, 2.0, "", 16, 1, 90 * radians_per_degree, 0.8), 0.8);
    // The fixture does not remove this holder, and the test without a holder depends on there
    // being none.
    compensation::CMaterialsHolder::Destroy();
}

TEST_F(BendRadius, AFlatBendGivesThePunchRadius)
{
    EXPECT_DOUBLE_EQ(CalculateBendRadius(std::numbers::pi, 2.0, "", 16, 1, 90 * radians_per_degree, 1.5), 1.5);
    EXPECT_DOUBLE_EQ(CalculateBendRadius(std::numbers::pi, 2.0, "", 16, 1, 90 * radians_per_degree, 0.0), 0.0);
    // A negative die term is clamped as well.
    set_method("CYBELEC");
    // The effective width is -40.586, so the rule alone would give about -6.57.
    EXPECT_DOUBLE_EQ(CalculateBendRadius(std::numbers::pi / 2, 2.0, "", -40, 1, 90 * radians_per_degree, 0.5), 0.5);
}

}  // namespace
