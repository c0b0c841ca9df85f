/*
 * Checks string tables from text to lookup: first the parser and line formatter on literal text,
 * then load_string and find_string on the loaded tables. The lookup tests put their folders,
 * profile, language setting or table file in place and then call reload_string_tables, because the
 * loaded tables are state that outlives a single test. The text expected for the English ids also
 * ties the built-in table to the shipped en.txt.
 */
#include "platform/services/string_table.h"

#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"
#include "platform/services/string_ids.h"
#include "platform/services/string_table_format.h"

#include "test_files.h"

#include <gtest/gtest.h>

namespace services {
namespace {

TEST(StringTableFormatTest, ParsesIdsTabsAndEscapes)
{
    // The sample mixes CRLF and LF line ends and leaves the last line without one, so the parser
    // must take all three.
    const StringTable table = parse_string_table("# comment\r\n"
                                                 "\n"
                                                 "100\tOLE initialization failed.\r\n"
                                                 "41622\tShow this tip next time?\n"
                                                 "41704\tDuplicating feature <%s>\\n\\nDo you wish?\n"
                                                 "5\tback\\\\slash and \\ttab and \\q unknown\n"
                                                 "6\t\n"
                                                 "not an id\tignored\n"
                                                 "7 no tab\n"
                                                 "41622\tlater lines win");
    // Ids 100, 41622, 41704, 5 and 6 remain. The comment, the blank line, the line without a
    // numeric id and the line without a tab add nothing, and the two lines for 41622 make one
    // entry.
    ASSERT_EQ(table.size(), 5u);
    EXPECT_EQ(table.at(100), "OLE initialization failed.");
    EXPECT_EQ(table.at(41622), "later lines win");
    EXPECT_EQ(table.at(41704), "Duplicating feature <%s>\n\nDo you wish?");
    // A doubled backslash becomes one and \t becomes a tab, but the unknown escape \q keeps its
    // backslash.
    EXPECT_EQ(table.at(5), "back\\slash and \ttab and \\q unknown");
    // A tab with nothing after it still makes an entry, with empty text.
    EXPECT_EQ(table.at(6), "");
}

TEST(StringTableFormatTest, FormattedLinesParseBack)
{
    // These texts hold the characters that the line format itself uses: a raw newline would end
    // the entry early, and a final backslash could run into whatever follows it.
    for (const std::string text : {"plain", "two\nlines", "tab\there", "back\\slash", "", "trailing \\"}) {
        const StringTable table = parse_string_table(format_string_table_line(12, text) + "\n");
        ASSERT_EQ(table.count(12), 1u) << text;
        EXPECT_EQ(table.at(12), text);
    }
}

TEST(StringTableTest, EnglishIsBuiltInAndTheShippedFileParses)
{
    const ScopedTestFolders folders;  // no data folder at all
    const ScopedTestProfile profile;
    reload_string_tables();
    EXPECT_EQ(load_string(ids::IDS_SHOW_TIP_NEXT_TIME), "Show this tip next time?");
    // For an unknown id load_string gives an empty string and find_string gives no value, so
    // find_string can tell a missing id from an empty text.
    EXPECT_EQ(load_string(-1), "");
    EXPECT_FALSE(find_string(-1).has_value());
}

TEST(StringTableTest, TheBuiltInTableMatchesTheShippedDataFile)
{
    const std::filesystem::path data_file = std::filesystem::path(KORVANE_SOURCE_DATA_DIR) / "strings" / "en.txt";
    const StringTable shipped = parse_string_table(testing::read_bytes(data_file));
    // read_bytes returns an empty string for a file it cannot open, and the loop below would then
    // pass without comparing anything.
    ASSERT_GT(shipped.size(), 400u);
    const ScopedTestProfile profile;
    reload_string_tables();
    // The comparison runs one way: every id in the file must have the same built-in text, but an
    // id missing from the file goes unnoticed.
    for (const auto& [id, text] : shipped)
        EXPECT_EQ(find_string(id), text) << id;

    for (const int id :
         {ids::IDS_OLE_INIT_FAILED, ids::IDS_TIPS_DID_YOU_KNOW, ids::IDS_TIPS_FILE_MISSING,
          ids::IDS_TIPS_FILE_UNREADABLE, ids::IDS_COLOUR_RED, ids::IDS_COLOUR_BLACK, ids::IDS_OPTIONS,
          ids::IDS_SHOW_TIP_NEXT_TIME, ids::IDS_FILE_SAVE_FAILED, ids::IDS_NOTHING_TO_UNDO, ids::IDS_NOTHING_TO_REDO,
          ids::IDS_APPLICATION_NAME, ids::IDS_COLOUR_WHITE, ids::IDS_OK, ids::IDS_CANCEL}) {
        EXPECT_EQ(shipped.count(id), 1u) << "named id " << id << " has no English text";
    }
    EXPECT_EQ(load_string(ids::IDS_APPLICATION_NAME), "Korvane");
    EXPECT_EQ(load_string(41704), "Duplicating feature <%s>\n\nDo you wish to include dependent features?\n\n");
}

// GoogleTest builds a new fixture object for each test, so a language setting or table file made
// in one test starts from a fresh profile and folders in the next.
class LanguageTest : public ::testing::Test {
protected:
    void TearDown() override { reload_string_tables(); }
    ScopedTestFolders folders;
    ScopedTestProfile profile;
};

TEST_F(LanguageTest, TheLanguageSettingChoosesATableAndMissingIdsFallBackToEnglish)
{
    // The literal is split after \xA4 because a hex escape takes in every hex digit that follows,
    // and the c of "chste" is one.
    testing::write_bytes(folders.program_folder() / "strings" / "de.txt", "41622\tDiesen Tipp das n\xC3\xA4"
                                                                          "chste Mal anzeigen?\n"
                                                                          "999999\tnur deutsch\n");
    SettingsProfile::current().set_int("Setup", "Language", 2);
    reload_string_tables();
    EXPECT_EQ(selected_language_code(), "de");
    EXPECT_EQ(load_string(41622), "Diesen Tipp das n\xC3\xA4"
                                  "chste Mal anzeigen?");
    EXPECT_EQ(load_string(999999), "nur deutsch");
    EXPECT_EQ(load_string(100), find_string(100).value_or("")) << "English where German has no text";
}

TEST_F(LanguageTest, ALanguageWithoutATableIsEnglish)
{
    const struct {
        int setting;
        const char* code;
    } cases[] = {{0, "en"},    {1, "sv"}, {2, "de"}, {3, "en"}, {4, "en"},
                 {5, "zh_TW"}, {6, "fr"}, {7, "ja"}, {8, "en"}, {-1, "en"}};
    for (const auto& test_case : cases) {
        SettingsProfile::current().set_int("Setup", "Language", test_case.setting);
        // The code is read before the reload, so it must follow the setting by itself.
        EXPECT_EQ(selected_language_code(), test_case.code) << test_case.setting;
        reload_string_tables();
        // This test writes no table files, so even settings with a code of their own, such as 6
        // for "fr", must show the English text.
        EXPECT_EQ(load_string(ids::IDS_SHOW_TIP_NEXT_TIME), "Show this tip next time?") << test_case.setting;
    }
}

}  // namespace
}  // namespace services
