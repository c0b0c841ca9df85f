/*
 * Copies a file through stream-buffer iterators, which skip no white space; binary mode rules out
 * newline translation.
 */
#include "platform/services/file_text.h"

#include <fstream>
#include <iterator>

namespace services {

bool read_whole_file(const std::filesystem::path& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace services
