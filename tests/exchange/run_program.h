#pragma once

#include <string>
#include <vector>

namespace exchange_testing {

struct ProgramRun {
    int exit_code = -1;  // -1 when the program could not start or died by a signal
    std::string standard_output;
    std::string standard_error;
};

// Starts the program with exactly these arguments (no shell in between) and
// waits for it.
ProgramRun run_program(const std::string& program, const std::vector<std::string>& args);

// kvx_trans of this build.
ProgramRun run_kvx_trans(const std::vector<std::string>& args);

}  // namespace exchange_testing
