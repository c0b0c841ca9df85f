/*
 * Shows the active model as a tree and turns clicks, renames, expansion, drags and menu choices on
 * it into calls on the model and the tool manager. Refresh gets a flat list of rows for the
 * current view and makes one item per row, each carrying its entity's address. Handlers of the
 * tree's signals return at once while echo_ is set, so code that changes the tree itself sets it
 * first and puts the former value back. Mouse, menu and Escape events come in through eventFilter,
 * which runs a drag from begin_drag through track_drag to drop or end_drag. A drag has to end
 * before the items are cleared, as it points at them.
 */
#include "dialogs/panels/part_manager_bar.h"

#include <QContextMenuEvent>
#include <QMenu>

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

#include "dialogs/controls/styled_tree.h"
#include "tools/tool_manager.h"
#include "dialogs/panels/part_tree_rows.h"
#include "model/framework/attrib_qvl.h"
#include "model/framework/entity_qvl.h"
#include "model/groups/group.h"
#include "model/groups/group_manager.h"
#include "model/groups/tree_edits.h"
#include "model/design/feature.h"
#include "model/neighbours/shell_neighbour.h"
#include "model/neighbours/tool_manager_interface.h"
#include "model/part/smpart.h"
#include "model/root/active_smpart_manager.h"
#include "model/root/smpart_manager.h"
#include "platform/services/application_globals.h"

namespace dialogs {

namespace {

constexpr int entity_role = Qt::UserRole + 1;

// Each item holds its entity as a plain pointer: the tree is rebuilt after
// every change that could end one.
void set_entity(QTreeWidgetItem* item, ENTITY* entity)
{
    item->setData(0, entity_role, QVariant::fromValue(reinterpret_cast<quintptr>(entity)));
}

// Searches depth first with children ahead of their parent, so of two items for the same entity on
// one branch the deeper one is found. The entity is just compared by address and not read. A null
// entity would match an item that holds none.
QTreeWidgetItem* find_in(QTreeWidgetItem* item, const ENTITY* entity,
                         const std::function<ENTITY*(const QTreeWidgetItem*)>& of)
{
    for (int i = 0; i < item->childCount(); ++i)
        if (QTreeWidgetItem* found = find_in(item->child(i), entity, of))
            return found;
    return of(item) == entity ? item : nullptr;
}

}  // namespace

CPartManagerBar::CPartManagerBar(QWidget* parent) : CVariablesBar(parent)
{
    auto* layout = new QVBoxLayout(this);
    tree_ = new CStyledTreeCtrl(this);
    tree_->setObjectName("part_tree");
    tree_->setHeaderHidden(true);
    tree_->setColumnCount(1);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    tree_->setMouseTracking(true);
    layout->addWidget(tree_);

    auto* buttons = new QHBoxLayout;
    auto* views = new QButtonGroup(this);
    views->setExclusive(true);
    feature_button_ = new QPushButton("Feature View", this);
    feature_button_->setObjectName("feature_view");
    group_button_ = new QPushButton("Group View", this);
    group_button_->setObjectName("group_view");
    for (QPushButton* button : {feature_button_, group_button_}) {
        button->setCheckable(true);
        views->addButton(button);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);

    connect(feature_button_, &QPushButton::clicked, this, [this] { set_view_mode(feature_view); });
    connect(group_button_, &QPushButton::clicked, this, [this] { set_view_mode(group_view); });
    connect(tree_, &QTreeWidget::itemSelectionChanged, this, [this] { on_selection_changed(); });
    connect(tree_, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item, int column) { on_item_changed(item, column); });
    connect(tree_, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { on_expanded(item, true); });
    connect(tree_, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) { on_expanded(item, false); });
    // Qt delivers the mouse and context menu events of a scroll area to its viewport but key
    // presses to the tree itself, so both need the filter.
    tree_->viewport()->installEventFilter(this);
    tree_->installEventFilter(this);
}

CPartManagerBar::~CPartManagerBar() = default;

