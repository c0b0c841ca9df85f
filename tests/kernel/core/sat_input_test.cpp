// Reading files we did not write: other programs' files, hand-written
// files, and broken ones.

#include "foreign_test_data.h"
#include "test_entities.h"
#include "test_support.h"

#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/sat/file_info.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const fs::path data_dir = KORVANE_CORE_TEST_DATA;

// Looks for a part of a warning, so a test can give the words that matter without fixing the whole
// text or the order of the warnings.
bool any_warning_contains(const outcome& r, const std::string& text)
{
    for (const std::string& w : r.warnings())
        if (w.find(text) != std::string::npos)
            return true;
    return false;
}

TEST(SatInput, UnknownTypesAreSkippedAndAttributeChainsStayConnected)
{
    const int objects_before = live_test_objects();
    ENTITY_LIST top;
    sat_restore_report report;
    const outcome result =
        api_restore_entity_list_from_text(read_file(data_dir / "good/unknown_types.sat"), top, &report);
    ASSERT_TRUE(result.ok()) << result.message();
    // The seven records are accounted for in full: three are of unknown types and skipped, one
    // attribute is dropped because its owner was skipped, and 7 - 3 - 1 = 3 remain in report.all,
    // the node and its two attributes.
    EXPECT_EQ(report.records, 7);
    EXPECT_EQ(report.skipped_records, 3);
    EXPECT_EQ(report.subtype_definitions, 1);  // "{ ref" is no definition
    EXPECT_TRUE(any_warning_contains(result, "unknown type \"unknown_solid\" (first at line 5)"));
    EXPECT_TRUE(any_warning_contains(result, "\"unknown_tint-unknown-attrib\""));
    EXPECT_TRUE(any_warning_contains(result, "\"unknown_sheet-surface\""));
    EXPECT_TRUE(any_warning_contains(result, "dropped 1 attribute whose owner was skipped"));

    ASSERT_EQ(top.iteration_count(), 1);
    auto* node = static_cast<test_node*>(top[0]);
    EXPECT_EQ(node->other(), nullptr);  // pointed at a skipped record
    auto* first = static_cast<test_attrib*>(node->attrib());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->next(), nullptr);
    EXPECT_EQ(first->value(), 1);
    EXPECT_EQ(static_cast<test_attrib*>(first->next())->value(), 3);  // unknown one in between is gone
    // The links must agree in both directions once the skipped attribute between the two is taken
    // out.
    EXPECT_EQ(first->next()->previous(), first);
    EXPECT_EQ(first->next()->next(), nullptr);
    EXPECT_EQ(report.all.iteration_count(), 3);
    // report.all holds the attributes as well as the top-level entities, so losing through it
    // leaves nothing behind and the object count can return to its starting value.
    lose_all(report.all);
    EXPECT_EQ(live_test_objects(), objects_before);
}

TEST(SatInput, HandWrittenVariantsRead)
{
    // What a file must give: top_level counts the entities handed back in top, all the ones
    // restored altogether, attributes and pointed-at entities included.
    struct case_t {
        const char* file;
        int version;
        int top_level;
        int all;
    };
    const case_t cases[] = {
        {"good/basic_1400.sat", 1400, 2, 4},
        {"good/version_700_unnumbered.sat", 700, 1, 2},
        {"good/numbered_out_of_order.sat", 1400, 1, 3},
        {"good/crlf_2500_origin_line.sat", 2500, 1, 2},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.file);
        ENTITY_LIST top;
        sat_restore_report report;
        const outcome result = api_restore_entity_list_from_text(read_file(data_dir / c.file), top, &report);
        ASSERT_TRUE(result.ok()) << result.message();
        // A warning here would mean that something in a fully known file was skipped or dropped.
        EXPECT_TRUE(result.warnings().empty());
        EXPECT_EQ(report.header.version, c.version);
        EXPECT_EQ(top.iteration_count(), c.top_level);
        EXPECT_EQ(report.all.iteration_count(), c.all);
        lose_all(report.all);
    }
}

