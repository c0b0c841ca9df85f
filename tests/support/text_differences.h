#pragma once
// The lines where two texts (saved models, written files) differ, for a
// failure message a reader can follow: up to six, each with its number and
// both versions; and the words where they differ beyond round-off.

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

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

namespace test_support {

// Whether two words are equal, or both numbers within the tolerance of each
// other.
inline bool same_word_to_round_off(const std::string& a, const std::string& b, double tolerance)
{
    if (a == b)
        return true;
    char* end_a = nullptr;
    char* end_b = nullptr;
    const double x = std::strtod(a.c_str(), &end_a);
    const double y = std::strtod(b.c_str(), &end_b);
    const bool both_numbers = *end_a == '\0' && *end_b == '\0' && end_a != a.c_str() && end_b != b.c_str();
    return both_numbers && std::fabs(x - y) <= tolerance;
}

// The words where two texts differ beyond round-off: a word differs unless
// it is equal or both are numbers within the tolerance of each other (a
// frame moved by an irrational amount and back keeps a last-digit
// round-off). Up to five are shown, each with both versions; empty when
// none differs.
inline std::string words_differing_beyond(const std::string& got, const std::string& expected, double tolerance)
{
    std::istringstream got_words(got), expected_words(expected);
    std::string a, b, shown;
    int differing = 0;
    while (true) {
        const bool more_got = static_cast<bool>(got_words >> a);
        const bool more_expected = static_cast<bool>(expected_words >> b);
        if (more_got != more_expected)
            return shown + "the texts differ in length\n";
        if (!more_got)
            break;
        if (!same_word_to_round_off(a, b, tolerance) && ++differing <= 5)
            shown += "expected " + b + ", got " + a + "\n";
    }
    return shown;
}

// The records (lines) of two saved models that differ beyond round-off,
// word by word as above, except that a plane surface is the same when its
// root point and normal are: the direction in the plane its parameters run
// along (the two words after the normal) depends on the road by which the
// kernel rebuilt the face, not on where the face stands. Up to five are
// shown with their numbers; empty when none differs.
inline std::string records_differing_beyond(const std::string& got, const std::string& expected, double tolerance)
{
    std::istringstream got_lines(got), expected_lines(expected);
    std::string a, b, shown;
    int line = 0, differing = 0;
    while (true) {
        const bool more_got = static_cast<bool>(std::getline(got_lines, a));
        const bool more_expected = static_cast<bool>(std::getline(expected_lines, b));
        if (more_got != more_expected)
            return shown + "the texts differ in length\n";
        if (!more_got)
            break;
        ++line;
        if (a == b)
            continue;
        std::istringstream got_words(a), expected_words(b);
        std::vector<std::string> x, y;
        for (std::string w; got_words >> w;)
            x.push_back(w);
        for (std::string w; expected_words >> w;)
            y.push_back(w);
        const bool plane = x.size() > 14 && y.size() > 14 && x[1] == "plane-surface" && y[1] == "plane-surface";
        bool same = x.size() == y.size();
        for (std::size_t i = 0; same && i < x.size(); ++i)
            if (!(plane && i >= 12 && i <= 14))
                same = same_word_to_round_off(x[i], y[i], tolerance);
        if (!same && ++differing <= 5)
            shown += "line " + std::to_string(line) + ":\n  expected " + b + "\n  got      " + a + "\n";
    }
    return shown;
}

}  // namespace test_support
