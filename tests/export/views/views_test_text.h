#pragma once
// Reading a views drawing back in the tests.

#include "../dxf/dxf_test_text.h"

#include <algorithm>
#include <string>
#include <vector>

namespace views_test {

using dxf_test::lines_of;
using dxf_test::read_bytes;

// The values under a group code inside the ENTITIES section, read as group
// and value pairs.
inline std::vector<std::string> entity_values(const std::string& text, const std::string& group)
{
    const std::vector<std::string> lines = lines_of(text);
    std::vector<std::string> values;
    const auto section = std::find(lines.begin(), lines.end(), "ENTITIES");
    if (section == lines.end())
        return values;
    for (std::size_t i = static_cast<std::size_t>(section - lines.begin()) + 1; i + 1 < lines.size(); i += 2)
        if (lines[i] == group)
            values.push_back(lines[i + 1]);
    return values;
}

inline std::vector<double> entity_numbers(const std::string& text, const std::string& group)
{
    std::vector<double> numbers;
    for (const std::string& v : entity_values(text, group))
        numbers.push_back(std::stod(v));
    return numbers;
}

}  // namespace views_test
