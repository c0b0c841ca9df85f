/*
 * Pins down, mainly with tables of inputs and expected results, how numbers and short texts are
 * converted between their typed and displayed forms. Strict checks and parsing refuse a text that
 * is not wholly a number, whereas the edit field conversions take what they can from its start and
 * fall back to 0. Functions that edit their argument get a fresh copy per row, and their answer
 * and the changed text are checked separately. The temporary file test works in scoped folders,
 * and the locale test restores the former locale itself.
 */
#include "platform/services/number_text.h"

#include "platform/services/program_files.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

namespace services {
namespace {

// The text is an in-out argument, and a comma may be turned into a point even when the text is
// refused. "1,2,3" has its first comma changed, fails on the second separator and comes back as
// "1.2,3", while "1," has no digit after the comma and stays as it is.
TEST(NumberTextTest, IsNumberTextAcceptsDigitsOneSeparatorAndALeadingSign)
{
    const struct {
        const char* text;
        bool is_number;
        const char* text_after;  // the text as the test leaves it
    } cases[] = {
        {"1,5", true, "1.5"}, {"1,", false, "1,"},       {"12,50", true, "12.50"}, {"1,2,3", false, "1.2,3"},
        {"-.5", true, "-.5"}, {".5", true, ".5"},        {"+7", true, "+7"},       {"42", true, "42"},
        {"", false, ""},      {"-", false, "-"},         {"+", false, "+"},        {".", false, "."},
        {"5.", false, "5."},  {"1.2.3", false, "1.2.3"}, {"1e5", false, "1e5"},    {" 5", false, " 5"},
        {"5 ", false, "5 "},  {"+-5", false, "+-5"},     {"5-", false, "5-"},
    };
    for (const auto& test_case : cases) {
        std::string text = test_case.text;
        EXPECT_EQ(is_number_text(text), test_case.is_number) << '"' << test_case.text << '"';
        EXPECT_EQ(text, test_case.text_after) << '"' << test_case.text << '"';
    }
}

TEST(NumberTextTest, IsIntegerTextAndParseDouble)
{
    for (const char* text : {"0", "+12", "-7", "007"})
        EXPECT_TRUE(is_integer_text(text)) << text;
    for (const char* text : {"", "-", "1.0", "1,0", " 1", "1a", "--1"})
        EXPECT_FALSE(is_integer_text(text)) << text;

    const struct {
        const char* text;
        bool parsed;
        double value;  // the untouched start value when not parsed
    } cases[] = {
        {"1,5", true, 1.5}, {"-0.25", true, -0.25}, {".5", true, 0.5},   {"+7", true, 7.0},
        {"", false, 99.0},  {"1e5", false, 99.0},   {"5.", false, 99.0}, {"abc", false, 99.0},
    };
    for (const auto& test_case : cases) {
        // 99.0 marks the variable as untouched: a refused text such as "5." must leave the
        // caller's value alone, not set it to 0.
        double value = 99.0;
        EXPECT_EQ(parse_double(test_case.text, value), test_case.parsed) << test_case.text;
        EXPECT_DOUBLE_EQ(value, test_case.value) << test_case.text;
    }
    EXPECT_EQ(point_to_comma("1.5 and 2.25"), "1,5 and 2,25");
}

TEST(NumberTextTest, FormatNumberClampsDecimalsAndTrims)
{
    // Decimals are held within 0 to 8: 12 gives eight digits of 1/3, and -2 gives none, so 2.75
    // becomes 3. Trimming works on the rounded text: -0.0001 at three decimals is -0.000 and ends
    // as -0, with its sign kept.
    const struct {
        double value;
        int decimals;
        bool trim;
        const char* text;
    } cases[] = {
        {2.5, 3, true, "2.5"},
        {3.0, 3, true, "3"},
        {120.25, 3, true, "120.25"},
        {120.0, 0, true, "120"},
        {100.0, 0, true, "100"},  // no separator: the zeros of an integer stay
        {-0.0001, 3, true, "-0"},
        {2.5, 3, false, "2.500"},
        {1.0 / 3.0, 12, false, "0.33333333"},
        {2.75, -2, false, "3"},
        {0.5, 0, false, "0"},  // round half to even, as printf does
        {-1.23456789, 4, false, "-1.2346"},
    };
    for (const auto& test_case : cases) {
        EXPECT_EQ(format_number(test_case.value, test_case.decimals, test_case.trim), test_case.text)
            << test_case.value << " with " << test_case.decimals << " decimals";
    }
    EXPECT_EQ(format_int(-12), "-12");
}

TEST(NumberTextTest, AngleConversions)
{
    EXPECT_NEAR(rad_to_deg(M_PI / 2), 90.0, 1e-12);
    EXPECT_NEAR(deg_to_rad(180.0), M_PI, 1e-15);
    EXPECT_NEAR(deg_to_rad(rad_to_deg(0.7)), 0.7, 1e-15);
}

TEST(NumberTextTest, IsBetweenWithToleranceAtTheBounds)
{
    // In the inclusive case the tolerance widens the range: 10.0005 lies within 10 + 0.001, but
    // 10.01 does not. With bounds 3.0002 and 3.0004 the value 3 passes, because the lower limit
    // becomes 2.9992. The exclusive case gets no such widening.
    const struct {
        double value, bound1, bound2, tolerance;
        bool exclusive, between;
    } cases[] = {
        {5, 0, 10, 0.001, true, true},           {10, 0, 10, 0.001, true, false},
        {10, 0, 10, 0.001, false, true},         {5, 10, 0, 0.001, true, true},  // bounds in either order
        {10.0005, 0, 10, 0.001, false, true},                                    // just outside, within the tolerance
        {10.01, 0, 10, 0.001, false, false},     {-1, 0, 10, 0.001, false, false},
        {3, 3.0002, 3.0004, 0.001, false, true},  // bounds closer than the tolerance
        {3, 3.0002, 3.0004, 0.001, true, false}, {3.1, 3.0002, 3.0004, 0.001, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_between(c.value, c.bound1, c.bound2, c.tolerance, c.exclusive), c.between)
            << c.value << " in [" << c.bound1 << ", " << c.bound2 << "] exclusive " << c.exclusive;
    }
}

TEST(NumberTextTest, WrapTextBreaksAtBlanks)
{
    // A line break takes the place of a blank. At width 6, "ab cdef gh" gives the chunk "ab cde",
    // which goes back to the blank after "ab"; the next chunk, "cdef g", goes back to the one
    // after "cdef". A width of 0 or less gives an empty text.
    const struct {
        const char* text;
        int width;
        const char* wrapped;
    } cases[] = {
        {"aaa bbb ccc", 4, "aaa\nbbb\nccc"},
        {"abcdefghij klm", 4, "abcdefghij klm"},  // a word longer than the width
        {"short", 10, "short"},
        {"", 4, ""},
        {"anything", 0, ""},
        {"anything", -3, ""},
        {"aaa bbb", 3, "aaa\nbbb"},          // blank right after the chunk
        {"aa bb cc dd", 6, "aa bb\ncc dd"},  // chunk ending in a blank
        {"ab cdef gh", 6, "ab\ncdef\ngh"},   // back to the last blank of the chunk
        {"exact", 5, "exact"},
    };
    for (const auto& test_case : cases) {
        EXPECT_EQ(wrap_text(test_case.text, test_case.width), test_case.wrapped)
            << '"' << test_case.text << "\" width " << test_case.width;
    }
}

TEST(NumberTextTest, ReplaceAll)
{
    // The answer tells whether the arguments were usable, not whether anything was found. An empty
    // text, pattern or replacement, or a replacement equal to the pattern, gives false and leaves
    // the text alone.
    const struct {
        const char* text;
        const char* pattern;
        const char* replacement;
        bool result;
        const char* after;
    } cases[] = {
        {"a.b.c", ".", ",", true, "a,b,c"},
        {"aaa", "a", "aa", true, "aaaaaa"},  // the scan continues after each replacement
        {"abc", "x", "y", true, "abc"},      // nothing found still answers true
        {"abc", "b", "", false, "abc"},
        {"abc", "", "y", false, "abc"},
        {"", "a", "b", false, ""},
        {"abc", "b", "b", false, "abc"},
        {"%s of %s", "%s", "part", true, "part of part"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(replace_all(text, c.pattern, c.replacement), c.result) << c.text;
        EXPECT_EQ(text, c.after) << c.text;
    }
}

TEST(NumberTextTest, TemporaryFileIsCreatedInTheTempFolderAndKept)
{
    const ScopedTestFolders folders;
    std::string first;
    std::string second;
    ASSERT_TRUE(make_temp_file_name("dxf", first));
    ASSERT_TRUE(make_temp_file_name("dxf", second));
    EXPECT_NE(first, second);
    const std::filesystem::path path = first;
    EXPECT_EQ(path.parent_path(), folders.user_folder() / "Temp");
    EXPECT_EQ(path.filename().string().rfind("kvp", 0), 0u);
    EXPECT_EQ(path.extension(), ".dxf");
    EXPECT_TRUE(std::filesystem::is_regular_file(path)) << "the file is kept so the name stays ours";
    EXPECT_EQ(std::filesystem::file_size(path), 0u);

    std::string plain;
    ASSERT_TRUE(make_temp_file_name("", plain));
    EXPECT_EQ(std::filesystem::path(plain).extension(), ".tmp");
}

TEST(NumberTextTest, EditFieldConversions)
{
    EXPECT_EQ(ddx_double_to_text(2.5), "2.5");
    EXPECT_EQ(ddx_double_to_text(0.1), "0.1");
    // Fifteen significant digits are kept, which is why 1/3 ends after fifteen threes and 0.1
    // shows no binary remainder.
    EXPECT_EQ(ddx_double_to_text(1.0 / 3.0), "0.333333333333333");
    EXPECT_EQ(ddx_double_to_text(1e20), "1e+20");
    EXPECT_EQ(ddx_int_to_text(-5), "-5");

    // Unlike parse_double, reading stops at the first character that does not fit: "12.75mm" gives
    // 12.75 and "1,2,3" gives 1.2. In the length check below, 30 zeros make the 1 character 31, so
    // "234" is dropped.
    const struct {
        const char* text;
        double value;
    } doubles[] = {
        {"2,5", 2.5}, {"12.75mm", 12.75}, {"abc", 0.0}, {"", 0.0}, {"1,2,3", 1.2}, {" 4", 4.0},
    };
    for (const auto& c : doubles)
        EXPECT_DOUBLE_EQ(ddx_text_to_double(c.text), c.value) << c.text;
    // Only the first 31 characters of the field count.
    EXPECT_DOUBLE_EQ(ddx_text_to_double(std::string(30, '0') + "1234"), 1.0);

    // Values beyond int are clamped to its limits. The lowest is written as a subtraction because
    // 2147483648 does not fit in an int.
    const struct {
        const char* text;
        int value;
    } ints[] = {{"42", 42}, {"-7x", -7}, {"x", 0}, {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1}};
    for (const auto& c : ints)
        EXPECT_EQ(ddx_text_to_int(c.text), c.value) << c.text;
}

TEST(NumberTextTest, NumbersIgnoreTheProcessLocale)
{
    // A null name only queries the locale. The answer is copied into a string because a later
    // setlocale call may overwrite the buffer behind the returned pointer.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    const char* switched = nullptr;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "sv_SE.UTF-8"}) {
        // For a locale that is not installed, setlocale returns null and changes nothing, so a
        // skip leaves nothing to restore.
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            switched = name;
            break;
        }
    }
    if (switched == nullptr)
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    // Both results are taken under the switched locale but checked after it is put back, so a
    // failed check cannot leave later tests with a decimal comma.
    const std::string formatted = format_number(1.25, 2, false);
    double parsed = 0;
    const bool ok = parse_double("3.5", parsed);
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(formatted, "1.25");
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(parsed, 3.5);
}

}  // namespace
}  // namespace services
