/*
 * Lets the user switch two flags of a duplicate feature and rebuilds its part after each real
 * change. A toggled box calls its handler, which writes the flag first and then regenerates, so
 * the rebuild sees the new value. Closing only stores the window position and yields a result
 * code, which the seam class turns into an answer for its caller.
 */
#include "dialogs/features/dialog_duplicate.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/shell/window_position.h"
#include "features/duplicate_feature.h"
#include "model/objects/part_regeneration.h"

namespace dialogs {
namespace {

constexpr std::string_view duplicate_position = "DuplicateDialog";

}  // namespace

CDialogDuplicate::CDialogDuplicate(duplicate_feature& feature, QWidget* parent) : QDialog(parent), feature_(feature)
{
    setWindowTitle("Duplicate");
    auto* layout = new QVBoxLayout(this);
    mirror_ = new QCheckBox("Mirror", this);
    mirror_->setObjectName("mirror");
    mirror_->setChecked(feature.get_Mirror());
    swap_ = new QCheckBox("Swap", this);
    swap_->setObjectName("swap");
    swap_->setChecked(feature.get_Swap());
    layout->addWidget(mirror_);
    layout->addWidget(swap_);
    auto* buttons = new QHBoxLayout;
    auto* close = new QPushButton("Close", this);
    close->setObjectName("close");
    close->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    // Connected after the boxes took the feature's flags: filling them is
    // no change.
    connect(mirror_, &QCheckBox::toggled, this, [this](bool on) { OnMirror(on); });
    connect(swap_, &QCheckBox::toggled, this, [this](bool on) { OnSwap(on); });
    connect(close, &QPushButton::clicked, this, [this] { OnClose(); });
    restore_window_position(*this, duplicate_position);
}

void CDialogDuplicate::OnMirror(bool on)
{
    // Compared with the feature, not the box, so a direct call with the present value costs no
    // regeneration.
    if (feature_.get_Mirror() == on)
        return;
    feature_.set_Mirror(on);
    regenerate();
}

void CDialogDuplicate::OnSwap(bool on)
{
    if (feature_.get_Swap() == on)
        return;
    feature_.set_Swap(on);
    regenerate();
}

void CDialogDuplicate::OnClose() { accept(); }

void CDialogDuplicate::done(int result)
{
    // accept and reject both end in done, so the position is stored whichever way the dialog
    // closes.
    store_window_position(*this, duplicate_position);
    QDialog::done(result);
}

void CDialogDuplicate::regenerate()
{
    // Counts the request even when the feature has no part to regenerate.
    ++regenerations_;
    if (smpart* part = feature_.get_SMPart())
        (void)regenerate_part(part);
}

DuplicateDialogOfWindows::DuplicateDialogOfWindows(std::function<QWidget*()> parent, Runner run)
    : parent_(std::move(parent)), run_(std::move(run))
{
}

DuplicateDialog::Answer DuplicateDialogOfWindows::run(duplicate_feature& feature)
{
    CDialogDuplicate dialog(feature, parent_ ? parent_() : nullptr);
    // A given runner replaces exec; any result but Accepted counts as cancel.
    const int result = run_ ? run_(dialog) : dialog.exec();
    return result == QDialog::Accepted ? Answer::close : Answer::cancel;
}

}  // namespace dialogs
