#pragma once
// File Open's rules: its filters, the remembered filter and file, and what
// each kind of file chosen leads to.

#include <filesystem>
#include <span>

namespace shell {

struct OpenFilter {
    const char* name;     // as the dialog lists it
    const char* pattern;  // Qt's form
};

// The seven filters in order; filter indices count from 1.
std::span<const OpenFilter> open_filters();
// A stored index outside the list starts on the first filter.
int usable_filter_index(int stored);

enum class OpenRoute {
    import_new,  // a new document reads it (SAT, STEP, IGES, Inventor)
    open_model,  // a model document
    ignore,      // nothing is opened and nothing stored
};
// By extension, in either case.
OpenRoute open_route(const std::filesystem::path& path);

// The remembered choice: "LastOpenFile" and "LastOpenFileFilterIndex" of
// section "Open And SaveAs Settings".
struct OpenChoice {
    std::filesystem::path path;
    int filter_index = 1;
};
OpenChoice remembered_open_choice();
void remember_open_choice(const OpenChoice& choice);

// The name an imported file's document takes: the file's own name with
// ".krv", in its folder, so a save never writes over the imported file.
std::filesystem::path imported_document_path(const std::filesystem::path& imported);

}  // namespace shell