TEST(SatInput, HandWrittenFieldsLandWhereTheyBelong)
{
    ENTITY_LIST top;
    sat_restore_report report;
    ASSERT_TRUE(
        api_restore_entity_list_from_text(read_file(data_dir / "good/version_700_unnumbered.sat"), top, &report).ok());
    auto* n = static_cast<test_node*>(top[0]);
    // Both characters have a meaning between fields, where # ends a record and { opens a
    // sub-object. Inside a counted string they are plain text, so the reader has to go by the
    // length.
    EXPECT_EQ(n->name(), "with # and {");
    EXPECT_EQ(n->value(), 1e-3);
    // The record points at itself, which can be resolved only once the entity for that record
    // exists.
    EXPECT_EQ(n->other(), n);
    EXPECT_EQ(report.header.units, 25.4);
    // Rows are the images of the axes: local x goes to world y.
    const SPAposition moved = SPAposition(1, 0, 0) * n->transform();
    EXPECT_NEAR(moved.x(), 5, 1e-12);
    EXPECT_NEAR(moved.y(), 1, 1e-12);
    lose_all(report.all);

    ENTITY_LIST top2;
    sat_restore_report report2;
    ASSERT_TRUE(
        api_restore_entity_list_from_text(read_file(data_dir / "good/numbered_out_of_order.sat"), top2, &report2).ok());
    // Pointers go by the number written in front of a record and not by its place in the text, so
    // the one from a has to reach b although the records are out of order.
    auto* a = static_cast<test_node*>(top2[0]);
    ASSERT_NE(a->other(), nullptr);
    EXPECT_EQ(a->other()->name(), "b");
    EXPECT_EQ(a->other()->other(), nullptr);  // $3 is a missing number: null
    lose_all(report2.all);
}

// Expected header values and counts for one file from another program. first_record_line is where
// the first body record stands: 4 after a header of three lines, 5 where the header has one line
// more.
struct foreign_case {
    const char* file;
    int version;
    int records;
    int subtype_definitions;
    const char* product;
    double units;
    int first_record_line;
};
const foreign_case foreign_cases[] = {
    {"bsplinesurfacewithknots.sat", 3000, 41, 5, "Abaqus 2024 - 310", 1, 5},
    {"curved_plate.sat", 2400, 63, 13, "Abaqus 2021.HF4 - 2601", 1, 4},
    {"flat_plate_abaqus_1x1.sat", 2400, 29, 0, "Abaqus 2021.HF4 - 2601", 1, 4},
    {"flat_plate_x2_sesam_10x10_offset_shared_edge.sat", 2000, 54, 0, "SESAM - gmGeometry", 1000, 4},
    {"single_beam_sesam.sat", 2000, 14, 0, "SESAM - gmGeometry", 1000, 4},
};

const fs::path foreign_dir = foreign_sat_dir();

// The file with every record type made unknown ("x_" in front), so that the
// skipper has to walk all of it whatever classes are registered.
std::string with_unknown_types(const std::string& text)
{
    // The text is rebuilt line by line, and a line is changed only if it starts with a minus sign
    // and a digit, as numbered records do: "-0 body $1" becomes "-0 x_body $1". The number stays,
    // so pointers still lead to the same records, and no line is added in between, so line numbers
    // in messages stay right.
    std::string out;
    std::size_t line_start = 0;
    while (line_start < text.size()) {
        std::size_t line_end = text.find('\n', line_start);
        if (line_end == std::string::npos)
            line_end = text.size();
        std::string line = text.substr(line_start, line_end - line_start);
        const std::size_t space = line.find(' ');
        // isdigit is defined for the values of unsigned char and EOF, so a byte above 127 must not
        // reach it as a negative char.
        if (line.size() > 1 && line[0] == '-' && std::isdigit(static_cast<unsigned char>(line[1])) &&
            space != std::string::npos)
            line.insert(space + 1, "x_");
        out += line;
        out += '\n';
        // For a last line without a line end, line_end is the size of the text, so this steps past
        // it and the loop stops.
        line_start = line_end + 1;
    }
    return out;
}

