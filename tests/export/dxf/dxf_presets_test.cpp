// The presets file: completion of older blocks, short blocks, names,
// refusals, atomic rewrites.

#include "export/dxf/dxf_presets.h"
#include "options/option_values.h"
#include "platform/services/messages.h"
#include "platform/services/program_files.h"

#include "dxf_test_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

using namespace export_dxf;
using dxf_test::lines_of;
using dxf_test::read_bytes;

ExportDxfSettings millimetre_defaults()
{
    ExportDxfSettings s;
    s.set_defaults(options::units_millimeters);
    return s;
}

// A block of the first `values` settings of s, as a file holds it.
std::string block_text(std::string_view name, const ExportDxfSettings& s, int values)
{
    std::string text = preset_header_line(name) + "\r\n";
    // Settings are numbered from 1, as in the file, and the row table is indexed from 0. In the
    // file's lines the header has index 0, so value n stands at line n of its block.
    for (int n = 1; n <= values; ++n)
        text += preset_value_text(s, export_dxf_setting_rows()[static_cast<std::size_t>(n - 1)]) + "\r\n";
    return text;
}

void write_bytes(const std::filesystem::path& p, const std::string& bytes)
{
    // Binary mode keeps the "\r\n" ends as given. The temporary stream closes at the end of the
    // statement, so the file is complete before it is read.
    std::ofstream(p, std::ios::binary) << bytes;
}

TEST(DxfPresets, HeadersAndNames)
{
    EXPECT_TRUE(is_preset_header("$$Korvane$$"));
    EXPECT_TRUE(is_preset_header("$$$$"));
    EXPECT_EQ(preset_name_of("$$$$"), "");
    // Three signs are too few, because the opening and the closing pair may not share one.
    EXPECT_FALSE(is_preset_header("$$$"));
    EXPECT_FALSE(is_preset_header("$$Korvane"));
}

// The lengths 24, 89 and 96 all stop short of values 97 to 99, the inner contour settings, so
// these have to be derived from the block's own first three values in each pass.
TEST(DxfPresets, OldBlocksAreCompletedToAHundredValues)
{
    ExportDxfSettings old = millimetre_defaults();
    old.m_intContourColor = 5;
    old.m_strContourLineType = "DASHED";
    old.m_strContourLayer = "OUTLINE";
    old.m_intBendUpColor = 4;
    old.m_dblTextSize = 6.0;  // value 25: a block of 24 takes it from the settings in force
    for (int values : {24, 89, 96}) {
        SCOPED_TRACE(values);
        // The parser takes missing values from current and also writes to it, as the last check of
        // the pass shows, so each pass starts with a fresh one.
        ExportDxfSettings current = millimetre_defaults();
        current.m_dblMarkerLength = 4.0;  // value 34 of the completion source
        DxfPresets presets;
        // True reports that a block was completed. The stray line before the first header is
        // dropped: the result has one header and 100 values, 101 lines.
        EXPECT_TRUE(presets.parse("stray line\r\n" + block_text("Old", old, values), current));
        ASSERT_EQ(presets.lines().size(), 101u);
        EXPECT_EQ(presets.lines()[0], "$$Old$$");
        ExportDxfSettings applied = millimetre_defaults();
        bool default_exists = false;
        ASSERT_TRUE(presets.apply("Old", applied, default_exists));
        EXPECT_FALSE(default_exists);
        EXPECT_EQ(applied.m_intBendUpColor, 4);
        // With 24 values the text size comes from current, which has the default 3.5; the longer
        // blocks carry their own 6.0.
        EXPECT_DOUBLE_EQ(applied.m_dblTextSize, values == 24 ? 3.5 : 6.0);
        // The marker length works the other way round: current has 4.0 and the old block the
        // default 2.0, so the result tells which of the two was used.
        EXPECT_DOUBLE_EQ(applied.m_dblMarkerLength, values == 24 ? 4.0 : 2.0);
        EXPECT_EQ(applied.m_intInnerContourColor, 5);
        EXPECT_EQ(applied.m_strInnerContourLineType, "DASHED");
        EXPECT_EQ(applied.m_strInnerContourLayer, "OUTLINE");
        EXPECT_EQ(applied.m_strInnerContourText, "");
        // Completing the block changed the caller's settings too, where the layer was not OUTLINE
        // before.
        EXPECT_EQ(current.m_strInnerContourLayer, "OUTLINE");
    }
    DxfPresets complete;
    ExportDxfSettings current = millimetre_defaults();
    // A block that already has its 100 values needs no completion, and parse returns false.
    EXPECT_FALSE(complete.parse(block_text("New", old, 100), current));
}

