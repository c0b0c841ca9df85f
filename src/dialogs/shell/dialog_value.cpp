/*
 * Edits one line of text in a small dialog without buttons and wraps it in helpers that convert
 * and check the result. The opener fills m_strCaption and m_strValue, the first show copies them
 * into the widgets, and each non-empty edit is written back to m_strValue. The ask_ helpers all
 * run through ask_value_text and change the caller's variable only when they return true.
 */
#include "dialogs/shell/dialog_value.h"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>

#include "platform/services/c_locale.h"
#include "platform/services/number_text.h"

namespace dialogs {

CDialogValue::CDialogValue(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Snap Value");
    setWindowIcon(QApplication::windowIcon());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 2, 3, 2);
    edit_ = new QLineEdit(this);
    edit_->setObjectName("value");
    layout->addWidget(edit_);
    // The dialog has no buttons: Enter confirms, Escape and the close box cancel.
    connect(edit_, &QLineEdit::returnPressed, this, &QDialog::accept);
    connect(edit_, &QLineEdit::textChanged, this, &CDialogValue::OnValueChanged);
}

void CDialogValue::showEvent(QShowEvent* event)
{
    // Loading waits for the first show because the opener sets the members after construction; a
    // later show keeps the text as it is.
    if (!initialised_) {
        initialised_ = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CDialogValue::OnInitDialog()
{
    if (!m_strCaption.empty())
        setWindowTitle(QString::fromStdString(m_strCaption));
    change_notifications_armed_ = false;
    // setText emits textChanged before it returns, so the flag is off exactly around this call.
    edit_->setText(QString::fromStdString(m_strValue));
    change_notifications_armed_ = true;
    edit_->setFocus();
}

// Clearing "12" in one go keeps "12", while deleting it character by character keeps "1".
void CDialogValue::OnValueChanged(const QString& text)
{
    // An emptied field keeps the last value it showed.
    if (change_notifications_armed_ && !text.isEmpty())
        m_strValue = text.toStdString();
}

std::optional<std::string> ask_value_text(QWidget* parent, const std::string& caption, const std::string& value)
{
    CDialogValue dialog(parent);
    dialog.m_strCaption = caption;
    dialog.m_strValue = value;
    if (dialog.exec() != QDialog::Accepted || dialog.m_strValue.empty())
        return std::nullopt;
    return dialog.m_strValue;
}

bool ask_spin_step(QWidget* parent, double& step, const std::string& caption)
{
    const auto text = ask_value_text(parent, caption, services::format_number(step, 8, true));
    if (!text)
        return false;
    const double entered = services::c_atof(*text);
    // Written as a negated comparison so that NaN is refused too. A step of 1e-9 is refused as
    // well; with 8 decimals it would show as 0.
    if (!(entered > 0.0) || std::fabs(entered) < 1e-8)
        return false;
    step = entered;
    return true;
}

bool ask_offset(QWidget* parent, double& offset, const std::string& caption)
{
    const auto text = ask_value_text(parent, caption, services::format_number(offset, 8, true));
    if (!text)
        return false;
    const double entered = services::c_atof(*text);
    if (!(entered >= 0.0))
        return false;
    // An entry of 5e-9 becomes 0.0, so callers can compare with zero exactly.
    offset = std::fabs(entered) < 1e-8 ? 0.0 : entered;
    return true;
}

bool ask_integer(QWidget* parent, int& value, const std::string& caption)
{
    const auto text = ask_value_text(parent, caption, services::format_int(value));
    if (!text)
        return false;
    // No range is checked here; limits are up to the caller.
    value = services::c_atoi(*text);
    return true;
}

bool ask_name(QWidget* parent, std::string& name, const std::string& caption)
{
    const auto text = ask_value_text(parent, caption, name);
    if (!text)
        return false;
    name = *text;
    return true;
}

}  // namespace dialogs