// Other programs' files: the header parses and the skipper stays in step
// through every record, strings and sub-object braces included. A file of
// which nothing is known fails rather than reading as an empty model.
TEST(SatInput, ForeignFilesStayInStepWhenEveryTypeIsUnknown)
{
    KORVANE_SKIP_WITHOUT_FOREIGN_SAT();
    for (const foreign_case& c : foreign_cases) {
        SCOPED_TRACE(c.file);
        ENTITY_LIST top;
        sat_restore_report report;
        // The restore is expected to fail, but the report must be filled in all the same: the
        // header and the counts below are read from it afterwards.
        const outcome result =
            api_restore_entity_list_from_text(with_unknown_types(read_file(foreign_dir / c.file)), top, &report);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error_number(), SAT_BAD_DATA);
        EXPECT_NE(result.message().find("no record is of a known type (" + std::to_string(c.records) + " skipped"),
                  std::string::npos)
            << result.message();
        EXPECT_EQ(report.header.version, c.version);
        EXPECT_EQ(report.header.product_id, c.product);
        EXPECT_EQ(report.header.units, c.units);
        // The date has a fixed width, as in "Mon Jan 13 10:00:00 2025", which is 24 characters.
        EXPECT_EQ(report.header.date.size(), 24u);
        EXPECT_EQ(report.records, c.records);
        EXPECT_EQ(report.skipped_records, c.records);
        // Sub-objects are counted in skipped records too. Later references go by these numbers, so
        // missing one would shift the rest.
        EXPECT_EQ(report.subtype_definitions, c.subtype_definitions);
        EXPECT_TRUE(any_warning_contains(result, "unknown type \"x_body\" (first at line " +
                                                     std::to_string(c.first_record_line) + ")"));
        EXPECT_EQ(top.iteration_count(), 0);
    }
}

// The same files as they are, with whatever kernel classes are registered.
TEST(SatInput, ForeignFilesReadAsTheyAre)
{
    KORVANE_SKIP_WITHOUT_FOREIGN_SAT();
    for (const foreign_case& c : foreign_cases) {
        SCOPED_TRACE(c.file);
        ENTITY_LIST top;
        sat_restore_report report;
        const outcome result = api_restore_entity_list_from_text(read_file(foreign_dir / c.file), top, &report);
        ASSERT_TRUE(result.ok()) << result.message();
        // The same numbers are expected as with the types made unknown: how many records and
        // sub-objects a file has must not depend on which classes are registered.
        EXPECT_EQ(report.records, c.records);
        EXPECT_EQ(report.subtype_definitions, c.subtype_definitions);
        lose_all(report.all);
    }
}

