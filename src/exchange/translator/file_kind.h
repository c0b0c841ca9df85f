#pragma once

#include <string_view>

// What a file holds, judged by its ending in any letter case.
enum class FileKind {
    unknown,
    sat,       // .sat
    step,      // .stp, .step
    iges,      // .igs, .iges
    catia_v4,  // .model, .exp, .div, .mod
};

FileKind file_kind_of(std::string_view path);
// The endings the translator converts, for messages: ".sat, .stp, ...".
const char* handled_file_endings();
// "SAT", "STEP", "IGES", "CATIA V4" or "unknown", for log lines.
const char* file_kind_name(FileKind kind);
