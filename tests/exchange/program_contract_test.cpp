// kvx_trans run as a separate program, the way the system starts it: exit
// codes, log lines and what is left in the output folder.

#include "exchange/translator/exit_codes.h"
#include "exchange/translator/sat_files.h"

#include "platform/kernel/entity/entity_list.h"

#include "run_program.h"
#include "test_folder.h"
#include "test_shapes.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace exchange_testing;

// Turns the enumerator into the number a process reports, for comparison with run.exit_code.
int code(ExitCode c) { return exit_status(c); }

// Lets the SAT writer produce a valid file from an empty list, so that the input is refused for
// having no entities and not for a bad header. The file is removed once its text is read.
std::string empty_sat_text(const TestFolder& folder)
{
    const std::string path = folder.file("made_empty.sat");
    EXPECT_TRUE(write_sat_file(ENTITY_LIST(), path, 1400).ok);
    const std::string text = read_text(path);
    std::filesystem::remove(path);
    return text;
}

// One row of the table: what to put at the input path, which files to name, and the exit code and
// log text that must follow.
struct BadInput {
    const char* name;
    const char* input;  // file name inside the test folder
    const char* output;
    // Says what stands at the input path before the run. With absent nothing is created, and
    // content matters only for text.
    enum { absent, empty, folder, text } make;
    std::string content;
    ExitCode expected;
    // %IN% stands for the full input path, which is known only once the row's folder exists.
    const char* log_line;
};

TEST(ProgramContract, BadInputGivesItsExitCodeALogLineAndNoOutput)
{
    // Separate from the folders of the rows, so the sample never turns up in their listings.
    TestFolder sample;
    const std::string sat_without_entities = empty_sat_text(sample);
    const BadInput cases[] = {
        {"missing STEP", "in.step", "out.sat", BadInput::absent, "", ExitCode::input_unreadable,
         "ERROR: input file \"%IN%\" not found"},
        {"missing SAT", "in.sat", "out.step", BadInput::absent, "", ExitCode::input_unreadable, "not found"},
        {"empty STEP", "in.stp", "out.sat", BadInput::empty, "", ExitCode::input_unreadable,
         "ERROR: input file \"%IN%\" is empty"},
        {"empty SAT", "in.SAT", "out.igs", BadInput::empty, "", ExitCode::input_unreadable, "is empty"},
        {"folder", "in.step", "out.sat", BadInput::folder, "", ExitCode::input_unreadable, "is not a regular file"},
        {"corrupt STEP", "in.step", "out.sat", BadInput::text, "ISO-10303-21;\nHEADER;\ngarbage((\n",
         ExitCode::input_corrupt, "ERROR: cannot read STEP file \"%IN%\""},
        {"corrupt IGES", "in.iges", "out.sat", BadInput::text, "no IGES here\n", ExitCode::input_corrupt,
         "IGES file \"%IN%\""},
        {"corrupt SAT", "in.sat", "out.step", BadInput::text, "1400 12 1 0\nnot a header\n", ExitCode::input_corrupt,
         "ERROR: SAT file \"%IN%\" is not readable"},
        {"SAT without entities", "in.sat", "out.step", BadInput::text, sat_without_entities, ExitCode::input_corrupt,
         "holds no entities"},
        {"CATIA V4 model", "in.model", "out.sat", BadInput::text, "CATIA", ExitCode::unsupported_format,
         "ERROR: CATIA V4 files are not supported on this platform"},
        {"CATIA V4 export", "in.EXP", "out.sat", BadInput::text, "CATIA", ExitCode::unsupported_format,
         "not supported on this platform"},
    };
    // A fresh folder for each row, so that the final listing shows only what this run left.
    for (const BadInput& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        const std::string input = folder.file(c.input);
        if (c.make == BadInput::empty)
            write_text(input, "");
        else if (c.make == BadInput::folder)
            std::filesystem::create_directory(input);
        else if (c.make == BadInput::text)
            write_text(input, c.content);
        const std::string log = folder.file("import.log");

        const ProgramRun run = run_kvx_trans({"-log", log, "-path", folder.path().string() + "/", "-acis_write_version",
                                              "14.0", "-i", input, "-o", folder.file(c.output)});
        EXPECT_EQ(run.exit_code, code(c.expected)) << run.standard_error;
        std::string line = c.log_line;
        // The 4 is the length of %IN%. Rows without the marker are searched for as they are.
        if (const std::size_t at = line.find("%IN%"); at != std::string::npos)
            line.replace(at, 4, input);
        EXPECT_NE(read_text(log).find(line), std::string::npos) << "log:\n" << read_text(log);
        // The caller sees the failure on standard error too, not only in the log.
        EXPECT_NE(run.standard_error.find("kvx_trans: "), std::string::npos);

        std::vector<std::string> expected_files{"import.log"};
        // For the folder row the input is a directory, which is listed under its name like a file.
        if (c.make != BadInput::absent)
            expected_files.push_back(c.input);
        std::sort(expected_files.begin(), expected_files.end());
        EXPECT_EQ(folder.listing(), expected_files) << "no output and no temporary file may be left";
    }
}

