#pragma once
// The Part Manager panel: the active model as a tree, either its parts with
// their feature histories (Feature View) or its group tree (Group View).
// Selecting an item makes its entity the tool manager's picked entity;
// features, parts and groups are renamed in place; in the Group View groups
// and design entities are dragged into other groups. Every rename and every
// move is one undo step. The tree keeps nothing of the model but the entity
// behind each item, and is rebuilt whenever the model's lists change.

#include <QPoint>

#include <functional>
#include <vector>

#include "tools/tool.h"

#include "dialogs/panels/variables_bar.h"

class ENTITY;
class QLabel;
class QPushButton;
class QTreeWidgetItem;

namespace dialogs {

class CStyledTreeCtrl;

class CPartManagerBar : public CVariablesBar {
public:
    static constexpr int feature_view = 0;
    static constexpr int group_view = 1;

    explicit CPartManagerBar(QWidget* parent = nullptr);
    ~CPartManagerBar() override;

    // Rebuilds the tree of the current view from the active model; false,
    // with the tree as it was, without one.
    bool Refresh();
    // One rebuild once the running change of the model is over: a change
    // reports each of its list edits, and the model is only whole again
    // when it has made them all.
    void RefreshLater();
    void DeleteAllItems();
    // Selects the item that shows the entity without acting on the
    // selection; nothing when no item shows it.
    void SelectEntity(ENTITY* entity);
    QTreeWidgetItem* FindItem(const ENTITY* entity) const;
    ENTITY* entity_of(const QTreeWidgetItem* item) const;

    bool OnInitBar() override;
    // The history is about to change the model: the items' entities may
    // not survive it, so the tree lets go of them until it is rebuilt.
    void release_entity() override;
    void reload_from_model() override { RefreshLater(); }
    // Selecting an item puts its entity's handles and dimensions on show.
    ENTITY* drawn_entity() const override;

    int view_mode() const { return view_mode_; }
    CStyledTreeCtrl& tree() const { return *tree_; }
    QPushButton& feature_view_button() const { return *feature_button_; }
    QPushButton& group_view_button() const { return *group_button_; }
    // A right click on an item: the item is selected (its entity becomes
    // the tool manager's picked entity) and the manager's shared menu for
    // it is offered; the chosen command runs. False (no menu) off the items
    // or without a tool manager.
    bool OnContextMenu(QPoint at);
    // Shows the menu at a screen point and answers the chosen command, 0
    // for none; the running application and tests put their own in place.
    std::function<int(const std::vector<ContextMenuItem>&, QPoint)> choose_command;
    // Runs a chosen command; by default the tool manager's (the entity's
    // and the tools' commands); the main frame routes every command.
    std::function<bool(int)> run_command;

    bool dragging() const { return dragging_; }
    QTreeWidgetItem* drop_target() const { return drop_target_; }
    // The image that follows the cursor while a drag runs, none otherwise;
    // its hot spot is the point of the image under the cursor.
    const QLabel* drag_image() const { return drag_image_; }
    QPoint drag_hot_spot() const { return drag_hot_spot_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void set_view_mode(int mode);
    void on_selection_changed();
    void on_item_changed(QTreeWidgetItem* item, int column);
    void on_expanded(QTreeWidgetItem* item, bool expanded);
    bool begin_drag(QTreeWidgetItem* item);
    void track_drag(QPoint at);
    void show_drag_image(QTreeWidgetItem* item, QPoint at);
    void drop(QPoint at);
    void end_drag();
    void set_drop_target(QTreeWidgetItem* item);

    CStyledTreeCtrl* tree_ = nullptr;
    QPushButton* feature_button_ = nullptr;
    QPushButton* group_button_ = nullptr;
    int view_mode_ = feature_view;
    // Set while the panel itself fills or selects in the tree, so that its
    // handlers leave the model alone.
    bool echo_ = false;
    bool refresh_pending_ = false;
    bool dragging_ = false;
    QTreeWidgetItem* pressed_item_ = nullptr;
    QPoint press_at_;
    QTreeWidgetItem* dragged_ = nullptr;
    QTreeWidgetItem* drop_target_ = nullptr;
    QLabel* drag_image_ = nullptr;
    QPoint drag_hot_spot_;
};

}  // namespace dialogs
