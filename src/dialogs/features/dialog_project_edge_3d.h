#pragma once
// Project Edge 3D: which of the three projections brings an edge picked in a
// 3D view onto the sketch plane (0 straight onto it, 1 along the normal of
// the edge's own plane, 2 onto the line where the two planes meet).

#include <QDialog>

class QButtonGroup;

namespace dialogs {

class CDialogProjectEdge3D : public QDialog {
public:
    explicit CDialogProjectEdge3D(QWidget* parent = nullptr);
    // 0 for the first button, 1 for the second, 2 otherwise.
    int GetChoice() const;
    void accept() override;

private:
    int choice_ = 0;
    QButtonGroup* choices_ = nullptr;
};

}  // namespace dialogs
