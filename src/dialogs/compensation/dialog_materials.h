#pragma once
// The Materials dialog: the material library of the current unit system in
// a grid (name, Ri, K-factor, Rm, Rp0.2, the last two edited in place), with
// Add Material, Remove, Edit Data, Reset and Units. OK makes the selected
// material current; Cancel puts the library back as it was at opening. The
// rules live in compensation::MaterialsSession; this class only shows them.

#include <QDialog>

#include "compensation/materials_session.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace dialogs {

class CDialogMaterials : public QDialog {
public:
    CDialogMaterials(QWidget* parent, compensation::CMaterialsHolder& holder);

    void accept() override;
    void reject() override;

    // The grid's rows are the library's materials, in order.
    QTableWidget& Grid() { return *grid_; }
    const compensation::MaterialsSession& Session() const { return session_; }

private:
    void FillGrid();
    void OnAddMaterial();
    void OnRemove();
    void OnEditData();
    void OnReset();
    void OnCellChanged(int row, int column);
    void OnSelectionChanged();

    compensation::CMaterialsHolder& holder_;
    compensation::MaterialsSession session_;
    QTableWidget* grid_ = nullptr;
    QLineEdit* name_edit_ = nullptr;
    QPushButton* add_button_ = nullptr;
    bool filling_ = false;  // set while the program fills the grid, so its changes are not user edits
};

}  // namespace dialogs
