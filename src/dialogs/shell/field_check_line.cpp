/*
 * Keeps a red line of text in step with the current refusal, and answers a stopped press with a
 * message box before moving the keyboard to the field.
 */
#include "dialogs/shell/field_check_line.h"

#include <QLineEdit>

#include "platform/services/messages.h"

namespace dialogs {

FieldCheckLine::FieldCheckLine(QWidget* parent) : QLabel(parent)
{
    setObjectName("field_check");
    setWordWrap(true);
    // Refusals quote typed text, which automatic format detection could take for markup.
    setTextFormat(Qt::PlainText);
    // The colour of a warning, so the line is seen beside a greyed button.
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, QColor(176, 0, 0));
    setPalette(colours);
}

void FieldCheckLine::show_refusal(const std::optional<FieldRefusal>& refusal)
{
    const QString wanted = refusal ? QString::fromStdString(refusal->text) : QString();
    if (text() != wanted)
        setText(wanted);
}

void tell_refusal(const FieldRefusal& refusal, QWidget* field)
{
    services::message_box(refusal.text, "Korvane", services::MessageButtons::ok, services::MessageIcon::warning);
    // A disabled field cannot take the keyboard, so the message alone is left.
    if (field == nullptr || !field->isEnabled())
        return;
    field->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
}

}  // namespace dialogs
