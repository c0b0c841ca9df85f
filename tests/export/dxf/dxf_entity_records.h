#pragma once
// Entity records of written DXF text, read back group by group.

#include "dxf_test_text.h"

#include <string>
#include <utility>
#include <vector>

namespace dxf_test {

struct EntityRecord {
    std::string type;
    std::vector<std::pair<std::string, std::string>> groups;
    std::string value(const std::string& code) const
    {
        for (const auto& [c, v] : groups)
            if (c == code)
                return v;
        return {};
    }
    double number(const std::string& code) const { return std::stod(value(code)); }
};

// The entity records of a text as the piece writers return it (each ends
// with its "  0" line).
inline std::vector<EntityRecord> entity_records(const std::string& text)
{
    const std::vector<std::string> l = lines_of(text);
    std::vector<EntityRecord> out;
    for (std::size_t i = 0; i < l.size();) {
        EntityRecord r{l[i++], {}};
        while (i + 1 < l.size() && l[i] != "  0") {
            r.groups.emplace_back(l[i], l[i + 1]);
            i += 2;
        }
        ++i;
        out.push_back(r);
    }
    return out;
}

inline std::vector<EntityRecord> of_type(const std::vector<EntityRecord>& records, const std::string& type)
{
    std::vector<EntityRecord> out;
    for (const EntityRecord& r : records)
        if (r.type == type)
            out.push_back(r);
    return out;
}

}  // namespace dxf_test
