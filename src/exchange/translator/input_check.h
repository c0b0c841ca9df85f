#pragma once

#include "exchange/translator/exit_codes.h"

#include <string>

struct InputCheck {
    bool ok = false;
    ExitCode code = ExitCode::success;
    std::string reason;  // for the log line
};

// Checks that the input exists, is a regular file, is readable and not empty,
// before any reader sees it.
InputCheck check_input_file(const std::string& path);
