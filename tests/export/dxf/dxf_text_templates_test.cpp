/*
 * Checks how text templates become the lines of text in a drawing. ExpandTextTemplate replaces
 * tokens in angle brackets with the strings of a DxfTokenValues, and SplitTextTemplate also cuts
 * the result at backslashes and appends the pieces to a list. The tables below fix the edge cases:
 * unknown or unclosed tokens, tokens without a value, empty texts and a limit on the number of
 * cuts.
 */
#include "export/dxf/dxf_text_templates.h"

#include <gtest/gtest.h>

namespace {

using namespace export_dxf;

// The values that are not set here stay empty, which the cases for the count and the tool tokens
// rely on.
DxfTokenValues bend_values()
{
    DxfTokenValues v;
    v.m_strTokenAngle = "90";
    v.m_strTokenRadius = "2";
    v.m_strTokenThickness = "1.5";
    v.m_strTokenKFactor = "0.425";
    v.m_strTokenBendDeduction = "3.211";
    v.m_strTokenScaleX = "1";
    return v;
}

TEST(DxfTextTemplates, ExpansionCases)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    const DxfTokenValues v = bend_values();
    const Case cases[] = {
        {"<>\xC2\xB0 Up", "90\xC2\xB0 Up"},
        {"<360-A> then <A>", "270 then 90"},
        {"R<R> T<t> K<k> BA<bA>", "R2 T1.5 K0.425 BA3.211"},
        {"scale <Sx>", "scale 1"},
        {"ends in <R", "ends in <R"},
        {"<X> and a<b", "<X> and a<b"},
        {"die <D>|punch <p>|<SIGMA>", "die |punch |"},  // tool tokens match without a value
        {"count <C>", "count <C>"},                     // no value: stays as typed
        {"<<A>>", "<90>"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandTextTemplate(c.text, v), c.expected) << c.text;
    // Without an angle both forms stay as typed; the complement is not worked out from zero.
    DxfTokenValues none;
    EXPECT_EQ(ExpandTextTemplate("<>\xC2\xB0 Up", none), "<>\xC2\xB0 Up");
    EXPECT_EQ(ExpandTextTemplate("<360-A>", none), "<360-A>");
}

TEST(DxfTextTemplates, ComplementTakesTheAnglePrecision)
{
    DxfTokenValues v;
    v.m_strTokenAngle = "87.4";
    v.angle_precision = 1;
    // 360 - 87.4 = 272.6, written with one decimal; with none it becomes 273.
    EXPECT_EQ(ExpandTextTemplate("<360-a>", v), "272.6");
    v.angle_precision = 0;
    EXPECT_EQ(ExpandTextTemplate("<360-a>", v), "273");
}

TEST(DxfTextTemplates, SplittingAtBackslashes)
{
    const DxfTokenValues v = bend_values();
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"Thickness <T>\\nRadius <R>", {"Thickness 1.5", "Radius 2"}},
        {"a\\xb\\yc", {"a", "b", "c"}},
        {"ends\\", {"ends", ""}},
        {"no break", {"no break"}},
        {"", {}},
    };
    // The list is new for each case because splitting appends to it. The character after a
    // backslash is dropped whatever it is, and a backslash at the end leaves an empty last line.
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        SplitTextTemplate(c.text, v, lines);
        EXPECT_EQ(lines, c.lines) << c.text;
    }
    std::string many;
    for (int i = 0; i < 1005; ++i)
        many += "x\\n";
    std::vector<std::string> lines{"before"};
    SplitTextTemplate(many, v, lines);
    ASSERT_EQ(lines.size(), 1002u);  // the line there was, 1000 cut, the rest
    // The five breaks beyond the limit stay in the last line uncut.
    EXPECT_EQ(lines.back(), "x\\nx\\nx\\nx\\nx\\n");
}

TEST(DxfTextTemplates, TokenNumbersDropTrailingZeros)
{
    // The second argument is the number of decimals to round to: 0.4788 becomes 0.479, while 25.50
    // loses its zero.
    EXPECT_EQ(token_number(1.0, 2), "1");
    EXPECT_EQ(token_number(0.4788, 3), "0.479");
    EXPECT_EQ(token_number(25.5, 2), "25.5");
}

}  // namespace
