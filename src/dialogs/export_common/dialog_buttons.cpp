/*
 * Builds an OK and Cancel row as a QDialogButtonBox owned by the dialog and relabels it from the
 * string table. The OK button is returned so that the caller can enable and disable it as the
 * input changes.
 */
#include "dialogs/export_common/dialog_buttons.h"

#include "platform/services/string_ids.h"
#include "platform/services/string_table.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace dialogs {

QPushButton* add_ok_cancel_buttons(QDialog& dialog, QBoxLayout& layout)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setText(QString::fromStdString(services::load_string(services::ids::IDS_OK)));
    buttons->button(QDialogButtonBox::Cancel)
        ->setText(QString::fromStdString(services::load_string(services::ids::IDS_CANCEL)));
    layout.addWidget(buttons);
    // QDialog::accept is virtual, so a dialog that overrides accept() has its own version run on
    // OK.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return ok;
}

}  // namespace dialogs
