/*
 * Checks the menu of view directions: which picture belongs to a vertical position, how wide an
 * item is, and which command each entry sends.
 */
#include <QAction>

#include "dialogs/shell/view_direction_menu.h"
#include "modal_driver.h"

namespace {

using dialogs::view_direction_picture_at;

// Positions go to the nearest multiple of 20, halves upward: 29 gives 1 and 30 gives 2. 190 would
// give 10, past the last picture, hence -1.
TEST(ViewDirectionMenu, ItemAtTwentyTimesKShowsPictureK)
{
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(view_direction_picture_at(20 * k), k) << k;
    EXPECT_EQ(view_direction_picture_at(29), 1);
    EXPECT_EQ(view_direction_picture_at(30), 2);
    EXPECT_EQ(view_direction_picture_at(190), -1);
    EXPECT_EQ(view_direction_picture_at(400), -1);
}

TEST(ViewDirectionMenu, ItemsAreMeasuredByTheirText)
{
    EXPECT_EQ(dialogs::view_direction_item_width(""), 0);
    EXPECT_EQ(dialogs::view_direction_item_width("ISO Left"), 64);
}

TEST(ViewDirectionMenu, TenItemsSendTheirViewCommands)
{
    // Widgets need the application object first.
    ensure_test_application();
    std::vector<int> sent;
    dialogs::CBitmapMenu menu([&](int id) { sent.push_back(id); });
    const QList<QAction*> actions = menu.actions();
    ASSERT_EQ(actions.size(), 10);
    for (QAction* action : actions)
        action->trigger();
    EXPECT_EQ(sent, (std::vector<int>{32773, 32772, 32833, 32771, 32798, 32799, 32774, 32775, 32776, 32777}));
    EXPECT_EQ(actions[2]->text(), "Bottom");
}

}  // namespace
