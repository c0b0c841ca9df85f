#pragma once
// How a dialog or panel shows that a typed value cannot be taken: a line of
// text beside its action button, kept up to date as the user types, saying
// which field and why (the words come from field_check.h). Where the button
// stays pressable (an Apply or OK that checks when pressed, Return in a
// panel), a press on it shows the same words in a message box and hands the
// keyboard to the field, so the user can mend it at once. Nothing typed is
// thrown away.

#include <QLabel>

#include <optional>
#include <string>

#include "dialogs/shell/field_check.h"

namespace dialogs {

class FieldCheckLine : public QLabel {
public:
    // Named "field_check" for tests and step scripts.
    explicit FieldCheckLine(QWidget* parent = nullptr);

    // The refusal shown, or an empty line when every field is fine.
    void show_refusal(const std::optional<FieldRefusal>& refusal);
    std::string shown_text() const { return text().toStdString(); }
};

// A press that the refusal stops: the message box, then the keyboard to the
// field (when there is one) with its text selected.
void tell_refusal(const FieldRefusal& refusal, QWidget* field);

}  // namespace dialogs
