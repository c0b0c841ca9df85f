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

// Writes one file: open() creates the temporary file, write() appends to it,
// commit() renames it over the target. Destroying an uncommitted writer removes
// the temporary file and leaves the target untouched.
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

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int descriptor_ = -1;
    std::string error_;
};

// open + write + commit in one call.
bool write_file_atomically(const std::filesystem::path& target, std::string_view bytes, std::string* error = nullptr);

}  // namespace services
