/*
 * Checks the table of tool kinds and the rules that judge a tool's values. Most cases start from a
 * kind's defaults, overwrite a few values by symbol and ask for the first check that fails, so the
 * expected text depends on both the defaults and the order of the checks. A failed check is also
 * turned into the field to mend and a sentence quoting the values. A last group covers the
 * decimals and the step of the spin fields in inches and millimetres.
 */
#include "press_brake_tools/tool_definition_kinds.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using press_brake_tools::ToolKind;

// Gives the text of the first check that fails, or "passes" when none does, so one string
// comparison covers both outcomes. Values not named in changes keep the kind's defaults, in
// millimetres unless inches is set.
std::string failed_check(ToolKind kind, std::initializer_list<std::pair<const char*, double>> changes,
                         bool inches = false)
{
    press_brake_tools::ToolValues values = press_brake_tools::default_tool_values(kind, inches);
    // The whole list is applied before the checks run, so values that depend on each other, such
    // as V and C, are judged together and not half changed.
    for (const auto& [symbol, value] : changes)
        press_brake_tools::set_tool_value(values, symbol, value);
    const auto failed = press_brake_tools::first_failed_check(values);
    return failed ? std::string(failed->text) : std::string("passes");
}

TEST(ToolDefinitionKinds, EveryKindHasItsDialogAndItsDefaultsPassItsChecksInBothUnitSystems)
{
    // Six dies and six punches; adding a kind means raising this count too.
    ASSERT_EQ(press_brake_tools::tool_definition_kinds().size(), 12u);
    for (const auto& kind : press_brake_tools::tool_definition_kinds()) {
        for (const bool inches : {false, true}) {
            const auto values = press_brake_tools::default_tool_values(kind.kind, inches);
            EXPECT_FALSE(press_brake_tools::first_failed_check(values)) << kind.class_name << (inches ? " in" : " mm");
            EXPECT_FALSE(press_brake_tools::tool_values_unset(values)) << kind.class_name;
            EXPECT_TRUE(press_brake_tools::compute_tool_outline(values)) << kind.class_name;
        }
        // The vector is sized from the kind's own symbol list, so it is the zeros, not a wrong
        // length, that make the values count as unset.
        press_brake_tools::ToolValues zero{
            kind.kind, std::vector<double>(press_brake_tools::tool_kind_values(kind.kind).size(), 0.0)};
        EXPECT_TRUE(press_brake_tools::tool_values_unset(zero)) << kind.class_name;
        // Compares addresses: the lookup by number has to return the table's own entry, not an
        // equal copy. The number 16 below follows the die codes 10 to 15 and gives null.
        EXPECT_EQ(press_brake_tools::find_tool_definition_kind(static_cast<int>(kind.kind)), &kind);
    }
    EXPECT_EQ(press_brake_tools::find_tool_definition_kind(16), nullptr);
    EXPECT_EQ(press_brake_tools::tool_definition_kind(ToolKind::die_single_v).class_name, "CDialogDie01");
    EXPECT_EQ(press_brake_tools::tool_definition_kind(ToolKind::punch_head).position_name,
              press_brake_tools::tool_definition_kind(ToolKind::punch_offset_tip).position_name);
}

