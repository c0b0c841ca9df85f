#include "exchange/translator/pending_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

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
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, static_cast<mode_t>(0666 & ~mask));
}

}  // namespace

PendingOutput::PendingOutput(std::string final_path) : final_path_(std::move(final_path))
{
    std::string pattern = folder_of(final_path_) + "/.kvx_trans-XXXXXX.tmp";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemps(name.data(), 4);
    if (fd < 0) {
        error_ = "cannot create a file in the folder of \"" + final_path_ + "\": " + system_error_text();
        return;
    }
    give_default_permissions(fd);
    close(fd);
    temp_path_ = name.data();
}

PendingOutput::~PendingOutput()
{
    if (!committed_ && !temp_path_.empty())
        std::remove(temp_path_.c_str());
}

bool PendingOutput::commit()
{
    if (!reserved())
        return false;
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
    if (std::rename(temp_path_.c_str(), final_path_.c_str()) != 0) {
        error_ = "cannot put \"" + final_path_ + "\" in place: " + system_error_text();
        return false;
    }
    committed_ = true;
    return true;
}
