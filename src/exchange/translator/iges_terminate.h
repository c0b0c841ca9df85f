#pragma once

#include <optional>
#include <string>

// An IGES file ends with its terminate section, one line marked "T" in
// column 73 that counts the lines of the others. A file without it was cut
// short (a copy or a writer stopped), and the engine's reader, given the
// sections up to the cut, may read past their end. The refusal ("it does
// not end with its terminate section") or nothing when the file may go on.
std::optional<std::string> iges_terminate_fault(const std::string& path);
