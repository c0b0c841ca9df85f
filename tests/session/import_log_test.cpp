// The STEP import keeps the translator's log as "import.log" in the user's
// data folder while "WriteImportLogFile" is on (the default, written back
// after the first import), and keeps none while it is off.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "exchange/export/sat_export.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"
#include "session/open_part.h"
#include "session/start_layers.h"
#include "session/translator_location.h"
#include "sheet_metal_parts.h"

namespace {

// Exports a bent plate to STEP, then imports that file twice, first with the switch unset and then
// with it at 0, checking both the log file and the stored value after each import. The layers are
// started before the plate is made and stopped at the end, and the temporary folder, declared
// first, is removed after that.
constexpr const char* import_log_test_section = "Open And SaveAs Settings";

struct ImportLogFolder {
    // The process id keeps test processes running at the same time out of each other's folder.
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("korvane_import_log_" + std::to_string(::getpid()));
    ImportLogFolder() { std::filesystem::create_directories(path); }
    ~ImportLogFolder()
    {
        // With an error code remove_all reports a failed deletion instead of throwing
        // filesystem_error, which would terminate the program if it left a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

bool import_succeeds(const std::filesystem::path& step)
{
    session::OpenedPart opened;
    const services::Result open = session::open_part(step, opened);
    // Taken before close_part, which runs whether or not the open succeeded.
    const bool ok = open.ok() && opened.bodies.size() == 1;
    session::close_part(opened);
    return ok;
}

TEST(ImportLog, KeptInTheUserFolderOnlyWhileTheSwitchIsOn)
{
    const ImportLogFolder folder;
    const std::filesystem::path profile = folder.path / "Batch.ini";
    {
        // The inner block closes the stream, so the text is on disk before start_layers is given
        // the profile.
        std::ofstream out(profile);
        out << "[Setup]\nUnitsTypeFirstRun=0\n";
    }
    session::StartOptions start;
    start.settings_profile = profile;
    ASSERT_TRUE(session::start_layers(start).ok());

    const SheetPart made = make_sheet_part(bent_plate_shape());
    ASSERT_NE(made.body, nullptr);
    ENTITY_LIST list;
    list.add(made.body);
    const std::filesystem::path step = folder.path / "plate.step";
    exchange::TranslatorExport how;
    how.program = session::translator_program();
    ASSERT_TRUE(exchange::api_qvl_export_with_translator(list, step, how).ok());
    api_delent(made.body);

    const services::ScopedTestFolders folders;
    const std::filesystem::path kept = folders.user_folder() / "import.log";
    auto& settings = services::SettingsProfile::current();
    // The fallback -1 tells a missing entry from a stored 0 or 1.
    ASSERT_EQ(settings.get_int(import_log_test_section, "WriteImportLogFile", -1), -1);

    // Unset: on, and written back.
    ASSERT_TRUE(import_succeeds(step));
    EXPECT_TRUE(std::filesystem::is_regular_file(kept));
    EXPECT_EQ(settings.get_int(import_log_test_section, "WriteImportLogFile", -1), 1);

    // Off: no log is kept.
    std::filesystem::remove(kept);
    settings.set_int(import_log_test_section, "WriteImportLogFile", 0);
    ASSERT_TRUE(import_succeeds(step));
    // The first import's log was removed above, so a file here could only come from the second.
    EXPECT_FALSE(std::filesystem::exists(kept));
    EXPECT_EQ(settings.get_int(import_log_test_section, "WriteImportLogFile", -1), 0);

    session::stop_layers();
}

}  // namespace
