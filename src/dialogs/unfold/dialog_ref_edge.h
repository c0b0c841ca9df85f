#pragma once
// "Ref. edge": steps through the candidate reference (start) edges of the
// automatic start surface; the chosen edge is shown in the view at every
// step. OK keeps the edge, Cancel puts back the one chosen at opening.

#include <QDialog>

class QLabel;

namespace dialogs {

class CUnfoldDialogSheet;
class SpinArrows;

class CDialogRefEdge : public QDialog {
public:
    explicit CDialogRefEdge(CUnfoldDialogSheet& sheet, QWidget* parent = nullptr);

    // The spin: +1 the next edge, -1 the one before; past either end it
    // wraps round.
    void Step(int direction);

    void accept() override;
    void reject() override;

private:
    void ShowEdge(int index);

    CUnfoldDialogSheet& sheet_;
    const int opened_;
    QLabel* edge_;
    SpinArrows* spin_;
};

// "Ref. edge..." of the Automatic and Manual pages: runs the dialog when
// the start surface has a chosen edge.
void ShowRefEdgeDialog(CUnfoldDialogSheet& sheet);

}  // namespace dialogs
