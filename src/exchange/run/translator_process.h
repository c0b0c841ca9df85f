#pragma once
// Starting the translator program (kvx_trans) and judging its run. The
// program gets its arguments as a list, never through a shell, so no path
// can change what is run. Imports and exports both go through here.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/services/result.h"

namespace exchange {

// Called about every 50 ms while the translator runs; answering false stops
// it. The caller may process events here so its windows keep painting.
using TranslatorWaiting = std::function<bool()>;

// Runs program with args and waits for it. Success needs exit code 0 and a
// non-empty output file: a translator that ends well without writing has
// failed. On failure the message is the log's last "ERROR:" line, else the
// program's error output, else its exit code. Without while_waiting the
// call simply blocks until the program ends; with it, a stop kills and reaps
// the program, removes its partial output and log, and the run comes back
// cancelled.
services::Result run_translator_process(const std::filesystem::path& program, const std::vector<std::string>& args,
                                        const std::filesystem::path& log, const std::filesystem::path& output,
                                        const TranslatorWaiting& while_waiting = {});

// The last line of the log that holds "ERROR:", or "".
std::string last_error_line(const std::filesystem::path& log);

}  // namespace exchange
