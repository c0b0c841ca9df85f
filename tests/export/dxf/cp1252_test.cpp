/*
 * Checks the conversion between UTF-8 and the Windows-1252 code page in both directions, including
 * the characters that have no counterpart.
 */
#include "export/dxf/cp1252.h"

#include <gtest/gtest.h>

namespace {

using export_dxf::cp1252_to_utf8;
using export_dxf::file_text_to_utf8;
using export_dxf::utf8_to_cp1252;

TEST(Cp1252, TheDrawingSignsAreSingleBytes)
{
    // The literals are split before "10" because a hex escape would otherwise take the following
    // digits into itself.
    EXPECT_EQ(utf8_to_cp1252("\xC3\x98"
                             "10 90\xC2\xB0 Up \xE2\x82\xAC"),
              "\xD8"
              "10 90\xB0 Up \x80");
    EXPECT_EQ(cp1252_to_utf8("\xD8\xB0\x80\x9F"), "\xC3\x98\xC2\xB0\xE2\x82\xAC\xC5\xB8");
    // Every byte comes back as itself, the five undefined ones included.
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    std::vector<std::string> unmapped;
    EXPECT_EQ(utf8_to_cp1252(cp1252_to_utf8(all), &unmapped), all);
    EXPECT_TRUE(unmapped.empty());
}

TEST(Cp1252, CharactersTheCodePageLacksBecomeQuestionMarksAndAreNamed)
{
    std::vector<std::string> unmapped;
    EXPECT_EQ(utf8_to_cp1252("a\xE2\x88\x85"
                             "b\xFF",
                             &unmapped),
              "a?b?");
    ASSERT_EQ(unmapped.size(), 2u);
    EXPECT_EQ(unmapped[0], "\xE2\x88\x85");  // the empty set sign
    EXPECT_EQ(unmapped[1], "\\xFF");         // a stray byte
}

TEST(Cp1252, FileTextsOfEitherEncodingReadAsUtf8)
{
    // A lone D8 is not valid UTF-8, so it is read as a code page byte. C3 98 is valid and stays as
    // it is.
    EXPECT_EQ(file_text_to_utf8("\xD8"), "\xC3\x98");
    EXPECT_EQ(file_text_to_utf8("\xC3\x98"), "\xC3\x98");
    EXPECT_EQ(file_text_to_utf8("plain"), "plain");
}

}  // namespace
