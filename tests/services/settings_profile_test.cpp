/*
 * Checks that settings keep an exact text form in an INI file and read back as the same values,
 * and that dialog positions are stored on top of them. A scoped test profile becomes the current
 * one, the tests write and read through it, and a flush is needed before the file itself is
 * examined or opened by a second profile. The reference to the current profile is fetched after
 * the scope is created, since the scope decides which profile that is. Reads of absent or unusable
 * values are checked against defaults supplied by the caller.
 */
#include "platform/services/settings_profile.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <string>

namespace services {
namespace {

using testing::read_bytes;
using testing::write_bytes;

// One row of the round trip: a writer for the value v in section S, the text it must leave there,
// and a check of the typed value. The check takes a const profile so that it can run on both the
// profile written to and the one reopened from disk.
struct StoredTextCase {
    const char* label;
    std::function<void(SettingsProfile&)> write;
    const char* stored_text;
    std::function<void(const SettingsProfile&)> check_read_back;
};

TEST(SettingsProfileTest, EveryValueKindRoundTripsWithItsExactStoredText)
{
    // The defaults passed to the getters differ from the values expected, so a value that was lost
    // cannot pass as one read back. Doubles are written with 16 decimals, which is why 123456.789
    // shows the digits of its nearest binary value. Colours are plain decimal: 0x00FF8040 is 255 *
    // 65536 + 128 * 256 + 64 = 16744512.
    const std::vector<StoredTextCase> cases = {
        {"negative int", [](SettingsProfile& p) { p.set_int("S", "v", -42); }, "-42",
         [](const SettingsProfile& p) { EXPECT_EQ(p.get_int("S", "v", 0), -42); }},
        {"bool true", [](SettingsProfile& p) { p.set_bool("S", "v", true); }, "1",
         [](const SettingsProfile& p) { EXPECT_TRUE(p.get_bool("S", "v", false)); }},
        {"bool false", [](SettingsProfile& p) { p.set_bool("S", "v", false); }, "0",
         [](const SettingsProfile& p) { EXPECT_FALSE(p.get_bool("S", "v", true)); }},
        {"plain string", [](SettingsProfile& p) { p.set_string("S", "v", "Standard.kkf"); }, "Standard.kkf",
         [](const SettingsProfile& p) { EXPECT_EQ(p.get_string("S", "v", ""), "Standard.kkf"); }},
        {"string with INI specials", [](SettingsProfile& p) { p.set_string("S", "v", " a,b;c=d @e "); }, " a,b;c=d @e ",
         [](const SettingsProfile& p) { EXPECT_EQ(p.get_string("S", "v", ""), " a,b;c=d @e "); }},
        {"non-ASCII string",
         [](SettingsProfile& p) {
             // The literal is split before the "e" because a hex escape takes in as many hex
             // digits as follow it; joined, the last escape would run on into the letter.
             p.set_string("S", "v",
                          "Gr\xC3\xB6\xC3\x9F"
                          "e");
         },
         "Gr\xC3\xB6\xC3\x9F"
         "e",
         [](const SettingsProfile& p) {
             EXPECT_EQ(p.get_string("S", "v", ""), "Gr\xC3\xB6\xC3\x9F"
                                                   "e");
         }},
        {"Windows path", [](SettingsProfile& p) { p.set_string("S", "v", "Tools\\x.pun"); }, "Tools\\x.pun",
         [](const SettingsProfile& p) { EXPECT_EQ(p.get_string("S", "v", ""), "Tools\\x.pun"); }},
        {"double", [](SettingsProfile& p) { p.set_double("S", "v", 1.5); }, "1.5000000000000000",
         [](const SettingsProfile& p) { EXPECT_DOUBLE_EQ(p.get_double("S", "v", 0), 1.5); }},
        {"negative double", [](SettingsProfile& p) { p.set_double("S", "v", -2.25); }, "-2.2500000000000000",
         [](const SettingsProfile& p) { EXPECT_DOUBLE_EQ(p.get_double("S", "v", 0), -2.25); }},
        {"inexact double", [](SettingsProfile& p) { p.set_double("S", "v", 0.1); }, "0.1000000000000000",
         [](const SettingsProfile& p) { EXPECT_DOUBLE_EQ(p.get_double("S", "v", 0), 0.1); }},
        {"large double", [](SettingsProfile& p) { p.set_double("S", "v", 123456.789); }, "123456.7890000000043074",
         [](const SettingsProfile& p) { EXPECT_DOUBLE_EQ(p.get_double("S", "v", 0), 123456.789); }},
        {"colour", [](SettingsProfile& p) { p.set_colour("S", "v", 0x00FF8040u); }, "16744512",
         [](const SettingsProfile& p) { EXPECT_EQ(p.get_colour("S", "v", 0), 0x00FF8040u); }},
        {"white", [](SettingsProfile& p) { p.set_colour("S", "v", 0x00FFFFFFu); }, "16777215",
         [](const SettingsProfile& p) { EXPECT_EQ(p.get_colour("S", "v", 0), 0x00FFFFFFu); }},
    };
    for (const StoredTextCase& test_case : cases) {
        SCOPED_TRACE(test_case.label);
        // A new profile for each row, so that a value left by the row before cannot satisfy this
        // one.
        const ScopedTestProfile scope;
        SettingsProfile& profile = SettingsProfile::current();
        test_case.write(profile);
        EXPECT_EQ(profile.raw_text("S", "v"), test_case.stored_text);
        test_case.check_read_back(profile);

        // The text survives the file: a second profile on the same INI reads it.
        profile.flush();
        // Opened while the first profile is still alive, so the flush above is what puts the value
        // within its reach.
        const SettingsProfile reopened(scope.path());
        EXPECT_EQ(reopened.raw_text("S", "v"), test_case.stored_text);
        test_case.check_read_back(reopened);
    }
}

TEST(SettingsProfileTest, TheIniFileHoldsTheExactTexts)
{
    const ScopedTestProfile scope;
    SettingsProfile& profile = SettingsProfile::current();
    profile.set_double("OptionsGeneral", "m_dblThickness", 1.5);
    profile.set_colour("OptionsGeneral", "m_rgbColour", 0x00FF8040u);
    profile.set_int("OptionsGeneral", "m_intCount", -42);
    profile.set_bool("OptionsGeneral", "m_blnFlag", true);
    profile.set_string("OptionsGeneral", "m_strName", "Standard.kkf");
    profile.flush();

    const std::string file = read_bytes(scope.path());
    // Each line is searched for on its own, so the order of keys in the file does not matter. The
    // newline at the end makes the match cover the whole value: "m_blnFlag=1" alone would also be
    // found in a line ending in 10.
    for (const char* line : {"[OptionsGeneral]\n", "m_dblThickness=1.5000000000000000\n", "m_rgbColour=16744512\n",
                             "m_intCount=-42\n", "m_blnFlag=1\n", "m_strName=Standard.kkf\n"}) {
        EXPECT_NE(file.find(line), std::string::npos) << line << " in:\n" << file;
    }
}

TEST(SettingsProfileTest, MissingValuesGiveTheCallersDefault)
{
    const ScopedTestProfile scope;
    const SettingsProfile& profile = SettingsProfile::current();
    EXPECT_EQ(profile.get_int("Setup", "FirstRun", 1), 1);
    EXPECT_TRUE(profile.get_bool("Setup", "FirstRun", true));
    EXPECT_EQ(profile.get_string("OptionsCompensation", "m_strKFactorFileName", "none"), "none");
    EXPECT_DOUBLE_EQ(profile.get_double("OptionsGeneral", "m_dblThickness", 2.5), 2.5);
    EXPECT_EQ(profile.get_colour("OptionsView", "m_rgbBackground", 0x00123456u), 0x00123456u);
    // Asking with a default must not store that default, so the value is still absent after the
    // reads above.
    EXPECT_FALSE(profile.raw_text("Setup", "FirstRun").has_value());
    EXPECT_FALSE(profile.contains("Setup", "FirstRun"));
}

// One stored text and what each of three getters makes of it. An unreadable double gives 0 and not
// the caller's default, as the empty text shows.
struct ReadCase {
    const char* stored;
    int as_int;               // default 7 when unreadable
    double as_double;         // C-locale atof
    std::uint32_t as_colour;  // default 9 when unreadable
};

TEST(SettingsProfileTest, StoredTextsReadLikeTheCRunTime)
{
    // Integers and colours need the whole text to be a number in range, apart from blanks around
    // it, while doubles take the number at the start. "3.25mm" is therefore 3.25 as a double and
    // the default for the other two. A colour is unsigned with 32 bits: -1 falls back to 9, and
    // 4294967295 is accepted although it is too large for an int.
    const std::vector<ReadCase> cases = {
        {"12", 12, 12.0, 12},
        {" 7 ", 7, 7.0, 7},
        {"+3", 3, 3.0, 3},
        {"-1", -1, -1.0, 9},
        {"1.5", 7, 1.5, 9},
        {"  2.5", 7, 2.5, 9},
        {"3.25mm", 7, 3.25, 9},
        {"1,5", 7, 1.0, 9},  // a comma ends the number in the C locale
        {"abc", 7, 0.0, 9},
        {"", 7, 0.0, 9},
        {"99999999999", 7, 99999999999.0, 9},
        {"4294967295", 7, 4294967295.0, 0xFFFFFFFFu},
    };
    const ScopedTestProfile scope;
    SettingsProfile& profile = SettingsProfile::current();
    for (const ReadCase& test_case : cases) {
        SCOPED_TRACE(test_case.stored);
        profile.set_string("S", "v", test_case.stored);
        EXPECT_EQ(profile.get_int("S", "v", 7), test_case.as_int);
        // The default of -1.0 appears in no row, which shows that a text that is present never
        // falls back to it here.
        EXPECT_DOUBLE_EQ(profile.get_double("S", "v", -1.0), test_case.as_double);
        EXPECT_EQ(profile.get_colour("S", "v", 9), test_case.as_colour);
    }
}

TEST(SettingsProfileTest, DoublesUseThePointWhateverTheProcessLocale)
{
    const char* const comma_locales[] = {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "sv_SE.UTF-8"};
    // Kept as a string of its own, since the pointer from setlocale need not stay valid once the
    // locale is changed below.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    const char* switched = nullptr;
    for (const char* name : comma_locales) {
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            switched = name;
            break;
        }
    }
    // Without a comma locale the test would prove nothing, so it is reported as skipped and not as
    // passed.
    if (switched == nullptr)
        GTEST_SKIP() << "no locale with a decimal comma is installed";

