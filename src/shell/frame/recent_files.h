#pragma once
// The File menu's list of recently used files: the newest first, at most
// four, kept in the settings profile (section "Recent File List", values
// "File1" to "File4").

#include <filesystem>
#include <vector>

namespace shell {

// The commands of the list's menu items, the first file first.
inline constexpr int ID_FILE_MRU_FILE1 = 57616;
inline constexpr int recent_file_count = 4;

class RecentFileList {
public:
    // Reads the stored list; empty and missing values are passed over.
    RecentFileList();

    // Puts path first; it leaves its old place, the oldest drops off.
    void Add(const std::filesystem::path& path);
    // A file that could not be opened leaves the list.
    void Remove(std::size_t index);
    const std::vector<std::filesystem::path>& files() const { return files_; }
    // "&1 part.krv": the number and the file name.
    static std::string menu_text(std::size_t index, const std::filesystem::path& path);

private:
    void write() const;

    std::vector<std::filesystem::path> files_;
};

}  // namespace shell
