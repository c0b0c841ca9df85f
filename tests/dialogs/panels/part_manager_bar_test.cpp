/*
 * Drives the Part Manager panel as a user would, with mouse and key events sent to its tree, and
 * checks the outcome in the model, the undo history and the tree itself. The panel shows either
 * the parts with their features or the groups with their members; both are built from model
 * entities, so a change made directly in the model appears only after a refresh or a switch of
 * view. Edits made through the tree are checked by the number of undo markers and by comparing the
 * model's text after redo. The last tests replace the context menu's choice and command hooks with
 * their own functions.
 */
#include "dialogs/panels/part_manager_bar.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <QBitmap>
#include <QLabel>

#include "dialogs/controls/styled_tree.h"
#include "dialogs/panels/part_tree_rows.h"
#include "model/design/feature.h"
#include "model/groups/group.h"
#include "model/groups/group_manager.h"
#include "model/groups/tree_edits.h"
#include "model/history/change_value_events.h"
#include "model/history/event_qvl.h"
#include "model/history/history_manager.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "qt_test_application.h"
#include "tool_harness.h"
#include "platform/services/command_ids.h"

#include <algorithm>

namespace {

using dialogs::CPartManagerBar;

// Sends one event straight to the widget, with no window system in between. Qt wants the button
// that caused the event, which is none for a move, and separately the buttons held once it has
// happened. A drag therefore moves with the left button held, and a release reports none held.
void mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons held)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      held, {});
    QApplication::sendEvent(widget, &event);
}
void press(QWidget* w, QPoint at) { mouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton); }
void move_held(QWidget* w, QPoint at) { mouse(w, QEvent::MouseMove, at, Qt::LeftButton); }
void release(QWidget* w, QPoint at) { mouse(w, QEvent::MouseButtonRelease, at, Qt::NoButton); }
void click(QWidget* w, QPoint at)
{
    press(w, at);
    release(w, at);
}
// Both events are handled before this returns, though work the widget posts for later still needs
// processEvents. The events carry no text, so this suits keys such as Return and Escape, not
// typing.
void key(QWidget* w, int code)
{
    QKeyEvent down(QEvent::KeyPress, code, Qt::NoModifier);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, code, Qt::NoModifier);
    QApplication::sendEvent(w, &up);
}

// Each test starts with one part, "Plate", holding the features "Blank" and "Flange 1", shown in
// the feature view. The harness is declared before the bar, so the bar is destroyed while the
// model its items refer to still exists.
class PartManagerBar : public ::testing::Test, public TestApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(api_qvl_create_smpart(h.root(), &part, 2.0, 1.0, "").ok());
        part->set_Name("Plate");
        // Constructing a feature with the part is enough to enter it there: the tests find it
        // under the part with no further call.
        first = new feature(part, "Blank");
        second = new feature(part, "Flange 1");
        bar.Create();
        // The tree needs a size and has to be shown before its rows have the places that the
        // simulated mouse aims at.
        bar.resize(300, 600);
        bar.show();
        ASSERT_TRUE(bar.Refresh());
    }

    QTreeWidgetItem* item_of(const ENTITY* e) const { return bar.FindItem(e); }
    QString text_of(const ENTITY* e) const { return item_of(e) == nullptr ? QString() : item_of(e)->text(0); }
    // The rectangle is in the viewport's coordinates, which is why mouse events go to the viewport
    // and not to the tree. An item under a collapsed parent has no valid rectangle, so parents
    // must be expanded first.
    QRect rect_of(const ENTITY* e) const { return bar.tree().visualItemRect(item_of(e)); }

    group* make_group(const std::string& name, group* parent)
    {
        group* g = nullptr;
        EXPECT_TRUE(api_qvl_create_group(name, &g).ok());
        parent->insert_SubGroup(g, nullptr);
        return g;
    }

    // Left press on one item, a few moves, release on another: the way a
    // user drags in the tree.
    void drag_item(const ENTITY* from, const ENTITY* to)
    {
        QWidget* viewport = bar.tree().viewport();
        // Both points are fixed before the press, so nothing the drag does to the tree can shift
        // the target.
        const QPoint a = rect_of(from).center();
        const QPoint b = rect_of(to).center();
        press(viewport, a);
        // The moves end at a quarter, a half, three quarters and the whole of the way: over 40
        // pixels that is 10, 20, 30 and 40. The last one lies on the target, so the release
        // happens where the drag already is.
        for (int step = 1; step <= 4; ++step)
            move_held(viewport, a + (b - a) * step / 4);
        release(viewport, b);
    }

    // Switching the view also rebuilds the rows: tests make their groups first and call this
    // without a Refresh. Everything is expanded so that each row has a place to press or drop on.
    void show_group_view()
    {
        bar.group_view_button().click();
        ASSERT_EQ(bar.view_mode(), CPartManagerBar::group_view);
        bar.tree().expandAll();
    }

    // Gives null when the newest undo event is of another kind; the cast is valid only after that
    // check.
    const change_string_event* last_name_change() const
    {
        event_qvl* e = h.history()->get_LastAddedUndoEvent();
        return is_change_string_event(e) ? static_cast<const change_string_event*>(e) : nullptr;
    }

    tool_harness::ToolHarness h;
    smpart* part = nullptr;
    feature* first = nullptr;
    feature* second = nullptr;
    CPartManagerBar bar;
};

