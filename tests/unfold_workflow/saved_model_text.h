#pragma once
// The model as saved text, for checking that something left it unchanged:
// the header's second line carries the time of saving and is left out.

#include <string>

#include <gtest/gtest.h>

#include "platform/kernel/sat/sat_file.h"

inline std::string saved_model_text(ENTITY_LIST& list)
{
    std::string text;
    EXPECT_TRUE(api_save_entity_list_to_text(list, text).ok());
    const std::size_t first = text.find('\n');
    const std::size_t second = first == std::string::npos ? first : text.find('\n', first + 1);
    if (second != std::string::npos)
        text.erase(first, second - first);
    return text;
}