TEST(DxfPresets, AFileOfTwentyFourValuesIsRewrittenWithAHundred)
{
    services::ScopedTestFolders folders;
    services::ScopedMessageRecorder messages;
    const std::filesystem::path file = folders.user_folder() / "dxfset_mm.txt";
    ExportDxfSettings old = millimetre_defaults();
    old.m_intContourColor = 2;
    write_bytes(file, block_text("Korvane", old, 24));
    ExportDxfSettings current = millimetre_defaults();
    DxfPresets presets;
    // Reading has a side effect here: the completed block is written back to the same file, which
    // is then examined byte by byte.
    EXPECT_EQ(presets.read(file, current), PresetsFileState::read);
    const std::string bytes = read_bytes(file);
    std::vector<std::string> lines;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);) {
        // Splitting at "\n" leaves the "\r" on each line, so even a line with an empty value holds
        // one character. An empty string here would mean a bare "\n".
        ASSERT_FALSE(line.empty());
        EXPECT_EQ(line.back(), '\r');
        lines.push_back(line.substr(0, line.size() - 1));
    }
    ASSERT_EQ(lines.size(), 101u);
    // Reals are written with 16 decimals.
    EXPECT_EQ(lines[25], "3.5000000000000000");  // value 25, the text size
    EXPECT_EQ(lines[42], "99999.0000000000000000");
    EXPECT_EQ(lines[95], "KV_BOUNDED_BOX");
    EXPECT_EQ(lines[97], "2");  // 97..99 from the block's 1..3
    EXPECT_EQ(lines[99], "KV_CONTOUR");
    EXPECT_EQ(lines[100], "");
}

TEST(DxfPresets, AShortBlockKeepsTheCurrentValuesAndNeverReadsIntoTheNext)
{
    ExportDxfSettings first = millimetre_defaults();
    first.m_intContourColor = 4;
    ExportDxfSettings second = millimetre_defaults();
    second.m_intContourColor = 6;
    second.m_dblTextSize = 9.0;
    DxfPresets presets;
    ExportDxfSettings current = millimetre_defaults();
    // Ten values are too few for the completion that 24 get, so the block stays short. Read past
    // its end, value 11 would be the header of Next and value 12 the first value of Next.
    presets.parse(block_text("Short", first, 10) + block_text("Next", second, 100), current);
    ExportDxfSettings applied = millimetre_defaults();
    // 4.5 is neither the default 3.5 nor the 9.0 of Next, so its survival shows that a value the
    // block lacks is left as it was.
    applied.m_dblTextSize = 4.5;
    bool default_exists = false;
    ASSERT_TRUE(presets.apply("Short", applied, default_exists));
    EXPECT_EQ(applied.m_intContourColor, 4);
    EXPECT_DOUBLE_EQ(applied.m_dblTextSize, 4.5);
    EXPECT_EQ(applied.m_strInnerContourLayer, "KV_CONTOUR");
    // Replacing it grows it to a full block; the next block stays whole.
    applied.m_dblTextSize = 1.25;
    ASSERT_TRUE(presets.replace("Short", applied));
    // Short grows from 11 lines to 101 and moves Next down by 90 lines; both blocks then have 101.
    ASSERT_EQ(presets.lines().size(), 202u);
    ExportDxfSettings next = millimetre_defaults();
    ASSERT_TRUE(presets.apply("Next", next, default_exists));
    EXPECT_DOUBLE_EQ(next.m_dblTextSize, 9.0);
    ExportDxfSettings back = millimetre_defaults();
    ASSERT_TRUE(presets.apply("Short", back, default_exists));
    EXPECT_DOUBLE_EQ(back.m_dblTextSize, 1.25);
}

