#pragma once
// What the Part Manager tree shows, read from the model without any window:
// one row per item in the order the items are inserted, each naming its
// parent row. The panel turns the rows into tree items; keeping the reading
// apart lets it be measured and checked on its own.

#include <cstdint>
#include <string>
#include <vector>

class ENTITY;
class smpart_manager;

namespace dialogs {

// Text colours of the tree (0x00BBGGRR).
inline constexpr std::uint32_t tree_blue = 0x00FF0000u;
inline constexpr std::uint32_t tree_black = 0x00000000u;
inline constexpr std::uint32_t tree_grey = 0x00969696u;
inline constexpr std::uint32_t tree_red = 0x000000FFu;

struct PartTreeRow {
    int parent = -1;  // index of the parent row; -1 on the top level
    std::string text;
    ENTITY* entity = nullptr;
    std::uint32_t colour = tree_black;
    bool expanded = false;
};

// The parts with their feature histories under the root item, which carries
// the document comment in parentheses when there is one.
std::vector<PartTreeRow> feature_view_rows(const smpart_manager& root);
// The group tree from the group manager: sub groups oldest first, then the
// members of each group.
std::vector<PartTreeRow> group_view_rows(const smpart_manager& root);

// Black, grey when suppressed, red when invalid (red wins).
std::uint32_t state_colour(const ENTITY* entity);

}  // namespace dialogs
