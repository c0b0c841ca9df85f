#pragma once
// Import's own rules: its five filters, the format a file is imported as,
// and the remembered filter, format and last file of each format.

#include <filesystem>
#include <span>
#include <string>

#include "shell/document/file_open_rules.h"

namespace shell {

// All importable files, then ACIS, STEP, IGES and Inventor; indices count from 1.
std::span<const OpenFilter> import_filters();

// "SAT", "STEP", "IGES" or "IPT" by the extension, in either case; empty
// for any other file, which Import passes over.
std::string import_format(const std::filesystem::path& path);

// "LastImportedFileFilterIndex" (1 to 5, else 1) and the last file of the
// format in "LastImportedFileFormat", of section "Open And SaveAs Settings".
OpenChoice remembered_import_choice();
// Writes the filter index, the file's format and that format's last file.
void remember_import_choice(const OpenChoice& choice);

}  // namespace shell