TEST(DxfPresets, BadNumbersTakeTheFloorsOrKeepTheValue)
{
    struct Case {
        int number;
        const char* text;
        // Kept as a double for the three kinds of setting; for whole numbers and flags it is cast
        // to int before the comparison.
        double expected;
    };
    const Case cases[] = {
        {25, "abc", 0.0},                                 // atof of nothing
        {25, "nan", 3.5},                                 // not finite: the value in force
        {25, "1e999", 3.5},                               // overflow
        {40, "0", 1e-8},                                  // spline tolerance floor
        {42, "-5", 1e-8},                                 // largest arc radius floor
        {86, "2", 3},                                     // a circle has at least three segments
        {86, "-7", 3},      {86, "12", 12}, {1, "x", 0},  // colour: atoi
        {28, "5", 1},                                     // flag: not 0 is 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + " " + c.text);
        ExportDxfSettings s = millimetre_defaults();
        const DxfSettingRow& row = export_dxf_setting_rows()[static_cast<std::size_t>(c.number - 1)];
        // The text is read into fresh defaults and written out again, so one comparison covers the
        // kinds. A floor of 1e-8 survives this, as 16 decimals still hold it.
        read_preset_value(s, row, c.text);
        const std::string back = preset_value_text(s, row);
        if (row.kind == DxfSettingKind::real)
            EXPECT_DOUBLE_EQ(std::stod(back), c.expected);
        else
            EXPECT_EQ(std::stoi(back), static_cast<int>(c.expected));
    }
}

TEST(DxfPresets, TextsThatWouldReadAsHeadersOrSplitLinesAreRefused)
{
    DxfPresets presets;
    ExportDxfSettings s = millimetre_defaults();
    ASSERT_TRUE(presets.append("Korvane", s));
    // Written as a line of its own, this text would start a new block when the file is read again.
    // The refusal names the setting at fault.
    s.m_strContourText = "$$Korvane$$";
    std::string refusal;
    EXPECT_FALSE(presets.append("Shop", s, &refusal));
    EXPECT_NE(refusal.find("m_strContourText"), std::string::npos);
    EXPECT_FALSE(presets.replace("Korvane", s));
    // This replaces the header-like text, so the line break alone is the reason for the next
    // refusal. It would shift the values after it by one line.
    s.m_strContourText = "two\nlines";
    EXPECT_FALSE(presets.append("Shop", s));
    // A header needs the signs at both ends, so this text cannot be taken for one.
    s.m_strContourText = "$$ one end only";
    EXPECT_TRUE(presets.append("Shop", s));
    EXPECT_FALSE(presets.append("", s));
    EXPECT_FALSE(presets.append("a$$b", s));
    // The refused calls left no partial block behind.
    EXPECT_EQ(presets.names(), (std::vector<std::string>{"Korvane", "Shop"}));
}

TEST(DxfPresets, NamesAreCaseSensitiveAndRemovingTheLastBlockTakesAllItsLines)
{
    DxfPresets presets;
    ExportDxfSettings s = millimetre_defaults();
    ASSERT_TRUE(presets.append("Korvane", s));
    s.m_dblTextSize = 8.0;
    // The two names differ only in case and must stand side by side. The different text size shows
    // which of them apply picked.
    ASSERT_TRUE(presets.append("korvane", s));
    ExportDxfSettings applied = millimetre_defaults();
    bool default_exists = false;
    ASSERT_TRUE(presets.apply("korvane", applied, default_exists));
    // The flag is true although korvane was the preset applied: the list also holds Korvane. In
    // the completion test, where the list holds just Old, it stays false.
    EXPECT_TRUE(default_exists);
    EXPECT_DOUBLE_EQ(applied.m_dblTextSize, 8.0);
    presets.remove("korvane");
    // The header and the 100 values of the removed block are gone, with no line left over at the
    // end.
    EXPECT_EQ(presets.lines().size(), 101u);
    EXPECT_EQ(presets.names(), std::vector<std::string>{"Korvane"});
    presets.remove("Korvane");  // nothing would be left: kept
    EXPECT_EQ(presets.lines().size(), 101u);
}

