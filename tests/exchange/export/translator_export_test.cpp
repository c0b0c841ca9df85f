// STEP and IGES export through stand-in translators (small shell scripts):
// the argument list they get, success only with exit code 0 and an output
// file, the log's "ERROR:" line as the reason, the temporary SAT file gone,
// an older file of the output's name kept as it was unless the export
// succeeds.

#include "exchange/export/sat_export.h"

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/sat/file_info.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/messages.h"

#include "unique_temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// A file that cannot be opened gives an empty string, just like an empty file, so callers compare
// with text that is not empty.
std::string read_all(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class TranslatorExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = unique_temp_folder("translator-export");
        // The temporary SAT and log files are made here, where the test sees them.
        std::filesystem::create_directory(folder_ / "tmp");
        // The value is copied into a string before setenv, which may invalidate the pointer from
        // getenv. had_tmpdir_ tells an unset variable from one set to empty text, so that TearDown
        // can restore either state.
        const char* old = std::getenv("TMPDIR");
        old_tmpdir_ = old != nullptr ? old : "";
        had_tmpdir_ = old != nullptr;
        setenv("TMPDIR", (folder_ / "tmp").c_str(), 1);
        ASSERT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(10, 20, 2), block_).ok());
        list_.add(block_);
    }
    void TearDown() override
    {
        // Put back before the folder is removed, so TMPDIR does not name a folder that is gone.
        if (had_tmpdir_)
            setenv("TMPDIR", old_tmpdir_.c_str(), 1);
        else
            unsetenv("TMPDIR");
        api_delent(block_);
        std::filesystem::remove_all(folder_);
    }

    // A translator that runs body with $log, $in and $out taken from its arguments.
    std::filesystem::path stand_in(const std::string& name, const std::string& body)
    {
        // The script saves its arguments first, one per line, because the loop uses them up. An
        // option with a value shifts twice and a bare one such as -write_ap214 once, so body
        // starts with the three paths in its variables.
        const std::filesystem::path program = folder_ / name;
        // The stream is a temporary and closes at the end of this statement. The script is then
        // complete, and Linux does not refuse to run it for being open for writing.
        std::ofstream(program) << "#!/bin/sh\n"
                                  "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args.txt\"\n"
                                  "while [ $# -gt 0 ]; do\n"
                                  "  case \"$1\" in\n"
                                  "    -log) log=\"$2\"; shift ;;\n"
                                  "    -i) in=\"$2\"; shift ;;\n"
                                  "    -o) out=\"$2\"; shift ;;\n"
                                  "  esac\n"
                                  "  shift\n"
                                  "done\n"
                               << body << "\n";
        // A newly written file is not executable, so the export could not start it without this.
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        return program;
    }

    bool temporary_folder_empty() const { return std::filesystem::is_empty(folder_ / "tmp"); }

    // The names in a folder, sorted: no staging folder or partial file may stay.
    static std::vector<std::string> names_in(const std::filesystem::path& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path folder_;
    std::string old_tmpdir_;
    bool had_tmpdir_ = false;
    BODY* block_ = nullptr;
    ENTITY_LIST list_;
    services::ScopedMessageRecorder messages_;
};

