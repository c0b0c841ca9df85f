#pragma once

#include <string>

namespace press_brake_tools_test {

// A SAT text without its second header line, which holds the date of saving:
// two saves of one profile a second apart are otherwise identical.
inline std::string without_save_date(const std::string& text)
{
    const auto first = text.find('\n');
    const auto second = first == std::string::npos ? std::string::npos : text.find('\n', first + 1);
    return second == std::string::npos ? text : text.substr(0, first + 1) + text.substr(second + 1);
}

}  // namespace press_brake_tools_test
