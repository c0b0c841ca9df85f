#pragma once
// The common behaviour of the dialogs that edit a construction line while
// showing the result on it: typed values wait for "Update" (or OK), spins
// rewrite their field, and when the dialog closes the line goes back to its
// opening placement so that the caller's own edit records the change as one
// undo step.

#include <QDialog>

#include <functional>

class QLineEdit;
class QToolButton;
class QWidget;
class construction_line;

namespace dialogs {

class CLinePreviewDialog : public QDialog {
public:
    // Takes the typed values and shows them on the line.
    void OnUpdate();
    void accept() override;
    void reject() override;

protected:
    explicit CLinePreviewDialog(QWidget* parent);

    // Typing into the edit marks the values changed and checks them again.
    void watch(QLineEdit& edit);
    // Writes a field without counting it as the user's change.
    void write_quietly(QLineEdit& edit, const QString& text);
    // The field's number moved by `steps` (+1 is the up arrow) and passed
    // through `limit`, which may clamp it or refuse it. The field keeps its
    // text when it holds no number or the value is refused.
    bool spin(QLineEdit& edit, int steps, bool angle, const std::function<bool(double&)>& limit, double& value);
    // Recomputes the line from its values and redraws it with its plane.
    static void show_placement(construction_line& line);

    // The fields' values into the members; false when any is unusable.
    virtual bool exchange_from_controls() = 0;
    // The members onto the line.
    virtual void apply() = 0;
    // The line as it was opened.
    virtual void put_back() = 0;
    // Enables the buttons the fields allow.
    virtual void validate() = 0;
    // Cancel: the members return to the opening values.
    virtual void forget_edits() {}

    bool changed_ = false;
    // Off while the dialog itself writes the fields.
    bool handling_changes_ = true;
};

// A field's number in the program's number format, trailing zeros removed.
QString value_text(double value, bool angle);
// The edit's text as a number; a decimal comma is accepted.
bool number_in(const QLineEdit& edit, double& value);
// A spin's arrow button, named for the tests.
QToolButton* arrow_button(QWidget* parent, Qt::ArrowType type, const char* name);

}  // namespace dialogs