// None of the named inputs exists, so getting bad_command_line and not input_unreadable shows that
// the arguments are judged before any file is opened. The rows are an unknown option, no output,
// an output type that is not supported, a version that is not accepted and an argument without an
// option.
TEST(ProgramContract, RefusedCommandLinesExitWithOneAndSayWhy)
{
    const std::vector<std::vector<std::string>> cases = {
        {"-i", "a.step", "-o", "b.sat", "-unknown"},
        {"-i", "a.step"},
        {"-i", "a.step", "-o", "b.stl"},
        {"-i", "a.step", "-o", "b.sat", "-acis_write_version", "3.0"},
        {"/absolute/stray/argument", "-i", "a.step", "-o", "b.sat"},
    };
    // Taken by value because the log option is inserted into each list.
    for (std::vector<std::string> args : cases) {
        TestFolder folder;
        const std::string log = folder.file("export.log");
        // Put in front, so the reason for the refusal can be looked up in the log as well.
        args.insert(args.begin(), {"-log", log});
        const ProgramRun run = run_kvx_trans(args);
        EXPECT_EQ(run.exit_code, code(ExitCode::bad_command_line)) << args.back();
        EXPECT_NE(read_text(log).find("ERROR: "), std::string::npos) << args.back();
        EXPECT_NE(run.standard_error.find("usage: kvx_trans"), std::string::npos);
    }
}

// Help was asked for, so it goes to standard output with exit code 0 and standard error stays
// empty; a refused command line prints its usage to standard error instead.
TEST(ProgramContract, HelpPrintsTheUsageWithEveryOptionAndExitCodeAndExitsWithZero)
{
    for (const char* flag : {"-h", "--help"}) {
        const ProgramRun run = run_kvx_trans({flag});
        EXPECT_EQ(run.exit_code, 0) << flag;
        EXPECT_TRUE(run.standard_error.empty()) << run.standard_error;
        // The blanks around 0 and 6 tie the search to the table of exit codes, so a digit
        // elsewhere in the text does not match.
        for (const char* part : {"usage: kvx_trans", "-i <file>", "-o <file>", "-log <file>", "-path <folder>",
                                 "-acis_write_version", "-write_ap214", "-h, --help", "Exit codes:", "  0  ", "  6  "})
            EXPECT_NE(run.standard_output.find(part), std::string::npos) << flag << " lacks " << part;
    }
}

TEST(ProgramContract, WritesNoLogUnlessAskedAndGoesOnWhenTheLogCannotBeWritten)
{
    TestFolder folder;
    // Without -log the messages go to standard error alone, and the folder must stay empty.
    const ProgramRun quiet = run_kvx_trans({"-i", folder.file("none.step"), "-o", folder.file("out.sat")});
    EXPECT_EQ(quiet.exit_code, code(ExitCode::input_unreadable));
    EXPECT_NE(quiet.standard_error.find("not found"), std::string::npos);
    EXPECT_TRUE(folder.listing().empty());

    // The log's folder does not exist. The exit code must still be that of the missing input, with
    // the log problem mentioned on standard error.
    const ProgramRun no_log = run_kvx_trans(
        {"-log", folder.file("missing/folder/import.log"), "-i", folder.file("none.step"), "-o", folder.file("o.sat")});
    EXPECT_EQ(no_log.exit_code, code(ExitCode::input_unreadable)) << "the log is no reason to fail";
    EXPECT_NE(no_log.standard_error.find("cannot write the log file"), std::string::npos);
}

