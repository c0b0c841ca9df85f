#pragma once
// The drop-down menu of the main toolbar's view-direction button: the ten
// standard view directions, each item with its picture beside its name.

#include <functional>

#include <QMenu>

namespace dialogs {

struct ViewDirectionItem {
    int command_id;
    const char* text;
    int bitmap_id;
};

// In menu order.
inline constexpr ViewDirectionItem view_direction_items[10] = {
    {32773, "Top", 595},           {32772, "Right", 594},          {32833, "Bottom", 2216},  {32771, "Left", 593},
    {32798, "Front", 596},         {32799, "Back", 597},           {32774, "ISO Left", 598}, {32775, "ISO Right", 599},
    {32776, "ISO Left Back", 601}, {32777, "ISO Right Back", 600},
};

// Items are 20 pixels high; the picture of the item whose top is at top:
// 0 to 9, or -1 from 190 down.
int view_direction_picture_at(int top);
// An item's width: 8 pixels per character of its text.
int view_direction_item_width(const char* text);

class CBitmapMenu : public QMenu {
public:
    // on_command receives the chosen item's command id.
    explicit CBitmapMenu(std::function<void(int)> on_command, QWidget* parent = nullptr);
};

}  // namespace dialogs
