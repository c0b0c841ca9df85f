/*
 * Prepares, checks and puts in place one output file. The constructor clears unlocked leftovers of
 * the same output, creates and locks a new temporary file, and sets temp_path_ only when all of
 * that worked. commit() checks, flushes and renames the file. The destructor removes it unless the
 * rename succeeded, then closes the descriptor that holds the lock.
 */
#include "exchange/translator/pending_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <dirent.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A path without a slash lies in the current folder: "a.sat" gives ".", "/a.sat" gives "/" and
// "out/a.sat" gives "out".
std::string folder_of(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string system_error_text() { return std::strerror(errno); }

// mkstemp makes files readable by the owner only; an output file gets the
// permissions any newly created file would get.
void give_default_permissions(int fd)
{
    // The mask can be read only by setting it, so it is set to 0 and put back at once. A mask of
    // 022 gives 0666 & ~022 = 0644.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, static_cast<mode_t>(0666 & ~mask));
}

std::string name_of(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

constexpr const char* pending_name_end = ".tmp";
constexpr std::size_t pending_random_length = 6;

// "." + the output's name + ".kvx_trans-": what the output's temporary
// files start with, followed by six random characters and ".tmp".
std::string pending_name_start(const std::string& final_path) { return "." + name_of(final_path) + ".kvx_trans-"; }

bool is_pending_name(const std::string& name, const std::string& start)
{
    const std::string end = pending_name_end;
    // The length is compared first, which keeps the later positions in range. For "a.sat" the
    // start has 17 characters, so only names of 17 + 6 + 4 = 27 can match.
    if (name.size() != start.size() + pending_random_length + end.size() || name.compare(0, start.size(), start) != 0 ||
        name.compare(name.size() - end.size(), end.size(), end) != 0)
        return false;
    for (std::size_t i = start.size(); i < start.size() + pending_random_length; ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// A run holds a lock on its temporary file while it lives; an unlocked one
// was left by a run that was killed, and goes.
void remove_abandoned_pending_files(const std::string& final_path)
{
    const std::string folder = folder_of(final_path);
    const std::string start = pending_name_start(final_path);
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr)
        return;
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (!is_pending_name(name, start))
            continue;
        const std::string path = folder + "/" + name;
        // O_NOFOLLOW makes a symbolic link of this name fail to open, so it is passed over.
        const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info {};
        // LOCK_NB returns at once when a live run holds the lock, and its file then stays. The
        // unlink happens while this run holds the lock, which close() gives up.
        if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0)
            unlink(path.c_str());
        close(fd);
    }
    closedir(listing);
}

}  // namespace

PendingOutput::PendingOutput(std::string final_path) : final_path_(std::move(final_path))
{
    remove_abandoned_pending_files(final_path_);
    std::string pattern = folder_of(final_path_) + "/" + pending_name_start(final_path_) + "XXXXXX" + pending_name_end;
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // The 4 is the length of ".tmp" and must follow pending_name_end. mkstemps writes the random
    // characters over the six X's, hence the writable, null-terminated buffer.
    const int fd = mkstemps(name.data(), 4);
    if (fd < 0) {
        error_ = "cannot create a file in the folder of \"" + final_path_ + "\": " + system_error_text();
        return;
    }
    give_default_permissions(fd);
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // The error text is taken before close() and remove(), which may change errno.
        error_ = "cannot lock a file in the folder of \"" + final_path_ + "\": " + system_error_text();
        close(fd);
        std::remove(name.data());
        return;
    }
    lock_fd_ = fd;  // kept open: the lock lives as long as this run
    // Set last, because an empty temp_path_ marks a failed reservation.
    temp_path_ = name.data();
}

PendingOutput::~PendingOutput()
{
    if (!committed_ && !temp_path_.empty())
        std::remove(temp_path_.c_str());
    if (lock_fd_ >= 0)
        close(lock_fd_);
}

bool PendingOutput::commit()
{
    if (!reserved())
        return false;
    // Opened by path, so a temporary file that has gone is noticed. Closing this second descriptor
    // does not release the flock held through lock_fd_.
    const int fd = open(temp_path_.c_str(), O_RDONLY);
    if (fd < 0) {
        error_ = "the written file has gone: " + system_error_text();
        return false;
    }
    struct stat info {};
    const bool has_content = fstat(fd, &info) == 0 && info.st_size > 0;
    const bool synced = fsync(fd) == 0;
    close(fd);
    if (!has_content) {
        error_ = "the writer produced an empty file";
        return false;
    }
    if (!synced) {
        error_ = "cannot flush the written file: " + system_error_text();
        return false;
    }
    // The data was flushed first, so the final name is never given to content that failed to reach
    // the disk. An existing file under that name is replaced in one step.
    if (std::rename(temp_path_.c_str(), final_path_.c_str()) != 0) {
        error_ = "cannot put \"" + final_path_ + "\" in place: " + system_error_text();
        return false;
    }
    committed_ = true;
    return true;
}