TEST_F(PartManagerBar, RootTextCarriesTheCommentInParentheses)
{
    QTreeWidgetItem* root = bar.tree().topLevelItem(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0).toStdString(), "Korvane Part Manager");
    h.root()->set_Comment("abc");
    bar.Refresh();
    // The item is fetched again after the refresh, because a rebuild may replace the items and
    // leave the earlier pointer dangling.
    EXPECT_EQ(bar.tree().topLevelItem(0)->text(0).toStdString(), "Korvane Part Manager (abc)");
    EXPECT_TRUE(bar.tree().topLevelItem(0)->isExpanded());
    EXPECT_EQ(bar.tree().DrawnTextColour(bar.tree().topLevelItem(0)), dialogs::colour_of_packed(dialogs::tree_blue));
}

TEST_F(PartManagerBar, PartsHoldTheirFeaturesInHistoryOrderColouredByState)
{
    auto* third = new feature(part, "Flange 2");
    // One feature is only suppressed and the other both suppressed and invalid, so the colours
    // show which state wins.
    second->set_SuppressedBit(true);
    third->set_SuppressedBit(true);
    third->set_InvalidBit(true);
    bar.Refresh();
    QTreeWidgetItem* part_item = item_of(part);
    ASSERT_NE(part_item, nullptr);
    EXPECT_EQ(part_item->text(0).toStdString(), "Plate");
    ASSERT_EQ(part_item->childCount(), 3);
    EXPECT_EQ(part_item->child(0)->text(0).toStdString(), "Blank");
    EXPECT_EQ(part_item->child(1)->text(0).toStdString(), "Flange 1");
    EXPECT_EQ(part_item->child(2)->text(0).toStdString(), "Flange 2");
    const auto colour = [&](const ENTITY* e) { return bar.tree().DrawnTextColour(item_of(e)); };
    EXPECT_EQ(colour(first), dialogs::colour_of_packed(dialogs::tree_black));
    EXPECT_EQ(colour(second), dialogs::colour_of_packed(dialogs::tree_grey));
    // Suppressed and invalid at once shows red.
    EXPECT_EQ(colour(third), dialogs::colour_of_packed(dialogs::tree_red));
}

TEST_F(PartManagerBar, ExpandedStateIsKeptByTheEntityAcrossRebuilds)
{
    item_of(part)->setExpanded(true);
    // Opening the item writes the state to the part at once. That is what lets it outlast the
    // items, which do not survive a rebuild.
    EXPECT_TRUE(part->get_Expanded());
    bar.Refresh();
    EXPECT_TRUE(item_of(part)->isExpanded());
    item_of(part)->setExpanded(false);
    EXPECT_FALSE(part->get_Expanded());
}

TEST_F(PartManagerBar, RenamingAPartInPlaceIsOneUndoStepWithTheNameParameter)
{
    const int markers = h.undo_markers();
    QTreeWidgetItem* item = item_of(part);
    bar.tree().setCurrentItem(item);
    bar.tree().editItem(item);
    // Qt creates the in-place editor as a child of the viewport, so it can be found there only
    // once editItem has opened it.
    auto* editor = bar.tree().viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("Bracket");
    key(editor, Qt::Key_Return);
    // The editor hands its text over once the key has been handled.
    QCoreApplication::processEvents();
    EXPECT_EQ(part->get_SMPartName(), "Bracket");
    EXPECT_EQ(h.undo_markers(), markers + 1);
    const change_string_event* change = last_name_change();
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->get_ParameterChanged(), 59);
    EXPECT_EQ(change->get_OldValue(), "Plate");
    EXPECT_EQ(change->get_NewValue(), "Bracket");
    const std::string renamed = h.model_text();
    ASSERT_TRUE(h.undo());
    EXPECT_EQ(part->get_SMPartName(), "Plate");
    ASSERT_TRUE(h.redo());
    // Redo is held to the whole model text, so a side effect that it failed to restore would show
    // even with the name correct.
    EXPECT_EQ(h.model_text(), renamed);
}

