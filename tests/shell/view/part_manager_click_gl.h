#pragma once
// The Part Manager as a user reaches it: the Sketch Variables panel that a
// plate's drawing leaves open closed with its Close button, another panel
// replaced through the dock areas' menu; and a click, as
// the window system delivers it, on the Part Manager's item of an entity:
// the Part Manager shown, the tree rebuilt from the model as it stands, the
// item's branches opened and the item scrolled into sight first.

#include <gtest/gtest.h>

#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/controls/styled_tree.h"
#include "dialogs/panels/part_manager_bar.h"
#include "event_waits.h"
#include "menu_choice_gl.h"
#include "shell/frame/frame_panels.h"
#include "shell/frame/main_frame.h"
#include "window_system_input.h"

class ENTITY;

namespace shell_test {

inline void show_the_part_manager(CMainFrame& frame)
{
    if (QDockWidget* dock = frame.GetVariablesBar(shell::bar_sketch_variables); dock->isVisible()) {
        auto* close = dock->findChild<QPushButton*>("close");
        ASSERT_NE(close, nullptr);
        test_support::click_through_window(*close, close->rect().center());
    }
    // Any other panel: its entry in the menu of the dock areas.
    if (frame.GetVariablesBarIndex() != shell::bar_part_manager) {
        const std::unique_ptr<QMenu> menu(frame.createPopupMenu());
        for (QAction* entry : menu->actions())
            if (entry->text() == "Part Manager")
                entry->trigger();
        test_support::settle_events();
    }
    ASSERT_EQ(frame.GetVariablesBarIndex(), shell::bar_part_manager);
}

// The Part Manager shown and the entity's item brought into sight; where
// on the tree's viewport it is (a null point when it is not listed).
inline QPoint item_in_the_part_manager(CMainFrame& frame, const ENTITY* entity)
{
    show_the_part_manager(frame);
    if (::testing::Test::HasFatalFailure())
        return {};
    frame.RefreshPartManagerNow();
    dialogs::CPartManagerBar& tree = *frame.GetPartManagerBar();
    QTreeWidgetItem* item = tree.FindItem(entity);
    EXPECT_NE(item, nullptr) << "the Part Manager does not list the entity";
    if (item == nullptr)
        return {};
    for (QTreeWidgetItem* above = item->parent(); above != nullptr; above = above->parent())
        above->setExpanded(true);
    tree.tree().scrollToItem(item);
    test_support::settle_events();
    return tree.tree().visualItemRect(item).center();
}

inline void click_in_the_part_manager(CMainFrame& frame, const ENTITY* entity)
{
    const QPoint at = item_in_the_part_manager(frame, entity);
    ASSERT_FALSE(at.isNull());
    test_support::click_through_window(*frame.GetPartManagerBar()->tree().viewport(), at);
}

// The entity's item right-clicked in the Part Manager and the menu's item
// at the end of the path chosen from the keyboard.
inline void choose_in_the_part_managers_menu(CMainFrame& frame, const ENTITY* entity, std::vector<std::string> path)
{
    const QPoint at = item_in_the_part_manager(frame, entity);
    ASSERT_FALSE(at.isNull());
    const MenuChoice choice(std::move(path));
    test_support::right_click_through_window(*frame.GetPartManagerBar()->tree().viewport(), at);
    EXPECT_TRUE(choice.found()) << "the item's menu: " << choice.items();
}

}  // namespace shell_test
