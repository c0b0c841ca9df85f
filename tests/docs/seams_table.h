#pragma once
// The rows of docs/seams.md's tables: every table whose first column is
// "Interface" lists seams, one row each, with the header the interface is
// declared in and who installs it in the running program.

#include <filesystem>
#include <string>
#include <vector>

namespace seams_doc {

// Who installs a seam, as one part of a row's "Installed by" cell says:
// "composition root" or "start_layers", optionally followed by the functions
// (in backticks) through which that place installs it, each calling the
// next, the last one installing.
struct Installer {
    enum class Place { composition_root, start_layers } place;
    std::vector<std::string> functions;
};

struct SeamRow {
    int line = 0;                 // in docs/seams.md
    std::string interface_name;   // qualified, as the row writes it
    std::string header;           // below src/
    std::string installed_by;     // the cell as written
    std::vector<Installer> installers;  // none: "not installed"
    std::string unreadable;       // why the row could not be read, if it could not
};

std::vector<SeamRow> read_seam_rows(const std::filesystem::path& markdown);

}  // namespace seams_doc