bool CPartManagerBar::OnInitBar()
{
    // setChecked does not emit clicked, so marking the current view here does not rebuild the
    // tree.
    feature_button_->setChecked(view_mode_ == feature_view);
    group_button_->setChecked(view_mode_ == group_view);
    return true;
}

void CPartManagerBar::set_view_mode(int mode)
{
    view_mode_ = mode;
    Refresh();
}

ENTITY* CPartManagerBar::entity_of(const QTreeWidgetItem* item) const
{
    // An item without a stored address reads as 0 and so gives null, the same as no item.
    return item == nullptr ? nullptr : reinterpret_cast<ENTITY*>(item->data(0, entity_role).value<quintptr>());
}

bool CPartManagerBar::Refresh()
{
    // Cleared before anything else, so a rebuild still queued by RefreshLater finds nothing left
    // to do.
    refresh_pending_ = false;
    smpart_manager* root = get_active_smpart_manager();
    if (root == nullptr)
        return false;
    // dragged_ and drop_target_ point at items that clear() is about to delete.
    if (dragging_)
        end_drag();
    const std::vector<PartTreeRow> rows = view_mode_ == group_view ? group_view_rows(*root) : feature_view_rows(*root);
    // The former value is put back at the end rather than false, so a caller that had already
    // muted the handlers keeps them muted.
    const bool echo = echo_;
    echo_ = true;
    tree_->setUpdatesEnabled(false);
    tree_->clear();
    // The items are built apart from the tree and handed to it at once: a
    // tree told of each item on its own grows slower than the model.
    std::vector<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    QList<QTreeWidgetItem*> top_level;
    for (const PartTreeRow& row : rows) {
        auto* item = new QTreeWidgetItem;
        // A row names its parent by index, and that parent has to come earlier in the list because
        // items holds just the rows built so far. With parents -1, 0, 0 the first row is top level
        // and the other two become its children.
        if (row.parent < 0)
            top_level.push_back(item);
        else
            items[static_cast<std::size_t>(row.parent)]->addChild(item);
        item->setText(0, QString::fromStdString(row.text));
        set_entity(item, row.entity);
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (is_renamable_in_tree(row.entity))
            flags |= Qt::ItemIsEditable;
        // These flags replace Qt's defaults and leave out its drag and drop flags; dragging is
        // done by this panel's own event filter.
        item->setFlags(flags);
        tree_->SetItemColor(item, row.colour);
        items.push_back(item);
    }
    // Expansion is kept by the view and not by the item, so setExpanded has an effect only once
    // the items are in the tree.
    tree_->addTopLevelItems(top_level);
    // Children first: an item is expanded once everything under it is in.
    for (std::size_t i = rows.size(); i-- > 0;)
        if (rows[i].expanded)
            items[i]->setExpanded(true);
    tree_->setUpdatesEnabled(true);
    echo_ = echo;
    return true;
}

void CPartManagerBar::RefreshLater()
{
    if (refresh_pending_)
        return;
    // Further calls before the event loop runs are absorbed: three list edits in a row give one
    // rebuild. With this as the context object, the queued call is dropped if the panel is
    // destroyed first.
    refresh_pending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (refresh_pending_)
                Refresh();
        },
        Qt::QueuedConnection);
}

void CPartManagerBar::DeleteAllItems()
{
    if (dragging_)
        end_drag();
    const bool echo = echo_;
    // Clearing can change the selection, which must not reach the model as if the user had done
    // it.
    echo_ = true;
    tree_->clear();
    echo_ = echo;
}

// A history step that fails leaves the model as it was but reports no
// change, so the tree comes back by itself.
void CPartManagerBar::release_entity()
{
    DeleteAllItems();
    RefreshLater();
}

ENTITY* CPartManagerBar::drawn_entity() const
{
    // The items let go of their entities before the history changes the
    // model (release_entity), so a selected item's entity is alive.
    const QList<QTreeWidgetItem*> selected = tree_->selectedItems();
    return selected.isEmpty() ? nullptr : entity_of(selected.front());
}

