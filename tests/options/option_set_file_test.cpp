/*
 * Checks how named option sets are written to, found in and read back from a text file. A set
 * opens with its name between $$ marks, followed by a // heading for each option group and one
 * "[key]", tab, value line for each option. The tests put a file in the program folder or append
 * through the general page, then compare either the loaded members or the raw bytes of the user's
 * copy. The option pages are shared state behind COptionsHolder, so a test changes them between
 * steps to prove that a value really came from the file. The last test runs the same round trip
 * over the two files delivered with the program.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include "options/option_set_file.h"
#include "options_test_support.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the CR LF pairs as they are on disk, so that comparisons with joined() hold
// for each byte on every platform.
std::string read_bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Builds the bytes a file must have for these lines. The last line gets its CR LF too, because the
// file ends with one.
std::string joined(const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const auto& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// Starts each test from the default options and remembers the default path of the set file. Tests
// read through that path, while the helpers reach the program's file and the user's copy directly,
// so a test can tell which of the two was touched.
class OptionSetFileTest : public OptionsTest {
protected:
    OptionSetFileTest()
    {
        // LoadAll does nothing before the holder is created, so this depends on the base fixture's
        // constructor, which runs first, having created it.
        COptionsHolder::LoadAll(true);
        file = COptionsHolder::GetGeneral().GetOptionsFile();
    }
    void put_program_file(const std::string& bytes)
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the bytes are on disk before the helper returns.
        std::ofstream(test_folders_.program_folder() / "options_mm.txt", std::ios::binary) << bytes;
    }
    fs::path user_copy() const { return test_folders_.user_folder() / "options_mm.txt"; }
    // Gives the block that the present option values would produce under this name. It follows the
    // values in memory, so a test must call it at the moment whose state it wants to compare.
    std::vector<std::string> set_lines(std::string_view name)
    {
        std::vector<std::string> lines;
        COptionsHolder::GetGeneral().WriteOptionSet(name, lines);
        return lines;
    }
    std::string file;
};

// Follows one set through append, load and replace. Each of the four groups has a changed value,
// so a group left out of the block would come back with its default.
TEST_F(OptionSetFileTest, AppendedSetIsWrittenWithCrLfAndReadsBackByteForByte)
{
    auto& general = COptionsHolder::GetGeneral();
    auto& designer = COptionsHolder::GetDesigner();
    designer.m_dblArrowSize = 2.75;
    // A channel of 0.3 is packed as 76 and comes back as 76/255, not 0.3. The second write still
    // gives the same bytes because 76/255 packs to 76 again.
    designer.m_rgbGrid = options::rgb(0.3, 0.3, 0.3);
    COptionsHolder::GetUnfolder().m_intDirSize = 7;
    COptionsHolder::GetCompensation().m_intConstantKFactor = 42;
    general.m_intLengthPrecision = 3;
    const std::string expected = joined(set_lines("Shop floor"));

    ASSERT_TRUE(general.AppendOptionSet("Shop floor"));
    EXPECT_EQ(read_bytes(user_copy()), expected);
    // Appending also makes the new set the current one, in memory and in the profile.
    EXPECT_EQ(general.GetCurrentOptionsName(), "Shop floor");
    EXPECT_EQ(stored("OptionsGeneral", "m_strCurrentOptionsName"), "Shop floor");

    // Read back into defaults, then write again: the same bytes.
    COptionsHolder::LoadAll(true);
    // The defaults loaded above may have put back another current name, and LoadCurrentOptionSet
    // goes by that name.
    general.SetCurrentOptionsName("Shop floor");
    ASSERT_TRUE(general.LoadCurrentOptionSet());
    EXPECT_DOUBLE_EQ(designer.m_dblArrowSize, 2.75);
    EXPECT_EQ(COptionsHolder::GetUnfolder().m_intDirSize, 7);
    EXPECT_EQ(COptionsHolder::GetCompensation().m_intConstantKFactor, 42);
    EXPECT_EQ(general.m_intLengthPrecision, 3);
    EXPECT_EQ(joined(set_lines("Shop floor")), expected);
    ASSERT_TRUE(general.ReplaceCurrentOptionSet());
    EXPECT_EQ(read_bytes(user_copy()), expected);
}

// Names need not be unique in the file. Loading takes the first match, while replacing and
// removing act on both twins and leave the other set and the text before the first set as they
// were.
TEST_F(OptionSetFileTest, SetsWithTheSameNameAreReadFirstReplacedAndRemovedTogether)
{
    auto& general = COptionsHolder::GetGeneral();
    const auto other = set_lines("Other");
    auto twin = set_lines("Twin");
    std::vector<std::string> lines = {"a line before any set"};
    lines.insert(lines.end(), twin.begin(), twin.end());
    lines.insert(lines.end(), other.begin(), other.end());
    // The second Twin is written with 9.0 where the first holds the default 3.5, so the loaded
    // value tells which block was read.
    COptionsHolder::GetDesigner().m_dblArrowSize = 9.0;
    const auto second_twin = set_lines("Twin");
    lines.insert(lines.end(), second_twin.begin(), second_twin.end());
    put_program_file(joined(lines));
    // Neither block holds 1.5, so a load that did nothing would be noticed below.
    COptionsHolder::GetDesigner().m_dblArrowSize = 1.5;

    EXPECT_EQ(general.ReadOptionSetNames(), (std::vector<std::string>{"Twin", "Other", "Twin"}));
    general.SetCurrentOptionsName("Twin");
    general.LoadCurrentOptionSet();
    EXPECT_DOUBLE_EQ(COptionsHolder::GetDesigner().m_dblArrowSize, 3.5);  // the first one

    COptionsHolder::GetDesigner().m_dblArrowSize = 4.0;
    ASSERT_TRUE(general.ReplaceCurrentOptionSet());
    auto replaced = std::vector<std::string>{"a line before any set"};
    // Taken after the arrow size became 4.0, this is the block expected in both places, including
    // the one that held 9.0.
    const auto now = set_lines("Twin");
    replaced.insert(replaced.end(), now.begin(), now.end());
    replaced.insert(replaced.end(), other.begin(), other.end());
    replaced.insert(replaced.end(), now.begin(), now.end());
    EXPECT_EQ(read_bytes(user_copy()), joined(replaced));

    ASSERT_TRUE(general.RemoveCurrentOptionSet());
    auto removed = std::vector<std::string>{"a line before any set"};
    removed.insert(removed.end(), other.begin(), other.end());
    EXPECT_EQ(read_bytes(user_copy()), joined(removed));
}

TEST_F(OptionSetFileTest, NamesDifferingInCaseAreDifferentSets)
{
    put_program_file(joined(set_lines("Korvane_mm")));
    EXPECT_FALSE(COptionsHolder::GetGeneral().ReadOptionSetBlock(file, "korvane_mm"));
    EXPECT_TRUE(COptionsHolder::GetGeneral().ReadOptionSetBlock(file, "Korvane_mm"));
}

// A name containing $$ would be confused with the marks around it, and a CR or LF would split the
// name line. Each of the four bad names must give one message box and leave both the file and the
// current name alone.
TEST_F(OptionSetFileTest, NamesThatWouldBreakTheFileAreRefused)
{
    auto& general = COptionsHolder::GetGeneral();
    ASSERT_TRUE(general.AppendOptionSet("Good"));
    const std::string before = read_bytes(user_copy());
    for (const char* bad : {"a$$b", "$$", "two\nlines", "cr\r"}) {
        EXPECT_FALSE(general.AppendOptionSet(bad)) << bad;
        EXPECT_EQ(general.GetCurrentOptionsName(), "Good");
    }
    EXPECT_EQ(read_bytes(user_copy()), before);
    EXPECT_EQ(messages_->message_box_count(), 4u);
    EXPECT_FALSE(general.AppendOptionSet(""));  // empty: nothing, silently
    EXPECT_EQ(messages_->message_box_count(), 4u);
}

TEST_F(OptionSetFileTest, AFileThatCannotBeWrittenLeavesEverythingAsItWas)
{
    auto& general = COptionsHolder::GetGeneral();
    // The parent folder does not exist, so the file cannot be opened for writing.
    const auto blocked = test_folders_.user_folder() / "no such folder" / "sets.txt";
    general.SetOptionsFile(blocked.string());
    EXPECT_FALSE(general.AppendOptionSet("New"));
    // The current name is still that of the default millimetre set, so a failed write must not
    // switch to the new name.
    EXPECT_EQ(general.GetCurrentOptionsName(), "Korvane_mm");
    ASSERT_EQ(messages_->message_box_count(), 1u);
    EXPECT_EQ(messages_->message_boxes()[0].text, blocked.string() + " is currently in use or is read only.");
    EXPECT_FALSE(fs::exists(blocked));
    // Missing files: replacing and removing do nothing, the set list stays.
    EXPECT_FALSE(general.ReplaceCurrentOptionSet());
    EXPECT_FALSE(general.RemoveCurrentOptionSet());
    // A missing file gives no list at all, which a caller can tell from a file that holds no sets.
    EXPECT_FALSE(general.ReadOptionSetNames().has_value());
}

// Reading a general block first puts the reference dimension options back to their defaults, since
// a block may not mention them: 22 becomes 14 and blue becomes yellow. Other options keep their
// value when their line is missing or empty.
TEST_F(OptionSetFileTest, GeneralBlockResetsReferenceDimensionsAndMapsBareCatalogues)
{
    auto& general = COptionsHolder::GetGeneral();
    general.m_intSliderReferenceDimensionTextSize = 22;
    general.m_rgbReferenceDimensionPointsColor = options::rgb(0, 0, 1);
    general.m_intUnitsType = options::units_millimeters;
    // Set S gives the units as 0, which is inches, and names one known catalogue and one unknown
    // one without folders. Set T follows so that reading past the end of S would show up as a
    // transparency of 10.
    put_program_file(
        joined({"$$S$$", "// General :", "[m_intUnitsType]\t0", "[m_strBendToolsPunchToolsFile]\tWilson_Inches.pun",
                "[m_strBendToolsDieToolsFile]\tMy.die", "[m_blnGeneralAutoApply]\t5", "[m_colorModel]\t", "$$T$$",
                "// General :", "[m_intTransparency]\t10"}));
    const auto model_before = general.m_colorModel;
    ASSERT_TRUE(general.ReadOptionSetBlock(file, "S"));
    EXPECT_EQ(general.m_intSliderReferenceDimensionTextSize, 14);
    EXPECT_EQ(general.m_rgbReferenceDimensionPointsColor, options::rgb(1, 1, 0));
    EXPECT_EQ(general.m_intUnitsType, options::units_inches);
    // The known bare name is replaced by the default inch catalogue, and the result also goes to
    // the profile at once. My.die is not a known name and stays as written.
    EXPECT_EQ(general.m_strBendToolsPunchToolsFile, general.GetDefaultPunchToolsFileInches());
    EXPECT_EQ(stored("OptionsGeneral", "m_strBendToolsPunchToolsFile"), general.GetDefaultPunchToolsFileInches());
    EXPECT_EQ(general.m_strBendToolsDieToolsFile, "My.die");
    // The stored 5 arrives as 1, so this switch is reduced to on or off.
    EXPECT_EQ(general.m_blnAutoApply, 1);
    EXPECT_EQ(general.m_colorModel, model_before);
    EXPECT_EQ(general.m_intTransparency, 75);  // the next set's line is not read
}

// Most corrections made when loading the profile are not made here: an arrow size of -3 stays -3,
// where the profile load gives 3, and a direction size of 25 is not cut to 10.
TEST_F(OptionSetFileTest, CompensationUnfolderAndDesignerBlocksTakeValuesAsWritten)
{
    put_program_file(joined({"$$S$$", "// Compensation :", "[m_intCompensationMethod]\t7",
                             "[m_strKFactorFileName]\tStandard.kkf", "// Designer :", "[m_dblArrowSize]\t-3",
                             "[m_dblSketchGrid]\t", "[m_blnDesignerAutoApply]\t1", "[m_blnAutoApply]\t0",
                             "// Unfolder :", "[m_intDirSize]\t25", "[m_blnAutoTile]\t0", "[m_blnUnfoldAutoTile]\t3",
                             "[m_blnAutoMergeFaces]\t1", "[m_dblDrawBendLinesIf]\t0", "[m_rgbDirPlus]\t255"}));
    auto& compensation = COptionsHolder::GetCompensation();
    auto& designer = COptionsHolder::GetDesigner();
    auto& unfolder = COptionsHolder::GetUnfolder();
    // Method 7 is stored but has no caption of its own, so the caption from before the read must
    // remain.
    const auto caption = compensation.GetMethodName();
    ASSERT_TRUE(compensation.ReadOptionSetBlock(file, "S"));
    ASSERT_TRUE(designer.ReadOptionSetBlock(file, "S"));
    ASSERT_TRUE(unfolder.ReadOptionSetBlock(file, "S"));
    EXPECT_EQ(compensation.m_intCompensationMethod, 7);
    EXPECT_EQ(compensation.GetMethodName(), caption);
    // The bare name Standard.kkf is expanded to a path in the program data folder.
    EXPECT_EQ(compensation.m_strKFactorFileName, (services::program_data_folder() / "Standard.kkf").string());
    EXPECT_DOUBLE_EQ(designer.m_dblArrowSize, -3.0);
    // The line for this key has no value after its tab, so the default of 5 stays.
    EXPECT_DOUBLE_EQ(designer.m_dblSketchGrid, 5.0);
    // The block key is m_blnDesignerAutoApply, unlike the member's name, so the m_blnAutoApply
    // line with 0 must have no effect.
    EXPECT_TRUE(designer.m_blnAutoApply);
    EXPECT_EQ(unfolder.m_intDirSize, 25);
    // The block has 0 under the member's own name and 3 under m_blnUnfoldAutoTile, and the result
    // is neither of these raw numbers but 1.
    EXPECT_EQ(unfolder.m_blnAutoTile, 1);
    EXPECT_TRUE(unfolder.m_blnAutomaticMergeFaces);
    // The written 0 does not survive here, so this value is an exception to being taken as
    // written.
    EXPECT_DOUBLE_EQ(unfolder.m_dblDrawBendLinesIf, 0.0001);
    EXPECT_NEAR(unfolder.m_rgbDirPlus.red, 1.0, 1e-12);
    EXPECT_FALSE(unfolder.ReadOptionSetBlock(file, "missing"));
}

// Only the exact spelling Standard.kkf is expanded, so a lower-case s is enough to leave the name
// bare.
TEST_F(OptionSetFileTest, OtherBareKFactorNamesAreTakenAsWritten)
{
    put_program_file(joined({"$$A$$", "// Compensation :", "[m_strKFactorFileName]\tstandard.kkf", "$$B$$",
                             "// Compensation :", "[m_strKFactorFileName]\tOwn.kkf", "[m_intCompensationMethod]\t2"}));
    auto& compensation = COptionsHolder::GetCompensation();
    compensation.ReadOptionSetBlock(file, "A");
    EXPECT_EQ(compensation.m_strKFactorFileName, "standard.kkf");
    compensation.ReadOptionSetBlock(file, "B");
    EXPECT_EQ(compensation.m_strKFactorFileName, "Own.kkf");
    // Method 2 has a caption, so reading it changes the method name, unlike the unknown method 7
    // in the test before.
    EXPECT_EQ(compensation.GetMethodName(), "Constant");
}

TEST_F(OptionSetFileTest, ProgramFilesAreReadFromTheUserCopyAndNeverOverwritten)
{
    const std::string delivered = joined(set_lines("Korvane_mm"));
    put_program_file(delivered);
    auto& general = COptionsHolder::GetGeneral();
    // A path stored by an older Windows profile still finds the program's file.
    general.SetOptionsFile("C:\\Program Files\\Korvane\\options_mm.txt");
    EXPECT_EQ(general.ReadOptionSetNames(), std::vector<std::string>{"Korvane_mm"});
    // The new set goes to the user's copy. The program's file must keep its bytes, and the next
    // reading through the default path must show both sets.
    ASSERT_TRUE(general.AppendOptionSet("Mine"));
    EXPECT_EQ(read_bytes(test_folders_.program_folder() / "options_mm.txt"), delivered);
    general.SetOptionsFile(file);
    EXPECT_EQ(general.ReadOptionSetNames(), (std::vector<std::string>{"Korvane_mm", "Mine"}));
}

TEST_F(OptionSetFileTest, KeyValuesAreTakenFromAfterThePattern)
{
    std::string value;
    EXPECT_TRUE(options::read_option_value("[m_intDirSize]\t4", "m_intDirSize", value));
    EXPECT_EQ(value, "4");
    // The pattern includes the tab after the bracket, so a space in its place is no match.
    EXPECT_FALSE(options::read_option_value("[m_intDirSize] 4", "m_intDirSize", value));
    EXPECT_FALSE(options::read_option_value("", "m_intDirSize", value));
    // Only the marks are removed from the name. The space before the closing marks belongs to it
    // and is kept.
    EXPECT_EQ(options::option_set_name("$$Name with spaces $$"), "Name with spaces ");
    EXPECT_FALSE(options::option_set_name("$$half").has_value());
}

// The files delivered with the program hold the eight sets, in the block
// layout, and every set reads back into the same lines.
class DeliveredOptionSets : public OptionSetFileTest, public ::testing::WithParamInterface<int> {};

// Walks through the delivered file with one running index. Each set is applied, written out again
// and compared with the next stretch of lines, so an option added to a block must also be added to
// the delivered files.
TEST_P(DeliveredOptionSets, HoldTheRequiredSetsAndReadBackExactly)
{
    const int units = GetParam();
    const std::string suffix = units == options::units_inches ? "in" : "mm";
    const fs::path delivered = fs::path(KORVANE_SOURCE_DATA_DIR) / ("options_" + suffix + ".txt");
    const std::string bytes = read_bytes(delivered);
    ASSERT_FALSE(bytes.empty()) << delivered;
    // The emptiness check has to come first, because size() - 2 would wrap around for an empty
    // string and substr would throw.
    ASSERT_EQ(bytes.substr(bytes.size() - 2), "\r\n");

    auto& general = COptionsHolder::GetGeneral();
    general.SetOptionsFile(delivered.string());
    const std::vector<std::string> names = {"Korvane_" + suffix, "Korvane_" + suffix + "_print",
                                            "Korvane_" + suffix + "_preview", "Korvane_" + suffix + "_tools"};
    EXPECT_EQ(general.ReadOptionSetNames(), names);

    const auto lines = options::read_option_set_lines(delivered.string());
    ASSERT_TRUE(lines.has_value());
    std::size_t at = 0;
    for (const auto& name : names) {
        general.ApplyOptionSet(name);
        EXPECT_EQ(general.GetUnitsType(), units) << name;
        // Applying a set turns the known bare catalogue names into default paths that depend on
        // the installation. The bare names are put back so that the written lines can match the
        // file, and the same goes for the K-factor file below.
        general.m_strBendToolsPunchToolsFile = units == options::units_inches ? "Wilson_Inches.pun" : "Wilson.pun";
        general.m_strBendToolsDieToolsFile = units == options::units_inches ? "Wilson_Inches.die" : "Wilson.die";
        COptionsHolder::GetCompensation().m_strKFactorFileName = "Standard.kkf";
        const auto again = set_lines(name);
        // This must stop the test and not just record a failure, since the iterators below would
        // otherwise run past the end of the lines.
        ASSERT_LE(at + again.size(), lines->size());
        EXPECT_EQ(again, std::vector<std::string>(lines->begin() + static_cast<long>(at),
                                                  lines->begin() + static_cast<long>(at + again.size())))
            << name;
        at += again.size();
    }
    // With every line used up, the file holds nothing before, between or after the four sets.
    EXPECT_EQ(at, lines->size());
}

INSTANTIATE_TEST_SUITE_P(BothFiles, DeliveredOptionSets,
                         ::testing::Values(options::units_inches, options::units_millimeters));

}  // namespace
