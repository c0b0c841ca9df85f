#pragma once
// The kinds of file the program opens, told apart once, by the end of the
// path name in either case. Every open below the shell and above it takes
// the kind from here, so a file is never routed two ways.

#include <filesystem>
#include <string>

namespace session {

enum class FileKind {
    unknown,     // refused: no reader for it
    model_file,  // ".krv": must hold a model root
    sat_file,    // ".sat": a model (it holds a root) or plain SAT bodies
    step,        // ".stp", ".step": through the translator
    iges,        // ".igs", ".iges": through the translator
};

FileKind file_kind_of(const std::filesystem::path& path);

// STEP and IGES reach the model only through the translator program.
bool goes_through_translator(FileKind kind);

// The format's name for the user ("STEP", "IGES"); empty for the others.
std::string translated_format_name(FileKind kind);

}  // namespace session
