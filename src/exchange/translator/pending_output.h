#pragma once

#include <string>

// An output file that appears under its real name only when complete: the
// writers fill a temporary file in the output's own folder (so the final
// rename stays on one file system), commit() renames it into place, and a
// pending output that is never committed removes its temporary file. A
// failed run so leaves neither a partial file nor a stray temporary one,
// and an older file under the real name stays untouched. A run that is
// killed cannot remove its temporary file ("." + name + ".kvx_trans-" +
// six characters + ".tmp"); it holds a lock on it while it lives, and the
// next run for the same output removes such files whose lock is free.
class PendingOutput {
public:
    explicit PendingOutput(std::string final_path);
    ~PendingOutput();
    PendingOutput(const PendingOutput&) = delete;
    PendingOutput& operator=(const PendingOutput&) = delete;

    // False when no temporary file could be made; error() says why.
    bool reserved() const { return !temp_path_.empty(); }
    const std::string& temp_path() const { return temp_path_; }
    const std::string& final_path() const { return final_path_; }
    const std::string& error() const { return error_; }

    // Checks the temporary file holds something, flushes it to disk and
    // renames it to the final path.
    bool commit();

private:
    std::string final_path_;
    std::string temp_path_;
    std::string error_;
    bool committed_ = false;
    int lock_fd_ = -1;
};
