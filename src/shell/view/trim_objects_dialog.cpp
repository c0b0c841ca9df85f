/*
 * Builds the dialog's widgets, passes button clicks to the trim tool and copies the tool's choice
 * back into the widgets. The buttons do not call refresh themselves, so a change of the choice
 * shows once refresh is called from outside.
 */
#include "shell/view/trim_objects_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "tools/trim_objects_tool.h"

namespace shell {

CDialogTrimObjects::CDialogTrimObjects(vm_qvl_trim_tool& tool, QWidget* parent) : QDialog(parent), tool_(tool)
{
    setWindowTitle("Trim objects");
    setModal(false);
    source_ = new QCheckBox("Select object to trim (Source)", this);
    cutter_ = new QCheckBox("Select trimming object (Cutter)", this);
    // The checks tell which pick the next click fills; the user reads them,
    // the tool sets them.
    source_->setAttribute(Qt::WA_TransparentForMouseEvents);
    cutter_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Ignoring the mouse is not enough: a check with focus could still be toggled by the space
    // key.
    source_->setFocusPolicy(Qt::NoFocus);
    cutter_->setFocusPolicy(Qt::NoFocus);
    trim_ = new QPushButton("Trim", this);
    undo_ = new QPushButton("Undo", this);
    close_ = new QPushButton("Close", this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(trim_);
    buttons->addWidget(undo_);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(source_);
    layout->addWidget(cutter_);
    layout->addLayout(buttons);

    // The lambdas reach the tool through the stored reference, so the tool must outlive the
    // dialog.
    connect(trim_, &QPushButton::clicked, this, [this] { (void)tool_.trim(); });
    connect(undo_, &QPushButton::clicked, this, [this] { (void)tool_.undo(); });
    connect(close_, &QPushButton::clicked, this, [this] { tool_.close(); });
    // Comes last because refresh writes to both checks and the Trim button.
    refresh();
}

void CDialogTrimObjects::refresh()
{
    const TrimObjectsChoice& choice = tool_.choice();
    source_->setChecked(choice.source_checked);
    cutter_->setChecked(choice.cutter_checked);
    trim_->setEnabled(choice.trim_enabled);
}

}  // namespace shell
