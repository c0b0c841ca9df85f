/*
 * Gives a test its own temporary folder, and reads and writes whole files in binary mode so that
 * bytes pass unchanged.
 */
#include "test_folder.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace exchange_testing {

TestFolder::TestFolder()
{
    // mkdtemp fills in the X's within this string, which then is the folder's real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "kvx_trans_test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a test folder");
    path_ = pattern;
}

TestFolder::~TestFolder()
{
    // The error_code form does not throw on a failed removal; an exception leaving a destructor
    // would end the program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::vector<std::string> TestFolder::listing() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string read_text(const std::string& path)
{
    // A file that cannot be opened gives an empty string, just like an empty file.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_text(const std::string& path, std::string_view text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace exchange_testing
