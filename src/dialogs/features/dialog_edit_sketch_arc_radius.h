#pragma once
// Edit Radius: the radius of a sketch's arc side and whether the arc keeps
// its centre or moves it. "Convert to Line" ends the dialog with its own
// answer; the sketch does the change and its undo step after the dialog.

#include <string>

#include <QDialog>

#include "sketch/sketch_editors.h"

class QLineEdit;
class QRadioButton;

namespace dialogs {

class CDialogEditSketchArcRadius : public QDialog {
public:
    static constexpr int convert_to_line_result = 1001;

    explicit CDialogEditSketchArcRadius(QWidget* parent = nullptr);

    // Set by the opener before the dialog runs, read after OK.
    double m_dblRadius = 0.0;
    int m_intEditMode = 0;  // 0 lock the centre, 1 move it

    void showEvent(QShowEvent* event) override;
    void accept() override;

private:
    QLineEdit* radius_ = nullptr;
    QRadioButton* lock_centre_ = nullptr;
    QRadioButton* move_centre_ = nullptr;
    std::string shown_;
};

// Runs the dialog modally on values: confirmed with the values taken,
// cancelled, or convert_to_line.
edit_radius_answer run_edit_sketch_arc_radius(QWidget* parent, edit_radius_values& values);

}  // namespace dialogs
