/*
 * Creates the folder through mkdtemp, which picks the unique name and makes the directory in one
 * step.
 */
#include "platform/services/temporary_folder.h"

#include <cerrno>
#include <stdlib.h>
#include <string>
#include <system_error>

namespace services {

std::filesystem::path make_temporary_folder(std::string_view prefix)
{
    // mkdtemp needs the six trailing X characters and overwrites them in place, so the pattern
    // must be a writable string that afterwards holds the real name.
    std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + "XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::filesystem::filesystem_error("cannot create a temporary folder", pattern,
                                                std::error_code(errno, std::generic_category()));
    }
    return std::filesystem::path(pattern);
}

}  // namespace services
