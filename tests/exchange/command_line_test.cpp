/*
 * Checks how paths are sorted by their ending and how an argument list becomes a request or a
 * refusal. The input is literal text passed straight to file_kind_of and parse_command_line, so no
 * file has to exist. One result carries everything the tests look at: ok and help for the outcome,
 * error for the reason, request for the values read. Most checks run over tables whose rows put
 * the input beside what is expected.
 */
#include "exchange/translator/command_line.h"
#include "exchange/translator/file_kind.h"

#include <gtest/gtest.h>

namespace {

// What counts is the text after the last dot of the last path component, compared whole. So
// "part.step.bak" ends in bak, the dot in "folder.step/part" belongs to the folder, ".step" is a
// name without an ending, and the blank in "part.sat " makes the ending a different one.
TEST(FileKind, ComesFromTheEndingInAnyLetterCase)
{
    const struct {
        const char* path;
        FileKind kind;
    } cases[] = {
        {"part.sat", FileKind::sat},          {"PART.SAT", FileKind::sat},
        {"a/b.stp", FileKind::step},          {"a/b.STEP", FileKind::step},
        {"a/b.Step", FileKind::step},         {"x.igs", FileKind::iges},
        {"x.Iges", FileKind::iges},           {"x.IGES", FileKind::iges},
        {"m.model", FileKind::catia_v4},      {"m.EXP", FileKind::catia_v4},
        {"m.div", FileKind::catia_v4},        {"m.Mod", FileKind::catia_v4},
        {"part.stl", FileKind::unknown},      {"part", FileKind::unknown},
        {".step", FileKind::unknown},         {"folder.step/part", FileKind::unknown},
        {"part.step.bak", FileKind::unknown}, {"part.sat ", FileKind::unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(file_kind_of(c.path), c.kind) << c.path;
}

TEST(CommandLine, TakesTheCallersImportAndExportLinesInAnyOrder)
{
    const CommandLineResult import =
        parse_command_line({"-log", "/opt/k/import.log", "-path", "/opt/k/", "-acis_write_version", "14.0", "-i",
                            "/in/a b.STEP", "-o", "/tmp/x.sat"});
    // ASSERT leaves the test here, so a refused line shows the parser's reason instead of a string
    // of field mismatches.
    ASSERT_TRUE(import.ok) << import.error;
    EXPECT_EQ(import.request.log_path, "/opt/k/import.log");
    EXPECT_EQ(import.request.program_folder, "/opt/k/");
    EXPECT_EQ(import.request.sat_save_version, 1400);
    EXPECT_EQ(import.request.input_path, "/in/a b.STEP");
    EXPECT_EQ(import.request.input_kind, FileKind::step);
    EXPECT_TRUE(import.request.is_import());
    EXPECT_FALSE(import.request.write_ap214);

    const CommandLineResult shuffled =
        parse_command_line({"-o", "out.igs", "-write_ap214", "-i", "in.sat", "-path", "/opt/k/", "-log", "e.log"});
    ASSERT_TRUE(shuffled.ok) << shuffled.error;
    // SAT is the input side here, which makes it an export; above, SAT was the output side and
    // is_import() was true.
    EXPECT_FALSE(shuffled.request.is_import());
    EXPECT_EQ(shuffled.request.output_kind, FileKind::iges);
    EXPECT_TRUE(shuffled.request.write_ap214);
    EXPECT_EQ(shuffled.request.sat_save_version, 1400) << "the default when no version is given";
}

// The version is the major number times 100 plus the minor number: "15.1" gives 15 * 100 + 1 =
// 1501, not 1510.
TEST(CommandLine, ReadsTheSaveVersionText)
{
    const struct {
        const char* text;
        int version;
    } cases[] = {{"17.0", 1700}, {"12.0", 1200}, {"7.0", 700}, {"15.1", 1501}, {"24.0", 2400}};
    for (const auto& c : cases) {
        const CommandLineResult r = parse_command_line({"-acis_write_version", c.text, "-i", "a.igs", "-o", "b.sat"});
        ASSERT_TRUE(r.ok) << c.text << ": " << r.error;
        EXPECT_EQ(r.request.sat_save_version, c.version) << c.text;
    }
}

// An empty list reports the missing input before the missing output. Both numbers of a version are
// required, so "14" fails as text, while "6.0" and "33.0" read well but lie outside the writable
// range; the test above shows 7.0 and 24.0 inside it.
TEST(CommandLine, RefusesWhatItCannotDo)
{
    const struct {
        std::vector<std::string> args;
        const char* error_part;
    } cases[] = {
        {{}, "no input file"},
        {{"-i", "a.step"}, "no output file"},
        {{"-o", "a.sat"}, "no input file"},
        {{"-i", "a.step", "-o", "b.sat", "-verbose"}, "unknown option -verbose"},
        {{"-i", "a.step", "-o", "b.sat", "extra"}, "unexpected argument \"extra\""},
        {{"-i", "a.step", "-o"}, "-o needs a value"},
        {{"-i", "a.step", "-o", "b.sat", "-i", "c.step"}, "given twice"},
        {{"-i", "", "-o", "b.sat"}, "empty value"},
        {{"-i", "a.step", "-o", "b.sat", "-acis_write_version", "14"}, "not a version"},
        {{"-i", "a.step", "-o", "b.sat", "-acis_write_version", "fourteen"}, "not a version"},
        {{"-i", "a.step", "-o", "b.sat", "-acis_write_version", "14.0x"}, "not a version"},
        {{"-i", "a.step", "-o", "b.sat", "-acis_write_version", "6.0"}, "cannot be written"},
        {{"-i", "a.step", "-o", "b.sat", "-acis_write_version", "33.0"}, "cannot be written"},
        {{"-i", "a.step", "-o", "b.stl"}, "output file \"b.stl\" is not supported; the endings handled are .sat, .stp"},
        {{"-i", "a.txt", "-o", "b.sat"}, "input file \"a.txt\" is not supported; the endings handled are .sat, .stp"},
        {{"-i", "a.step", "-o", "b.igs"}, "one side must be SAT"},
        {{"-i", "a.sat", "-o", "b.sat"}, "one side must be SAT"},
    };
    for (const auto& c : cases) {
        const CommandLineResult r = parse_command_line(c.args);
        EXPECT_FALSE(r.ok) << c.error_part;
        // Looks for a part of the message, so the wording around it may change without breaking
        // the row.
        EXPECT_NE(r.error.find(c.error_part), std::string::npos) << "got: " << r.error;
    }
}

TEST(CommandLine, HelpWinsOverEverythingElse)
{
    // The type is spelled out because nested braces alone give the loop nothing to deduce. The row
    // with -bogus first shows that an unknown option must not end the parse before -h is seen.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"-h"}, {"--help"}, {"-i", "a.step", "--help"}, {"-bogus", "-h"}}) {
        const CommandLineResult r = parse_command_line(args);
        EXPECT_TRUE(r.ok);
        EXPECT_TRUE(r.help);
    }
    EXPECT_FALSE(parse_command_line({"-i", "a.step", "-o", "b.sat"}).help);
}

TEST(CommandLine, KeepsTheLogPathWhenRefusingSoTheReasonCanBeLogged)
{
    // The bad option stands before -log, so the parser has to read on after its first error to
    // pick up the log path.
    const CommandLineResult r = parse_command_line({"-bogus", "-log", "x.log", "-i", "a.step", "-o", "b.sat"});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.request.log_path, "x.log");
}

TEST(CommandLine, TakesTheNextArgumentAsTheValueEvenWhenItStartsWithADash)
{
    // -i takes "-o.step" whole, which leaves the third argument, -o, to be read as an option with
    // "-i.sat" as its value.
    const CommandLineResult r = parse_command_line({"-i", "-o.step", "-o", "-i.sat"});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.request.input_path, "-o.step");
    EXPECT_EQ(r.request.output_path, "-i.sat");
}

}  // namespace
