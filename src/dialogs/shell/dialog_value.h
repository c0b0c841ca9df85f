#pragma once
// The one-value dialog through which panels and dialogs ask for a single
// value: a spin step, a count, a line width, a default name. It edits one
// text only; converting and checking it is the opener's business (see the
// ask_* helpers below, which follow the openers' common rules).

#include <optional>
#include <string>

#include <QDialog>

class QLineEdit;

namespace dialogs {

class CDialogValue : public QDialog {
public:
    explicit CDialogValue(QWidget* parent = nullptr);

    // Empty keeps the caption "Snap Value".
    std::string m_strCaption;
    // Set by the opener before the dialog runs, read by it afterwards.
    std::string m_strValue;

    // Shows the caption and the value; the opener calls it through exec().
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    void OnValueChanged(const QString& text);

    QLineEdit* edit_ = nullptr;
    // Off while the dialog itself writes the edit, so that is no user change.
    bool change_notifications_armed_ = true;
    bool initialised_ = false;
};

// Runs the dialog modally with caption and value; the typed text on Enter
// when it is not empty, nothing on Cancel or an empty text.
std::optional<std::string> ask_value_text(QWidget* parent, const std::string& caption, const std::string& value);

// A spin step: shown with 8 decimals, trailing zeros removed; accepted when
// greater than 0 and at least 1e-8. True when step changed.
bool ask_spin_step(QWidget* parent, double& step, const std::string& caption = {});
// An offset: 0 and above accepted, a magnitude below 1e-8 stored as exactly 0.
bool ask_offset(QWidget* parent, double& offset, const std::string& caption);
// A count or position shown with "%d" and read like atoi. True when changed.
bool ask_integer(QWidget* parent, int& value, const std::string& caption = {});
// A name, shown and taken unchanged. True when a non-empty text was entered.
bool ask_name(QWidget* parent, std::string& name, const std::string& caption);

}  // namespace dialogs
