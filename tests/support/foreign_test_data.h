#pragma once

// Real SAT files written by other programs live beside the project, in
// ../shared/testdata/sat-foreign, not inside it. CI lays that folder out; a
// plain clone does not have it, so the tests that read those files skip with
// a message naming the folder instead of failing.

#include <filesystem>

#include <gtest/gtest.h>

inline std::filesystem::path foreign_sat_dir() { return std::filesystem::path(KORVANE_FOREIGN_SAT_DIR); }

// Skips the current test (usable in a test body or SetUp) when the folder of
// foreign SAT files is missing.
#define KORVANE_SKIP_WITHOUT_FOREIGN_SAT()                                                                             \
    do {                                                                                                               \
        if (!std::filesystem::is_directory(foreign_sat_dir()))                                                         \
            GTEST_SKIP() << "foreign SAT files not found: the folder " << foreign_sat_dir().string()                   \
                         << " is missing (it lies beside the project in CI)";                                          \
    } while (false)