    const ScopedTestProfile scope;
    SettingsProfile& profile = SettingsProfile::current();
    profile.set_double("S", "v", 1.25);
    // Text and value are both fetched before the locale is restored, so writing and reading each
    // run under the decimal comma. Checking the text separately matters: a comma used in both
    // directions would still read back as 1.25.
    const std::optional<std::string> stored = profile.raw_text("S", "v");
    const double read_back = profile.get_double("S", "v", 0);
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(stored, "1.2500000000000000") << "under " << switched;
    EXPECT_DOUBLE_EQ(read_back, 1.25);
}

TEST(SettingsProfileTest, ReadsAHandWrittenIniWithTheSystemsSectionNames)
{
    const ScopedTestProfile scope;
    const std::filesystem::path file = std::filesystem::path(scope.path()).parent_path() / "hand.ini";
    // The folder is written with doubled backslashes in the file itself, as INI escaping has it,
    // and has to read back with a single one. Section names with blanks are found under the same
    // spelling.
    write_bytes(file, "[Setup]\nLanguage=2\n"
                      "[Dlg position]\nlngAboutDlgX=15\nlngAboutDlgY=-20\n"
                      "[Open And SaveAs Settings]\nm_strLastFolder=C:\\\\Parts\n");
    const SettingsProfile profile(file);
    EXPECT_EQ(profile.get_int("Setup", "Language", 0), 2);
    EXPECT_EQ(profile.get_int("Dlg position", "lngAboutDlgX", 0), 15);
    EXPECT_EQ(profile.get_int("Dlg position", "lngAboutDlgY", 0), -20);
    EXPECT_EQ(profile.get_string("Open And SaveAs Settings", "m_strLastFolder", ""), "C:\\Parts");
}

TEST(SettingsProfileTest, RemoveTakesOneValueOrOneSection)
{
    const ScopedTestProfile scope;
    SettingsProfile& profile = SettingsProfile::current();
    profile.set_int("Tips", "move_enable", 0);
    profile.set_int("Tips", "rotate_enable", 0);
    profile.set_int("Setup", "FirstRun", 0);

    // Removing one value must leave its neighbour in the same section; removing the section must
    // then leave the other section alone.
    profile.remove("Tips", "move_enable");
    EXPECT_FALSE(profile.contains("Tips", "move_enable"));
    EXPECT_TRUE(profile.contains("Tips", "rotate_enable"));

    profile.remove_section("Tips");
    EXPECT_FALSE(profile.contains("Tips", "rotate_enable"));
    EXPECT_TRUE(profile.contains("Setup", "FirstRun"));

    // Empty names must not be taken as "everything".
    profile.remove("Setup", "");
    // FirstRun is the value that would be lost if an empty name were taken to mean a whole section
    // or the whole file.
    profile.remove_section("");
    EXPECT_TRUE(profile.contains("Setup", "FirstRun"));
}

TEST(SettingsProfileTest, TestProfilesAreFreshAndRestoreTheOuterOne)
{
    const ScopedTestProfile outer;
    SettingsProfile::current().set_int("S", "outer", 1);
    std::string inner_path;
    {
        const ScopedTestProfile inner;
        // Copied because the inner scope, and its file, are gone when the path is checked at the
        // end.
        inner_path = inner.path();
        EXPECT_NE(inner_path, outer.path());
        EXPECT_EQ(SettingsProfile::current().file_path(), inner_path);
        EXPECT_FALSE(SettingsProfile::current().contains("S", "outer"));
        SettingsProfile::current().set_int("S", "inner", 1);
        // Writes the file out while the scope is alive, so that its absence afterwards shows a
        // removal and not a file that never existed.
        SettingsProfile::current().flush();
        EXPECT_TRUE(std::filesystem::exists(inner_path));
    }
    EXPECT_EQ(SettingsProfile::current().file_path(), outer.path());
    EXPECT_TRUE(SettingsProfile::current().contains("S", "outer"));
    // The inner value was written to the inner profile alone and must not have leaked into the
    // outer one.
    EXPECT_FALSE(SettingsProfile::current().contains("S", "inner"));
    EXPECT_FALSE(std::filesystem::exists(inner_path));
}

TEST(DialogPositionTest, StoresTwoLngValuesInTheDlgPositionSection)
{
    const ScopedTestProfile scope;
    // A dialog that was never saved reports no position, so the caller has to ask stored() before
    // using x and y.
    EXPECT_FALSE(load_dialog_position("AboutDlg").stored());

    // The key is "lng", the dialog's name and then X or Y. A negative coordinate such as -35 is an
    // ordinary position, so the sign cannot serve to mark a missing one.
    save_dialog_position("AboutDlg", {120, -35});
    const SettingsProfile& profile = SettingsProfile::current();
    EXPECT_EQ(profile.raw_text("Dlg position", "lngAboutDlgX"), "120");
    EXPECT_EQ(profile.raw_text("Dlg position", "lngAboutDlgY"), "-35");
    const DialogPosition loaded = load_dialog_position("AboutDlg");
    EXPECT_TRUE(loaded.stored());
    EXPECT_EQ(loaded.x, 120);
    EXPECT_EQ(loaded.y, -35);

    clear_dialog_position("AboutDlg");
    // Clearing keeps both keys and writes -100000 as the mark for no position, which loading then
    // reports as not stored. The reference taken earlier sees the change because it refers to the
    // current profile itself.
    EXPECT_EQ(profile.raw_text("Dlg position", "lngAboutDlgX"), "-100000");
    EXPECT_EQ(profile.raw_text("Dlg position", "lngAboutDlgY"), "-100000");
    EXPECT_FALSE(load_dialog_position("AboutDlg").stored());
}

TEST(DialogPositionTest, OneMissingCoordinateMeansNoPosition)
{
    const ScopedTestProfile scope;
    // Only X is written. A position needs both halves, so the valid 10 is not offered with a
    // made-up Y.
    SettingsProfile::current().set_int("Dlg position", "lngMaterialsX", 10);
    EXPECT_FALSE(load_dialog_position("Materials").stored());
}

}  // namespace
}  // namespace services
