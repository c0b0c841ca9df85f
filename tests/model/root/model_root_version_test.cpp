/*
 * Builds small SAT texts in memory and checks which model version model_root_record_version reads
 * from the root record, or that it reports none. The helpers put a fixed header before a record
 * and an end mark after it, so a table row states just the record under test. A few rows attach
 * the header themselves or pass raw text, to cover input that stops early or is not SAT at all. No
 * file or model is opened.
 */
#include "model/root/model_root_version.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

std::string root_version_file_header()
{
    // A number after @ is the length of the string that follows, so text and count must change
    // together: "@7 Korvane" has 7 characters and "@9 ACIS 14.0" has 9, its space included.
    return "700 0 1 0\n@7 Korvane 14 @9 ACIS 14.0 @24 Thu Jan 01 00:00:00 2026\n1 1e-06 1e-10\n";
}

std::string file_with(const std::string& root_record)
{
    return root_version_file_header() + root_record + "\nEnd-of-ACIS-data\n";
}

// n point records, each on its own line.
std::string fillers(int n)
{
    std::string text;
    // Numbering starts at -0, so fillers(40) ends with record -39 and a root placed after it takes
    // -40.
    for (int i = 0; i < n; ++i)
        text += "-" + std::to_string(i) + " point $-1 -1 0 0 0 #\n";
    return text;
}

// A counted string holding text, as the writer puts it: "@n text".
std::string counted(const std::string& text) { return "@" + std::to_string(text.size()) + " " + text; }

// One rule for the pre-scan and the open: the last integer before the first
// pointer after the attribute pointer. The tag and the State before it may
// hold numbers that look like versions; a reading by the first plausible
// number took those instead.
TEST(ModelRootVersion, HeaderCases)
{
    // Traced by the rule: after the attribute pointer $-1 come -1, 0, 0, 159, then the pointer $1
    // ends the run and 159 is the answer. The trailing space lets the row append a counted string.
    const std::string current = "-0 smpart_manager-entity_qvl-kvp $-1 -1 0 0 159 $1 $-1 $-1 $-1 ";
    // The rows with nullopt mark the limits of the rule. In "$-1 $3 159 $5" the run ends at $3
    // before an integer is seen, so the later 159 must not count. A root record quoted inside a
    // counted string is text and not a record. "@40 short" promises 40 characters but has 5, so
    // the scan must stop at the end of the text.
    const struct {
        const char* what;
        std::string text;
        std::optional<int> version;
    } cases[] = {
        {"as this system saves it", file_with(current + counted("$$&<<>>&$$") + " $2 $3 $4 61695 $-1 #"), 159},
        {"without the record's index", file_with("smpart_manager-entity_qvl-kvp $-1 -1 0 0 159 $1 #"), 159},
        {"before Hidden (146)", file_with("-0 smpart_manager-entity_qvl-kvp $-1 -1 0 145 $1 #"), 145},
        {"before State (107)", file_with("-0 smpart_manager-entity_qvl-kvp $-1 -1 104 $1 #"), 104},
        {"save version without tags", file_with("-0 smpart_manager-entity_qvl-kvp $-1 0 0 159 $1 #"), 159},
        {"old chain name (before 144)", file_with("-0 smpart_manager-entity_qvl $-1 -1 0 117 $1 #"), 117},
        {"a tag that looks like a version", file_with("-0 smpart_manager-entity_qvl-kvp $-1 150 0 0 159 $1 #"), 159},
        {"a State that looks like a version", file_with("-0 smpart_manager-entity_qvl-kvp $-1 -1 256 0 140 $1 #"), 140},
        {"newer than this system, as written", file_with("-0 smpart_manager-entity_qvl-kvp $-1 -1 0 0 160 $1 #"), 160},
        {"older than this system reads, as written", file_with("-0 smpart_manager-entity_qvl-kvp $-1 -1 0 103 $1 #"),
         103},
        {"below the first lines", file_with(fillers(40) + "-40 smpart_manager-entity_qvl-kvp $-1 -1 0 0 152 $2 #"),
         152},
        {"the record cut after its version",
         root_version_file_header() + "smpart_manager-entity_qvl-kvp $-1 -1 0 0 159", 159},
        {"the first root counts",
         file_with("-0 smpart_manager-entity_qvl-kvp $-1 -1 0 0 130 $1 #\n"
                   "-1 smpart_manager-entity_qvl-kvp $-1 -1 0 0 159 $2 #"),
         130},
        {"no integer before the pointers", file_with("smpart_manager-entity_qvl-kvp $-1 $3 $4 #"), std::nullopt},
        {"a pointer where the tag belongs", file_with("-12 smpart_manager-entity_qvl-kvp $-1 $3 159 $5 #"),
         std::nullopt},
        {"a word among the integers", file_with("-0 smpart_manager-entity_qvl-kvp $-1 -1 zero 0 159 $1 #"),
         std::nullopt},
        {"version zero", file_with("-0 smpart_manager-entity_qvl-kvp $-1 -1 0 0 0 $1 #"), std::nullopt},
        {"no attribute pointer", file_with("-0 smpart_manager-entity_qvl-kvp -1 0 0 159 $1 #"), std::nullopt},
        {"the bare class name", file_with("-0 smpart_manager $-1 -1 0 0 159 $1 #"), std::nullopt},
        {"the name in a string", file_with("-0 string-attrib $-1 -1 " + counted("smpart_manager") + " 150 #"),
         std::nullopt},
        {"a whole record in a string",
         file_with("-0 string-attrib $-1 -1 " + counted("smpart_manager-entity_qvl-kvp $-1 -1 0 0 150 $1") + " #"),
         std::nullopt},
        {"a plain SAT file", file_with("-0 body $-1 -1 $-1 $-1 $-1 #"), std::nullopt},
        {"a string cut short", root_version_file_header() + "-0 string-attrib $-1 -1 @40 short", std::nullopt},
        {"empty", "", std::nullopt},
        {"garbage", "garbage", std::nullopt},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, and the label tells which row failed.
    for (const auto& c : cases)
        EXPECT_EQ(model_root_record_version(c.text), c.version) << c.what;
}

}  // namespace