QTreeWidgetItem* CPartManagerBar::FindItem(const ENTITY* entity) const
{
    const auto of = [this](const QTreeWidgetItem* item) { return entity_of(item); };
    for (int i = 0; i < tree_->topLevelItemCount(); ++i)
        if (QTreeWidgetItem* found = find_in(tree_->topLevelItem(i), entity, of))
            return found;
    return nullptr;
}

void CPartManagerBar::SelectEntity(ENTITY* entity)
{
    if (entity == nullptr)
        return;
    QTreeWidgetItem* item = FindItem(entity);
    if (item == nullptr)
        return;
    const bool echo = echo_;
    // Without this, on_selection_changed would pick the entity again and, for an attrib_qvl, flip
    // whether its display objects are shown.
    echo_ = true;
    tree_->setCurrentItem(item);
    tree_->scrollToItem(item);
    echo_ = echo;
}

void CPartManagerBar::on_selection_changed()
{
    if (echo_)
        return;
    const QList<QTreeWidgetItem*> selected = tree_->selectedItems();
    ENTITY* entity = selected.isEmpty() ? nullptr : entity_of(selected.front());
    if (entity == nullptr)
        return;
    // Selecting an entity_qvl turns its display objects on, while selecting an attrib_qvl toggles
    // them, so choosing it a second time after another item hides them again. Other entities are
    // neither picked nor redrawn here.
    if (is_entity_qvl(entity))
        static_cast<entity_qvl*>(entity)->set_ShowDisplayObjects(true);
    else if (is_attrib_qvl(entity)) {
        auto* attrib = static_cast<attrib_qvl*>(entity);
        attrib->set_ShowDisplayObjects(!attrib->get_ShowDisplayObjects());
    } else
        return;
    if (IQVLToolManager* tools = services::get_active_tool_manager())
        tools->set_PickedEntity(entity);
    shell_neighbour().redraw_active_view();
}

void CPartManagerBar::on_item_changed(QTreeWidgetItem* item, int column)
{
    // itemChanged is emitted for a change of any item data, not just for an edited text, so
    // highlighting and the like must run with echo_ set or they would end up as renames.
    if (echo_ || column != 0)
        return;
    ENTITY* entity = entity_of(item);
    if (entity == nullptr)
        return;
    rename_in_tree(entity, item->text(0).toStdString());
}

void CPartManagerBar::on_expanded(QTreeWidgetItem* item, bool expanded)
{
    if (echo_)
        return;
    // The state is written to the entity because an item's own expansion is lost when the tree is
    // rebuilt.
    ENTITY* entity = entity_of(item);
    if (is_group(entity))
        static_cast<group*>(entity)->set_Expanded(expanded);
    else if (is_feature(entity))
        static_cast<feature*>(entity)->set_Expanded(expanded);
    else if (is_smpart(entity))
        static_cast<smpart*>(entity)->set_Expanded(expanded);
}

// ---- dragging in the Group View --------------------------------------------------------------------------------

bool CPartManagerBar::begin_drag(QTreeWidgetItem* item)
{
    // Refuses items without an entity, the group manager and anything outside the Group View; the
    // drag state is then left untouched.
    ENTITY* entity = entity_of(item);
    if (entity == nullptr || is_group_manager(entity) || view_mode_ != group_view)
        return false;
    dragged_ = item;
    drop_target_ = nullptr;
    dragging_ = true;
    return true;
}

void CPartManagerBar::set_drop_target(QTreeWidgetItem* item)
{
    if (drop_target_ == item)
        return;
    // The highlight is a change of item data, not a rename.
    const bool echo = echo_;
    echo_ = true;
    if (drop_target_ != nullptr)
        drop_target_->setBackground(0, QBrush());
    drop_target_ = item;
    if (drop_target_ != nullptr)
        drop_target_->setBackground(0, tree_->palette().highlight());
    echo_ = echo;
}

