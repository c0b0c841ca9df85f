/*
 * Goes from cheap to costly checks, from the file's status over its size to reading a byte, and
 * returns the first reason for refusal, which carries the code for unreadable input.
 */
#include "exchange/translator/input_check.h"

#include <fstream>
#include <system_error>
#include <filesystem>

InputCheck check_input_file(const std::string& path)
{
    namespace fs = std::filesystem;
    auto refuse = [&](std::string why) { return InputCheck{false, ExitCode::input_unreadable, std::move(why)}; };

    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status))
        return refuse("input file \"" + path + "\" not found");
    if (!fs::is_regular_file(status))
        return refuse("input \"" + path + "\" is not a regular file");
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec)
        return refuse("cannot read input file \"" + path + "\": " + ec.message());
    if (size == 0)
        return refuse("input file \"" + path + "\" is empty");
    std::ifstream probe(path, std::ios::binary);
    // Reading one byte shows more than opening does: some files open well and fail only when read.
    if (!probe || probe.get() == std::char_traits<char>::eof())
        return refuse("cannot read input file \"" + path + "\"");
    return InputCheck{true, ExitCode::success, {}};
}
