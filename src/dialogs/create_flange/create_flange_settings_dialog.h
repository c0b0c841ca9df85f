#pragma once
// Create Flange Settings: the modeless dialog beside the flange tool. It
// shows the flange's settings (bend, position, flange length, align, relief,
// sketch), checks each typed value against the picked edge, enables Apply
// only for values that build and says under the buttons which field keeps it
// greyed and why, builds through the tool, takes back only a
// flange it applied itself (Undo), ends the tool (Done) and shows or hides
// its right-hand column. The settings themselves are CreateFlangeSettings'.

#include <QDialog>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/create_flange/create_flange_settings.h"
#include "dialogs/create_flange/flange_spin_rules.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class event_qvl;

namespace dialogs {

class FieldCheckLine;
class SpinArrows;

class CDialogCreateFlangeSettings : public QDialog, public CreateFlangeSettings {
public:
    CDialogCreateFlangeSettings(FlangeApplier* tool, QWidget* parent = nullptr);

    // ---- the window as the tool sees it ----------------------------------------------
    bool IsVisible() const override { return isVisible(); }
    void Show() override;
    void Hide() override;
    void SetEdge(EDGE* edge) override;
    void SetUserOrigin(ENTITY* origin, const SPAposition& position, const SPAposition& offsets,
                       bool recompute) override;
    void ShowOriginOffsets(const SPAposition& offsets) override;
    bool IsApplyEnabled() const override;

    // ---- the buttons, as the widgets call them ------------------------------------------
    void OnApply();
    void OnUndo();
    void OnDone();
    void OnExpand();
    bool is_undo_enabled() const;
    // Why Apply is off, as the line under the buttons says it; none while
    // Apply may build.
    std::optional<FieldRefusal> apply_refusal() const;
    int applied_count() const { return static_cast<int>(applied_.size()); }

    // Writes the members to the controls without change notifications.
    void members_to_controls();
    // Enabling and the labels after every change.
    void update_controls();

    // ---- spin steps and pictures ---------------------------------------------------------
    // Asks for a field's new spin step, starting from its text; the typed
    // text or nothing. The default runs the value entry dialog.
    using StepAsker = std::function<std::optional<std::string>(QWidget* parent, const std::string& step)>;
    void set_step_asker(StepAsker asker) { ask_step_ = std::move(asker); }
    // The pictures shown now (flange length, align method, relief shape).
    int flange_picture() const { return flange_picture_; }
    int align_picture() const { return align_picture_; }
    int relief_picture() const { return relief_picture_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    // Escape leaves the dialog as Done does: the tool it serves ends with it.
    void reject() override;

private:
    void build_controls();
    // A typed number goes to its member; other text leaves the member and
    // disables Apply until it is a number again.
    void on_number_edited(QLineEdit* edit, void (CDialogCreateFlangeSettings::*store)(double));
    void store_angle(double v) { set_bend_angle(v); }
    void store_distance1(double v) { set_distance1(v); }
    void store_distance2(double v) { set_distance2(v); }
    void store_length(double v) { set_flat_length(v); }
    void store_align_distance(double v) { stored().m_dblAlignDistance = v; }
    void store_gap(double v) { stored().m_dblReliefGap = v; }
    void store_depth(double v) { stored().m_dblReliefDepth = v; }
    void read_choices();
    void close_steps();
    // The first enabled field whose text is no number the field can take;
    // the field's label as the dialog shows it now.
    std::optional<FieldRefusal> typed_refusal() const;
    std::string field_label(const QLineEdit* edit) const;
    // A spin beside an edit: its step from the stored step, its bound.
    SpinArrows* add_spin(QLineEdit* edit, const char* name, double StoredFlangeSettings::*step,
                         flange_spin::Bound bound, bool angle);
    // A label that, clicked, asks for the step of its field.
    QPushButton* step_label(const char* name, const char* text, double StoredFlangeSettings::*step);
    void ask_step(double StoredFlangeSettings::*step);
    void update_pictures();

    FlangeApplier* tool_;
    bool notifications_ = false;
    bool in_use_ = false;
    // The undo markers of the flanges applied since the dialog was shown.
    std::vector<event_qvl*> applied_;

    QLineEdit* angle_ = nullptr;
    QCheckBox* flip_ = nullptr;
    QLabel* inner_radius_ = nullptr;
    QComboBox* position_method_ = nullptr;
    QPushButton* distance1_label_ = nullptr;
    QPushButton* distance2_label_ = nullptr;
    QLineEdit* distance1_ = nullptr;
    QLineEdit* distance2_ = nullptr;
    QCheckBox* position_flip_ = nullptr;
    QLabel* edge_length_ = nullptr;
    QComboBox* flange_method_ = nullptr;
    QButtonGroup* origin_type_ = nullptr;
    QButtonGroup* target_type_ = nullptr;
    QLineEdit* length_ = nullptr;
    QLabel* recommended_ = nullptr;
    QCheckBox* user_origin_ = nullptr;
    QPushButton* select_ = nullptr;
    QComboBox* align_method_ = nullptr;
    QLineEdit* align_distance_ = nullptr;
    QComboBox* relief_method_ = nullptr;
    QLineEdit* gap_ = nullptr;
    QLineEdit* depth_ = nullptr;
    QCheckBox* gap_follows_ = nullptr;
    QCheckBox* depth_follows_ = nullptr;
    QButtonGroup* sketch_type_ = nullptr;
    QButtonGroup* sketch_origin_ = nullptr;
    QCheckBox* auto_attach_ = nullptr;
    QCheckBox* offset_line_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* undo_ = nullptr;
    QPushButton* done_ = nullptr;
    QPushButton* expand_ = nullptr;
    QLabel* select_edge_ = nullptr;
    FieldCheckLine* field_check_ = nullptr;
    QWidget* right_column_ = nullptr;
    // Each spin with the edit it steps, the spin's bound and whether the
    // field is an angle.
    struct Spin {
        SpinArrows* arrows;
        QLineEdit* edit;
    };
    std::vector<Spin> spins_;
    StepAsker ask_step_;
    QLabel* flange_picture_label_ = nullptr;
    QLabel* align_picture_label_ = nullptr;
    QLabel* relief_picture_label_ = nullptr;
    int flange_picture_ = 0;
    int align_picture_ = 0;
    int relief_picture_ = 0;
};

// The application's maker of the dialog for each document's flange tool.
// Each dialog is a window of its own, owned by its tool, so that the tool
// may outlive or precede any other window.
class FlangeSettingsDialogsOfWindows : public FlangeSettingsDialogs {
public:
    std::unique_ptr<FlangeSettingsSource> make(FlangeApplier& tool) override;
};

}  // namespace dialogs
