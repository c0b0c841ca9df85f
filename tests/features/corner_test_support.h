#pragma once
// What the corner feature tests share.

#include "model_test_support.h"

#include <string>
#include <vector>

namespace corner_test {

// The model's text without its header's save date, which can move on by a
// second between two saves.
inline std::string model_text_without_date(ENTITY* root)
{
    std::vector<std::string> lines = model_test::lines_of(model_test::save_text(root));
    if (lines.size() > 1)
        lines[1].clear();
    return model_test::join_lines(lines);
}

}  // namespace corner_test
