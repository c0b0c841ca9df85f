#pragma once
// An edit's step undone and redone, twice: each redo tells the user what
// the edit told. `told` gathers what the dialogs were handed to tell;
// `edit_told` is what the edit's own rebuild handed them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tool_harness.h"

namespace test_support {

inline void expect_each_redo_tells(tool_harness::ToolHarness& harness, std::vector<std::string>& told,
                                   const std::vector<std::string>& edit_told)
{
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("redo " + std::to_string(round));
        ASSERT_TRUE(harness.undo());
        told.clear();
        ASSERT_TRUE(harness.redo());
        EXPECT_EQ(told, edit_told);
    }
}

}  // namespace test_support
