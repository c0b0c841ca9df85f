/*
 * Checks the K factor that each compensation method number yields, mostly against formulas written
 * out in the cases. Input that cannot be computed must end in a finite number, usually the neutral
 * factor 1. The later tests take method, constant and table file from the global options, which
 * the fixture creates afresh for each test. The last one covers OptionsTableScope, which keeps one
 * reading of those options for as long as it lives.
 */
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "compensation/compensation_table.h"
#include "compensation/materials_holder.h"
#include "compensation_test_support.h"

namespace {

using compensation::CompensationTable;

// A new table is built on each call, so nothing carries over between cases. No file is ever read
// here, which is why method 3 gives 1 through this helper.
double k_factor(int method, double t, double r, double angle)
{
    CompensationTable table;
    table.SetMethod(method);
    return table.GetKFactor(t, r, angle, "Mild Steel");
}

class KFactorMethods : public CompensationTest {};

TEST_F(KFactorMethods, EachMethodGivesItsFigure)
{
    struct Case {
        const char* name;
        int method;
        double t, r, angle;
        double expected;
    };
    const double tan30 = std::tan(std::numbers::pi / 6);
    // DIN 6935 is 0.65 + 0.5 log10(r/t), which reaches 0.9995 at r/t = 5; above that the factor is
    // 1. The outside projection at 90 degrees with r = 2 and t = 1 works out as (6 / 1.5708 - 2) *
    // 2 = 3.639. Method 2 gives 0.75 although the helper sets no constant. Unknown method numbers
    // fall back to 1.
    const Case cases[] = {
        {"none", 0, 2.0, 3.0, std::numbers::pi / 2, 1.0},
        {"DIN 6935 at r/t 1", 1, 2.0, 2.0, std::numbers::pi / 2, 0.65},
        {"DIN 6935 at r/t 5", 1, 1.0, 5.0, std::numbers::pi / 2, 0.65 + 0.5 * std::log10(5.0)},
        {"DIN 6935 just above r/t 5", 1, 1.0, 5.0001, std::numbers::pi / 2, 1.0},
        {"constant 75", 2, 1.0, 1.0, std::numbers::pi / 2, 0.75},
        // Outside projection: the allowance (r + K t/2) a equals 2 (r + t) tan(a/2).
        {"projected outside 90", 4, 1.0, 2.0, std::numbers::pi / 2,
         4.0 * 2.0 * (2.0 / std::numbers::pi - 0.5) + 8.0 / std::numbers::pi},
        {"projected outside 60", 4, 1.0, 2.0, std::numbers::pi / 3,
         (2.0 * (2.0 + 1.0) * tan30 / (std::numbers::pi / 3) - 2.0) * 2.0},
        // Inside projection: the allowance equals 2 r tan(a/2).
        {"projected inside 90", 5, 2.0, 1.0, std::numbers::pi / 2,
         (2.0 * 1.0 / (std::numbers::pi / 2) - 1.0) * 2.0 / 2.0},
        {"projected inside 60", 5, 1.0, 2.0, std::numbers::pi / 3,
         (2.0 * 2.0 * tan30 / (std::numbers::pi / 3) - 2.0) * 2.0},
        {"method out of range", 9, 1.0, 6.0, std::numbers::pi / 2, 1.0},
        {"negative method", -1, 1.0, 6.0, std::numbers::pi / 2, 1.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(k_factor(c.method, c.t, c.r, c.angle), c.expected, 1e-9) << c.name;
}

TEST_F(KFactorMethods, ProjectedOutsideFormulasMeetAtARightAngle)
{
    // A right angle and anything below it use different formulas, so a wrong term in either would
    // show up as a jump here.
    const double below = k_factor(4, 1.0, 2.0, std::numbers::pi / 2 - 1e-7);
    const double at = k_factor(4, 1.0, 2.0, std::numbers::pi / 2);
    EXPECT_NEAR(below, at, 1e-6);
}

TEST_F(KFactorMethods, MaterialMethodUsesTheCurrentMaterial)
{
    auto& holder = compensation::CMaterialsHolder::Create();
    holder.LoadSettings(true);
    // Set after LoadSettings, so the test uses this figure and not a loaded one.
    holder.m_dblSelectedKC = 0.1;
    EXPECT_NEAR(k_factor(6, 1.0, 16.0, std::numbers::pi / 2), 2.1, 1e-12);
    EXPECT_NEAR(k_factor(6, 2.0, 2.0, std::numbers::pi / 2), 1.1, 1e-12);  // r/t = 1 gives 1 + KC
    // The next test needs the state without a holder, which the fixture does not restore by
    // itself.
    compensation::CMaterialsHolder::Destroy();
}

TEST_F(KFactorMethods, MaterialMethodWithoutHolderUsesTheLibrarysMildSteel)
{
    // Mild Steel's KC is -0.082078, not +0.08.
    EXPECT_NEAR(k_factor(6, 2.0, 2.0, std::numbers::pi / 2), 1.0 - 0.082078, 1e-12);
    // The fallback follows the units in the options: the inch library has its own KC, giving
    // 0.91834 where millimetres give 0.91792.
    use_inches();
    EXPECT_NEAR(k_factor(6, 2.0, 2.0, std::numbers::pi / 2), 1.0 - 0.08166183, 1e-12);
}

TEST_F(KFactorMethods, WhatCannotBeComputedGivesTheNeutralFactor)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN is included because it fails every ordered comparison, so a check such as r <= 0 does
    // not catch it. Zero thickness is paired with a zero angle to hit both divisors at once. The
    // loop asks only for a finite result; the exact values follow below.
    for (int method = 0; method <= 6; ++method) {
        for (double t : {0.0, 1.0, nan}) {
            for (double r : {0.0, -1.0, nan}) {
                const double k = k_factor(method, t, r, t == 0.0 ? 0.0 : std::numbers::pi / 2);
                EXPECT_TRUE(std::isfinite(k)) << "method " << method << " t " << t << " r " << r;
            }
        }
    }
    EXPECT_DOUBLE_EQ(k_factor(1, 0.0, 1.0, std::numbers::pi / 2), 1.0);
    // A zero angle would be the divisor in the projection formula.
    EXPECT_DOUBLE_EQ(k_factor(4, 1.0, 1.0, 0.0), 1.0);
    EXPECT_DOUBLE_EQ(k_factor(5, 0.0, 1.0, std::numbers::pi / 2), 1.0);
    EXPECT_DOUBLE_EQ(k_factor(6, 0.0, 1.0, std::numbers::pi / 2), 1.0);
    EXPECT_DOUBLE_EQ(k_factor(3, 1.0, 1.0, std::numbers::pi / 2), 1.0);  // no table loaded
}

TEST_F(KFactorMethods, LoadFromOptionsTakesMethodAndConstant)
{
    auto& options = COptionsHolder::GetCompensation();
    options.m_intCompensationMethod = 2;
    // The option is a whole percentage, so 40 becomes a factor of 0.4.
    options.m_intConstantKFactor = 40;
    CompensationTable table;
    EXPECT_TRUE(table.LoadFromOptions());
    EXPECT_EQ(table.Method(), 2);
    EXPECT_DOUBLE_EQ(table.GetKFactor(1.0, 1.0, std::numbers::pi / 2, ""), 0.4);
}

TEST_F(KFactorMethods, LoadFromOptionsReadsTheTableOfMethodThree)
{
    write_bytes(program_file("Standard.kkf"), shipped("Standard.kkf"));
    auto& options = COptionsHolder::GetCompensation();
    options.m_intCompensationMethod = 3;
    options.m_strKFactorFileName = program_file("Standard.kkf").string();
    CompensationTable table;
    ASSERT_TRUE(table.LoadFromOptions());
    EXPECT_NEAR(table.GetKFactor(2.0, 2.0, std::numbers::pi / 2, ""), 0.65, 1e-12);
    options.m_strKFactorFileName = program_file("missing.kkf").string();
    compensation::FileError error;
    // A new table, so that no grid loaded earlier can answer. The load reports failure, and the
    // lookup still gives the neutral 1.
    CompensationTable missing;
    EXPECT_FALSE(missing.LoadFromOptions(&error));
    EXPECT_DOUBLE_EQ(missing.GetKFactor(2.0, 2.0, std::numbers::pi / 2, ""), 1.0);
}

// The options read once for a stretch that asks many bends: inside a scope
// a change of the options is not seen (the stretch cannot change them), the
// next scope, or a call outside one, takes the options as they are then; a
// K-factor file that could not be read stays refused for the scope's
// calls and is read again by the next.
TEST_F(KFactorMethods, OneScopeReadsTheOptionsOnceAndTheNextReadsThemAgain)
{
    write_bytes(program_file("Standard.kkf"), shipped("Standard.kkf"));
    auto& options = COptionsHolder::GetCompensation();
    // Returns -1 on refusal, a value none of the expected factors takes. Thickness and radius are
    // both 2, so the table is asked at r/t = 1, where it holds 0.65.
    auto k_now = [](std::string* why_not = nullptr) {
        double k = -1.0;
        return compensation::k_factor_from_options(2.0, 2.0, std::numbers::pi / 2, "", k, why_not) ? k : -1.0;
    };
    options.m_intCompensationMethod = 2;
    options.m_intConstantKFactor = 40;
    {
        const compensation::OptionsTableScope once;
        EXPECT_DOUBLE_EQ(k_now(), 0.4);
        options.m_intConstantKFactor = 70;
        EXPECT_DOUBLE_EQ(k_now(), 0.4) << "read at the scope's first call";
        {
            const compensation::OptionsTableScope nested;
            EXPECT_DOUBLE_EQ(k_now(), 0.4) << "a nested scope shares the outer one's reading";
        }
        // The end of the nested scope must not discard the reading that the outer one still uses.
        EXPECT_DOUBLE_EQ(k_now(), 0.4);
    }
    EXPECT_DOUBLE_EQ(k_now(), 0.7) << "outside a scope the options in force";
    {
        const compensation::OptionsTableScope once;
        EXPECT_DOUBLE_EQ(k_now(), 0.7) << "the next scope reads the options anew";
        // Even a change of method stays unseen, because this scope has already made its first
        // call.
        options.m_intCompensationMethod = 3;
        options.m_strKFactorFileName = program_file("Standard.kkf").string();
        EXPECT_DOUBLE_EQ(k_now(), 0.7);
    }
    options.m_strKFactorFileName = program_file("missing.kkf").string();
    {
        const compensation::OptionsTableScope once;
        std::string why_not;
        EXPECT_EQ(k_now(&why_not), -1.0);
        EXPECT_NE(why_not.find("missing.kkf"), std::string::npos) << why_not;
        options.m_strKFactorFileName = program_file("Standard.kkf").string();
        why_not.clear();
        // The failure is remembered together with its reason: the message still names missing.kkf
        // although the option now points to a good file.
        EXPECT_EQ(k_now(&why_not), -1.0) << "refused for the whole scope";
        EXPECT_NE(why_not.find("missing.kkf"), std::string::npos) << why_not;
    }
    const compensation::OptionsTableScope next;
    EXPECT_NEAR(k_now(), 0.65, 1e-12) << "the table named now, read by the next scope";
}

}  // namespace
