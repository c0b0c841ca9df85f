#pragma once

#include "exchange/translator/file_kind.h"

#include <string>
#include <vector>

// What one run of kvx_trans is asked to do. Each option and its value are
// separate arguments, in any order:
//   -log <file>  -path <folder>  -acis_write_version <major.minor>
//   -write_ap214  -i <input>  -o <output>
// Either the input or the output is a SAT file; the other is STEP or IGES
// (or CATIA V4 on input, which the run then refuses).
struct TranslatorRequest {
    std::string log_path;         // empty: no log file
    std::string program_folder;   // -path; accepted for the caller's sake, not needed here
    int sat_save_version = 1400;  // 100 * major + minor of -acis_write_version
    bool write_ap214 = false;
    std::string input_path;
    std::string output_path;
    FileKind input_kind = FileKind::unknown;
    FileKind output_kind = FileKind::unknown;

    bool is_import() const { return output_kind == FileKind::sat; }
};

struct CommandLineResult {
    bool ok = false;
    bool help = false;          // -h or --help: print the usage and do nothing else
    std::string error;          // why the command line was refused
    TranslatorRequest request;  // on failure still carries the log path when one was read
};

// `args` excludes the program name.
CommandLineResult parse_command_line(const std::vector<std::string>& args);

// The usage text: every option, what -path and -log are for, and the exit
// codes. Printed for -h/--help and with a command-line error.
const char* command_line_usage();