TEST(SatInput, BadTextsFailNamingTheLineAndRestoreNothing)
{
    const std::string good_record =
        "-0 test_node $-1 -1 1 0 @1 a 0 0 0 0 0 1 1 0 0 0 1 0 0 0 1 0 0 0 1 no_rotate no_reflect no_shear $-1 F 0 #\n";
    const std::string header = "1400 0 1 0\n7 Korvane 12 ACIS 14.0 NT 24 Mon Jan 13 10:00:00 2025\n1 1e-06 1e-10\n";
    // One broken text, with the error number and a part of the message it must give. Most parts
    // include the line, so a message that blames the wrong place fails too.
    struct case_t {
        const char* name;
        std::string text;
        err_mess_type error;
        const char* message_part;
    };
    // The number cases sit on both sides of what integer types can hold. The pointer of 21 digits
    // does not fit in 64 bits; the one of nineteen digits does, but is far above 32 bits and must
    // be refused as well and not cut down to some valid index. 99999999999 is likewise too large
    // for 32 bits. In "pointer past end" the records are 0 and 1, so $2 is the first number that
    // leads nowhere.
    const case_t cases[] = {
        {"empty", "", SAT_BAD_DATA, "line 1: file ends in the header"},
        {"version too old", "600 0 1 0\n", SAT_UNSUPPORTED_VERSION, "save version 600"},
        {"version not a number", "14x0 0 1 0\n", SAT_BAD_DATA, "line 1: bad save version"},
        {"negative count", "1400 -3 1 0\n", SAT_BAD_DATA, "line 1: bad record count"},
        {"top level above records", "1400 1 2 0\n", SAT_BAD_DATA, "top-level"},
        {"units not a number", "1400 0 1 0\n1 a 1 b 1 c\nx 1e-06 1e-10\n", SAT_BAD_DATA, "line 3: bad number"},
        {"good then end missing", header + good_record, SAT_BAD_DATA, "line 5: file ends without End-of-ACIS-data"},
        {"pointer past end",
         header + good_record +
             "-1 test_node $-1 -1 1 0 @1 a 0 0 0 0 0 1 1 0 0 0 1 0 0 0 1 0 0 0 1 no_rotate no_reflect no_shear $2 F 0 "
             "#\nEnd-of-ACIS-data\n",
         SAT_BAD_DATA, "line 5: pointer $2 leads past the last record"},
        {"negative pointer", header + "-0 test_node $-5 -1 #\nEnd-of-ACIS-data\n", SAT_BAD_DATA, "line 4: bad pointer"},
        {"pointer with a letter after its digits", header + "-0 test_node $1x -1 #\nEnd-of-ACIS-data\n", SAT_BAD_DATA,
         "line 4: bad pointer \"1x\""},
        {"pointer of a sign alone", header + "-0 test_node $+ -1 #\nEnd-of-ACIS-data\n", SAT_BAD_DATA,
         "line 4: bad pointer \"+\""},
        {"pointer of two signs", header + "-0 test_node $+-3 -1 #\nEnd-of-ACIS-data\n", SAT_BAD_DATA,
         "line 4: bad pointer \"$+-3\""},
        {"pointer beyond any integer", header + "-0 test_node $123456789012345678901 -1 #\nEnd-of-ACIS-data\n",
         SAT_BAD_DATA, "line 4: bad pointer \"123456789012345678901\""},
        {"pointer of nineteen digits", header + "-0 test_node $1234567890123456789 -1 #\nEnd-of-ACIS-data\n",
         SAT_BAD_DATA, "line 4: bad pointer \"$1234567890123456789\""},
        {"pointer without dollar", header + "-0 test_node 3 -1 #\nEnd-of-ACIS-data\n", SAT_BAD_DATA,
         "line 4: expected a pointer"},
        {"integer overflow", header + "-0 test_node $-1 99999999999 #\nEnd-of-ACIS-data\n", SAT_BAD_DATA,
         "line 4: integer 99999999999 out of range"},
        {"huge record number", header + "-99999999 test_node $-1 -1 #\nEnd-of-ACIS-data\n", SAT_BAD_DATA,
         "line 4: record number 99999999 is out of range"},
        {"negative string length", header + "-0 test_node $-1 -1 1 0 @-4 abcd #\nEnd-of-ACIS-data\n", SAT_BAD_DATA,
         "line 4: string length -4"},
        {"stated count wrong",
         "1400 3 1 0\n7 Korvane 12 ACIS 14.0 NT 24 Mon Jan 13 10:00:00 2025\n1 1e-06 1e-10\n" + good_record +
             "End-of-ACIS-data\n",
         SAT_BAD_DATA, "line 1: header says 3 records, the file has 1"},
        {"unknown skipped then cut", header + "-0 mystery $-1 -1 @5 ab", SAT_BAD_DATA,
         "line 4: string length 5 runs past"},
        {"every record unknown",
         header + "-0 mystery $-1 -1 #\n-1 riddle-attrib $-1 -1 $-1 $-1 $0 #\nEnd-of-ACIS-data\n", SAT_BAD_DATA,
         "line 4: no record is of a known type (2 skipped: \"mystery\", \"riddle-attrib\")"},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        const int objects_before = live_test_objects();
        ENTITY_LIST top;
        sat_restore_report report;
        const outcome result = api_restore_entity_list_from_text(c.text, top, &report);
        EXPECT_EQ(result.error_number(), c.error);
        EXPECT_NE(result.message().find(c.message_part), std::string::npos) << result.message();
        EXPECT_EQ(top.iteration_count(), 0);
        // Some cases fail after a good record has been read, so entities made up to then must be
        // gone from the report as well as from top, or the caller would hold pointers to deleted
        // objects.
        EXPECT_EQ(report.all.iteration_count(), 0);
        EXPECT_EQ(live_test_objects(), objects_before);
        // Depth 0 shows that the failed call closed the transaction it had opened; one left open
        // would swallow what the following cases do.
        EXPECT_EQ(bb_depth(), 0);
    }
}