TEST(ToolDefinitionKinds, ChecksAreTestedInTheirOrder)
{
    struct Case {
        ToolKind kind;
        // The list does not own its pairs. Brace-initialising the local array keeps them alive as
        // long as the array itself, so a Case must not outlive it.
        std::initializer_list<std::pair<const char*, double>> changes;
        const char* first_failure;
    };
    // Several rows sit exactly on a limit to pin down whether equality is allowed: for the tapered
    // die 2 x 2 + 23 = 27 equals W and passes, for the chamfered die 2 x 8 + 24 = 40 equals W and
    // fails. The tapered row with R 40, V 23 and W 103 just meets 2R + V = 103, which leaves R < e
    // to be reported. Changing a default or the order of the checks can change the expected text.
    const Case cases[] = {
        // The V's half-width against C: strictly greater.
        {ToolKind::die_single_v, {{"V", 30}, {"C", 15}}, "C > V/2"},
        {ToolKind::die_single_v, {{"V", 30}, {"C", 15.001}}, "passes"},
        // H = 0 fails every height check; the first one speaks.
        {ToolKind::die_single_v, {{"H", 0}}, "H > 0"},
        {ToolKind::die_single_v, {{"R", 30}}, "e > R"},
        {ToolKind::die_foot, {{"F", 0}}, "Hf + (Wf - Wb)/(2 tan F) < H"},
        {ToolKind::die_foot, {{"F", 90}}, "passes"},
        {ToolKind::die_foot, {{"Wf", 40}, {"F", -1}}, "Wf > Wb"},
        {ToolKind::die_u, {{"S", 50}}, "2R + S < W"},
        {ToolKind::die_tapered, {{"R", 40}, {"V", 23}, {"W", 103}, {"H", 200}}, "R < e"},
        // Tapered accepts 2R + V equal to W, chamfered refuses 2K + V equal to W.
        {ToolKind::die_tapered, {{"R", 2}, {"V", 23}, {"W", 27}}, "passes"},
        {ToolKind::die_tapered, {{"R", 2}, {"V", 46}, {"W", 50}}, "H > e"},
        {ToolKind::die_chamfered, {{"K", 8}, {"V", 24}, {"W", 40}}, "2K + V < W"},
        {ToolKind::die_variable, {{"G", 0}}, "G > 0"},
        {ToolKind::die_variable, {{"Sw", 32}}, "Sw < Jf"},
        {ToolKind::die_variable, {{"H", 33}}, "H > Bh + Sh"},
        {ToolKind::die_variable, {{"Bh", 0}}, "Bh > 0"},
        {ToolKind::punch_radius, {{"Hb", 36.01}}, "Hb <= 2 Rb"},
        {ToolKind::punch_radius, {{"Hb", 36}}, "passes"},
        {ToolKind::punch_radius, {{"Rb", 0}}, "Rb > 0"},
        {ToolKind::punch_shoulder, {{"W", 20}}, "W + Sw <= Bw"},
        {ToolKind::punch_head, {{"Wh", 7}}, "Wh >= W"},
        {ToolKind::punch_offset_tip, {{"Xr", 30}}, "B > Xr"},
        {ToolKind::punch_swan_neck_rounded, {{"u", 0}}, "u > 0"},
        {ToolKind::punch_swan_neck, {{"u", 0}}, "passes"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(failed_check(c.kind, c.changes), c.first_failure)
            << press_brake_tools::tool_definition_kind(c.kind).class_name;
}

TEST(ToolDefinitionKinds, InchSpinsKeepThreeDecimalsAndMillimetreSpinsFollowTheKind)
{
    EXPECT_EQ(press_brake_tools::spin_decimals(ToolKind::punch_head, "W", true), 3);
    EXPECT_EQ(press_brake_tools::spin_decimals(ToolKind::punch_head, "W", false), 2);
    EXPECT_EQ(press_brake_tools::spin_decimals(ToolKind::die_foot, "R", false), 2);
    // In millimetres the decimals differ within one kind: two for R of the foot die, three for V.
    // The step depends on the unit system alone, so V still moves by 0.01.
    EXPECT_EQ(press_brake_tools::spin_decimals(ToolKind::die_foot, "V", false), 3);
    EXPECT_EQ(press_brake_tools::spin_decimals(ToolKind::die_variable, "G", true), 3);
    EXPECT_DOUBLE_EQ(press_brake_tools::spin_step(true), 0.001);
    EXPECT_DOUBLE_EQ(press_brake_tools::spin_step(false), 0.01);
}

}  // namespace

namespace {

// A failed check as the definition dialog tells it: the value to mend and
// why, with the values the check met.
TEST(ToolDefinitionKinds, AFailedCheckIsToldAsASentenceNamingTheFieldToMend)
{
    struct Case {
        ToolKind kind;
        std::initializer_list<std::pair<const char*, double>> changes;
        const char* field;
        const char* sentence;
    };
    // In the third case V is 30 and A is 80 by default, so e = 30 / (2 tan 40°) = 17.876, which is
    // not below H = 10. For the U die 2 x 2 + 50 = 54 is not below W = 50, and R, the first value
    // named, is the field to mend.
    const Case cases[] = {
        {ToolKind::die_single_v, {{"V", 30}, {"C", 15}}, "C", "C must be greater than V/2 (C is 15, V is 30)"},
        {ToolKind::die_single_v, {{"H", 0}}, "H", "H must be greater than 0 (H is 0)"},
        // e is worked out: the field to mend is the next value named.
        {ToolKind::die_single_v,
         {{"H", 10}, {"R", 3}},
         "H",
         "e must be less than H (e, the depth of the V (V/(2 tan(A/2))), is 17.876; H is 10)"},
        {ToolKind::die_foot, {{"F", 95}}, "F", "F must be at most 90 (F is 95)"},
        {ToolKind::die_u, {{"S", 50}}, "R", "2R + S must be less than W (R is 2, S is 50, W is 50)"},
        {ToolKind::punch_offset_tip, {{"Xr", 30}}, "B", "B must be greater than Xr (B is 30, Xr is 30)"},
    };
    for (const Case& c : cases) {
        press_brake_tools::ToolValues values = press_brake_tools::default_tool_values(c.kind, false);
        for (const auto& [symbol, value] : c.changes)
            press_brake_tools::set_tool_value(values, symbol, value);
        const auto failed = press_brake_tools::first_failed_check(values);
        // The check is dereferenced below, so a case that unexpectedly passes has to end the test
        // here.
        ASSERT_TRUE(failed.has_value()) << c.sentence;
        EXPECT_EQ(press_brake_tools::check_field(*failed, c.kind), c.field) << failed->text;
        // The sentence quotes current values, so it needs the same ones the check was run on.
        EXPECT_EQ(press_brake_tools::check_sentence(*failed, values), c.sentence) << failed->text;
    }
}

}  // namespace
