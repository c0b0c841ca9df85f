#pragma once
// Change inner radius: a part's default inner radius, typed or computed from
// press-brake tooling chosen in Tools Settings, and its material. OK checks
// the radius before anything changes; a valid choice changes the part (its
// material, its radius, its tooling added, replaced or removed) as one undo
// step, and becomes the Designer default for new sketches.

#include <QDialog>

#include <functional>
#include <string>

#include "dialogs/flange/tools_settings_run.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class smpart;

namespace dialogs {

class CDialogPartChangeInnerRadius : public QDialog {
public:
    // Lets the user choose the material, starting from the one given; true
    // with the material chosen. The default runs the Materials dialog.
    using MaterialRunner = std::function<bool(QWidget* parent, std::string& material)>;

    explicit CDialogPartChangeInnerRadius(QWidget* parent = nullptr);

    void SetPart(smpart* part);
    void set_tools_runner(ToolsSettingsRunner runner) { run_tools_ = std::move(runner); }
    void set_material_runner(MaterialRunner runner) { run_material_ = std::move(runner); }

    bool UseTools() const { return use_tools_flag_; }
    const ToolingValues& Tooling() const { return tooling_; }
    const std::string& Material() const { return material_; }

    void OnUseTools();
    void OnTools();
    void OnMaterial();
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void LoadControls();
    void UpdateEnabling();
    void ShowRadius(double radius);
    // The radius field's number within its range; false otherwise.
    bool ReadRadius(double& radius) const;
    // The part takes the choices as one undo step (none when nothing differs).
    void ApplyToPart(double radius);
    void SaveDesignerDefaults(double radius) const;

    smpart* part_ = nullptr;
    bool use_tools_flag_ = false;
    bool part_has_tooling_ = false;
    ToolingValues tooling_;
    double radius_ = 0.0;
    std::string material_;
    // The radius of the bend the tooling is chosen for.
    double bend_angle_degrees_ = 90.0;
    std::string current_label_;
    bool position_restored_ = false;
    ToolsSettingsRunner run_tools_;
    MaterialRunner run_material_;

    QLineEdit* radius_edit_ = nullptr;
    QCheckBox* use_tools_ = nullptr;
    QPushButton* tools_ = nullptr;
    QPushButton* material_button_ = nullptr;
    QLabel* current_ = nullptr;
};

// Runs the dialog on the part, modal; true after OK.
bool edit_part_inner_radius(QWidget* parent, smpart* part);

}  // namespace dialogs
