/*
 * Checks the small functions beneath the option tables, without a profile or a holder. They pack
 * and unpack colours, correct a number that was read, and turn values into block text and back.
 * The tests share no state, so their order does not matter, and the expected numbers mark where
 * each rule starts to apply.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "options/option_table.h"

namespace {

using options::Correction;

TEST(OptionColours, PackingFollowsTheChannelRule)
{
    struct Case {
        options::RgbColor color;
        options::PackedColor packed;
    };
    const Case cases[] = {
        {{0.5, 0.5, 0.5}, 0x007F7F7F},                                   // 127.5 truncates to 127
        {{1.0, 0.3, 0.3}, 0x004C4CFF},                                   // 0.3 gives 76
        {{1.0, 0.5, 0.75}, 0x00BF7FFF}, {{2.0, -0.5, 1.0}, 0x00FF00FF},  // clamped at both ends
        {{0.0, 0.0, 0.0}, 0x00000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(options::pack_color(c.color), c.packed);
}

TEST(OptionColours, UnpackingScalesEachByte)
{
    const auto color = options::unpack_color(0x00FF00FF);
    EXPECT_NEAR(color.red, 1.0, 1e-12);
    EXPECT_EQ(color.green, 0.0);
    EXPECT_NEAR(color.blue, 1.0, 1e-12);
    EXPECT_NEAR(options::unpack_color(127).red, 127.0 / 255.0, 1e-15);
}

// Packing truncates, so a quotient that came back a hair low would lose one step with every save.
// Three rounds for each of the 256 byte values show that colours do not drift.
TEST(OptionColours, EveryByteSurvivesRepeatedSaveAndLoad)
{
    for (unsigned byte = 0; byte < 256; ++byte) {
        // The same byte goes into all three channels, so one pass tests each position.
        const options::PackedColor packed = byte | (byte << 8) | (byte << 16);
        options::PackedColor again = packed;
        for (int round = 0; round < 3; ++round)
            again = options::pack_color(options::unpack_color(again));
        EXPECT_EQ(again, packed) << "byte " << byte;
    }
}

TEST(OptionCorrections, DoublesAreCorrectedAsTheirRowSays)
{
    struct Case {
        const char* name;
        Correction correction;
        // read is the number from the profile, and before is the value the option held until then,
        // normally its default. Corrections such as positive and inside fall back to before, while
        // the clamping ones go to their nearest bound.
        double read, before, expected;
    };
    // The groups differ in what they do with a bad value. Above a full turn, within_360 stops 400
    // at 360, but rotation sends 370 to 0, as it does 359.9999999, which lies within its tolerance
    // of 360. For 201, inside(1, 200) gives the earlier value 10 and not the bound 200.
    const Case cases[] = {
        {"none keeps negative", options::none, -3.0, 1.0, -3.0},
        {"abs", options::absolute, -12.0, 1.0, 12.0},
        {"positive takes abs", options::positive, -2.0, 1.0, 2.0},
        {"positive keeps default for zero", options::positive, 0.0, 1.0, 1.0},
        {"positive keeps default below 1e-8", options::positive, 5e-9, 0.0625, 0.0625},
        {"min 0.0001 at the bound", options::at_least(0.0001), 0.0001, 1.0, 0.0001},
        {"min 0.0001 below", options::at_least(0.0001), 0.0, 1.0, 0.0001},
        {"min 0 negative", options::at_least(0.0), -1.0, 5.0, 0.0},
        {"+-360 high", options::within_360, 400.0, 45.0, 360.0},
        {"+-360 low", options::within_360, -500.0, 45.0, -360.0},
        {"+-360 inside", options::within_360, -45.0, 45.0, -45.0},
        {"rotation full turn", options::rotation, 360.0, 0.0, 0.0},
        {"rotation above", options::rotation, 370.0, 0.0, 0.0},
        {"rotation negative", options::rotation, -10.0, 5.0, 0.0},
        {"rotation inside", options::rotation, 359.0, 0.0, 359.0},
        {"rotation within tolerance of a turn", options::rotation, 359.9999999, 0.0, 0.0},
        {"angle range high", options::at_least_below(0.0001, 179.9999), 180.0, 45.0, 179.9999},
        {"angle range low", options::at_least_below(0.0001, 179.9999), 0.0, 45.0, 0.0001},
        {"inside keeps a value in range", options::inside(1, 200), 200.0, 10.0, 200.0},
        {"inside gives the default below", options::inside(1, 200), 0.0, 10.0, 10.0},
        {"inside gives the default above", options::inside(1, 200), 201.0, 10.0, 10.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(options::correct(c.correction, c.read, c.before), c.expected) << c.name;
}

// Whole numbers go to the nearest bound and ignore the earlier value: 40 in 5..25 becomes 25, not
// 14.
TEST(OptionCorrections, IntegerRangesClampBothWays)
{
    EXPECT_EQ(options::correct(options::range(5, 25), 40, 14), 25);
    EXPECT_EQ(options::correct(options::range(5, 25), 2, 14), 5);
    EXPECT_EQ(options::correct(options::range(1, 20), 0, 5), 1);
    EXPECT_EQ(options::correct(options::at_least(4), 2, 24), 4);
}

TEST(OptionBlockText, WritesAndParsesEachKindInTheCLocale)
{
    EXPECT_EQ(options::block_text(1.25), "1.2500000000000000");
    EXPECT_EQ(options::block_text(-7), "-7");
    EXPECT_EQ(options::block_text(true), "1");
    EXPECT_EQ(options::block_text(options::PackedColor{16121855}), "16121855");
    // Red and green at full give 255 + 255 * 256 = 65535.
    EXPECT_EQ(options::block_text(options::rgb(1, 1, 0)), "65535");

    double d = 1;
    // Parsing skips leading blanks and stops at the first character that does not fit, so "abc" is
    // dropped without an error.
    options::parse_block_text("  -0.5abc", d);
    EXPECT_DOUBLE_EQ(d, -0.5);
    // Text with no number at all sets the target to 0 and does not leave the old value, so callers
    // cannot detect bad text from the result.
    options::parse_block_text("x", d);
    EXPECT_EQ(d, 0.0);
    int i = 1;
    options::parse_block_text("+42", i);
    EXPECT_EQ(i, 42);
    bool b = false;
    options::parse_block_text("7", b);
    EXPECT_TRUE(b);
    options::RgbColor c;
    options::parse_block_text("255", c);
    EXPECT_NEAR(c.red, 1.0, 1e-12);
    EXPECT_EQ(c.green, 0.0);
}

}  // namespace
