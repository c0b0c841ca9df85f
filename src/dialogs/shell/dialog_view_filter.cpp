/*
 * Lets the user tick which parts and model kinds a view displays, and applies each tick to the
 * view at once. The list has a fixed order: the imported model, then the pipe model if
 * pipe_offered_ is set, then the parts. LoadControls builds that order from the view and
 * StoreControls reads it back by row number, so the two must change together. Refresh settles
 * pipe_offered_ before loading; with no view the list stays empty and nothing is stored.
 */
#include "dialogs/shell/dialog_view_filter.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/shell/window_position.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/services/string_table.h"

namespace dialogs {

namespace {

constexpr std::string_view view_filter_position_name = "ViewFilterDialog";
constexpr int imported_model_text = 41491;
constexpr int pipe_model_text = 62000;
// Item data: the part an item stands for (none for the model items).
constexpr int part_role = Qt::UserRole;

QListWidgetItem* add_item(QListWidget& list, const QString& text, bool checked, smpart* part)
{
    // Passing the list as parent inserts the item straight away, so the calls below already emit
    // itemChanged; LoadControls sets loading_ for that reason.
    auto* item = new QListWidgetItem(text, &list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    // The item holds a bare pointer and does not own the part, so the list has to be reloaded
    // before a deleted part's row is used again.
    item->setData(part_role, QVariant::fromValue(static_cast<void*>(part)));
    return item;
}

smpart* part_of(const QListWidgetItem& item) { return static_cast<smpart*>(item.data(part_role).value<void*>()); }

}  // namespace

CDialogViewFilter::CDialogViewFilter(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("View Filter");
    setWindowIcon(QApplication::windowIcon());
    setModal(false);
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel("Select Parts to view", this));
    list_ = new QListWidget(this);
    list_->setObjectName("parts");
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    left->addWidget(list_);
    layout->addLayout(left, 1);
    auto* buttons = new QVBoxLayout;
    auto* close = new QPushButton("Close", this);
    close->setObjectName("close");
    close->setDefault(true);
    auto* select_all = new QPushButton("Select All", this);
    select_all->setObjectName("select_all");
    buttons->addWidget(close);
    buttons->addWidget(select_all);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &CDialogViewFilter::accept);
    connect(select_all, &QPushButton::clicked, this, &CDialogViewFilter::OnSelectAll);
    connect(list_, &QListWidget::itemChanged, this, [this] { OnItemChanged(); });
}

void CDialogViewFilter::showEvent(QShowEvent* event)
{
    // Restored on the first show only; later shows leave the dialog where it was.
    if (!position_restored_) {
        position_restored_ = true;
        restore_window_position(*this, view_filter_position_name);
    }
    QDialog::showEvent(event);
}

void CDialogViewFilter::Refresh()
{
    pipe_offered_ = view_ != nullptr && view_->HasPipeBodies();
    LoadControls();
}

void CDialogViewFilter::LoadControls()
{
    // Without the flag, the first row added would trigger StoreControls, which would clear the
    // view's part list before it had been read.
    loading_ = true;
    list_->clear();
    if (view_ != nullptr) {
        add_item(*list_, QString::fromStdString(services::load_string(imported_model_text)),
                 view_->GetShowImportedModel(), nullptr);
        if (pipe_offered_)
            add_item(*list_, QString::fromStdString(services::load_string(pipe_model_text)), view_->GetShowPipeModel(),
                     nullptr);
        const ENTITY_LIST& viewed = view_->ViewedParts();
        if (smpart_manager* root = view_->ModelRoot())
            for (smpart* part = root->get_FirstSMPart(); part != nullptr; part = part->get_NextSMPart())
                add_item(*list_, QString::fromStdString(part->get_SMPartName()), viewed.contains(part), part);
    }
    loading_ = false;
}

void CDialogViewFilter::StoreControls()
{
    // An empty list says nothing about the user's choice, so the view is left alone; the test also
    // guarantees that row 0 exists below.
    if (view_ == nullptr || list_->count() == 0)
        return;
    // A reference to the view's own list, rebuilt in full from the ticks.
    ENTITY_LIST& viewed = view_->ViewedParts();
    viewed.clear();
    // With the pipe row and three parts, the parts sit in rows 2 to 4; without it, in rows 1 to 3.
    const int first_part_row = pipe_offered_ ? 2 : 1;
    for (int row = first_part_row; row < list_->count(); ++row) {
        const QListWidgetItem& item = *list_->item(row);
        if (item.checkState() == Qt::Checked)
            if (smpart* part = part_of(item))
                viewed.add(part);
    }
    view_->SetShowImportedModel(list_->item(0)->checkState() == Qt::Checked);
    if (pipe_offered_ && list_->count() > 1)
        view_->SetShowPipeModel(list_->item(1)->checkState() == Qt::Checked);
}

void CDialogViewFilter::OnItemChanged()
{
    if (loading_ || view_ == nullptr)
        return;
    StoreControls();
    // Runs after the store so that the view redraws from the new choices.
    view_->UpdateDisplayedObjects();
}

// Highlights the rows but leaves their ticks alone, so the view does not change.
void CDialogViewFilter::OnSelectAll() { list_->selectAll(); }

// Only the position is left to save, since the ticks took effect as they were made.
void CDialogViewFilter::accept()
{
    store_window_position(*this, view_filter_position_name);
    QDialog::accept();
}

}  // namespace dialogs
