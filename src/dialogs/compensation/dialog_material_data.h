#pragma once
// The test-bend data dialog: the measurements of a material's two test
// bends; OK fits the material's coefficients to them and rewrites its block
// in the library. Cancel writes nothing.

#include <array>
#include <string>

#include <QDialog>

#include "compensation/material_record.h"

class QLineEdit;

namespace compensation {
class CMaterialsHolder;
}

namespace dialogs {

class CDialogMaterialData : public QDialog {
public:
    CDialogMaterialData(QWidget* parent, compensation::CMaterialsHolder& holder, std::string material_name);

    const compensation::TestBend& Case(int which) const { return which == 1 ? case1_ : case2_; }
    void accept() override;

private:
    // The edit fields of one case in the order W, Aw, Rd, F1, F2, Ri, t, UL.
    using CaseEdits = std::array<QLineEdit*, 8>;
    CaseEdits add_case(int which, compensation::TestBend& bend);
    void take_field(compensation::TestBend& bend, int field, QLineEdit& edit);
    void show_values();
    void open_height_dialog(compensation::TestBend& bend);

    compensation::CMaterialsHolder& holder_;
    std::string name_;
    compensation::TestBend case1_;
    compensation::TestBend case2_;
    CaseEdits edits1_{};
    CaseEdits edits2_{};
};

}  // namespace dialogs
