/*
 * Turns a list of ticked snap kinds into one bit mask and hands it to the active model root at
 * each change. Row i of the list stands for kinds[i], and ApplyFilter relies on that order to
 * build mask_ from the ticks. SetMask and SetAllChecked change several ticks under applying_ and
 * then apply them once. Closing writes mask_ to the Designer options.
 */
#include "dialogs/shell/dialog_snap_points_filter.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/shell/window_position.h"
#include "model/framework/active_model_root.h"
#include "model/root/smpart_manager.h"
#include "options/options_designer.h"
#include "options/options_holder.h"
#include "platform/services/string_table.h"

namespace dialogs {

CDialogSnapPointsFilter::CDialogSnapPointsFilter(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Snap Points Filter");
    setWindowIcon(QApplication::windowIcon());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Select snaps", this));
    list_ = new QListWidget(this);
    list_->setObjectName("snaps");
    for (const Kind& kind : kinds) {
        const std::string text = services::load_string(kind.string_id);
        auto* item = new QListWidgetItem(QString::fromStdString(text.empty() ? kind.text : text), list_);
        // Leaving out the selectable flag means a row can be ticked but not highlighted.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    layout->addWidget(list_);
    auto* buttons = new QDialogButtonBox(this);
    auto* close = buttons->addButton("Close", QDialogButtonBox::AcceptRole);
    close->setObjectName("close");
    all_on_ = buttons->addButton("All On", QDialogButtonBox::ActionRole);
    all_on_->setObjectName("all_on");
    all_off_ = buttons->addButton("All Off", QDialogButtonBox::ActionRole);
    all_off_->setObjectName("all_off");
    layout->addWidget(buttons);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(all_on_, &QPushButton::clicked, this, [this] { OnAllOn(); });
    connect(all_off_, &QPushButton::clicked, this, [this] { OnAllOff(); });
    // Connected after the list is filled, so creating the rows does not apply a filter.
    connect(list_, &QListWidget::itemChanged, this, [this] {
        if (!applying_)
            ApplyFilter();
    });
    restore_window_position(*this, position_name);
    // Made hidden: the model root's kinds stay until a mask is shown.
    UpdateButtons();
}

// Sharing one bit is enough for a tick, so the resulting mask can be wider than the one given:
// mask 1 ticks "End points", whose bits are 5, and mask_ becomes 5.
void CDialogSnapPointsFilter::SetMask(int mask)
{
    // Each setCheckState that changes a row emits itemChanged; without the flag the model root
    // would be given half-finished masks.
    applying_ = true;
    for (int i = 0; i < list_->count(); ++i)
        list_->item(i)->setCheckState((mask & kinds[static_cast<std::size_t>(i)].mask) != 0 ? Qt::Checked
                                                                                            : Qt::Unchecked);
    applying_ = false;
    ApplyFilter();
}

void CDialogSnapPointsFilter::ApplyFilter()
{
    mask_ = 0;
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->checkState() == Qt::Checked)
            mask_ += kinds[static_cast<std::size_t>(i)].mask;
    // With no active root, or one of another type, the cast gives null and only mask_ changes.
    if (auto* root = dynamic_cast<smpart_manager*>(find_active_model_root()))
        root->set_SnapTypes(mask_);
    UpdateButtons();
}

void CDialogSnapPointsFilter::UpdateButtons()
{
    bool some_on = false;
    bool some_off = false;
    for (int i = 0; i < list_->count(); ++i) {
        const bool on = list_->item(i)->checkState() == Qt::Checked;
        some_on = some_on || on;
        some_off = some_off || !on;
    }
    const bool empty = list_->count() == 0;
    all_on_->setEnabled(empty || some_off);
    all_off_->setEnabled(empty || some_on);
}

void CDialogSnapPointsFilter::SetAllChecked(bool on)
{
    applying_ = true;
    for (int i = 0; i < list_->count(); ++i)
        list_->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    applying_ = false;
    ApplyFilter();
}

void CDialogSnapPointsFilter::OnAllOn() { SetAllChecked(true); }

void CDialogSnapPointsFilter::OnAllOff() { SetAllChecked(false); }

// reject() leads here too, so Escape also stores the position and mask. mask_ is 0 until
// ApplyFilter has run.
void CDialogSnapPointsFilter::accept()
{
    store_window_position(*this, position_name);
    if (COptionsHolder::HasGeneral())
        COptionsHolder::GetDesigner().SetSnapPointsType(mask_);
    QDialog::accept();
}

}  // namespace dialogs
