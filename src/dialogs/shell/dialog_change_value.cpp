/*
 * Lets the user type or step one number and hands it back with the sign rule applied. The caller's
 * signed value stays in m_dblValue until OK, while edit_value_ holds the number last read from or
 * written to the field. Stepping and accepting both go through ReadEditValue first, so text that
 * is not a number blocks either one.
 */
#include "dialogs/shell/dialog_change_value.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

#include "dialogs/shell/number_field.h"
#include "dialogs/shell/window_position.h"
#include "platform/services/messages.h"

namespace dialogs {

namespace {

// One key for all captions, so every use of this dialog shares the same window position.
constexpr std::string_view change_value_position_name = "ChangeValue";

}  // namespace

CDialogChangeValue::CDialogChangeValue(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Change Value");
    setWindowIcon(QApplication::windowIcon());
    auto* layout = new QHBoxLayout(this);
    edit_ = new QLineEdit(this);
    edit_->setObjectName("value");
    layout->addWidget(edit_);
    auto* spin = new QVBoxLayout;
    spin->setSpacing(0);
    auto* up = new QToolButton(this);
    up->setObjectName("up");
    up->setArrowType(Qt::UpArrow);
    auto* down = new QToolButton(this);
    down->setObjectName("down");
    down->setArrowType(Qt::DownArrow);
    spin->addWidget(up);
    spin->addWidget(down);
    layout->addLayout(spin);
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("ok");
    ok->setDefault(true);
    layout->addWidget(ok);
    connect(up, &QToolButton::clicked, this, [this] { StepBy(1); });
    connect(down, &QToolButton::clicked, this, [this] { StepBy(-1); });
    connect(ok, &QPushButton::clicked, this, &CDialogChangeValue::accept);
}

// The caption and value must be set before the first show; later shows keep the text already in
// the field.
void CDialogChangeValue::showEvent(QShowEvent* event)
{
    if (!initialised_) {
        initialised_ = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CDialogChangeValue::OnInitDialog()
{
    edit_value_ = std::fabs(m_dblValue);
    edit_->setText(QString::fromStdString(number_field_text(edit_value_)));
    if (!m_strCaption.empty())
        setWindowTitle(QString::fromStdString(m_strCaption));
    if (m_blnRestorePosition)
        restore_window_position(*this, change_value_position_name);
    edit_->setFocus();
    // With everything selected, typing replaces the old number at once.
    edit_->selectAll();
}

// Brings edit_value_ up to date with the typed text. On failure it shows the message and returns
// the focus, and the callers stop there.
bool CDialogChangeValue::ReadEditValue()
{
    if (!read_number_field(edit_->text().toStdString(), edit_value_)) {
        services::message_box(number_field_message);
        edit_->setFocus();
        return false;
    }
    return true;
}

bool CDialogChangeValue::StepBy(int notches)
{
    if (!ReadEditValue())
        return false;
    // The step starts from the text as typed: 2.5 goes up to 3.5, and 0.5 goes down to -0.5.
    edit_value_ += notches;
    edit_->setText(QString::fromStdString(number_field_text(edit_value_)));
    return true;
}

void CDialogChangeValue::accept()
{
    if (!ReadEditValue())
        return;
    // The old sign is applied to the field. For a value of -30, entering 45 gives -45 and entering
    // -5 gives 5. An old value of 0 counts as positive.
    m_dblValue = m_dblValue < 0.0 ? -edit_value_ : edit_value_;
    // The position is stored on OK even if m_blnRestorePosition is off; Cancel does not store it.
    store_window_position(*this, change_value_position_name);
    QDialog::accept();
}

bool ask_change_value(QWidget* parent, const std::string& caption, double& value)
{
    CDialogChangeValue dialog(parent);
    dialog.m_strCaption = caption;
    dialog.m_dblValue = value;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = dialog.m_dblValue;
    return true;
}

}  // namespace dialogs
