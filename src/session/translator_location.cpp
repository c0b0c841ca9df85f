/*
 * Finds the STEP/IGES translator, runs it on one file and settles where its log goes. A path given
 * to set_translator_program stays in one static that translator_program reads first, until an
 * empty path clears it. run_translator does not read that static: the caller passes the program
 * in, and can pass the result of kept_import_log, empty or not, as kept_log.
 */
#include "session/translator_location.h"

#include <system_error>

#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"

namespace session {
namespace {

constexpr const char* import_log_section = "Open And SaveAs Settings";
constexpr const char* import_log_switch = "WriteImportLogFile";

std::filesystem::path& given_program()
{
    static std::filesystem::path program;
    return program;
}

// The folder of the running program, with links resolved, as the
// application's own folder is found.
std::filesystem::path running_program_folder()
{
    // The error_code overload does not throw; if the link cannot be read, the translator is looked
    // for in the current directory.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path(".") : program.parent_path();
}

}  // namespace

std::filesystem::path translator_program()
{
    if (!given_program().empty())
        return given_program();
    return running_program_folder() / "kvx_trans";
}

void set_translator_program(const std::filesystem::path& program) { given_program() = program; }

services::Result run_translator(const std::filesystem::path& program, const std::filesystem::path& input,
                                const std::filesystem::path& output, const exchange::TranslatorWaiting& while_waiting,
                                const std::filesystem::path& kept_log)
{
    // With output "a.sat" and no kept_log, the log is "a.sat.log".
    const std::filesystem::path log = kept_log.empty() ? std::filesystem::path(output.string() + ".log") : kept_log;
    services::Result run = exchange::run_translator_process(
        program, {"-log", log.string(), "-i", input.string(), "-o", output.string()}, log, output, while_waiting);
    if (kept_log.empty()) {
        // The log goes after a failed run too, and a failed removal leaves the run's result
        // unchanged.
        std::error_code ignored;
        std::filesystem::remove(log, ignored);
    }
    return run;
}

std::filesystem::path kept_import_log()
{
    auto& profile = services::SettingsProfile::current();
    // A missing switch counts as 1; a stored 5 also means on and is written back as 1.
    const bool keep = profile.get_int(import_log_section, import_log_switch, 1) != 0;
    // Written back so that the switch is there to be found after the first
    // import, as the export's is.
    profile.set_int(import_log_section, import_log_switch, keep ? 1 : 0);
    return keep ? services::user_data_folder() / "import.log" : std::filesystem::path{};
}

}  // namespace session