void CPartManagerBar::track_drag(QPoint at)
{
    // There is no image when the dragged item had no visible rectangle, but the drop target is
    // still tracked.
    if (drag_image_ != nullptr)
        drag_image_->move(at - drag_hot_spot_);
    set_drop_target(tree_->itemAt(at));
}

// The image of the dragged item's text on a transparent ground, held by
// the point of the label where the drag began (or by (8, 8) when the drag
// began beside the items).
void CPartManagerBar::show_drag_image(QTreeWidgetItem* item, QPoint at)
{
    const QRect label = tree_->visualItemRect(item);
    if (label.isEmpty())
        return;
    // Green serves as the key colour: the pixmap is filled with it, the text is drawn over it, and
    // the mask then cuts out what is still green.
    const QColor transparent(0, 255, 0);
    QPixmap image(label.size());
    image.fill(transparent);
    {
        QPainter painter(&image);
        painter.setFont(tree_->font());
        painter.setPen(tree_->palette().color(QPalette::Disabled, QPalette::WindowText));
        painter.drawText(QRect(QPoint(0, 0), label.size()), Qt::AlignLeft | Qt::AlignTop, item->text(0));
    }
    image.setMask(image.createMaskFromColor(transparent, Qt::MaskInColor));
    // Counts the item and its ancestors, so a top level item has depth 1 and its child depth 2.
    int depth = 1;
    for (const QTreeWidgetItem* p = item->parent(); p != nullptr; p = p->parent())
        ++depth;
    const QTreeWidgetItem* under = tree_->itemAt(at);
    // Converts the press point from the viewport to the image. At depth 2 with an indentation of
    // 20 and no scrolling, a press at (70, 45) on a row whose top is 40 gives (70 - 40, 45 - 40) =
    // (30, 5), so the image starts out at (40, 40).
    drag_hot_spot_ = under == nullptr
                         ? QPoint(8, 8)
                         : QPoint(tree_->horizontalScrollBar()->value() + at.x() - depth * tree_->indentation(),
                                  at.y() - tree_->visualItemRect(under).top());
    // As a child of the viewport the image is moved in the same coordinates the mouse events
    // carry. Those events pass through it.
    drag_image_ = new QLabel(tree_->viewport());
    drag_image_->setObjectName("drag_image");
    drag_image_->setAttribute(Qt::WA_TransparentForMouseEvents);
    drag_image_->setPixmap(image);
    drag_image_->resize(image.size());
    drag_image_->move(at - drag_hot_spot_);
    drag_image_->show();
}

void CPartManagerBar::drop(QPoint at)
{
    // The target is taken afresh from the release point, which may differ from that of the last
    // move.
    set_drop_target(tree_->itemAt(at));
    QTreeWidgetItem* target = drop_target_;
    QTreeWidgetItem* dragged = dragged_;
    // Both items are copied first because end_drag clears the members. Ending the drag before the
    // model changes also takes the highlight off while the target item still exists.
    end_drag();
    if (target == nullptr || target == dragged)
        return;
    ENTITY* into = entity_of(target);
    // A drop on something other than a group moves nothing and just rebuilds the tree. A drop
    // beside the items, or on the dragged item itself, has already returned above.
    if (is_group(into))
        drop_on_group(entity_of(dragged), into);
    Refresh();
}

void CPartManagerBar::end_drag()
{
    delete drag_image_;
    drag_image_ = nullptr;
    // Takes the highlight off the old target, so that item must still be alive; Refresh and
    // DeleteAllItems therefore call this before they clear the tree.
    set_drop_target(nullptr);
    dragging_ = false;
    dragged_ = nullptr;
    pressed_item_ = nullptr;
}

