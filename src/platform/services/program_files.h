#pragma once
// The program's read-only data folder and the user's writable data folder.
// A file said to live "in the program folder" is read from the user folder
// when the user has a copy there; every write goes to the user folder.

#include "platform/services/atomic_file.h"  // write_file_atomically, for writers of other paths

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace services {

// Installed share/korvane beside the program, or the source tree's data/
// when the program runs from a build folder.
std::filesystem::path program_data_folder();
// The per-user data folder under the user's data home (created on demand).
std::filesystem::path user_data_folder();

// Maps a stored relative path with Windows separators ("Tools\x.pun") to a
// portable one (Tools/x.pun). Drive letters and leading separators are dropped
// so a stored value can never point outside the folder it is resolved in.
std::filesystem::path map_stored_path(std::string_view stored);

// The user's copy when it exists, else the program folder's file.
std::optional<std::filesystem::path> find_program_file(std::string_view relative_name);
// The file's exact bytes, or nothing when neither copy exists or it cannot be read.
std::optional<std::string> read_program_file(std::string_view relative_name);
// Writes bytes to the user folder through a uniquely named temporary file that
// is renamed into place, so an interrupted write leaves the old file intact.
bool write_user_file(std::string_view relative_name, std::string_view bytes, std::string* error = nullptr);

// A data file named by a full path that the user chose (a K-factor table, a
// library). One that lies in the program folder, or a Windows path of an
// older profile, is a program file: read from the user's copy first and
// written to it. Any other path is read and written where it is, atomically.
std::optional<std::string> read_data_file(const std::filesystem::path& path);
bool write_data_file(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

// Temporary program and user folders for tests, replacing the real ones
// until destroyed. Nests.
class ScopedTestFolders {
public:
    ScopedTestFolders();
    ~ScopedTestFolders();
    ScopedTestFolders(const ScopedTestFolders&) = delete;
    ScopedTestFolders& operator=(const ScopedTestFolders&) = delete;

    std::filesystem::path program_folder() const;
    std::filesystem::path user_folder() const;

private:
    std::filesystem::path root_;
    std::optional<std::filesystem::path> previous_program_;
    std::optional<std::filesystem::path> previous_user_;
};

}  // namespace services
