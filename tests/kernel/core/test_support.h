#pragma once

#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/entity/entity.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/sat/sat_file.h"

#include <gtest/gtest.h>

#include <string>

// The saved text of a list without the header's date line, so that two
// saves of the same model compare equal.
inline std::string saved_text(const ENTITY_LIST& list)
{
    std::string text;
    const outcome result = api_save_entity_list_to_text(list, text);
    EXPECT_TRUE(result.ok()) << result.message();
    const auto first = text.find('\n');
    const auto second = text.find('\n', first + 1);
    return text.substr(0, first + 1) + text.substr(second + 1);
}

// Loses every entity of the list. Inside one transaction, so that an
// attribute already lost with its owner is still there to be skipped.
inline void lose_all(const ENTITY_LIST& list)
{
    const outcome result = api_run([&] {
        for (ENTITY* e : list)
            if (!e->is_lost())
                e->lose();
    });
    EXPECT_TRUE(result.ok());
}
