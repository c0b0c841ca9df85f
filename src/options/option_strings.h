#pragma once
// Texts of the string table with their English wording as fallback, so a
// message never comes out empty when a table lacks the id.

#include <string>
#include <string_view>

#include "platform/services/string_table.h"

namespace options {

inline std::string string_or(int id, std::string_view english)
{
    const auto text = services::find_string(id);
    return text && !text->empty() ? *text : std::string(english);
}

}  // namespace options
