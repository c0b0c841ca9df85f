#pragma once

#include <string>
#include <vector>

// A context menu being filled by a display object and its owner; the shell
// turns the items into its own menu and hands the chosen id back.
class context_menu {
public:
    struct item {
        int command = 0;
        std::string text;
        bool checked = false;
    };
    void append(int command, std::string text, bool checked = false)
    {
        items_.push_back({command, std::move(text), checked});
    }
    const std::vector<item>& items() const { return items_; }

private:
    std::vector<item> items_;
};
