/*
 * Edits a document's comment together with the setting that tells whether this box appears on
 * save. Showing the dialog loads the comment, the setting and the window position, and accept()
 * writes all three back, so Cancel changes none of them. edit_document_comment wraps one such
 * round for callers, and document_properties_on_save reads the same setting that the check box
 * writes.
 */
#include "dialogs/shell/dialog_document_properties.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/shell/window_position.h"
#include "platform/services/settings_profile.h"

namespace dialogs {

namespace {

constexpr const char* section = "DocumentProperties";
constexpr const char* auto_display = "AutoDisplay";
constexpr const char* position_name = "lngDocumentPropertiesDialog";

}  // namespace

// Any stored number but 0 counts as on; accept() writes 1 or 0.
bool document_properties_on_save()
{
    return services::SettingsProfile::current().get_int(section, auto_display, 1) != 0;
}

CDialogDocumentProperties::CDialogDocumentProperties(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Document Properties");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Comment :", this));
    comment_ = new QPlainTextEdit(this);
    comment_->setObjectName("comment");
    // The box a save shows is answered from the keyboard as any other
    // dialog: Tab moves on, Return is OK; a new line in the comment is
    // Shift+Return or Ctrl+Return, as in the mail and chat windows users
    // know.
    comment_->setTabChangesFocus(true);
    comment_->setToolTip("Return: OK. Shift+Return or Ctrl+Return: a new line.");
    // Without the filter the editor would take Return for itself and insert a new line, and the
    // default button would never see the key.
    comment_->installEventFilter(this);
    layout->addWidget(comment_);
    display_on_save_ = new QCheckBox("Display on Save", this);
    display_on_save_->setObjectName("display_on_save");
    layout->addWidget(display_on_save_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
    layout->addWidget(buttons);
    // accept is virtual, so this connection reaches the override below, which saves before
    // closing.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Returning true consumes a key and false passes it on to the editor. Events other than key
// presses in the comment go to the base class.
bool CDialogDocumentProperties::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != comment_ || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Key_Return is the main key and Key_Enter the one on the keypad; both are treated alike.
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))
        comment_->insertPlainText("\n");
    else
        accept();
    // Consumed in both cases: passed on, Shift+Return could add a second line break besides the
    // one inserted here.
    return true;
}

// Every show starts again from m_strComment and the stored setting, so the caller sets the comment
// before exec().
void CDialogDocumentProperties::showEvent(QShowEvent* event)
{
    comment_->setPlainText(QString::fromStdString(m_strComment));
    display_on_save_->setChecked(document_properties_on_save());
    restore_window_position(*this, position_name);
    QDialog::showEvent(event);
}

// The texts and the check box are read while the dialog is still open; the base call comes last
// because it closes the window and ends exec().
void CDialogDocumentProperties::accept()
{
    store_window_position(*this, position_name);
    m_strComment = comment_->toPlainText().toStdString();
    services::SettingsProfile::current().set_int(section, auto_display, display_on_save_->isChecked() ? 1 : 0);
    QDialog::accept();
}

// An emptied comment comes back as an empty string, while nullopt means the dialog was cancelled.
// Callers must keep the two apart, or a comment could not be erased.
std::optional<std::string> edit_document_comment(QWidget* parent, const std::string& comment)
{
    CDialogDocumentProperties dialog(parent);
    dialog.m_strComment = comment;
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.m_strComment;
}

}  // namespace dialogs
