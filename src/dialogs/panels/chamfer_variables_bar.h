#pragma once
// The Chamfer Variables panel (panel 12): the mode and the two sizes of one
// corner chamfer. Typing previews a size on the chamfer at once; Apply makes
// everything typed since the last Apply one undo step and regenerates the
// part; choosing another mode is an undo step of its own that gives back
// the old mode together with its two sizes. "Dim" switches the corners'
// dimensions as an undo step of its own. A size that is no number, or 0 or
// below, is refused with the reason in the message line ("message"); after
// Apply the line says which corners were too short for the sizes. The
// chamfer shown is edited through the chamfer tool
// (tools/corner_feature_edit.h), as the fillet panel's fillet is.

#include <string>

#include "dialogs/panels/variables_bar.h"

class QCheckBox;
class QHideEvent;
class QShowEvent;
class QLabel;
class QLineEdit;
class QRadioButton;
class chamfer_feature;

namespace dialogs {

class CChamferVariablesBar : public CVariablesBar {
public:
    explicit CChamferVariablesBar(QWidget* parent = nullptr);

    void SetFeature(chamfer_feature* feature);
    chamfer_feature* GetFeature() const { return feature_; }
    int mode() const { return mode_; }
    double parameter1() const { return value1_; }
    double parameter2() const { return value2_; }

    bool UpdateData(bool save) override;
    std::string message() const;
    void release_entity() override { SetFeature(nullptr); }
    ENTITY* shown_entity() const override;
    void reload_from_model() override
    {
        if (feature_ != nullptr)
            UpdateData(false);
    }

    void OnApply();
    void OnModeClicked(int mode);
    void OnDimensionClick();
    // field 1 or 2; delta as the spin notification gives it.
    void OnSpin(int field, int delta);
    // "New Chamfer": the tool's working chamfer with the default distances.
    void (*new_chamfer)() = nullptr;

protected:
    // Hidden, the panel lets its feature's edit end; shown again, it
    // begins anew.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Snapshot {
        int mode = 0;
        int id1 = 0;
        int id2 = 0;
        double value1 = 0.0;
        double value2 = 0.0;
    };

    void OnParameterTyped(int field);
    void load_from_feature();
    void set_labels();
    bool Commit(bool record);
    int checked_mode() const;
    // Reads both fields; false, with the reason shown, when one is refused.
    bool read_fields(double& typed1, double& typed2);

    chamfer_feature* feature_ = nullptr;
    int mode_ = 0;
    int id1_ = 0;
    int id2_ = 0;
    double value1_ = 0.0;
    double value2_ = 0.0;
    double reference1_ = 0.0;
    double reference2_ = 0.0;
    bool retake_reference1_ = true;
    bool retake_reference2_ = true;
    // The feature's sizes as they were stored before the first keystroke
    // since the last Apply or load: what a text Apply would refuse shows,
    // to the digit (the angle of two distances is worked out again by each
    // preview).
    struct StoredSizes {
        double distance1 = 0.0, distance2 = 0.0, angle = 0.0;
    };
    StoredSizes before_typing_;
    bool typing_ = false;
    Snapshot snapshot_;
    bool retake_snapshot_ = true;
    bool mode_change_pending_ = false;
    bool applying_ = false;
    bool loading_ = false;
    // The texts the fields were last given, so that a field left as shown
    // keeps the full value behind its rounded text.
    std::string shown1_;
    std::string shown2_;
    QLineEdit* edit1_ = nullptr;
    QLineEdit* edit2_ = nullptr;
    QLabel* label1_ = nullptr;
    QLabel* label2_ = nullptr;
    QRadioButton* modes_[3] = {nullptr, nullptr, nullptr};
    QCheckBox* dimension_check_ = nullptr;
    QLabel* message_ = nullptr;
};

}  // namespace dialogs
