#include "pipes/ring/private_temp_folder.h"

#include <stdlib.h>

#include <string>
#include <system_error>

namespace pipes {

PrivateTempFolder::PrivateTempFolder(const char* name_stem)
{
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error)
        return;
    // mkdtemp makes the folder with mode 0700 and a name nobody can guess.
    std::string pattern = (base / (std::string(name_stem) + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) != nullptr)
        path_ = pattern;
}

PrivateTempFolder::~PrivateTempFolder()
{
    if (path_.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace pipes
