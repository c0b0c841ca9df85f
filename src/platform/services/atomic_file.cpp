/*
 * Saves a file so that its name shows either the old content or the complete new one.
 * AtomicFileWriter::open makes a locked partial file beside the target, write fills it, and commit
 * flushes it to disk and renames it over the target. Errors go through fail, which keeps the
 * message and discards the partial file, so the writer must be opened again afterwards. The lock
 * tells a partial file still being written from one whose process has ended, and the next open for
 * the same target removes the latter.
 */
#include "platform/services/atomic_file.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace services {
namespace {

std::string system_error_text(int error_number) { return std::strerror(error_number); }

// A bare name such as "a.txt" has an empty parent path, so "." stands for the current folder.
std::filesystem::path folder_of(const std::filesystem::path& target)
{
    return target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
}

}  // namespace

// Turns an errno value into a sentence: "plans/a.txt" with ENOSPC gives "plans/a.txt cannot be
// saved: the disk is full."
std::string cannot_save_message(const std::filesystem::path& target, int error_number)
{
    const std::string folder = folder_of(target).string();
    std::string why;
    switch (error_number) {
    case ENOENT:
        why = "the folder " + folder + " does not exist";
        break;
    case ENOTDIR:
        why = "a part of " + folder + " is a file, not a folder";
        break;
    case EACCES:
    case EPERM:
        why = "you may not write in the folder " + folder;
        break;
    case EROFS:
        why = "the folder " + folder + " is on a disk that can only be read";
        break;
    case ENOSPC:
        why = "the disk is full";
        break;
    case EDQUOT:
        why = "your share of the disk is used up";
        break;
    case ENAMETOOLONG:
        why = "the name is too long";
        break;
    case EISDIR:
        why = "a folder of that name is in the way";
        break;
    // open passes this value itself when the partial file cannot be locked.
    case EWOULDBLOCK:
        why = "another save of it is under way";
        break;
    default:
        why = system_error_text(error_number);
        // The text continues a sentence after a colon, so its first letter is made small. The cast
        // to unsigned char is needed because tolower is undefined for negative values.
        if (!why.empty())
            why[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(why[0])));
        break;
    }
    return target.string() + " cannot be saved: " + why + ".";
}

namespace {

constexpr std::string_view partial_random_part = "XXXXXX";

// Accepts only the prefix followed by exactly six letters or digits. For "a.txt" the prefix
// ".a.txt.partial-" has 15 characters, so the name must have 21; other files in the folder are
// left alone.
bool is_partial_file_name(const std::string& name, const std::string& prefix)
{
    if (name.size() != prefix.size() + partial_random_part.size() || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// Removes the file when nobody holds its lock: its writer is gone.
bool remove_if_unlocked(const std::filesystem::path& file)
{
    // O_NOFOLLOW makes the open fail on a symbolic link, so a link with a matching name is never
    // followed.
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat info {};
    bool removed = false;
    // LOCK_NB makes flock fail at once instead of waiting for a live writer. The checks run in
    // order, so the file is unlinked only if it is a regular file and the lock was obtained.
    if (::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) && ::flock(descriptor, LOCK_EX | LOCK_NB) == 0)
        removed = ::unlink(file.c_str()) == 0;
    ::close(descriptor);
    return removed;
}

}  // namespace

std::string partial_file_prefix(const std::filesystem::path& target)
{
    return "." + target.filename().string() + ".partial-";
}

// Returns how many files were removed. A folder that cannot be read ends the loop quietly, since
// the error code form of the iterator does not throw.
int remove_abandoned_partial_files(const std::filesystem::path& target)
{
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    const std::string prefix = partial_file_prefix(target);
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    int removed = 0;
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (is_partial_file_name(name, prefix) && remove_if_unlocked(it->path()))
            ++removed;
    }
    return removed;
}

