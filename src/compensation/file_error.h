#pragma once
// Why a library or table file was refused: the 1-based line at fault (0 when
// the file as a whole is at fault) and what is wrong with it.

#include <cstddef>
#include <string>

namespace compensation {

struct FileError {
    std::size_t line = 0;
    std::string message;

    // "line 12: the row holds 3 of the 5 numbers it needs", or the message alone.
    std::string describe() const;
};

// Fills error (when given) and answers false, for the readers' early returns.
bool refuse(FileError* error, std::size_t line, std::string message);

}  // namespace compensation
