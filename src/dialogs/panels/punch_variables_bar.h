#pragma once
// The Punch Variables panel (panel 3) of the older punch feature of parts
// built from an unfold result: its kind (circular, rectangular, obround),
// size, rotation, position and insertion point. Edits reach the punch at
// once; Apply makes the edits since the last Apply one undo step; a change
// of kind is an undo step of its own.

#include <array>
#include <functional>
#include <string>

#include "dialogs/panels/variables_bar.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class punch_feature;
class vm_qvl_tool_manager;

namespace dialogs {

class CPunchVariablesBar : public CVariablesBar {
public:
    // The number fields in the panel's order.
    enum Field : int { size = 0, size_y = 1, distance1 = 2, distance2 = 3, rotation = 4 };
    static constexpr int field_count = 5;
    static constexpr int insertion_count = 9;

    explicit CPunchVariablesBar(QWidget* parent = nullptr);

    bool OnInitBar() override;
    void SetFeature(punch_feature* punch);
    punch_feature* GetFeature() const { return feature_; }
    int kind() const { return kind_; }
    bool UpdateData(bool save) override;
    void release_entity() override { SetFeature(nullptr); }
    ENTITY* shown_entity() const override;
    void reload_from_model() override
    {
        if (feature_ != nullptr)
            UpdateData(false);
    }
    bool IsInsertMultiple() const;

    void OnApply();
    void OnDimClick();
    void OnKindChosen(int kind);
    void OnEditSketchPlane();
    void OnSpin(int field, int delta);

    // The tool manager of the document the panel works for; by default the
    // active document's.
    std::function<vm_qvl_tool_manager*()> tool_manager;

private:
    struct Values {
        std::array<double, field_count> fields{};
        int insertion = -1;
    };

    void OnLiveEdit(int field);
    void set_enabling();
    void take_old_value(int field);
    void take_old_values();
    int size_parameter() const;
    bool RecordChanges(bool record);
    void record_kind_change(int old_kind, int new_kind);

    punch_feature* feature_ = nullptr;
    int kind_ = 0;
    Values values_;
    Values old_;
    bool dimension_ = false;
    bool reformat_ = false;
    bool applied_ = true;
    bool dim_clicked_ = false;
    bool loading_ = false;
    std::array<std::string, field_count> shown_;
    // Why the last reading of the fields changed nothing; empty when it did.
    std::string refusal_;

    QComboBox* kinds_ = nullptr;
    std::array<QLineEdit*, field_count> fields_{};
    std::array<QWidget*, field_count> spins_{};
    std::array<QRadioButton*, insertion_count> insertions_{};
    QCheckBox* dim_ = nullptr;
    QCheckBox* insert_multiple_ = nullptr;
};

}  // namespace dialogs
