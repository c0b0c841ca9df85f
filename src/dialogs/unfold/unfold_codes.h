#pragma once
// The codes the unfold sheet and its pages share: the pages by index, the
// interaction in progress, the kinds of snap points and the numbers of help
// topics. (The face kinds are the unfold service's.)

#include <string>

namespace dialogs {

enum UnfoldPageIndex : int {
    unfold_page_select = 0,
    unfold_page_automatic = 1,
    unfold_page_closed = 2,
    unfold_page_manual = 3,
};

// What the user is doing on the sheet; only a face pick reads it.
enum UnfoldInteraction : int {
    interaction_none = -1,
    interaction_select = 0,
    interaction_default_part_name = 11,
    interaction_part_name = 12,
    interaction_flip = 40960,
    interaction_closed_unfold = 81920,
    interaction_manual_add = 163840,
    interaction_manual_remove = 10485760,
    interaction_show_connections = 20971520,
};

// "End", "Mid", "Qua", "On Curve", "On Face" for 1, 2, 4, 8, 16; else empty.
std::string GetSnapKindName(int kind);

// Help topics: this base plus the page's dialog number.
inline constexpr int unfold_help_base = 131072;
inline constexpr int unfold_page_dialog_ids[] = {153, 154, 155, 156};

}  // namespace dialogs