TEST_F(PartManagerBar, OnlyFeaturesPartsAndGroupsMayBeRenamed)
{
    EXPECT_FALSE(bar.tree().topLevelItem(0)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(item_of(part)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(item_of(first)->flags() & Qt::ItemIsEditable);
    const int markers = h.undo_markers();
    // Neither a null entity nor the root can be renamed, and a refusal must leave no undo marker
    // behind.
    EXPECT_FALSE(rename_in_tree(nullptr, "x"));
    EXPECT_FALSE(rename_in_tree(h.root(), "x"));
    EXPECT_EQ(h.undo_markers(), markers);
}

TEST_F(PartManagerBar, GroupViewListsSubGroupsOldestFirstBeforeMembers)
{
    group_manager* manager = h.root()->get_GroupManager();
    ASSERT_NE(manager, nullptr);
    // The feature joins the manager before either group exists, so its place after them comes from
    // the view's rule and not from the order of adding.
    manager->add_Feature(first);
    group* older = make_group("Older", manager);
    group* newer = nullptr;
    ASSERT_TRUE(api_qvl_create_group("Newer", &newer).ok());
    manager->add_SubGroup(newer);  // at the head of the list
    show_group_view();
    QTreeWidgetItem* top = bar.tree().topLevelItem(0);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->text(0).toStdString(), "Korvane Group Manager");
    std::vector<std::string> children;
    for (int i = 0; i < top->childCount(); ++i)
        children.push_back(top->child(i)->text(0).toStdString());
    // The two groups and the feature make at least three rows; the manager may list more, so the
    // count is only a lower bound.
    ASSERT_GE(children.size(), 3u);
    // "Newer" was put at the head of the list, so the list runs Newer, Older while the rows run
    // Older, Newer: the view reverses it.
    EXPECT_EQ(children[0], "Older");
    EXPECT_EQ(children[1], "Newer");
    // Members follow every sub group.
    EXPECT_EQ(item_of(first)->parent(), top);
    EXPECT_GE(top->indexOfChild(item_of(first)), 2);
    EXPECT_EQ(bar.entity_of(top->child(0)), older);
}

TEST_F(PartManagerBar, FeatureDroppedOnTheGroupManagerIsOneUndoStep)
{
    group_manager* manager = h.root()->get_GroupManager();
    group* holder = make_group("Holder", manager);
    // The feature starts inside "Holder", so the drop has an owner to change and undo has one to
    // give back.
    holder->add_Feature(second);
    holder->set_Expanded(true);
    show_group_view();
    const int markers = h.undo_markers();
    drag_item(second, manager);
    EXPECT_FALSE(bar.dragging());
    EXPECT_EQ(second->get_GroupOwner(), manager);
    EXPECT_EQ(h.undo_markers(), markers + 1);
    // The tree shows the move at once.
    EXPECT_EQ(item_of(second)->parent(), item_of(manager));
    const std::string after = h.model_text();
    ASSERT_TRUE(h.undo());
    EXPECT_EQ(second->get_GroupOwner(), holder);
    // Undo takes the marker away again, so the count returns to its value before the drag.
    EXPECT_EQ(h.undo_markers(), markers);
    ASSERT_TRUE(h.redo());
    EXPECT_EQ(h.model_text(), after);
}

TEST_F(PartManagerBar, GroupDroppedOnItsOwnSubGroupIsRefused)
{
    group_manager* manager = h.root()->get_GroupManager();
    group* outer = make_group("Outer", manager);
    group* inner = make_group("Inner", outer);
    group* innermost = make_group("Innermost", inner);
    show_group_view();
    const int markers = h.undo_markers();
    // The drop is tried on a child and on a grandchild, because a check of the direct parent alone
    // would let the second one through and close the groups into a ring cut off from the manager.
    for (group* below : {inner, innermost}) {
        drag_item(outer, below);
        EXPECT_EQ(outer->get_BaseGroup(), manager);
        EXPECT_EQ(inner->get_BaseGroup(), outer);
        EXPECT_EQ(innermost->get_BaseGroup(), inner);
    }
    EXPECT_EQ(h.undo_markers(), markers);
    // Membership counts through every level: Innermost lies in Inner, Inner in Outer, and Outer in
    // the manager.
    EXPECT_TRUE(is_group_within(innermost, manager));
    // The other way round is an ordinary move.
    drag_item(innermost, outer);
    EXPECT_EQ(innermost->get_BaseGroup(), outer);
    EXPECT_EQ(h.undo_markers(), markers + 1);
}

TEST_F(PartManagerBar, DraggingInTheFeatureViewOrTheGroupManagerChangesNothing)
{
    group_manager* manager = h.root()->get_GroupManager();
    group* target = make_group("Target", manager);
    bar.Refresh();
    const int markers = h.undo_markers();
    // In the feature view a drag never starts, not even between two features of the same part.
    drag_item(second, first);
    EXPECT_FALSE(bar.dragging());
    show_group_view();
    // The group manager is the top of the tree, so there is nowhere to move it; dropping it on its
    // own sub group leaves both in place.
    drag_item(manager, target);
    EXPECT_EQ(target->get_BaseGroup(), manager);
    EXPECT_EQ(h.undo_markers(), markers);
}

TEST_F(PartManagerBar, EscapeEndsADragWithoutAMove)
{
    group_manager* manager = h.root()->get_GroupManager();
    group* a = make_group("A", manager);
    group* b = make_group("B", manager);
    show_group_view();
    QWidget* viewport = bar.tree().viewport();
    const QPoint from = rect_of(a).center();
    const QPoint to = rect_of(b).center();
    press(viewport, from);
    // A single held move from A's row to B's is enough both to start the drag and to set the drop
    // target.
    move_held(viewport, to);
    ASSERT_TRUE(bar.dragging());
    EXPECT_EQ(bar.entity_of(bar.drop_target()), b);
    // The dragged item's text follows the cursor, held where it was taken:
    // "A" hangs under the group manager, so two indents in from the press.
    ASSERT_NE(item_of(a)->parent(), nullptr);
    ASSERT_EQ(item_of(a)->parent()->parent(), nullptr);
    const QLabel* image = bar.drag_image();
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->isVisible());
    EXPECT_EQ(image->size(), rect_of(a).size());
    // The hot spot is the press measured from the top left of the item's text row. With an
    // indentation of 20, a press at (170, 49) on a row whose top is 40 gives (170 - 40, 49 - 40) =
    // (130, 9).
    EXPECT_EQ(bar.drag_hot_spot(), QPoint(from.x() - 2 * bar.tree().indentation(), from.y() - rect_of(a).top()));
    // Subtracting the hot spot keeps the text under the cursor where it was gripped. In the same
    // example, a cursor at (170, 69) puts the image at (40, 60).
    EXPECT_EQ(image->pos(), to - bar.drag_hot_spot());
    // The ground is transparent: only the text is drawn.
    EXPECT_FALSE(image->pixmap().mask().isNull());
    key(&bar.tree(), Qt::Key_Escape);
    EXPECT_FALSE(bar.dragging());
    EXPECT_EQ(bar.drag_image(), nullptr);
    // Escape ends the drag while the button is still down, so the release that follows over B must
    // not count as a drop.
    release(viewport, to);
    EXPECT_EQ(a->get_BaseGroup(), manager);
}

