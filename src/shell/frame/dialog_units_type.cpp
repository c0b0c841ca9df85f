/*
 * Builds two small dialogs in code: a choice between two unit radios that is read back as a
 * number, and a modeless wait notice.
 */
#include "shell/frame/dialog_units_type.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CDialogUnitsType::CDialogUnitsType(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Units type");
    auto* group = new QGroupBox("Select units to run", this);
    inches_ = new QRadioButton("Inches", group);
    millimeters_ = new QRadioButton("Millimeters", group);
    millimeters_->setChecked(true);
    auto* group_layout = new QVBoxLayout(group);
    group_layout->addWidget(inches_);
    group_layout->addWidget(millimeters_);
    auto* close = new QPushButton("Close", this);
    // As the default button, Close also answers the Enter key.
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(close, 0, Qt::AlignRight);
}

// Only the inches radio is read: the two exclude each other within their group box, so anything
// but inches means 1. The untouched dialog therefore gives 1, even when dismissed with Escape.
int CDialogUnitsType::units_type() const { return inches_->isChecked() ? 0 : 1; }

CDialogAutoCadExportWait::CDialogAutoCadExportWait(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Korvane");
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Exporting document for AutoCAD.\n\nPlease Wait...", this));
}