// A refusal inside a record names the line and the record's type, whether it
// comes while the record is read or when its pointers are fixed up later.
TEST(SatInput, BadRecordsFailNamingTheLineAndTheRecordType)
{
    const std::string header = "1400 0 1 0\n7 Korvane 12 ACIS 14.0 NT 24 Mon Jan 13 10:00:00 2025\n1 1e-06 1e-10\n";
    // A valid node whose last pointer is $1. Alone in the file it leads past the end; followed by
    // a test_patterned record it leads to an entity that is not a test_node.
    const std::string node_to_1 =
        "-0 test_node $-1 -1 1 0 @1 a 0 0 0 0 0 1 1 0 0 0 1 0 0 0 1 0 0 0 1 no_rotate no_reflect no_shear $1 F 0 #\n";
    struct case_t {
        const char* name;
        std::string text;
        const char* line;
        const char* type;
    };
    const case_t cases[] = {
        {"bad pointer while read", header + "-0 test_node $-5 -1 #\nEnd-of-ACIS-data\n", "line 4: bad pointer",
         "test_node"},
        {"record ends early", header + "-0 test_node $-1 -1 #\nEnd-of-ACIS-data\n", "line 4: the record ends early",
         "test_node"},
        {"unexpected data", header + "-0 test_patterned $-1 -1 -1 $-1 7 #\nEnd-of-ACIS-data\n",
         "line 4: the record has unexpected data", "test_patterned"},
        {"pointer past the end", header + node_to_1 + "End-of-ACIS-data\n", "line 4: pointer $1 leads past",
         "test_node"},
        {"pointer to the wrong kind", header + node_to_1 + "-1 test_patterned $-1 -1 -1 $-1 #\nEnd-of-ACIS-data\n",
         "line 4: pointer $1 leads to a record of the wrong kind", "test_node"},
        {"unbalanced braces in an unknown record", header + "-0 mystery $-1 { a #\nEnd-of-ACIS-data\n",
         "line 4: unbalanced braces", "mystery"},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        const int objects_before = live_test_objects();
        ENTITY_LIST top;
        // No report is passed here, so this also covers a caller that leaves it out.
        const outcome result = api_restore_entity_list_from_text(c.text, top);
        EXPECT_EQ(result.error_number(), SAT_BAD_DATA);
        EXPECT_NE(result.message().find(c.line), std::string::npos) << result.message();
        EXPECT_NE(result.message().find("(record of type \"" + std::string(c.type) + "\")"), std::string::npos)
            << result.message();
        EXPECT_EQ(live_test_objects(), objects_before);
    }
}

// Every file under data/: the good ones read, each bad one fails naming the
// line given in its name ("what.lineN.sat"), and nothing leaks. The fuzzer
// starts from the same files.
TEST(SatInput, CorpusRegression)
{
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(data_dir)) {
        // Directories come up in the walk too, and so may files of other kinds; they are passed
        // over and do not count towards the minimum at the end.
        if (!entry.is_regular_file() || entry.path().extension() != ".sat")
            continue;
        ++files;
        const std::string name = entry.path().filename().string();
        // Only the directory right above the file decides: a file directly in a directory named
        // "bad" must fail, and one anywhere else must read.
        const bool bad = entry.path().parent_path().filename() == "bad";
        SCOPED_TRACE(name);
        const int objects_before = live_test_objects();
        ENTITY_LIST top;
        sat_restore_report report;
        const outcome result = api_restore_entity_list_from_text(read_file(entry.path()), top, &report);
        if (bad) {
            EXPECT_FALSE(result.ok());
            // Searched from the end, so that ".line" in the descriptive part of a name does no
            // harm.
            const auto at = name.rfind(".line");
            ASSERT_NE(at, std::string::npos) << "bad files name their line";
            // Takes the digits between ".line" and ".sat". For "cut.line12.sat", at is 3, the
            // digits start at 8, and the length is 14 - 4 - 8 = 2, which gives "12".
            const std::string line = name.substr(at + 5, name.size() - 4 - (at + 5));
            EXPECT_NE(result.message().find("line " + line + ":"), std::string::npos) << result.message();
            EXPECT_EQ(live_test_objects(), objects_before);
        } else {
            EXPECT_TRUE(result.ok()) << result.message();
            lose_all(report.all);
            EXPECT_EQ(live_test_objects(), objects_before);
        }
    }
    // Guards against a test that passes because the directory held next to no files.
    EXPECT_GE(files, 10);
}

}  // namespace

