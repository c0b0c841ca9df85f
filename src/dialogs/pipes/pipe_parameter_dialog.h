#pragma once
// The one frame every pipe kind's parameter dialog is made from: one field
// per value of the kind's table, the measure choice, the split marks, the
// link form where the kind has one, OK and Cancel. The kind's picture with
// the fields placed on it is still to come; until then the fields stand in a
// column, named by their values.

#include "dialogs/pipes/pipe_builder_call.h"

#include <QDialog>

#include <optional>
#include <vector>

class QAbstractButton;
class QLabel;
class QLineEdit;

namespace pipe_dialogs {

class PipeParameterDialog : public QDialog {
public:
    // Loads the kind's values for units from the profile; builders carry out
    // OK's build and must outlive the dialog.
    PipeParameterDialog(const PipeKind& kind, PipeUnits units, PipeBuilders& builders, QWidget* parent = nullptr);

    const PipeValues& values() const { return values_; }
    // The field of a value (edit or button), for tests and the picture to come.
    QWidget* field(std::string_view value_name) const;
    // The live minor diameter of the slant cut or the cone-cylinder's angle.
    QString derived_text() const;

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Field {
        const PipeValueSpec* spec;
        QLineEdit* edit = nullptr;                 // real and count values
        std::vector<QAbstractButton*> buttons;     // measure, link form: one per choice; split: one
    };
    void show_values();
    // The fields' values in a copy; the first field without a number is
    // reported and focused, and nothing is returned.
    std::optional<PipeValues> transferred_values();
    void update_derived_text();

    PipeValues values_;
    PipeBuilders& builders_;
    std::vector<Field> fields_;
    QLabel* derived_ = nullptr;
    bool position_restored_ = false;
};

}  // namespace pipe_dialogs
