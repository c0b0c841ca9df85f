/*
 * Checks the catalogue functions, which treat a file as a list of lines where a "$$" line starts a
 * record and the lines up to the next header are its values. Splitting and joining must give back
 * the same bytes, so an edit to one record leaves odd lines elsewhere as they were. Lookup, append
 * and removal work on the line list in memory; a file changes only through write_catalogue_file.
 * Temporary folders hold the test files, and the shipped catalogues are only read.
 */
#include "press_brake_tools/tool_catalogue.h"

#include "platform/services/number_text.h"

#include "ordinary_user.h"
#include "unique_temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using press_brake_tools::append_catalogue_record;
using press_brake_tools::catalogue_entry_names;
using press_brake_tools::catalogue_record_values;
using press_brake_tools::read_catalogue_file;
using press_brake_tools::remove_catalogue_records;
using press_brake_tools::write_catalogue_file;

// Lines before the first header, a bare "$$", a "$$$" and a duplicate name.
constexpr std::string_view awkward_die_catalogue = "Dies of the back shop\r\n"
                                                   "\r\n"
                                                   "$$V16$$\r\n1.6\r\n16\r\n88\r\n"
                                                   "$$\r\n2\r\n"
                                                   "$$$\r\n"
                                                   "$$V8$$\r\n0.8\r\n8\r\n"
                                                   "$$V16$$\r\n3\r\n30\r\n60\r\n";

// A file that cannot be opened gives an empty string, not an error, so a caller that depends on
// the file has to check for that.
std::string file_bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes in binary mode so that the CR LF pairs reach the disk as given; the stream closes within
// its statement, before the path is returned.
std::filesystem::path written_file(const std::filesystem::path& folder, std::string_view name, std::string_view bytes)
{
    const auto path = folder / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST(ToolCatalogue, ReadAndSavedBackIsByteIdentical)
{
    const auto folder = unique_temp_folder("catalogue");
    const auto source = written_file(folder, "shop.die", awkward_die_catalogue);
    const auto lines = read_catalogue_file(source);
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(lines->size(), 16u);
    // Headers without a name are listed as empty strings and duplicates are kept, so the list
    // matches the headers one to one in file order.
    EXPECT_EQ(catalogue_entry_names(*lines), (std::vector<std::string>{"V16", "", "", "V8", "V16"}));
    ASSERT_TRUE(write_catalogue_file(folder / "copy.die", *lines));
    EXPECT_EQ(file_bytes(folder / "copy.die"), awkward_die_catalogue);
}

TEST(ToolCatalogue, SelectingAShortRecordNeverTakesTheNextHeader)
{
    const auto lines = press_brake_tools::split_catalogue_lines(awkward_die_catalogue);
    // V16 occurs twice and the first record wins: 1.6, 16, 88 and not 3, 30, 60.
    EXPECT_EQ(*catalogue_record_values(lines, "V16", 3), (std::vector<std::string>{"1.6", "16", "88"}));
    // V8 has two value lines; the third line is the next record's header.
    EXPECT_EQ(*catalogue_record_values(lines, "V8", 3), (std::vector<std::string>{"0.8", "8"}));
    // An empty name's header would be "$$$$": the bare "$$" lines are no record of it.
    EXPECT_FALSE(catalogue_record_values(lines, "", 3).has_value());
    // The whole name has to match; V1 is merely the start of V16.
    EXPECT_FALSE(catalogue_record_values(lines, "V1", 3).has_value());
}

// The library reads the numbers itself: a value that is no number or a
// short record is named with its file and line, never handed over as text
// without a word.
TEST(ToolCatalogue, NumbersOfARecordNameTheFileAndLineOfWhatIsNotOne)
{
    const auto lines = press_brake_tools::split_catalogue_lines("$$R1$$\r\n1,5\r\n$$R2$$\r\nabc\r\n"
                                                                "$$V8$$\r\n0.8\r\n8\r\n$$V16$$\r\n1.6\r\n16\r\n88\r\n");
    struct Case {
        const char* name;
        std::size_t count;
        // A value that is no number keeps its place as 0, so later values do not shift. A short
        // record gives only the numbers it has: two for V8.
        std::vector<double> numbers;
        const char* problem;
    };
    const Case cases[] = {
        {"R1", 1, {1.5}, ""},
        {"R2", 1, {0.0}, "The catalogue file \"shop.pun\", line 4: \"abc\" is not a number."},
        {"V8", 3, {0.8, 8.0}, "The catalogue file \"shop.pun\": the record \"V8\" has 2 of its 3 values."},
        {"V16", 3, {1.6, 16.0, 88.0}, ""},
    };
    for (const Case& c : cases) {
        // The file name only goes into the message; the lines come from memory and no such file is
        // needed.
        const auto read = press_brake_tools::catalogue_record_numbers(lines, c.name, c.count, "shop.pun");
        ASSERT_TRUE(read.has_value()) << c.name;
        EXPECT_EQ(read->numbers, c.numbers) << c.name;
        EXPECT_EQ(read->problem, c.problem);
    }
    // An unknown name gives no result at all, unlike a bad record, which gives its numbers and a
    // problem text.
    EXPECT_FALSE(press_brake_tools::catalogue_record_numbers(lines, "V1", 3, "shop.pun").has_value());
}

TEST(ToolCatalogue, AddWritesAtTheEndAndRemoveDropsEveryRecordOfTheName)
{
    auto lines = press_brake_tools::split_catalogue_lines(awkward_die_catalogue);
    append_catalogue_record(lines, "A1", {"1,5", "12", "90"});
    EXPECT_EQ(lines.back(), "90");
    // The new record is its header and three values, so the header is fourth from the end. The
    // comma in "1,5" is stored as typed.
    EXPECT_EQ(lines[lines.size() - 4], "$$A1$$");
    // Returns the number of records, not lines: 20 lines lose two records of four lines each and
    // 12 remain. The first removal stops at the bare "$$", which is a header of its own and keeps
    // its value 2.
    EXPECT_EQ(remove_catalogue_records(lines, "V16"), 2);
    EXPECT_EQ(press_brake_tools::join_catalogue_lines(lines),
              "Dies of the back shop\r\n\r\n$$\r\n2\r\n$$$\r\n$$V8$$\r\n0.8\r\n8\r\n$$A1$$\r\n1,5\r\n12\r\n90\r\n");
}

TEST(ToolCatalogue, HeadersAndTitles)
{
    struct Case {
        std::string_view line;
        bool header;
        std::string name;
    };
    // Two leading dollar signs make a header. The name is what stands between the opening and
    // closing pairs, so with four dollar signs or fewer it is empty.
    for (const Case& c : {Case{"$$", true, ""}, Case{"$$$", true, ""}, Case{"$$$$", true, ""},
                          Case{"$$R10$$", true, "R10"}, Case{"$R10$$", false, ""}, Case{"$", false, ""}}) {
        EXPECT_EQ(press_brake_tools::is_catalogue_header(c.line), c.header) << c.line;
        if (c.header) {
            EXPECT_EQ(press_brake_tools::catalogue_entry_name(c.line), c.name) << c.line;
        }
    }
    // Either kind of slash separates the folder, and the case of the extension does not matter. A
    // path without a folder or with another extension gives an empty title.
    EXPECT_EQ(press_brake_tools::catalogue_file_title("/opt/Tools/Wilson.pun", ".pun"), "Wilson");
    EXPECT_EQ(press_brake_tools::catalogue_file_title("C:\\Tools\\Shop.PUN", ".pun"), "Shop");
    EXPECT_EQ(press_brake_tools::catalogue_file_title("Wilson.pun", ".pun"), "");
    EXPECT_EQ(press_brake_tools::catalogue_file_title("/opt/Tools/Wilson.txt", ".pun"), "");
}

TEST(ToolCatalogue, AnUnwritableSaveKeepsTheOldFile)
{
    const auto folder = unique_temp_folder("catalogue-locked");
    const auto target = written_file(folder, "shop.pun", "$$R1$$\r\n1\r\n");
    // Takes the write permission from the folder and leaves that of the file as it was.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                             std::filesystem::perms::group_read | std::filesystem::perms::others_read |
                                             std::filesystem::perms::group_exec | std::filesystem::perms::others_exec);
    // An administrator account passes over permission bits, so the save has to run as an ordinary
    // user to be refused. Its outcome comes back as text and is checked outside the call.
    const std::string said = test_support::answer_as_ordinary_user([&] {
        std::string error;
        return write_catalogue_file(target, {"$$R2$$", "2"}, &error) ? std::string("written") : "refused";
    });
    // Restored before the checks, so that a failing one does not leave a locked folder behind.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    EXPECT_EQ(said, "refused");
    EXPECT_EQ(file_bytes(target), "$$R1$$\r\n1\r\n");
}