namespace {

// Sub-objects are numbered through the whole file in the order in which they open, whether or not
// their record is of a known type. In the first two cases outer is 0, inner 1 and blob 2, so ref 2
// means the blob of the first known record and ref 0 the object in the skipped one.
TEST(SatInput, SubObjectReferencesCountDefinitionsOfSkippedRecordsToo)
{
    const std::string header = "1400 0 3 0\n7 Korvane 12 ACIS 14.0 NT 24 Mon Jan 13 10:00:00 2025\n1 1e-06 1e-10\n";
    struct case_t {
        const char* name;
        std::string records;
        bool ok;
        // The number the second known entity must hold; not looked at when ok is false.
        int ref;
    };
    const case_t cases[] = {
        // Definition 0 inside the skipped record, 1 in the first known one.
        {"ref into a skipped record",
         "-0 mystery $-1 -1 { outer { inner 1 } } #\n-1 test_subtyped $-1 -1 { blob 2.5 } #\n-2 test_subtyped $-1 -1 { "
         "ref 0 } #\n",
         true, 0},
        {"ref to a known record's object",
         "-0 mystery $-1 -1 { outer { inner 1 } } #\n-1 test_subtyped $-1 -1 { blob 2.5 } #\n-2 test_subtyped $-1 -1 { "
         "ref 2 } #\n",
         true, 2},
        {"ref to nothing yet",
         "-0 mystery $-1 -1 { ref 0 } #\n-1 test_subtyped $-1 -1 { blob 2.5 } #\n-2 test_subtyped $-1 -1 { ref 1 } #\n",
         false, 0},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        ENTITY_LIST top;
        sat_restore_report report;
        const outcome result =
            api_restore_entity_list_from_text(header + c.records + "End-of-ACIS-data\n", top, &report);
        ASSERT_EQ(result.ok(), c.ok) << result.message();
        if (!c.ok) {
            EXPECT_NE(result.message().find("line 6: reference to sub-object 1"), std::string::npos)
                << result.message();
            continue;
        }
        // The skipped record leaves no gap in top: of the three records the two known ones are at
        // 0 and 1.
        ASSERT_EQ(top.iteration_count(), 2);
        EXPECT_EQ(static_cast<test_subtyped*>(top[0])->blob(), 2.5);
        EXPECT_EQ(static_cast<test_subtyped*>(top[1])->ref(), c.ref);
        lose_all(report.all);
    }
}

TEST(SatInput, SubObjectsRoundTripWithTheirNumbers)
{
    // Saves in two versions, 1400 and 2400, and the numbering of sub-objects must hold in both.
    for (int major : {14, 24}) {
        ASSERT_TRUE(api_save_version(major, 0).ok());
        auto* a = new test_subtyped;
        a->set_blob(0.75);
        auto* b = new test_subtyped;
        // Number 0 is the blob of a, the first sub-object written. This depends on a being added
        // to the list before b; the other way round the reference would come before its
        // definition.
        b->set_ref(0);
        ENTITY_LIST list;
        list.add(a);
        list.add(b);
        std::string text;
        ASSERT_TRUE(api_save_entity_list_to_text(list, text).ok());
        EXPECT_NE(text.find("{ blob 0.75 }"), std::string::npos) << text;
        EXPECT_NE(text.find("{ ref 0 }"), std::string::npos) << text;
        ENTITY_LIST top;
        sat_restore_report report;
        ASSERT_TRUE(api_restore_entity_list_from_text(text, top, &report).ok());
        EXPECT_EQ(static_cast<test_subtyped*>(top[0])->blob(), 0.75);
        EXPECT_EQ(static_cast<test_subtyped*>(top[1])->ref(), 0);
        lose_all(report.all);
        // The restored entities are separate objects from the ones saved, so both sets have to be
        // lost.
        lose_all(list);

        // A reference to an object not written yet cannot be saved.
        auto* dangling = new test_subtyped;
        dangling->set_ref(3);
        ENTITY_LIST bad;
        bad.add(dangling);
        EXPECT_EQ(api_save_entity_list_to_text(bad, text).error_number(), SAT_CANNOT_WRITE);
        dangling->lose();
    }
    // The save version is a setting that outlives the test, so the loop must not leave it at 2400
    // for the tests that follow.
    ASSERT_TRUE(api_save_version(14, 0).ok());
}

}  // namespace

