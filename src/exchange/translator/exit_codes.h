#pragma once

// Exit codes of kvx_trans. Callers only rely on 0 meaning "the output file is
// complete"; the other values tell the reason apart for scripts and tests.
enum class ExitCode : int {
    success = 0,
    bad_command_line = 1,    // unknown option, missing value, wrong file kinds
    input_unreadable = 2,    // input missing, not a regular file, empty or unreadable
    input_corrupt = 3,       // the reader rejected the input or found nothing in it
    unsupported_format = 4,  // CATIA V4 and other formats this platform cannot read
    output_failed = 5,       // the output could not be written or put in place
    conversion_failed = 6,   // the geometry could not be converted
};

inline int exit_status(ExitCode code) { return static_cast<int>(code); }
