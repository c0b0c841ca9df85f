#pragma once

#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/sat/file_info.h"
#include "platform/kernel/sat/sat_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

// Saves the list at the given save version; the version in force before is
// put back afterwards.
inline std::string save_text(const ENTITY_LIST& list, int version = 1400)
{
    const int before = configured_save_version();
    EXPECT_TRUE(api_save_version(version / 100, version % 100).ok());
    std::string text;
    const outcome r = api_save_entity_list_to_text(list, text);
    EXPECT_TRUE(r.ok()) << r.message();
    (void)api_save_version(before / 100, before % 100);
    // The date in the header changes from save to save.
    const auto first = text.find('\n');
    const auto second = text.find('\n', first + 1);
    return text.substr(0, first + 1) + text.substr(second + 1);
}

inline std::string save_text(ENTITY* e, int version = 1400)
{
    ENTITY_LIST list;
    list.add(e);
    return save_text(list, version);
}

inline std::string read_file_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The text with the header's date line put back (restore needs all three
// header lines).
inline std::string with_header(const std::string& saved)
{
    const auto first = saved.find('\n');
    return saved.substr(0, first + 1) + "4 Test 12 ACIS 14.0 NT 24 Mon Jan 13 10:00:00 2025\n" +
           saved.substr(first + 1);
}
