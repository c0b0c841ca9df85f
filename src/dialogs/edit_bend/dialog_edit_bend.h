#pragma once
// "Edit Bend": the modeless dialog of the Edit Bend tool. The user picks
// bend faces in the 3D view; the dialog finds the whole bend of each, shows
// its modelled K-factor, inner radius, angle and thickness and takes new
// values for all selected bends, which "Store" writes onto their faces for
// the next unfold. Colours in the view show the selected, stored and
// untouched bend faces.

#include <QDialog>

#include <functional>
#include <memory>
#include <string>

#include "bend_edit/bend_face_collection.h"
#include "bend_edit/edit_bend_commands.h"
#include "dialogs/edit_bend/face_colouring.h"
#include "tools/edit_bend_tool.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace compensation {
class CompensationTable;
}

namespace dialogs {

class EditBendHost;
class CDialogBendToolsSettings;

class CDialogEditBend : public QDialog, public EditBendDialogForTool {
public:
    static constexpr const char* position_name = "EditBendDialog";

    CDialogEditBend();
    ~CDialogEditBend() override;

    void SetHost(EditBendHost* host) { host_ = host; }
    // Runs the Tools Settings dialog of "Select tools..." modally; true for
    // OK. Tests answer in place of the user.
    using ToolsSettingsRunner = std::function<bool(CDialogBendToolsSettings&)>;
    void set_tools_settings_runner(ToolsSettingsRunner runner) { run_tools_settings_ = std::move(runner); }

    // The tool's side.
    void SetTool(EditBendToolLink* tool) override { tool_ = tool; }
    void ShowDialog(bool show) override;
    bool IsDialogVisible() const override { return isVisible(); }
    bool PickFace(ENTITY* face) override;

    // Showing scans the part; hiding forgets the scan and the selection and
    // saves the position and the filter options.
    void OnShowWindow(bool show);
    void OnClose();

    void OnAddMode();
    void OnRemoveMode();
    void OnRadiusFilter();
    void OnAngleFilter();
    void OnRadiusToleranceChange();
    void OnAngleToleranceChange();
    void OnLockClicked();
    void OnThicknessChange();
    void OnNewKFactorChange();
    void OnNewRadiusChange();
    void OnAddAll();
    void OnSelectTools();
    void OnStore();
    void OnClearAll();

    const EditBendSelection& selection() const { return selection_; }
    const BendFaceSet& bend_faces() const { return scan_; }
    const FaceColouring& colouring() const { return colouring_; }
    int filter_mode() const { return filter_mode_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    ToolsSettingsRunner run_tools_settings_;
    void ResetSelection();
    void ClearFields();
    void UpdateControls();
    void UpdateHighlight(bool show);
    bool AddFace(ENTITY* face);
    bool RemoveFace(ENTITY* face);
    void RecomputeKFactors(bool invalid);
    // A thickness or new radius typed: every selected bend takes it.
    void ApplyToSelection(const QLineEdit* field, double BendValues::*value_of);
    void LoadFilterOptions();
    void SaveFilterOptions();
    void SavePosition(bool reset);
    void ShowBend(const SelectedBend& bend, bool show_k_factor, bool show_radius);
    bool add_mode() const;
    void set_text(QLineEdit* field, const std::string& text);
    std::string text_of(const QLineEdit* field) const;
    std::string label_text(const QLabel* label) const;

    EditBendToolLink* tool_ = nullptr;
    EditBendHost* host_ = nullptr;

    bool write_internal_angle_ = true;
    bool convert_splines_ = true;
    bool show_candidates_ = true;
    int filter_mode_ = 11;
    double radius_tolerance_ = 0.05;
    double angle_tolerance_ = 0.05;
    std::string inner_radius_text_;
    std::string radius_text_;
    std::string internal_angle_text_;
    std::string angle_text_;

    BendFaceSet scan_;
    EditBendSelection selection_;
    FaceColouring colouring_;
    bool updates_enabled_ = true;
    bool pick_restricted_ = false;
    std::unique_ptr<compensation::CompensationTable> calculator_;

    QLineEdit* model_k_factor_;
    QLabel* model_radius_label_;
    QLineEdit* model_radius_;
    QLabel* model_angle_label_;
    QLineEdit* model_angle_;
    QLabel* thickness_label_;
    QLineEdit* thickness_;
    QLabel* new_k_factor_label_;
    QLineEdit* new_k_factor_;
    QPushButton* k_factor_lock_;
    QLabel* new_radius_label_;
    QLineEdit* new_radius_;
    QPushButton* radius_lock_;
    QPushButton* select_tools_;
    QPushButton* store_;
    QCheckBox* radius_filter_;
    QLineEdit* radius_tolerance_field_;
    QCheckBox* angle_filter_;
    QLineEdit* angle_tolerance_field_;
    QPushButton* add_all_;
    QPushButton* add_mode_;
    QPushButton* remove_mode_;
    QPushButton* clear_all_;
    QLabel* error_;
};

}  // namespace dialogs