TEST(ToolCatalogue, ShippedCataloguesAreCrLfAndListTheirRecords)
{
    const std::filesystem::path tools = std::filesystem::path(KORVANE_SOURCE_DATA_DIR) / "Tools";
    struct Case {
        std::string_view file;
        std::size_t values;
    };
    // The second number is the values per record: one in the .pun files and three in the .die
    // files.
    for (const Case& c :
         {Case{"Wilson.pun", 1}, Case{"Wilson.die", 3}, Case{"Wilson_Inches.pun", 1}, Case{"Wilson_Inches.die", 3}}) {
        const std::string bytes = file_bytes(tools / c.file);
        // Stops here for a missing file, since empty text would split and join without a
        // difference.
        ASSERT_FALSE(bytes.empty()) << c.file;
        const auto lines = press_brake_tools::split_catalogue_lines(bytes);
        EXPECT_EQ(press_brake_tools::join_catalogue_lines(lines), bytes) << c.file;
        const auto names = catalogue_entry_names(lines);
        EXPECT_GE(names.size(), 4u) << c.file;
        for (const std::string& name : names) {
            // Values are looked up by name, so a name listed twice would have its first record
            // checked both times.
            const auto values = catalogue_record_values(lines, name, c.values);
            ASSERT_TRUE(values.has_value());
            // A short record returns fewer values without failing, so the count has to be compared
            // separately.
            ASSERT_EQ(values->size(), c.values) << c.file << " " << name;
            for (std::string value : *values) {
                double number = 0.0;
                EXPECT_TRUE(services::parse_double(value, number)) << c.file << " " << name;
            }
        }
    }
}

}  // namespace