std::optional<std::filesystem::path> create_unique_file(const std::filesystem::path& folder, std::string_view stem,
                                                        std::string_view extension)
{
    // mkstemps creates the file with O_EXCL and mode 0600: the name is ours
    // the moment it exists, and nobody can slip a link in under it.
    std::string pattern = (folder / std::string(stem)).string() + "XXXXXX" + std::string(extension);
    // mkstemps needs the length of the extension to find the six X before it, 4 for ".txt", and
    // writes the chosen name back into pattern.
    const int descriptor = mkstemps(pattern.data(), static_cast<int>(extension.size()));
    if (descriptor < 0)
        return std::nullopt;
    ::close(descriptor);
    return std::filesystem::path(pattern);
}

AtomicFileWriter::~AtomicFileWriter() { discard(); }

// The message is built by the caller before discard() runs, so the system calls in there cannot
// disturb the errno it was made from. Always returns false, so callers can return its result
// directly.
bool AtomicFileWriter::fail(std::string message)
{
    error_ = std::move(message);
    discard();
    return false;
}

bool AtomicFileWriter::open(const std::filesystem::path& target)
{
    // Opening again drops an unfinished earlier save together with its partial file.
    discard();
    error_.clear();
    target_ = target;
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    remove_abandoned_partial_files(target);
    // The partial file lies in the target's own folder because rename cannot move a file between
    // file systems.
    std::string pattern = (folder / partial_file_prefix(target)).string() + std::string(partial_random_part);
    descriptor_ = mkstemp(pattern.data());
    if (descriptor_ < 0)
        return fail(cannot_save_message(target, errno));
    temporary_ = pattern;
    // The lock tells a later writer of the same target that this file is
    // still being written; it goes with the process, however it ends.
    lock_descriptor_ = ::open(temporary_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (lock_descriptor_ < 0 || ::flock(lock_descriptor_, LOCK_EX | LOCK_NB) != 0)
        return fail(cannot_save_message(target, lock_descriptor_ < 0 ? errno : EWOULDBLOCK));
    // Keep the permissions of the file being replaced; a new file gets the usual 0644.
    struct stat existing {};
    // The mask drops the file type bits and keeps the permissions: 0100640 becomes 0640. Setting
    // them is needed because mkstemp creates the file with 0600.
    const mode_t mode = ::stat(target.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
    ::fchmod(descriptor_, mode);
    return true;
}

bool AtomicFileWriter::write(std::string_view bytes)
{
    if (descriptor_ < 0)
        return fail("the file is not open");
    while (!bytes.empty()) {
        // The system may take fewer bytes than offered: if 4 of 10 are written, the loop goes on
        // with the other 6. An interrupted call is simply repeated.
        const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return fail(cannot_save_message(target_, errno));
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool AtomicFileWriter::commit()
{
    if (descriptor_ < 0)
        return fail("the file is not open");
    // The data must be on disk before the rename makes it the file.
    if (::fsync(descriptor_) != 0)
        return fail(cannot_save_message(target_, errno));
    // Only the writing descriptor is closed here. The lock belongs to lock_descriptor_ and so
    // lasts until after the rename.
    const int closed = ::close(descriptor_);
    // Cleared before the result is checked, so that discard() does not close the same number a
    // second time.
    descriptor_ = -1;
    if (closed != 0)
        return fail(cannot_save_message(target_, errno));
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0)
        return fail(cannot_save_message(target_, errno));
    // The partial name no longer exists after the rename; clearing it keeps a later discard() from
    // unlinking it.
    temporary_.clear();
    release_lock();
    return true;
}

// Can be called in any state and more than once, because each part is released only if held and
// then marked as gone. The target itself is not touched.
void AtomicFileWriter::discard()
{
    if (descriptor_ >= 0) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
    release_lock();
}

void AtomicFileWriter::release_lock()
{
    if (lock_descriptor_ >= 0) {
        ::close(lock_descriptor_);
        lock_descriptor_ = -1;
    }
}

bool write_file_atomically(const std::filesystem::path& target, std::string_view bytes, std::string* error)
{
    AtomicFileWriter writer;
    // Stops at the first step that fails. The text in error is set only on failure and keeps its
    // old value on success.
    const bool written = writer.open(target) && writer.write(bytes) && writer.commit();
    if (!written && error != nullptr)
        *error = writer.error();
    return written;
}

}  // namespace services
