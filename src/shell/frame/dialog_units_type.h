#pragma once
// The first start's question whether the system works in inches or
// millimetres, and the notice shown while a document is exported for AutoCAD.

#include <QDialog>

class QRadioButton;

class CDialogUnitsType : public QDialog {
public:
    explicit CDialogUnitsType(QWidget* parent = nullptr);
    // 0 inches, 1 millimetres (the choice when the radios are not touched).
    int units_type() const;
    QRadioButton* inches_button() const { return inches_; }

private:
    QRadioButton* inches_ = nullptr;
    QRadioButton* millimeters_ = nullptr;
};

class CDialogAutoCadExportWait : public QDialog {
public:
    explicit CDialogAutoCadExportWait(QWidget* parent = nullptr);
};
