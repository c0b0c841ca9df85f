#pragma once
// The height dialog: where the inner radius of a test bend cannot be
// measured, the user lays a pin of diameter D into the bend and measures the
// total height H; OK computes the inner radius from D, H and the thickness.
// Cancel changes nothing.

#include <QDialog>

class QLineEdit;

namespace dialogs {

class CDialogTestBendHeight : public QDialog {
public:
    CDialogTestBendHeight(QWidget* parent, double t, double D, double H, double Ri);

    double D() const { return D_; }
    double H() const { return H_; }
    double Ri() const { return Ri_; }

    void accept() override;

private:
    QLineEdit* height_edit_ = nullptr;
    QLineEdit* diameter_edit_ = nullptr;
    double D_ = 0;
    double H_ = 0;
    double t_ = 0;
    double Ri_ = 0;
};

}  // namespace dialogs