TEST(DxfPresets, TextsAreWrittenInTheWindowsCodePage)
{
    DxfPresets presets;
    ExportDxfSettings s = millimetre_defaults();
    s.m_strTitleAngle = "\xE2\x88\xA0";  // the angle sign: not in the code page
    ASSERT_TRUE(presets.append("Korvane", s));
    std::vector<std::string> unmapped;
    const std::string bytes = presets.file_bytes(&unmapped);
    // The line ends on both sides make these searches match a complete value, not a part of a
    // longer one.
    EXPECT_NE(bytes.find("\r\n<>\xB0 Up\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\r\n\xD8\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\r\n?\r\n"), std::string::npos);
    // The character written as "?" is reported in its original UTF-8 form, so a caller can name
    // what was lost.
    EXPECT_EQ(unmapped, std::vector<std::string>{"\xE2\x88\xA0"});
    // Read back, the code page's texts are UTF-8 again.
    DxfPresets back;
    ExportDxfSettings current = millimetre_defaults();
    back.parse(bytes, current);
    // No defaults are set here, so the texts checked below cannot come from the millimetre
    // defaults.
    ExportDxfSettings applied;
    bool default_exists = false;
    ASSERT_TRUE(back.apply("Korvane", applied, default_exists));
    EXPECT_EQ(applied.m_strPrefixCircular, "\xC3\x98");
    EXPECT_EQ(applied.m_strBendUpText, "<>\xC2\xB0 Up");
}

TEST(DxfPresets, AFailedWriteLeavesTheFileAndSaysSo)
{
    services::ScopedTestFolders folders;
    services::ScopedMessageRecorder messages;
    // The folder is not created, so the file cannot be opened for writing at this path.
    const std::filesystem::path file = folders.user_folder() / "missing-folder" / "sets.txt";
    DxfPresets presets;
    ASSERT_TRUE(presets.append("Korvane", millimetre_defaults()));
    EXPECT_FALSE(presets.write(file));
    // An ASSERT, because the next line reads the first message.
    ASSERT_EQ(messages->message_box_count(), 1u);
    EXPECT_EQ(messages->message_boxes()[0].text, file.string() + " is currently in use or is read only.");
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(DxfPresets, TheShippedFilesHoldTheDefaultPresetOfTheirUnits)
{
    struct Case {
        const char* file;
        int units;
    };
    for (const Case& c :
         {Case{"dxfset_mm.txt", options::units_millimeters}, Case{"dxfset_in.txt", options::units_inches}}) {
        SCOPED_TRACE(c.file);
        const std::string bytes = read_bytes(std::filesystem::path(KORVANE_SOURCE_DATA_DIR) / c.file);
        ExportDxfSettings defaults;
        defaults.set_defaults(c.units);
        DxfPresets presets;
        // A copy, since parse may change the settings it is given and defaults is needed unchanged
        // for the comparison.
        ExportDxfSettings current = defaults;
        // False means that the shipped file needs no completion.
        EXPECT_FALSE(presets.parse(bytes, current));
        ExportDxfSettings applied;
        // The settings start with the other units' defaults, so a value that apply failed to set
        // would show as a difference wherever the two sets of defaults differ.
        applied.set_defaults(c.units == options::units_inches ? options::units_millimeters : options::units_inches);
        bool default_exists = false;
        ASSERT_TRUE(presets.apply("Korvane", applied, default_exists));
        EXPECT_EQ(applied, defaults);
        // Parsing and writing gives the shipped file byte for byte, which also fixes its line
        // ends, code page and number format.
        EXPECT_EQ(bytes, presets.file_bytes());
    }
}

}  // namespace
