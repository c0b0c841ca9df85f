#pragma once
// Create Lip/Cutout: the modal dialog of the lip and cutout tool. It edits
// the lip's length (a cutout with "Cut"), its dimensioning ("2 Distances" or
// "Distance + Width", measured from either end with "Flip") and the two
// values; after every change it writes them into the tool's values and asks
// the tool whether they build, which alone enables OK. A field holding a
// text that is no number (by the program's number rules: "5." and "1e1"
// are none) is handed over as such, so the tool's preview refuses while OK
// is off. OK keeps them as the Designer defaults of the next lip; Cancel
// keeps nothing.

#include <QDialog>

#include <functional>

#include "dialogs/create_flange/flange_spin_rules.h"
#include "tools/lip_cutout_tool_seams.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace dialogs {

class SpinArrows;

class CDialogCreateLipCutout : public QDialog {
public:
    using Check = std::function<bool(const lip_cutout::Values&)>;
    // values: the tool's values, written after every change; invert: the
    // side belongs to a cutting outline, where "Cut" stands the other way.
    CDialogCreateLipCutout(lip_cutout::Values& values, bool invert, Check check, QWidget* parent = nullptr);

    void accept() override;
    void OnFlip();
    bool is_ok_enabled() const;

private:
    void load();
    void members_to_controls();
    void controls_to_members();
    void update_record();
    // The edit on a row with its spin arrows.
    QWidget* with_spin_arrows(QLineEdit* edit, const char* name, flange_spin::Bound bound);

    lip_cutout::Values& values_;
    bool invert_;
    Check check_;
    bool notifications_ = false;
    // Members.
    double first_ = 0.0, second_ = 0.0, length_ = 0.0;
    int method_ = 0;  // 0 "2 Distances", 1 "Distance + Width"
    bool flip_length_ = false;
    bool use_distance1_ = true;
    double two_distances_[2] = {0.0, 0.0};
    double distance_width_[2] = {0.0, 0.0};

    QLineEdit* length_edit_ = nullptr;
    QComboBox* method_combo_ = nullptr;
    QLabel* first_label_ = nullptr;
    QLabel* second_label_ = nullptr;
    QLineEdit* first_edit_ = nullptr;
    QLineEdit* second_edit_ = nullptr;
    QCheckBox* cut_ = nullptr;
    QPushButton* flip_ = nullptr;
    QPushButton* ok_ = nullptr;
};

// The application's dialog for the lip and cutout tool, run modally.
class LipCutoutDialogOfWindows : public LipCutoutDialog {
public:
    LipCutoutAnswer run(lip_cutout::Values& values, double side_length, bool cut_inverted,
                        const std::function<bool(const lip_cutout::Values&)>& check) override;
};

}  // namespace dialogs
