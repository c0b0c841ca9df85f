#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace exchange_testing {

// A fresh folder under the system's temporary folder, removed with its
// contents at the end of the test.
class TestFolder {
public:
    TestFolder();
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(std::string_view name) const { return (path_ / name).string(); }
    // The names of the files in the folder, hidden ones included, sorted.
    std::vector<std::string> listing() const;

private:
    std::filesystem::path path_;
};

std::string read_text(const std::string& path);
void write_text(const std::string& path, std::string_view text);

}  // namespace exchange_testing