// Each file name is one argument: blanks, quotes and shell syntax inside it
// are only characters of the name.
TEST(ProgramContract, FileNamesCannotInjectArguments)
{
    TestFolder folder;
    // Pasted unquoted into a command line, this name would end early, add a second -o and -i and
    // run touch. Passed as one argument it is merely an odd file name.
    const std::string tricky = folder.file("a\" -o \"evil.sat\" -i \"$(touch pwned); x.step");
    write_text(tricky, "not STEP");
    const std::string log = folder.file("import.log");
    const ProgramRun run = run_kvx_trans({"-log", log, "-i", tricky, "-o", folder.file("out.sat")});
    // The file exists but holds no STEP data, so input_corrupt proves that it was opened under its
    // full name; a name cut short would give input_unreadable.
    EXPECT_EQ(run.exit_code, code(ExitCode::input_corrupt)) << run.standard_error;
    EXPECT_NE(read_text(log).find(tricky), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder.file("evil.sat")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("pwned")));
    // A touch with a bare name would write to the current directory, so that is checked besides
    // the test folder.
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

// A log named like the input would wipe the input when opened.
TEST(ProgramContract, ALogFileNamedLikeTheInputOrOutputIsRefusedUntouched)
{
    TestFolder folder;
    const std::string input = folder.file("in.step");
    const std::string output = folder.file("out.sat");
    write_text(input, "precious");
    write_text(output, "older");
    // The same file as input but spelled with an extra "." in its path, so comparing the strings
    // alone would miss it.
    const std::string relative_input = (folder.path() / "." / "in.step").string();
    for (const std::string& log : {input, relative_input, output}) {
        const ProgramRun run = run_kvx_trans({"-log", log, "-i", input, "-o", output});
        EXPECT_EQ(run.exit_code, code(ExitCode::bad_command_line)) << log;
        // Looked for on standard error, as the log is the very file that must not be opened.
        EXPECT_NE(run.standard_error.find("are the same file"), std::string::npos) << run.standard_error;
    }
    // Read after all three runs: opening either file for writing would have emptied it.
    EXPECT_EQ(read_text(input), "precious");
    EXPECT_EQ(read_text(output), "older");
}

TEST(ProgramContract, AnUnwritableOutputFolderFailsBeforeAnyWork)
{
    TestFolder folder;
    const std::string input = folder.file("in.step");
    // The input is a good STEP file, so only the missing output folder can make the run fail.
    write_plain_step(make_bent_plate(), input);
    const std::string log = folder.file("import.log");
    const ProgramRun run = run_kvx_trans({"-log", log, "-i", input, "-o", folder.file("gone/out.sat")});
    EXPECT_EQ(run.exit_code, code(ExitCode::output_failed));
    EXPECT_NE(read_text(log).find("ERROR: cannot create a file in the folder of"), std::string::npos);
}

// A good STEP file is read, its body listed and written as SAT.
TEST(ProgramContract, ImportLogsTheBodiesAndWritesTheSatFile)
{
    TestFolder folder;
    // An extension in capitals has to be recognised as STEP too.
    const std::string input = folder.file("Plate.STEP");
    write_plain_step(make_bent_plate(), input);
    const std::string log = folder.file("import.log");
    const std::string output = folder.file("plate.sat");
    const ProgramRun run = run_kvx_trans(
        {"-log", log, "-path", folder.path().string() + "/", "-acis_write_version", "14.0", "-i", input, "-o", output});
    const std::string log_text = read_text(log);
    EXPECT_NE(log_text.find("import STEP \"" + input + "\" to SAT"), std::string::npos) << log_text;
    // The body must arrive as one solid with all 12 faces of the bent plate, not as loose faces.
    EXPECT_NE(log_text.find("body 1: solid, 12 faces"), std::string::npos) << log_text;
    EXPECT_NE(log_text.find("wrote \"" + output + "\""), std::string::npos) << log_text;
    EXPECT_EQ(run.exit_code, 0) << log_text;
    // The capital P comes before the lower-case names in byte order, and no temporary file may be
    // among them.
    EXPECT_EQ(folder.listing(), (std::vector<std::string>{"Plate.STEP", "import.log", "plate.sat"}));
    // The SAT file has to carry the translator's own product id.
    EXPECT_NE(read_text(output).find(translator_product_id), std::string::npos);
}

}  // namespace
