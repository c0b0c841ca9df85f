#include "session/translator_location.h"

#include <system_error>

namespace session {
namespace {

std::filesystem::path& given_program()
{
    static std::filesystem::path program;
    return program;
}

// The folder of the running program, with links resolved, as the
// application's own folder is found.
std::filesystem::path running_program_folder()
{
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
                                const std::filesystem::path& output, const exchange::TranslatorWaiting& while_waiting)
{
    const std::filesystem::path log = output.string() + ".log";
    services::Result run = exchange::run_translator_process(
        program, {"-log", log.string(), "-i", input.string(), "-o", output.string()}, log, output, while_waiting);
    std::error_code ignored;
    std::filesystem::remove(log, ignored);
    return run;
}

}  // namespace session
