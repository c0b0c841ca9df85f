#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// The run's log: a text file named by -log, one line per step, flushed as
// it goes so that a run that dies midway still shows how far it came.
// Errors also go to standard error, so a run without a log still says why
// it failed.
class TranslatorLog {
public:
    TranslatorLog() = default;
    ~TranslatorLog();
    TranslatorLog(const TranslatorLog&) = delete;
    TranslatorLog& operator=(const TranslatorLog&) = delete;

    // Starts a fresh log file (an existing one is replaced). False when it
    // cannot be created; the run goes on without a log.
    bool open(const std::string& path);
    bool is_open() const { return file_ != nullptr; }

    void info(std::string_view line);
    void warning(std::string_view line);
    void error(std::string_view line);

private:
    void write_line(std::string_view prefix, std::string_view line);

    std::FILE* file_ = nullptr;
};
