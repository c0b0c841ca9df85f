// The Export File dialog's name and extension rules and the SAT versions it
// offers, as tables.

#include "dialogs/export_exchange/export_file_rules.h"

#include <gtest/gtest.h>

namespace {

using namespace dialogs;

// Checks the rules behind the Export File dialog as plain functions on strings and numbers, with
// no dialog and no file system. They follow the course of an export: which filters to offer, which
// name to propose, how to complete the chosen name and whether its extension is allowed. The last
// test covers the step between the stored SAT version index and the row in the list.
TEST(ExportFileRules, OfferedFormatsAndRememberedFile)
{
    struct Case {
        bool hand_over;
        const char* format;
        std::size_t filters;
        int initial;
        const char* remembered;
    };
    // Hand-over gives the same choices whatever format is remembered. In plain mode an unknown
    // format such as "dxf" starts on the SAT filter and names no remembered file.
    const Case cases[] = {
        {false, "sat", 3, 1, "LastExportedSATFile"},  {false, "stp", 3, 2, "LastExportedSTEPFile"},
        {false, "igs", 3, 3, "LastExportedIGESFile"}, {false, "dxf", 3, 1, ""},
        {true, "sat", 1, 1, "LastExportedSATFile"},   {true, "stp", 1, 1, "LastExportedSATFile"},
        {true, "igs", 1, 1, "LastExportedSATFile"},
    };
    for (const Case& c : cases) {
        const ExportFileChoices choices = export_file_choices(c.hand_over, c.format);
        SCOPED_TRACE(std::string(c.format) + (c.hand_over ? " hand-over" : ""));
        EXPECT_EQ(choices.filters.size(), c.filters);
        EXPECT_EQ(choices.filters.front().extension, "sat");
        EXPECT_EQ(choices.initial_filter, c.initial);
        EXPECT_EQ(choices.remembered_value, c.remembered);
        EXPECT_EQ(choices.step_offered, !c.hand_over);
    }
}

TEST(ExportFileRules, ProposedName)
{
    struct Case {
        const char* base;
        const char* remembered;
        const char* format;
        const char* proposal;
    };
    // The remembered file gives only its folder, and only if it has both a folder and a "."; the
    // extension comes from the format. Either slash ends a folder, but the name is joined with
    // "/", hence the mixed "C:\parts/plate.igs".
    const Case cases[] = {
        {"plate:1", "/work/out/old.stp", "stp", "/work/out/plate:1.stp"},
        {"plate:1", "", "sat", "plate:1.sat"},
        {"plate:1", "/work/out/noextension", "sat", "plate:1.sat"},     // no "." in the remembered file
        {"plate:1", "old.sat", "sat", "plate:1.sat"},                   // no folder
        {"", "/work/out/old.sat", "sat", ".sat"},                       // no base name
        {"plate", "C:\\parts\\old.igs", "igs", "C:\\parts/plate.igs"},  // an older profile's path
    };
    for (const Case& c : cases)
        EXPECT_EQ(propose_export_file_name(c.base, c.remembered, c.format), c.proposal) << c.remembered;
}

TEST(ExportFileRules, ChosenNameGetsTheFilterExtensionOnlyWithoutOne)
{
    struct Case {
        const char* chosen;
        const char* filter;
        const char* path;
        const char* extension;
    };
    // An extension in the chosen name wins over the filter and keeps its case: "part.sat" stays
    // SAT under the STEP filter.
    const Case cases[] = {
        {"/out/part", "stp", "/out/part.stp", "stp"},
        {"/out/part.sat", "stp", "/out/part.sat", "sat"},
        {"/out/part.SAT", "sat", "/out/part.SAT", "SAT"},
        {"/out.d/part", "igs", "/out.d/part.igs", "igs"},  // a "." in a folder is no extension
    };
    for (const Case& c : cases) {
        const CompletedExportPath done = complete_export_path(c.chosen, c.filter);
        EXPECT_EQ(done.path, c.path);
        EXPECT_EQ(done.extension, c.extension);
    }
}

TEST(ExportFileRules, ExtensionsAreTestedExactly)
{
    struct Case {
        const char* extension;
        bool plain;      // STEP and IGES offered
        bool hand_over;  // SAT only
    };
    const Case cases[] = {
        {"sat", true, true},   {"stp", true, false},  {"step", true, false},
        {"igs", true, false},  {"iges", true, false}, {"SAT", false, false},
        {"Stp", false, false}, {"stl", false, false}, {"", false, false},
    };
    for (const Case& c : cases) {
        // The two flags are tested only together, both on for a plain export and both off for
        // hand-over.
        EXPECT_EQ(is_valid_export_extension(c.extension, true, true), c.plain) << c.extension;
        EXPECT_EQ(is_valid_export_extension(c.extension, false, false), c.hand_over) << c.extension;
    }
    // The long spellings are remembered in their three-letter form, the one the format table above
    // uses.
    EXPECT_EQ(remembered_format_of("step"), "stp");
    EXPECT_EQ(remembered_format_of("iges"), "igs");
    EXPECT_EQ(remembered_format_of("sat"), "sat");
}

TEST(ExportFileRules, SatVersionsAreThoseTheKernelWrites)
{
    const std::vector<std::string> versions = sat_version_list(14);
    EXPECT_EQ(versions, (std::vector<std::string>{"7.0", "8.0", "10.0", "11.0", "12.0", "13.0", "14.0"}));
    // Stored indices count in the older list that began with 2.0 ... 6.3.
    struct Case {
        int stored;
        int row;
    };
    // The row is the stored index minus 8: 8 gives row 0 (7.0), 9 gives row 1 (8.0) and 14 gives
    // row 6 (14.0). Anything below 8 or above 14, including -1 and 99, falls back to row 0.
    const Case cases[] = {{2, 0}, {0, 0}, {7, 0}, {8, 0}, {9, 1}, {10, 2}, {14, 6}, {17, 0}, {-1, 0}, {99, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(sat_version_row_of_stored(c.stored, 14), c.row) << c.stored;
    // The way back adds 8 to the row. As the list has no 9.0, index and version number agree from
    // 10.0 upwards, but 7.0 is stored as 8.
    EXPECT_EQ(stored_index_of_sat_version("14.0"), 14);
    EXPECT_EQ(stored_index_of_sat_version("10.0"), 10);
    EXPECT_EQ(stored_index_of_sat_version("7.0"), 8);
}

}  // namespace
