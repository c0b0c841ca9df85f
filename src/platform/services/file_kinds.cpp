/*
 * Lowercases a path's extension byte by byte; the unsigned char parameter keeps std::tolower
 * defined for bytes above 127.
 */
#include "platform/services/file_kinds.h"

#include <algorithm>
#include <cctype>

std::string lowercase_extension(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}