namespace {

// The manager's items as menu entries; a popup becomes a submenu.
void fill_menu(QMenu& menu, const std::vector<ContextMenuItem>& items)
{
    for (const ContextMenuItem& item : items) {
        if (!item.popup.empty()) {
            fill_menu(*menu.addMenu(QString::fromStdString(item.text)), item.popup);
        } else if (item.is_separator()) {
            menu.addSeparator();
        } else {
            QAction* action = menu.addAction(QString::fromStdString(item.text));
            action->setData(item.command);
            // Only a checked entry is made checkable, so unchecked ones show no empty box.
            action->setCheckable(item.checked);
            action->setChecked(item.checked);
        }
    }
}

// The menu is not opened at a point of a view: tools that pick under the
// menu's point find nothing there and offer only what the picked entity
// gives them.
constexpr ToolPoint no_view_point{-1, -1};

}  // namespace

bool CPartManagerBar::OnContextMenu(QPoint at)
{
    QTreeWidgetItem* item = tree_->itemAt(at);
    auto* manager = dynamic_cast<vm_qvl_tool_manager*>(services::get_active_tool_manager());
    if (item == nullptr || manager == nullptr)
        return false;
    // Selecting the item may already pick its entity through on_selection_changed. The test below
    // covers the rest, an item that was selected before or an entity that handler ignores, without
    // picking twice.
    tree_->setCurrentItem(item);
    if (manager->get_PickedModelEntity() != entity_of(item))
        manager->set_PickedEntity(entity_of(item));
    const std::vector<ContextMenuItem> items = manager->context_menu_items(no_view_point);
    const QPoint global = tree_->viewport()->mapToGlobal(at);
    int chosen = 0;
    if (choose_command) {
        chosen = choose_command(items, global);
    } else {
        QMenu menu(this);
        fill_menu(menu, items);
        // exec returns null when the menu is dismissed, which leaves chosen at 0, meaning no
        // command.
        if (QAction* action = menu.exec(global))
            chosen = action->data().toInt();
    }
    // The command's own result is dropped: true from this method means that a menu was offered,
    // not that a command succeeded.
    if (chosen != 0)
        (void)(run_command ? run_command(chosen) : manager->OnCommand(chosen));
    return true;
}

bool CPartManagerBar::eventFilter(QObject* watched, QEvent* event)
{
    // Escape cancels a running drag without a drop and is kept from the tree; other keys go on as
    // usual.
    if (watched == tree_ && event->type() == QEvent::KeyPress && dragging_ &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        end_drag();
        return true;
    }
    if (watched != tree_->viewport())
        return CVariablesBar::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ContextMenu:
        if (OnContextMenu(static_cast<QContextMenuEvent*>(event)->pos()))
            return true;
        break;
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The press is only remembered and still reaches the tree, so a plain click selects as
        // usual. A press beside the items stores null, and no drag can start from it.
        if (mouse->button() == Qt::LeftButton) {
            pressed_item_ = tree_->itemAt(mouse->position().toPoint());
            press_at_ = mouse->position().toPoint();
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        if (dragging_) {
            track_drag(at);
            return true;
        }
        // A drag starts once the cursor has moved far enough, horizontal and vertical distance
        // added: from (10, 10) to (16, 15) is 6 + 5 = 11, enough for a start distance of 10.
        if (pressed_item_ != nullptr && (mouse->buttons() & Qt::LeftButton) &&
            (at - press_at_).manhattanLength() >= QApplication::startDragDistance()) {
            QTreeWidgetItem* item = pressed_item_;
            // Forgotten before the attempt, so a refused drag is not tried again on each further
            // move.
            pressed_item_ = nullptr;
            if (begin_drag(item)) {
                // The image is first placed by the press point, which fixes the hot spot, and then
                // moved to where the cursor is now.
                show_drag_image(item, press_at_);
                track_drag(at);
                return true;
            }
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        // Releasing any button ends the wait for a drag, but only the left one drops a drag that
        // is running.
        pressed_item_ = nullptr;
        if (dragging_ && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            drop(static_cast<QMouseEvent*>(event)->position().toPoint());
            return true;
        }
        break;
    default:
        break;
    }
    return CVariablesBar::eventFilter(watched, event);
}

}  // namespace dialogs
