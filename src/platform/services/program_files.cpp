/*
 * Resolves data file names across two folders, a copy in the user folder taking precedence over
 * one in the program folder. A stored name passes through map_stored_path() and
 * contained_relative(); a lookup then tries the user folder first, while a write goes to the user
 * folder alone. read_data_file() and write_data_file() take full paths and divert those that
 * program_relative_name() recognises onto the same route. Both folder functions consult the
 * mutex-guarded overrides on each call, which is how ScopedTestFolders redirects them while the
 * program runs.
 */
#include "platform/services/program_files.h"

#include "platform/services/atomic_file.h"
#include "platform/services/temporary_folder.h"

#include <QStandardPaths>
#include <QString>

#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>

namespace services {
namespace {

// An unset path means the real folder is used. The mutex is not recursive, so code that holds it
// must not call program_data_folder() or user_data_folder(), which lock it themselves.
struct FolderOverrides {
    std::mutex mutex;
    std::optional<std::filesystem::path> program;
    std::optional<std::filesystem::path> user;
};

FolderOverrides& overrides()
{
    static FolderOverrides instance;
    return instance;
}

// An unreadable link and a missing share folder both give an empty path, which
// program_data_folder() takes as the sign to use the source tree's data.
std::filesystem::path installed_data_folder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    // <prefix>/bin/korvane finds its data in <prefix>/share/korvane.
    const std::filesystem::path data = program.parent_path().parent_path() / "share" / "korvane";
    return std::filesystem::is_directory(data, error) ? data : std::filesystem::path();
}

// The mapped name when it stays inside the folder it is resolved in.
std::optional<std::filesystem::path> contained_relative(std::string_view stored)
{
    // Normalising first lets inner steps cancel out: "Tools\..\x.pun" becomes x.pun and passes,
    // while "..\x.pun" keeps its leading ".." and is refused by the loop below.
    const std::filesystem::path relative = map_stored_path(stored);
    // Joining an absolute path with operator/ replaces the folder instead of extending it, so such
    // a name has to stop here.
    if (relative.empty() || relative.is_absolute())
        return std::nullopt;
    for (const std::filesystem::path& part : relative) {
        if (part == "..")
            return std::nullopt;
    }
    return relative;
}

bool is_file(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::optional<std::string> read_whole_file(const std::filesystem::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        return std::nullopt;
    std::ostringstream bytes;
    // Inserting an empty file sets failbit on bytes only, which is not tested, so an empty file
    // gives an empty string and not nullopt.
    bytes << stream.rdbuf();
    if (stream.bad())
        return std::nullopt;
    return std::move(bytes).str();
}

// The name inside the program folder of a data file given by a full path.
std::optional<std::string> program_relative_name(const std::filesystem::path& path)
{
    const std::string text = path.string();
    // A backslash marks a Windows path, whose folder is dropped: "C:\Old\k.txt" gives "k.txt".
    // Searching for both separators also handles mixed paths.
    if (text.find('\\') != std::string::npos)
        return text.substr(text.find_last_of("\\/") + 1);
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::weakly_canonical(program_data_folder(), error);
    // Canonical forms make paths that differ by symbolic links or ".." compare equal. Only the
    // direct parent is compared, so a file in a subfolder is treated as an ordinary path.
    const std::filesystem::path parent = std::filesystem::weakly_canonical(path.parent_path(), error);
    if (!error && !path.parent_path().empty() && parent == folder)
        return path.filename().string();
    return std::nullopt;
}

}  // namespace

std::filesystem::path program_data_folder()
{
    {
        const std::lock_guard lock(overrides().mutex);
        if (overrides().program)
            return *overrides().program;
    }
    // Worked out once, on the first call that finds no override. An override is returned above and
    // never stored here, so the real folder comes back when a test ends.
    static const std::filesystem::path folder = [] {
        std::filesystem::path installed = installed_data_folder();
        return installed.empty() ? std::filesystem::path(KORVANE_SOURCE_DATA_DIR) : installed;
    }();
    return folder;
}

std::filesystem::path user_data_folder()
{
    std::filesystem::path folder;
    {
        const std::lock_guard lock(overrides().mutex);
        if (overrides().user)
            folder = *overrides().user;
    }
    if (folder.empty()) {
        const QString data_home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        folder = std::filesystem::path(data_home.toStdString()) / "Qvelmark" / "Korvane";
    }
    // A failure is not reported here: the path is returned anyway, and write_user_file() reports
    // the error when it needs the folder.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

std::filesystem::path map_stored_path(std::string_view stored)
{
    std::string text(stored);
    for (char& character : text) {
        if (character == '\\')
            character = '/';
    }
    // A drive letter ("C:") means nothing here; the rest is taken as relative.
    if (text.size() >= 2 && text[1] == ':' &&
        ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'))) {
        text.erase(0, 2);
        // "C:\Tools\x.pun" is "/Tools/x.pun" at this point; with the slash left on, it would be
        // absolute and contained_relative() would refuse it.
        while (!text.empty() && text.front() == '/')
            text.erase(0, 1);
    }
    return std::filesystem::path(text).lexically_normal();
}

std::optional<std::filesystem::path> find_program_file(std::string_view relative_name)
{
    const std::optional<std::filesystem::path> relative = contained_relative(relative_name);
    if (!relative)
        return std::nullopt;
    // Testing for a regular file keeps a directory of the same name in the user folder from hiding
    // the program's copy.
    if (const std::filesystem::path user_copy = user_data_folder() / *relative; is_file(user_copy))
        return user_copy;
    if (const std::filesystem::path program_copy = program_data_folder() / *relative; is_file(program_copy))
        return program_copy;
    return std::nullopt;
}

std::optional<std::string> read_program_file(std::string_view relative_name)
{
    const std::optional<std::filesystem::path> path = find_program_file(relative_name);
    if (!path)
        return std::nullopt;
    return read_whole_file(*path);
}

bool write_user_file(std::string_view relative_name, std::string_view bytes, std::string* error)
{
    const std::optional<std::filesystem::path> relative = contained_relative(relative_name);
    if (!relative) {
        if (error != nullptr)
            *error = "invalid file name: " + std::string(relative_name);
        return false;
    }
    const std::filesystem::path target = user_data_folder() / *relative;
    std::error_code folder_error;
    // The name may hold subfolders, as in Tools/x.pun, that the user folder does not have yet.
    // Folders that already exist are no error.
    std::filesystem::create_directories(target.parent_path(), folder_error);
    if (folder_error) {
        if (error != nullptr)
            *error = "cannot create " + target.parent_path().string() + ": " + folder_error.message();
        return false;
    }
    return write_file_atomically(target, bytes, error);
}

std::optional<std::string> read_data_file(const std::filesystem::path& path)
{
    if (const auto relative = program_relative_name(path))
        return read_program_file(*relative);
    return read_whole_file(path);
}

// Uses the same test as read_data_file(), so what is written for a program file is found by the
// next read, and the program folder's own copy stays unchanged.
bool write_data_file(const std::filesystem::path& path, std::string_view bytes, std::string* error)
{
    if (const auto relative = program_relative_name(path))
        return write_user_file(*relative, bytes, error);
    return write_file_atomically(path, bytes, error);
}

ScopedTestFolders::ScopedTestFolders() : root_(make_temporary_folder("korvane-folders-"))
{
    std::filesystem::create_directories(root_ / "program");
    std::filesystem::create_directories(root_ / "user");
    // The folders exist before the overrides point to them. Saving the old values and setting the
    // new ones under one lock keeps another thread from changing them in between.
    const std::lock_guard lock(overrides().mutex);
    previous_program_ = overrides().program;
    previous_user_ = overrides().user;
    overrides().program = root_ / "program";
    overrides().user = root_ / "user";
}

// Restores the overrides before deleting the folders, so no new lookup is sent to a folder being
// removed. Nested objects must be destroyed in reverse order, since each puts back what it found.
ScopedTestFolders::~ScopedTestFolders()
{
    {
        const std::lock_guard lock(overrides().mutex);
        overrides().program = previous_program_;
        overrides().user = previous_user_;
    }
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

std::filesystem::path ScopedTestFolders::program_folder() const { return root_ / "program"; }

std::filesystem::path ScopedTestFolders::user_folder() const { return root_ / "user"; }

}  // namespace services
