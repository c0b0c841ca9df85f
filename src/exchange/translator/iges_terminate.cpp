/*
 * Reads an IGES file line by line and reports a fault unless the last line long enough to have a
 * section letter bears a "T".
 */
#include "exchange/translator/iges_terminate.h"

#include <fstream>

std::optional<std::string> iges_terminate_fault(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "cannot open \"" + path + "\"";
    constexpr std::size_t section_column = 72;  // column 73, counted from 0
    std::string line;
    std::string last_full_line;
    while (std::getline(in, line)) {
        // Binary mode leaves the carriage return of CRLF files in place.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > section_column)
            last_full_line = line;
    }
    if (in.bad())
        return "cannot read \"" + path + "\"";
    // Stored lines have at least 73 characters, so the index is valid once the line is not empty.
    if (last_full_line.empty() || last_full_line[section_column] != 'T')
        return std::string("it does not end with its terminate section (cut short?)");
    return std::nullopt;
}