TEST_F(TranslatorExport, FailingTranslatorsGiveTheirReasonAndNoFile)
{
    struct Case {
        const char* name;
        const char* body;
        const char* reason;
    };
    // The rows cover how a reason is chosen. A log line wins over the exit code, as in the first
    // row, where exit 3 is reported as the "ERROR:" text; without a log the code itself is named.
    // Exit code 0 is no success by itself: a missing output and an empty one both count as nothing
    // written.
    const Case cases[] = {
        {"exit 3 with a log line",
         "echo 'reading the SAT file' > \"$log\"\n"
         "echo 'ERROR: the SAT file holds no body' >> \"$log\"\n"
         "echo partial > \"$out\"\nexit 3",
         "ERROR: the SAT file holds no body"},
        {"exit 0 without output", "exit 0", "wrote no"},
        {"exit 0 with an empty output", ": > \"$out\"\nexit 0", "wrote no"},
        {"exit 2 without a log", "exit 2", "exit code 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path output = folder_ / "out.step";
        // The namespace is needed because inside these tests the plain name means the fixture
        // class.
        exchange::TranslatorExport how;
        how.program = stand_in("kvx_trans", c.body);
        const outcome result = exchange::api_qvl_export_with_translator(list_, output, how);
        EXPECT_FALSE(result.ok());
        EXPECT_NE(result.message().find(c.reason), std::string::npos) << result.message();
        EXPECT_EQ(result.message().find("successfully"), std::string::npos);
        // The first row did write a partial file, so this shows that it does not end up under the
        // output's name.
        EXPECT_FALSE(std::filesystem::exists(output));
        EXPECT_TRUE(temporary_folder_empty());
    }
}

TEST_F(TranslatorExport, ArgumentListAndTemporaryFiles)
{
    // Copies the SAT file while the translator runs, since the export deletes it before the test
    // can look.
    const char* copy_and_write = "cp \"$in\" \"$(dirname \"$0\")/seen.sat\"\necho 'ISO-10303-21;' > \"$out\"\nexit 0";
    struct Case {
        const char* output;
        int schema;
        bool ap214;
    };
    // Schemas 1 and 2 both ask for AP214 and 0 does not. The last row asks for schema 1 with an
    // IGES output, where the flag must be left out.
    const Case cases[] = {{"a.STEP", 0, false}, {"a.stp", 1, true}, {"a.step", 2, true}, {"a.Igs", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        // The output folder here and the program name below both contain a space, which would
        // split them if the command were put together as one unquoted line.
        const std::filesystem::path output = folder_ / "with space" / c.output;
        std::filesystem::create_directories(output.parent_path());
        exchange::TranslatorExport how;
        how.program = stand_in("kvx trans", copy_and_write);
        how.step_schema = c.schema;
        const int version_before = configured_save_version();
        ASSERT_TRUE(exchange::api_qvl_export_with_translator(list_, output, how).ok());
        EXPECT_EQ(configured_save_version(), version_before);
        EXPECT_EQ(read_all(output), "ISO-10303-21;\n");
        EXPECT_TRUE(temporary_folder_empty());

        // Each path is one argument, whatever it holds; the SAT file was complete.
        std::istringstream args(read_all(folder_ / "args.txt"));
        std::vector<std::string> seen;
        for (std::string line; std::getline(args, line);)
            seen.push_back(line);
        // Three options with their values make 6 arguments; -write_ap214 adds a seventh.
        ASSERT_EQ(seen.size(), c.ap214 ? 7u : 6u);
        EXPECT_EQ(seen[0], "-log");
        // The name of the log file is left open; just the start of its path is compared, to see
        // that it lies in the test's own temporary folder.
        EXPECT_EQ(seen[1].substr(0, (folder_ / "tmp").string().size()), (folder_ / "tmp").string());
        // Index of the next argument to check, past -log and its value. -i is expected at 2, or at
        // 3 when the flag stands before it.
        std::size_t at = 2;
        if (c.ap214) {
            EXPECT_EQ(seen[at], "-write_ap214");
            ++at;
        }
        EXPECT_EQ(seen[at], "-i");
        EXPECT_EQ(std::filesystem::path(seen[at + 1]).extension(), ".sat");
        EXPECT_EQ(seen[at + 2], "-o");
        // The translator writes beside the output, under its name, in a
        // folder of the export's own that is gone afterwards.
        const std::filesystem::path written = seen[at + 3];
        EXPECT_EQ(written.filename(), output.filename());
        EXPECT_EQ(written.parent_path().parent_path(), output.parent_path());
        EXPECT_NE(written.parent_path(), output.parent_path());
        // Outputs of earlier rows are still in this folder, so the check looks for names starting
        // with a dot instead of comparing a full list.
        for (const std::string& name : names_in(output.parent_path()))
            EXPECT_NE(name[0], '.') << name;  // the export's own folder is gone
        EXPECT_NE(read_all(folder_ / "seen.sat").find("End-of-ACIS-data"), std::string::npos);
    }
}

TEST_F(TranslatorExport, AnOlderFileIsReplacedOnlyBySuccess)
{
    const std::filesystem::path output = folder_ / "out" / "part.step";
    std::filesystem::create_directories(output.parent_path());
    // The line ending and the zero byte would show up a copy made in text mode or cut at the zero.
    // The zero is added as a string of length 1 because a plain literal would end there.
    const std::string old_bytes = std::string("old file\r\n") + std::string(1, '\0') + "with a zero";
    const auto write_old = [&] { std::ofstream(output, std::ios::binary) << old_bytes; };
    // Reads through stream buffer iterators, which skip no white space and do not stop at the zero
    // byte.
    const auto read_bytes = [&] {
        std::ifstream in(output, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const char* partial_then_fail = "echo partial > \"$out\"\necho 'ERROR: no shape' > \"$log\"\nexit 3";
    // exec puts sleep in the place of the shell, so stopping the translator's process leaves no
    // sleeping child behind. The wait is long enough that the stop, not a normal end, finishes the
    // run.
    const char* partial_then_wait = "echo partial > \"$out\"\nexec sleep 30";
    struct Case {
        const char* name;
        const char* body;
        bool stop;
        err_mess_type error;
    };
    const Case cases[] = {
        {"a failing translator", partial_then_fail, false, API_FAILED},
        {"a stopped translator", partial_then_wait, true, KERN_INTERRUPTED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_old();
        exchange::TranslatorExport how;
        how.program = stand_in("kvx_trans", c.body);
        int asked = 0;
        // Returning true keeps the export waiting. In the stopped row the first two calls give
        // true and the third gives false; in the failing row !c.stop is already true, so asked
        // stays 0.
        how.while_waiting = [&] { return !c.stop || ++asked < 3; };
        const outcome result = exchange::api_qvl_export_with_translator(list_, output, how);
        // The error number tells a stop by the caller from a translator that failed by itself.
        EXPECT_EQ(result.error_number(), c.error) << result.message();
        if (c.stop) {
            EXPECT_NE(result.message().find("The translation was stopped."), std::string::npos) << result.message();
        }
        EXPECT_EQ(read_bytes(), old_bytes);
        // The whole list is compared, so a staging folder or partial file left beside the old one
        // would fail the row.
        EXPECT_EQ(names_in(output.parent_path()), std::vector<std::string>{"part.step"});
        EXPECT_TRUE(temporary_folder_empty());
    }
    // The old file is still in place after the last row, so this run has to replace an existing
    // file.
    exchange::TranslatorExport how;
    how.program = stand_in("kvx_trans", "echo 'ISO-10303-21;' > \"$out\"\nexit 0");
    how.while_waiting = [] { return true; };
    ASSERT_TRUE(exchange::api_qvl_export_with_translator(list_, output, how).ok());
    EXPECT_EQ(read_bytes(), "ISO-10303-21;\n");
    EXPECT_EQ(names_in(output.parent_path()), std::vector<std::string>{"part.step"});
}

TEST_F(TranslatorExport, KeptLogWhenAsked)
{
    exchange::TranslatorExport how;
    how.program = stand_in("kvx_trans", "echo 'wrote it' > \"$log\"\necho x > \"$out\"\nexit 0");
    // With a path given, the log is written there and stays; the tests without one expect their
    // temporary folder to be empty afterwards.
    how.log_path = folder_ / "export.log";
    ASSERT_TRUE(exchange::api_qvl_export_with_translator(list_, folder_ / "a.igs", how).ok());
    // An exact comparison, so the export must not add lines of its own to the translator's log.
    EXPECT_EQ(read_all(how.log_path), "wrote it\n");
}

TEST_F(TranslatorExport, RefusedBeforeTheTranslatorRuns)
{
    exchange::TranslatorExport how;
    // This script would succeed if it ran, so the refusal below must come from the export itself.
    how.program = stand_in("kvx_trans", "echo x > \"$out\"\nexit 0");
    EXPECT_FALSE(exchange::api_qvl_export_with_translator(list_, folder_ / "a.stl", how).ok());
    EXPECT_FALSE(std::filesystem::exists(folder_ / "a.stl"));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "args.txt"));

    how.program = folder_ / "missing" / "kvx_trans";
    const outcome missing = exchange::api_qvl_export_with_translator(list_, folder_ / "a.stp", how);
    EXPECT_FALSE(missing.ok());
    // One box in total, so the unsupported ending before it was refused without showing one.
    ASSERT_EQ(messages_.recorder().message_box_count(), 1u);
    EXPECT_EQ(messages_.recorder().message_boxes()[0].text, "ERROR: No " + how.program.string() + " found.");
    EXPECT_FALSE(std::filesystem::exists(folder_ / "a.stp"));
    EXPECT_TRUE(temporary_folder_empty());
}

}  // namespace
