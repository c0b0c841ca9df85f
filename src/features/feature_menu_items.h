#pragma once
// The items a feature adds to its context menu, as data: the display
// layer's menu plumbing turns them into menu entries (a model entity cannot
// fill the display's menu itself). An item with a popup text belongs to the
// popup of that name.

#include <string>
#include <vector>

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