namespace {

// Long runs of unknown attributes, and attributes hung on dropped ones, are
// resolved in one pass each (a file cannot make the reader quadratic).
TEST(SatInput, LongRunsOfDroppedAttributes)
{
    constexpr int n = 5000;
    std::string text = "1400 0 1 0\n7 Korvane 12 ACIS 14.0 NT 24 Mon Jan 13 10:00:00 2025\n1 1e-06 1e-10\n";
    // Record 0 names $1, the first unknown attribute, as the head of its chain. That record is
    // skipped, and so are the next 4999, so the head has to be carried along to record 5001.
    text +=
        "-0 test_node $1 -1 1 0 @1 a 0 0 0 0 0 1 1 0 0 0 1 0 0 0 1 0 0 0 1 no_rotate no_reflect no_shear $-1 F 0 #\n";
    // Records 1..n: unknown attributes chained on record 0; n+1: a known one at the end.
    for (int i = 1; i <= n; ++i)
        text += "-" + std::to_string(i) + " unknown_mark-attrib $-1 -1 $" + std::to_string(i + 1) + " $" +
                std::to_string(i - 1 == 0 ? -1 : i - 1) + " $0 #\n";
    // Its previous pointer leads to record 5000, which is skipped; the value 42 identifies it as
    // the survivor.
    text += "-" + std::to_string(n + 1) + " test_attrib-attrib $-1 -1 $-1 $" + std::to_string(n) + " $0 42 #\n";
    // Then a nest of known attributes, each owned by the next one in the
    // file, the last by a skipped record: all must go.
    const int first_nested = n + 2;
    for (int i = 0; i < n; ++i) {
        const int index = first_nested + i;
        // Owners come later in the file than what they own: 5002 belongs to 5003, and so on up to
        // 10001, which belongs to 10002. The loss therefore spreads against the reading order, and
        // a reader that went through the file again for each dropped owner would need thousands of
        // passes.
        const int owner = i + 1 < n ? index + 1 : n + 2 + n;  // the last one's owner is skipped
        text += "-" + std::to_string(index) + " test_attrib-attrib $-1 -1 $-1 $-1 $" + std::to_string(owner) + " 1 #\n";
    }
    text += "-" + std::to_string(first_nested + n) + " unknown_solid $-1 -1 #\nEnd-of-ACIS-data\n";

    ENTITY_LIST top;
    sat_restore_report report;
    const outcome result = api_restore_entity_list_from_text(text, top, &report);
    ASSERT_TRUE(result.ok()) << result.message();
    auto* node = static_cast<test_node*>(top[0]);
    ASSERT_NE(node->attrib(), nullptr);
    EXPECT_EQ(static_cast<test_attrib*>(node->attrib())->value(), 42);
    // With the 5000 attributes before it gone, the known one must be the head of the chain and not
    // point back at a skipped record.
    EXPECT_EQ(node->attrib()->previous(), nullptr);
    // The 5000 are the nested known attributes; the skipped unknown ones are not in this count.
    EXPECT_TRUE(any_warning_contains(result, "dropped 5000 attributes whose owner was skipped"));
    // The node and the attribute with value 42 are what is left of more than 10000 records.
    EXPECT_EQ(report.all.iteration_count(), 2);
    lose_all(report.all);
}

}  // namespace

namespace {

TEST(SatInput, InterruptedRestoreLeavesNothing)
{
    const int before = live_test_objects();
    // Raised before the call, so the restore finds the interrupt already pending and has to stop
    // with KERN_INTERRUPTED, although the file itself reads well.
    api_interrupt();
    ENTITY_LIST top;
    const outcome result = api_restore_entity_list_from_text(read_file(data_dir / "good/basic_1400.sat"), top);
    EXPECT_EQ(result.error_number(), KERN_INTERRUPTED);
    EXPECT_EQ(top.iteration_count(), 0);
    EXPECT_EQ(live_test_objects(), before);
    // The interrupt has been used up by the call it stopped; were it still pending, the next
    // operation would be stopped as well.
    EXPECT_FALSE(acis_interrupted());
}

}  // namespace
