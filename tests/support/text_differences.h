#pragma once
// The lines where two texts (saved models, written files) differ, for a
// failure message a reader can follow: up to six, each with its number and
// both versions.

#include <sstream>
#include <string>

namespace test_support {

inline std::string differing_lines(const std::string& a, const std::string& b)
{
    std::istringstream left(a), right(b);
    std::string l, r, shown;
    int line = 0, differing = 0;
    while (differing < 6) {
        const bool more_left = static_cast<bool>(std::getline(left, l));
        const bool more_right = static_cast<bool>(std::getline(right, r));
        if (!more_left && !more_right)
            break;
        ++line;
        if (l != r || more_left != more_right) {
            shown += "line " + std::to_string(line) + ":\n  " + l + "\n  " + r + "\n";
            ++differing;
        }
        l.clear(), r.clear();
    }
    return shown;
}

}  // namespace test_support
