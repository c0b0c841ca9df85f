/*
 * Asks for a part name and lets it through only when the sheet accepts it. Edits to the field go
 * through Validate, which has the sheet check the text, shows its answer and switches OK. Nothing
 * is written to the sheet until accept, so Cancel has nothing to undo.
 */
#include "dialogs/unfold/dialog_part_name.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/unfold/unfold_dialog_sheet.h"
#include "dialogs/unfold/unfold_select_page.h"

namespace dialogs {

CDialogPartName::CDialogPartName(CUnfoldDialogSheet& sheet, QWidget* parent) : QDialog(parent), sheet_(sheet)
{
    setWindowTitle("Part name");
    setWindowIcon(QApplication::windowIcon());
    auto* grid = new QGridLayout(this);
    message_ = new QLabel(QString::fromStdString(sheet.GetMessageText()), this);
    message_->setObjectName("message");
    grid->addWidget(message_, 0, 0, 1, 2);
    grid->addWidget(new QLabel("Part name", this), 1, 0);
    name_ = new QLineEdit(QString::fromStdString(sheet.SelectPage().PartName()), this);
    name_->setObjectName("name");
    grid->addWidget(name_, 1, 1);
    auto* set_default = new QPushButton("Set to default", this);
    set_default->setObjectName("set_default");
    grid->addWidget(set_default, 2, 0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setObjectName("ok");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
    grid->addWidget(buttons, 2, 1);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(set_default, &QPushButton::clicked, this, [this] { OnSetToDefault(); });
    connect(name_, &QLineEdit::textChanged, this, [this] {
        if (ready_)
            Validate();
    });
    // From here on edits validate themselves; the first check is made by hand because no edit has
    // happened yet.
    ready_ = true;
    Validate();
}

bool CDialogPartName::Validate()
{
    std::string error;
    const bool valid = sheet_.CheckPartName(name_->text().toStdString(), error);
    message_->setText(QString::fromStdString(error));
    ok_->setEnabled(valid);
    return valid;
}

void CDialogPartName::OnSetToDefault()
{
    // Holds back the check that setText would set off, so the new name is checked once, below.
    // That direct call also covers a field that already held this text, where Qt sends no
    // textChanged. A default of "Part" with counter 3 gives "Part 3".
    ready_ = false;
    name_->setText(
        QString::fromStdString(sheet_.m_settings.m_strPartNameDefault + " " + std::to_string(sheet_.m_nPartCounter)));
    ready_ = true;
    Validate();
}

void CDialogPartName::accept()
{
    // Checks again at the last moment; a refused name keeps the dialog open with the reason shown.
    if (!Validate())
        return;
    sheet_.WritePartName(name_->text().toStdString());
    QDialog::accept();
}

}  // namespace dialogs
