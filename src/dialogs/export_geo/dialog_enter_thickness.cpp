/*
 * Offers the thicknesses found in the parts in an editable list, so the user can pick one or type
 * another. Each change of text or selection runs Validate, and accept() parses the current text
 * into m_dblThickness. The result therefore has the precision of the displayed text, not that of
 * the original list value.
 */
#include "dialogs/export_geo/dialog_enter_thickness.h"

#include "dialogs/export_common/dialog_buttons.h"
#include "options/options_holder.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace dialogs {

CDialogEnterThickness::CDialogEnterThickness(QWidget* parent) : QDialog(parent), list_(new QComboBox(this))
{
    setWindowTitle("Enter thickness");
    list_->setEditable(true);
    // A typed value is only read as text; Enter must not add it to the list.
    list_->setInsertPolicy(QComboBox::NoInsert);
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(this);
    auto* form = new QFormLayout(group);
    form->addRow(new QLabel("Different thicknesses found", group));
    form->addRow("Thickness", list_);
    layout->addWidget(group);
    ok_ = add_ok_cancel_buttons(*this, *layout);
    connect(list_, &QComboBox::editTextChanged, this, [this] { Validate(); });
    connect(list_, &QComboBox::currentIndexChanged, this, [this] { Validate(); });
}

int CDialogEnterThickness::exec()
{
    OnInitDialog();
    return QDialog::exec();
}

void CDialogEnterThickness::OnInitDialog()
{
    list_->clear();
    for (double t : m_thicknesses)
        list_->addItem(QString::fromStdString(COptionsHolder::FormatValue(t, false, true)));
    // Adding the first item to an empty combo box already selects it, so this call may change
    // nothing and send no signal. Validate is therefore called explicitly.
    list_->setCurrentIndex(list_->count() > 0 ? 0 : -1);
    Validate();
}

void CDialogEnterThickness::Validate()
{
    std::string text = list_->currentText().toStdString();
    double v = 0.0;
    const bool number = COptionsHolder::IsNumberText(text) && COptionsHolder::ParseDouble(text, v);
    // The thickness must be positive and at least 1e-8: 1.5 passes, while 0, -1 and 1e-9 disable
    // OK.
    ok_->setEnabled(number && v >= 0.0 && std::fabs(v) >= 1e-8);
}

void CDialogEnterThickness::accept()
{
    if (!ok_->isEnabled())
        return;
    double v = 0.0;
    if (COptionsHolder::ParseDouble(list_->currentText().toStdString(), v))
        m_dblThickness = v;
    QDialog::accept();
}

}  // namespace dialogs
