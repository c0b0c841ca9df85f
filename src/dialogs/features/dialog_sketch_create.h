#pragma once
// Create New Sketch: the sketch type (a rectangle of length and width, or a
// freeform outline, optionally with the rectangle's offset lines), and for
// the new part its thickness and inner radius, the radius typed or computed
// from a punch and die chosen in Tools Settings. Loaded from and stored in
// the Designer options; the sketch tool copies the choices after OK.

#include <QDialog>

#include <functional>
#include <string>

#include "tools/sketch_tool_seams.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace dialogs {

class CDialogSketchCreate : public QDialog {
public:
    // The punch and die of Tools Settings, as the dialog hands them over and
    // takes them back.
    struct Tools {
        std::string die_name, punch_name;
        double die_width = 0.0, die_radius = 0.0, die_angle = 0.0, punch_radius = 0.0;
    };
    // Runs Tools Settings on tools; true when it ended with OK and a valid
    // choice. The default opens the program's Tools Settings dialog.
    using ToolsRunner = std::function<bool(QWidget* parent, Tools& tools)>;

    explicit CDialogSketchCreate(QWidget* parent = nullptr);

    // Without a current part the operation is not stored in the options.
    void set_store_operation(bool store) { store_operation_ = store; }
    void set_tools_runner(ToolsRunner runner) { run_tools_ = std::move(runner); }

    // The choices: loaded at construction, read after OK.
    CreateSketchChoices choices;

    void accept() override;
    // The buttons' handlers, as the widgets call them.
    void OnUseTools();
    void OnTools();
    void OnMaterial();

private:
    void load_settings();
    // Controls to choices; false (dialog stays open) for a value out of range.
    bool save_controls();
    void load_controls();
    void update_enabling();
    void compute_inner_radius();

    bool store_operation_ = true;
    ToolsRunner run_tools_;
    std::string material_label_;

    QRadioButton* rectangle_ = nullptr;
    QRadioButton* freeform_ = nullptr;
    QLineEdit* length_ = nullptr;
    QLabel* times_ = nullptr;
    QLineEdit* width_ = nullptr;
    QCheckBox* offset_lines_ = nullptr;
    QLabel* thickness_label_ = nullptr;
    QLineEdit* thickness_ = nullptr;
    QLabel* radius_label_ = nullptr;
    QLineEdit* inner_radius_ = nullptr;
    QCheckBox* use_tools_ = nullptr;
    QPushButton* tools_ = nullptr;
    QPushButton* material_ = nullptr;
    QLabel* current_ = nullptr;
};

// The dialog behind the sketch tool's seam, on the given parent window.
class SketchCreateDialogOfWindows : public CreateSketchDialog {
public:
    explicit SketchCreateDialogOfWindows(std::function<QWidget*()> parent) : parent_(std::move(parent)) {}
    CreateSketchAnswer run(CreateSketchChoices& choices, bool store_operation) override;

private:
    std::function<QWidget*()> parent_;
};

}  // namespace dialogs
