/*
 * Sends each message through one writer that skips the file when none is open, so callers can log
 * without checking first.
 */
#include "exchange/translator/translator_log.h"

TranslatorLog::~TranslatorLog()
{
    if (file_ != nullptr)
        std::fclose(file_);
}

bool TranslatorLog::open(const std::string& path)
{
    // Closing the earlier handle keeps a second open from leaking it; if fopen then fails, file_
    // is null and later lines are dropped.
    if (file_ != nullptr)
        std::fclose(file_);
    file_ = std::fopen(path.c_str(), "w");
    return file_ != nullptr;
}

void TranslatorLog::info(std::string_view line) { write_line("", line); }

void TranslatorLog::warning(std::string_view line) { write_line("WARNING: ", line); }

void TranslatorLog::error(std::string_view line)
{
    write_line("ERROR: ", line);
    std::fprintf(stderr, "kvx_trans: %.*s\n", static_cast<int>(line.size()), line.data());
}

void TranslatorLog::write_line(std::string_view prefix, std::string_view line)
{
    if (file_ == nullptr)
        return;
    // A string_view need not end in a null character, so the lengths are passed as precisions.
    std::fprintf(file_, "%.*s%.*s\n", static_cast<int>(prefix.size()), prefix.data(), static_cast<int>(line.size()),
                 line.data());
    std::fflush(file_);
}