TEST_F(PartManagerBar, SelectingAnItemPicksItsEntityAndSelectEntityDoesNot)
{
    // A click goes through the tree's own selection, and the panel passes that on to the tool
    // manager as a pick.
    click(bar.tree().viewport(), rect_of(first).center());
    EXPECT_EQ(h.tools().get_PickedEntity(0), first);
    bar.SelectEntity(second);
    EXPECT_EQ(bar.tree().currentItem(), item_of(second));
    // The echo of the panel's own selection picks nothing.
    EXPECT_EQ(h.tools().get_PickedEntity(0), first);
    // Asking for the root leaves the current item as it was.
    bar.SelectEntity(h.root());
    EXPECT_EQ(bar.tree().currentItem(), item_of(second));
}

TEST_F(PartManagerBar, ReleasingEntitiesEmptiesTheTreeAndRefreshLaterRebuildsOnce)
{
    bar.release_entity();
    EXPECT_EQ(bar.tree().topLevelItemCount(), 0);
    bar.RefreshLater();
    bar.RefreshLater();
    // Two requests have been made, yet the tree is still empty: the rebuild waits for the event
    // loop, so callers can ask repeatedly while the model is changing.
    EXPECT_EQ(bar.tree().topLevelItemCount(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar.tree().topLevelItemCount(), 1);
    EXPECT_NE(item_of(second), nullptr);
}

// The rows form a flat list in which each one names its parent by index, with -1 for the top. Here
// the root is row 0, the part row 1 with parent 0, and the feature row 2 with parent 1. Each
// parent comes before its children, so a tree can be filled in one pass.
TEST(PartTreeRows, FeatureViewRowsNameTheirParents)
{
    tool_harness::ToolHarness h;
    smpart* p = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(h.root(), &p, 1.0, 1.0, "P").ok());
    new feature(p, "F");
    const auto rows = dialogs::feature_view_rows(*h.root());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].parent, -1);
    EXPECT_EQ(rows[1].entity, p);
    EXPECT_EQ(rows[1].parent, 0);
    EXPECT_EQ(rows[2].text, "F");
    EXPECT_EQ(rows[2].parent, 1);
}

}  // namespace

