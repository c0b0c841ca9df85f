#pragma once
// The one frame every pipe kind's parameter dialog is made from: the kind's
// picture with a field standing on each dimension, beside it the wall section
// with the thickness and the measure choice, the split picture with a check
// button on each mark, the link form with its preview where the kind has one,
// OK and Cancel. The pictures come from the program data; without them the
// fields keep their places on a blank ground.

#include "dialogs/pipes/pipe_builder_call.h"

#include <QDialog>

#include <optional>
#include <vector>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPixmap;

namespace pipe_dialogs {

// A picture of the pipe dialogs by its bitmap id; null when it is missing.
QPixmap load_pipe_picture(int bitmap_id);

class PipeParameterDialog : public QDialog {
public:
    // Loads the kind's values for units from the profile; builders carry out
    // OK's build and must outlive the dialog.
    PipeParameterDialog(const PipeKind& kind, PipeUnits units, PipeBuilders& builders, QWidget* parent = nullptr);

    const PipeValues& values() const { return values_; }
    // The field of a value (edit or single button), for tests.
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
    void show_derived_text(const char* text);
    void show_link_form(int link_form);

    PipeValues values_;
    PipeBuilders& builders_;
    std::vector<Field> fields_;
    QLabel* derived_ = nullptr;
    QString derived_prefix_;
    QString derived_value_;
    QLabel* link_preview_ = nullptr;
    bool position_restored_ = false;
};

}  // namespace pipe_dialogs
