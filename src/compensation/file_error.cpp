/*
 * Records where and why a file was refused, and words it with the line number only when one
 * applies.
 */
#include "compensation/file_error.h"

#include "compensation/text_lines.h"

namespace compensation {

std::string FileError::describe() const { return line == 0 ? message : line_message(line, message); }

bool refuse(FileError* error, std::size_t line, std::string message)
{
    if (error != nullptr)
        *error = FileError{line, std::move(message)};
    return false;
}

}  // namespace compensation
