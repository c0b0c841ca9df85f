/*
 * Checks how the four heel values travel between memory and heel.txt, and which values are turned
 * away. Reading is lenient: a missing or unreadable value becomes 0, with the line reported. Typed
 * edits and writing are strict: one bad value refuses the whole set. The file tests work in a
 * temporary folder of their own and compare raw bytes, while the parsing tests need no file.
 */
#include "press_brake_tools/heel_file.h"

#include "platform/services/messages.h"
#include "unique_temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

namespace {

using press_brake_tools::HeelValues;

// Binary mode hands over the line ends unchanged. A file that cannot be opened gives an empty
// string.
std::string heel_bytes(const std::filesystem::path& folder)
{
    std::ifstream in(folder / "heel.txt", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(HeelFile, WrittenFileReadsBackAndRewritesIdentically)
{
    const auto folder = unique_temp_folder("heel");
    ASSERT_TRUE(press_brake_tools::write_heel_file(folder, HeelValues{30, 12.5, 8, 1.5}));
    // The values go in as angle, height, width, radius and come out in that order, with eight
    // decimals and a bare LF after each line.
    EXPECT_EQ(heel_bytes(folder), "[$Angle$30.00000000$Angle$]\n[$Height$12.50000000$Height$]\n"
                                  "[$Width$8.00000000$Width$]\n[$Radius$1.50000000$Radius$]\n");
    const HeelValues read = press_brake_tools::read_heel_file(folder);
    EXPECT_DOUBLE_EQ(read.angle, 30);
    EXPECT_DOUBLE_EQ(read.height, 12.5);
    EXPECT_DOUBLE_EQ(read.width, 8);
    EXPECT_DOUBLE_EQ(read.radius, 1.5);
    // Taken before the second write, so the comparison shows that values which went through the
    // text once produce the same text again.
    const std::string first = heel_bytes(folder);
    ASSERT_TRUE(press_brake_tools::write_heel_file(folder, read));
    EXPECT_EQ(heel_bytes(folder), first);
}

TEST(HeelFile, TagsAreReadInAnyOrderAndBadOnesReadZero)
{
    struct Case {
        std::string_view text;
        // In the order angle, height, width, radius: the first text names Radius 2, Width 9,
        // Height 4 and Angle 45, which gives {45, 4, 9, 2}.
        HeelValues expected;
    };
    const Case cases[] = {
        // All four on one line, in another order.
        {"[$Radius$2$Radius$][$Width$9$Width$][$Height$4$Height$][$Angle$45$Angle$]", {45, 4, 9, 2}},
        // A later line overrides an earlier one.
        {"[$Width$12$Width$]\n[$Width$15$Width$]\n", {0, 0, 15, 0}},
        // No closing tag, not a number, CR LF line ends.
        {"[$Angle$30\r\n[$Height$abc$Height$]\r\n[$Width$7$Width$]\r\n", {0, 0, 7, 0}},
        {"", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const HeelValues v = press_brake_tools::parse_heel_text(c.text);
        EXPECT_DOUBLE_EQ(v.angle, c.expected.angle) << c.text;
        EXPECT_DOUBLE_EQ(v.height, c.expected.height) << c.text;
        EXPECT_DOUBLE_EQ(v.width, c.expected.width) << c.text;
        EXPECT_DOUBLE_EQ(v.radius, c.expected.radius) << c.text;
    }
}

TEST(HeelFile, EditsAreValidatedBeforeAnythingIsWritten)
{
    // The edits come in the order angle, height, width, radius. A decimal comma counts as a point,
    // so "1,5" gives a height of 1.5, and a single bad field leaves no result at all.
    const auto parsed = press_brake_tools::parse_heel_edits({"30", "1,5", "8", "1"});
    ASSERT_TRUE(parsed.has_value());
    EXPECT_DOUBLE_EQ(parsed->height, 1.5);
    EXPECT_FALSE(press_brake_tools::parse_heel_edits({"30", "1.5", "x", "1"}).has_value());

    struct Case {
        HeelValues values;
        bool allowed;
    };
    // The cases sit on the limits: 89.9 passes as an angle and 90 does not; a width equal to the
    // radius passes at 5 and 5, but a width of 0 is refused even when the radius is 0 too.
    for (const Case& c : {Case{{30, 0, 5, 5}, true}, Case{{30, 0, 0, 0}, false}, Case{{90, 0, 5, 1}, false},
                          Case{{89.9, 0, 5, 1}, true}, Case{{30, -1, 5, 1}, false}, Case{{-1, 0, 5, 1}, false}})
        EXPECT_EQ(press_brake_tools::heel_values_allowed(c.values), c.allowed)
            << c.values.angle << " " << c.values.width << " " << c.values.radius;
}

// A value that is no number still reads 0, and the reader says once which
// file and line held it.
TEST(HeelFile, AValueThatIsNoNumberReadsZeroAndTheUserIsToldTheFileAndLine)
{
    int line = -1;
    const HeelValues parsed = press_brake_tools::parse_heel_text(
        "[$Angle$30$Angle$]\n[$Height$abc$Height$]\n[$Width$x7$Width$]\n[$Radius$1.5$Radius$]\n", &line);
    EXPECT_EQ(line, 2);
    EXPECT_DOUBLE_EQ(parsed.height, 0.0);
    // Spaces around a number and a minus sign are accepted by the parser. The earlier 2 in line
    // must be overwritten with 0, which stands for no bad value.
    press_brake_tools::parse_heel_text("[$Angle$ 30.5 $Angle$]\r\n[$Width$-7$Width$]\r\n", &line);
    EXPECT_EQ(line, 0);

    const auto folder = unique_temp_folder("heel_not_a_number");
    // The unnamed stream is destroyed at the end of the statement, so the file is complete before
    // it is read.
    std::ofstream(folder / "heel.txt", std::ios::binary) << "[$Angle$30$Angle$]\n[$Width$abc$Width$]\n"
                                                            "[$Radius$abc$Radius$]\n";
    services::ScopedMessageRecorder messages;
    const HeelValues read = press_brake_tools::read_heel_file(folder);
    EXPECT_DOUBLE_EQ(read.angle, 30.0);
    EXPECT_DOUBLE_EQ(read.width, 0.0);
    ASSERT_EQ(messages->message_box_count(), 1u);
    EXPECT_EQ(messages->message_boxes()[0].text, "The heel file \"" + (folder / "heel.txt").string() +
                                                     "\", line 2, holds a value that is not a number; it reads as 0.");
}

// The writer checks what the dialog checks: refused values name themselves
// and the file stays as it was.
TEST(HeelFile, TheWriterRefusesValuesTheDialogWouldNotLetThrough)
{
    const auto folder = unique_temp_folder("heel_refused");
    ASSERT_TRUE(press_brake_tools::write_heel_file(folder, HeelValues{30, 12.5, 8, 1.5}));
    const std::string kept = heel_bytes(folder);
    struct Case {
        HeelValues values;
        const char* refusal;
    };
    const Case cases[] = {
        {{30, 0, 3, 5}, "The heel's width 3 is below its radius 5."},
        {{90, 0, 5, 1}, "The heel's angle 90 is not from 0 up to below 90."},
        {{-1, 0, 5, 1}, "The heel's angle -1 is not from 0 up to below 90."},
        {{30, -2, 5, 1}, "The heel's height -2 is below 0."},
        {{30, 0, 0, 0}, "The heel's width 0 is not above 0."},
        {{30, 0, 5, -1}, "The heel's radius -1 is below 0."},
        {{std::nan(""), 0, 5, 1}, "The heel's angle nan is not from 0 up to below 90."},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(press_brake_tools::write_heel_file(folder, c.values, &error)) << c.refusal;
        EXPECT_EQ(error, c.refusal);
        // The check called on its own must give the same words as the writer, so the two cannot
        // drift apart.
        EXPECT_EQ(press_brake_tools::heel_values_refusal(c.values), c.refusal);
        EXPECT_EQ(heel_bytes(folder), kept);
    }
}

}  // namespace
