/*
 * Walks through the reference edges while the unfold service itself holds the current choice. Step
 * asks the service for its index, and ShowEdge wraps it, hands it back, updates the label and
 * redraws. The dialog remembers only the index found at opening, which reject sends through
 * ShowEdge again.
 */
#include "dialogs/unfold/dialog_ref_edge.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/export_common/spin_arrows.h"
#include "dialogs/unfold/unfold_dialog_sheet.h"
#include "dialogs/unfold/unfold_sheet_host.h"

namespace dialogs {

CDialogRefEdge::CDialogRefEdge(CUnfoldDialogSheet& sheet, QWidget* parent)
    : QDialog(parent), sheet_(sheet), opened_(sheet.Service().GetReferenceEdgeIndex())
{
    setWindowTitle("Ref. edge");
    setWindowIcon(QApplication::windowIcon());
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    edge_ = new QLabel(this);
    edge_->setObjectName("edge");
    spin_ = new SpinArrows(this);
    spin_->setObjectName("edge_spin");
    spin_->on_step = [this](int direction) { Step(direction); };
    row->addWidget(edge_);
    row->addWidget(spin_);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    ShowEdge(opened_);
}

// Expects an index at most one step outside the range, since it wraps to an end and not by
// remainder. With 4 edges, index 4 becomes 0 and -1 becomes 3. The label counts from 1, so index 0
// reads "Edge 1 of 4". With no edges it leaves both the choice and the label alone.
void CDialogRefEdge::ShowEdge(int index)
{
    const int count = sheet_.ReferenceEdgeCount();
    if (count <= 0)
        return;
    if (index >= count)
        index = 0;
    if (index < 0)
        index = count - 1;
    sheet_.Service().ChooseReferenceEdge(index);
    edge_->setText(QString("Edge %1 of %2").arg(index + 1).arg(count));
    if (sheet_.Host() != nullptr)
        sheet_.Host()->RedrawViews();
}

void CDialogRefEdge::Step(int direction)
{
    // Only the sign of the direction counts: any value from 0 up moves one edge forward.
    ShowEdge(sheet_.Service().GetReferenceEdgeIndex() + (direction >= 0 ? 1 : -1));
}

void CDialogRefEdge::accept()
{
    if (sheet_.Host() != nullptr) {
        sheet_.Host()->FocusMainView();
        sheet_.Host()->RedrawViews();
    }
    QDialog::accept();
}

void CDialogRefEdge::reject()
{
    ShowEdge(opened_);
    QDialog::reject();
}

void ShowRefEdgeDialog(CUnfoldDialogSheet& sheet)
{
    // A negative index means no edge is chosen, so there would be nothing to step from or to put
    // back.
    if (sheet.Service().GetReferenceEdgeIndex() < 0)
        return;
    CDialogRefEdge dialog(sheet, &sheet);
    dialog.exec();
}

}  // namespace dialogs