namespace part_manager_context_menu_tests {

// Every command of a menu, popups opened.
void collect(const std::vector<ContextMenuItem>& items, std::vector<std::string>& texts)
{
    for (const ContextMenuItem& item : items) {
        // An entry's own text comes before those of its popup, at any depth, so the result keeps
        // the menu's reading order.
        texts.push_back(item.text);
        collect(item.popup, texts);
    }
}

// The panel asks choose_command which entry was taken and hands the answer to run_command. Tests
// set both hooks, so no menu has to open and wait for a user.
class PartManagerContextMenu : public ::testing::Test, public TestApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(api_qvl_create_smpart(h.root(), &part, 2.0, 1.0, "").ok());
        part->set_Name("Plate");
        new feature(part, "Blank");
        flange = new feature(part, "Flange 1");
        bar.Create();
        bar.resize(300, 600);
        bar.show();
        ASSERT_TRUE(bar.Refresh());
    }

    tool_harness::ToolHarness h;
    dialogs::CPartManagerBar bar;
    smpart* part = nullptr;
    feature* flange = nullptr;
};

TEST_F(PartManagerContextMenu, ARightClickSelectsTheItemAndOffersItsEntitysMenuWhoseChoiceRuns)
{
    std::vector<std::string> offered;
    QPoint shown_at;
    bool shown_when_offered = false;
    bar.choose_command = [&](const std::vector<ContextMenuItem>& items, QPoint at) {
        collect(items, offered);
        shown_at = at;
        // The state is read here, between the selection and the command, because the command
        // changes it again before OnContextMenu returns.
        shown_when_offered = flange->get_ShowDisplayObjects();
        return services::ids::ID_DISPLAY_OBJECTS;
    };
    int ran = 0;
    // The id is noted and then passed to the real tool manager, so the test sees the command's
    // effect on the feature and not merely that it was chosen.
    bar.run_command = [&](int id) {
        ran = id;
        return h.tools().OnCommand(id);
    };
    const QRect where = bar.tree().visualItemRect(bar.FindItem(flange));
    // The point is given in the viewport's coordinates; the panel converts it to screen
    // coordinates before offering the menu there.
    ASSERT_TRUE(bar.OnContextMenu(where.center()));
    EXPECT_EQ(bar.tree().currentItem(), bar.FindItem(flange));
    EXPECT_EQ(h.tools().get_PickedModelEntity(), flange);
    EXPECT_NE(std::find(offered.begin(), offered.end(), "Delete Feature..."), offered.end());
    EXPECT_NE(std::find(offered.begin(), offered.end(), "Zoom Extents"), offered.end());
    EXPECT_EQ(shown_at, bar.tree().viewport()->mapToGlobal(where.center()));
    EXPECT_EQ(ran, services::ids::ID_DISPLAY_OBJECTS);
    // Selecting showed the feature's display objects; "Display objects" hid them.
    EXPECT_TRUE(shown_when_offered);
    EXPECT_FALSE(flange->get_ShowDisplayObjects());
}

TEST_F(PartManagerContextMenu, ARightClickBesideTheItemsOffersNothing)
{
    int asked = 0;
    // Counts the call and returns 0; the comma operator discards the count.
    bar.choose_command = [&](const std::vector<ContextMenuItem>&, QPoint) { return ++asked, 0; };
    // The point lies two pixels above the viewport's lower edge, far below the few rows of this
    // small model. With no item there, the panel reports false and must not even ask for a choice.
    EXPECT_FALSE(bar.OnContextMenu(QPoint(5, bar.tree().viewport()->height() - 2)));
    EXPECT_EQ(asked, 0);
}

}  // namespace part_manager_context_menu_tests
