#pragma once

// A folder only this process's user can enter (mode 0700), made with an
// unpredictable name under the per-user temporary folder and removed with
// everything in it when the object goes. Files of an earlier run or of
// another user can therefore never be taken for this run's own.

#include <filesystem>

namespace pipes {

class PrivateTempFolder {
public:
    // Empty path() when the folder could not be made.
    explicit PrivateTempFolder(const char* name_stem = "korvane-pipes-");
    ~PrivateTempFolder();
    PrivateTempFolder(const PrivateTempFolder&) = delete;
    PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace pipes
