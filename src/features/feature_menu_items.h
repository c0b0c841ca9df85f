#pragma once
// The items a feature adds to its context menu, as data that its
// append_context_menu puts into the menu. An item with a popup text belongs
// to the popup of that name.

#include <string>
#include <vector>

class context_menu;

struct FeatureMenuItem {
    int command = 0;
    std::string text;
    bool checked = false;
    std::string popup;
};

// The "Dimension" popup of the features placed by the four dimension modes
// (0 "Distance & Width", 1 "Width", 2 "Width & Distance", 3 "Two
// Distances"), in the given command order, the current mode checked.
std::vector<FeatureMenuItem> dimension_mode_menu(int current_mode, const std::vector<int>& command_order);

// Appends the items to the menu, each popup's items to the popup of that
// name; a command the menu already holds is not added twice.
void append_menu_items(const std::vector<FeatureMenuItem>& items, context_menu& menu);
