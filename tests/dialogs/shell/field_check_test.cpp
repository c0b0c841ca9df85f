// The words by which the dialogs refuse a typed value: which field and why,
// for texts that are no number, empty, huge or outside the field's range,
// and the numbers each field takes.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "dialogs/shell/field_check.h"

namespace {

using dialogs::FieldReading;
using dialogs::NumberRule;

// One row of the table: a text typed into a field, the rule it is read under, and either the exact
// refusal or the number taken.
struct TypedCase {
    const char* name;
    const char* text;
    NumberRule rule;
    // The sentence shown, or empty when the field takes the text.
    const char* refusal;
    // Compared only when the refusal is empty; the refused rows carry 0.0 without it being
    // checked.
    double value = 0.0;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failures instead
// of the raw struct.
void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.name; }

class TypedIntoLength : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedIntoLength, NamesTheFieldAndWhyOrTakesTheNumber)
{
    const TypedCase& c = GetParam();
    const FieldReading reading = dialogs::read_field("Length", c.text, c.rule);
    // An empty refusal marks a row whose text must be taken, so the value is compared and the
    // refusal checks below are skipped.
    if (std::string(c.refusal).empty()) {
        ASSERT_TRUE(reading.ok()) << reading.refusal->text;
        EXPECT_DOUBLE_EQ(reading.value, c.value);
        return;
    }
    // Must be an ASSERT, because the next lines dereference the optional.
    ASSERT_TRUE(reading.refusal.has_value());
    EXPECT_EQ(reading.refusal->field, "Length");
    EXPECT_EQ(reading.refusal->text, c.refusal);
    EXPECT_FALSE(reading.ok());
}

// Both ends are excluded: 359.5 is taken, while 360 is refused as not less than 360.
const NumberRule angle_range = NumberRule::between(0.0, 360.0);

// The rows also fix which reason wins. Under any(), 1e308 is refused for passing 999999, but 1e3,
// which is 1000 and within the limit, is refused for its notation, so size is judged before
// notation. 1e400 does not fit a double and still counts as too large, not as a non-number. With
// the angle range, 1e308 gets the range's sentence instead of the general limit. The names become
// test names, so they must be unique and hold no blanks.
INSTANTIATE_TEST_SUITE_P(
    FieldCheck, TypedIntoLength,
    ::testing::Values(
        TypedCase{"Empty", "", NumberRule::any(), "Length is empty: type a number.", 0.0},
        TypedCase{"OnlyBlanks", "   ", NumberRule::any(), "Length is empty: type a number.", 0.0},
        TypedCase{"Letters", "abc", NumberRule::any(), "Length must be a number, not \"abc\".", 0.0},
        TypedCase{"DigitsThenLetters", "12a", NumberRule::any(), "Length must be a number, not \"12a\".", 0.0},
        TypedCase{"TwoSeparators", "1,2,3", NumberRule::any(), "Length must be a number, not \"1,2,3\".", 0.0},
        TypedCase{"Huge", "1e308", NumberRule::any(), "Length must be at most 999999, not 1e308.", 0.0},
        TypedCase{"BeyondADouble", "1e400", NumberRule::any(), "Length must be at most 999999, not 1e400.", 0.0},
        TypedCase{"HugeBelow", "-1e308", NumberRule::any(), "Length must be at least -999999, not -1e308.", 0.0},
        TypedCase{"HugeInDigits", "1000000", NumberRule::any(), "Length must be at most 999999, not 1000000.", 0.0},
        TypedCase{"ExponentInRange", "1e3", NumberRule::any(), "Length must be typed as plain digits, not 1e3.", 0.0},
        TypedCase{"NegativeWherePositive", "-5", NumberRule::greater_than(0.0),
                  "Length must be greater than 0, not -5.", 0.0},
        TypedCase{"ZeroWherePositive", "0", NumberRule::greater_than(0.0), "Length must be greater than 0, not 0.",
                  0.0},
        TypedCase{"BelowZero", "-0.5", NumberRule::not_below(0.0), "Length must be at least 0, not -0.5.", 0.0},
        TypedCase{"FullTurn", "360", angle_range, "Length must be greater than 0 and less than 360, not 360.", 0.0},
        TypedCase{"HugeWithARange", "1e308", angle_range, "Length must be greater than 0 and less than 360, not 1e308.",
                  0.0},
        // Taken.
        TypedCase{"ZeroWhereNotBelowZero", "0", NumberRule::not_below(0.0), "", 0.0},
        TypedCase{"DecimalComma", "12,5", NumberRule::any(), "", 12.5},
        TypedCase{"BlanksAround", " 7 ", NumberRule::any(), "", 7.0},
        TypedCase{"Largest", "999999", NumberRule::any(), "", 999999.0},
        TypedCase{"ExponentWhereTaken", "1e-05", NumberRule::greater_than(0.0).with_exponent(), "", 1e-05},
        TypedCase{"InsideTheRange", "359.5", angle_range, "", 359.5}),
    [](const ::testing::TestParamInfo<TypedCase>& info) { return std::string(info.param.name); });

// The number flag tells whether the text could be read, ok() whether the rule accepts it. "-3"
// under not_below(0) gives number true, value -3 and ok() false; "x" gives number false.
TEST(FieldCheck, ANumberOutsideTheRuleIsStillANumberForTheSpins)
{
    const FieldReading below = dialogs::read_field("Depth", "-3", NumberRule::not_below(0.0));
    EXPECT_TRUE(below.number);
    EXPECT_DOUBLE_EQ(below.value, -3.0);
    EXPECT_FALSE(below.ok());
    EXPECT_FALSE(dialogs::read_field("Depth", "x", NumberRule::any()).number);
}

TEST(FieldCheck, AValueWorkedOutIsCheckedAndShownAsTheProgramWritesIt)
{
    EXPECT_FALSE(dialogs::check_value("Gap", 2.5, NumberRule::greater_than(0.0)).has_value());
    // NaN is refused even under any(), the rule without bounds of its own.
    const auto refused = dialogs::check_value("Gap", std::nan(""), NumberRule::any());
    ASSERT_TRUE(refused.has_value());
    // rfind with position 0 matches only at the start of the text, so the test does not depend on
    // how NaN is spelled after the prefix.
    EXPECT_EQ(refused->text.rfind("Gap must be a number, not ", 0), 0u) << refused->text;
    EXPECT_EQ(dialogs::must_be("Width", "greater than 0", "-2").text, "Width must be greater than 0, not -2.");
    EXPECT_EQ(dialogs::field_says("Relief", "cannot be None here").text, "Relief cannot be None here.");
    // A bound far below the length precision keeps its digits.
    EXPECT_EQ(dialogs::shown_number(1e-08), "1e-08");
}

}  // namespace
