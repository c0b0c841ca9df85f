/*
 * Builds the dimension mode entries as plain data and, in a separate step, puts such data into a
 * menu, so the check mark and texts are settled before a menu is touched.
 */
#include "features/feature_menu_items.h"

#include "model/framework/context_menu.h"
#include "platform/services/string_table.h"

namespace {

constexpr int dimension_popup_text = 41648;
constexpr int first_mode_command = 32987;  // 32987 .. 32990: modes 3, 1, 0, 2

// Commands and modes run in different orders: 32989 less 32987 is 2, which gives mode 0. Outside
// the four the result is -1, which matches no mode from 0 to 3.
int mode_of_command(int command)
{
    switch (command - first_mode_command) {
    case 0:
        return 3;
    case 1:
        return 1;
    case 2:
        return 0;
    case 3:
        return 2;
    default:
        return -1;
    }
}

}  // namespace

std::vector<FeatureMenuItem> dimension_mode_menu(int current_mode, const std::vector<int>& command_order)
{
    std::vector<FeatureMenuItem> items;
    const std::string popup = services::load_string(dimension_popup_text);
    for (int command : command_order)
        items.push_back({command, services::load_string(command), mode_of_command(command) == current_mode, popup});
    return items;
}

void append_menu_items(const std::vector<FeatureMenuItem>& items, context_menu& menu)
{
    for (const FeatureMenuItem& item : items) {
        if (menu.contains(item.command))
            continue;
        context_menu& into = item.popup.empty() ? menu : menu.append_popup(item.popup);
        into.append(item.command, item.text, item.checked);
    }
}
