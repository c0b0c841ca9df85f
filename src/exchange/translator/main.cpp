// kvx_trans: converts STEP and IGES files to and from SAT text files.
// Arguments arrive as a list, each option and its value separately; see
// command_line.h for the contract and exit_codes.h for the exit codes.

#include "exchange/translator/command_line.h"
#include "exchange/translator/engine_guard.h"
#include "exchange/translator/translator.h"
#include "exchange/translator/translator_log.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const CommandLineResult parsed = parse_command_line(args);
    if (parsed.help) {
        std::fputs(command_line_usage(), stdout);
        return exit_status(ExitCode::success);
    }

    guard_engine_signals();
    TranslatorLog log;
    if (!parsed.request.log_path.empty() && !log.open(parsed.request.log_path))
        std::fprintf(stderr, "kvx_trans: cannot write the log file \"%s\"; going on without it\n",
                     parsed.request.log_path.c_str());

    if (!parsed.ok) {
        log.error(parsed.error);
        std::fputs(command_line_usage(), stderr);
        return exit_status(ExitCode::bad_command_line);
    }
    return exit_status(run_translator(parsed.request, log));
}
