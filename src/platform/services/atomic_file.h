#pragma once
// Safe file writing: new content goes to a uniquely named temporary file beside
// the target and is renamed into place only when complete, so a crash or a
// failed write never leaves a half-written file behind the target's name.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace services {

// Creates a new, empty file named stem + random characters + extension in
// folder with an exclusive create (no other process can own the same name),
// and keeps it. extension includes its dot, or is empty. Nothing on failure.
std::optional<std::filesystem::path> create_unique_file(const std::filesystem::path& folder, std::string_view stem,
                                                        std::string_view extension);

// The temporary file of a target is named "." + the target's name +
// ".partial-" + six random characters, beside it.
std::string partial_file_prefix(const std::filesystem::path& target);

// Removes the temporary files of the target left by writers that were
// killed before they could remove them. A writer holds a lock on its
// temporary file while it lives; only unlocked regular files named as the
// target's temporaries are removed, so a save still running elsewhere and
// every other file are left alone. Answers how many were removed.
int remove_abandoned_partial_files(const std::filesystem::path& target);

// Why target cannot be saved, as the user reads it: the file, then the
// reason for the system's error number in plain words ("/home/a/x.krv cannot
// be saved: the folder /home/a does not exist."); the system's own text for
// a reason without words of its own.
std::string cannot_save_message(const std::filesystem::path& target, int error_number);

// Writes one file: open() removes what killed earlier writers of the target
// left, creates the temporary file, write() appends to it, commit() renames
// it over the target. Destroying an uncommitted writer removes the temporary
// file and leaves the target untouched. error() says why a step failed in
// the user's words, naming the file (cannot_save_message).
class AtomicFileWriter {
public:
    AtomicFileWriter() = default;
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    bool open(const std::filesystem::path& target);
    bool write(std::string_view bytes);
    bool commit();
    void discard();

    const std::string& error() const { return error_; }
    const std::filesystem::path& temporary_path() const { return temporary_; }

private:
    bool fail(std::string message);
    void release_lock();

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int descriptor_ = -1;
    int lock_descriptor_ = -1;  // holds the temporary file's lock until it is renamed or removed
    std::string error_;
};

// open + write + commit in one call.
bool write_file_atomically(const std::filesystem::path& target, std::string_view bytes, std::string* error = nullptr);

}  // namespace services
