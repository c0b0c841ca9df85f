#pragma once
// The Punch panel (panel 14) of the punch placement tool: the kind of the
// punch placed next, its sizes, its position from the measuring origin and
// its insertion point, or those of a placed punch being edited. Every edit
// is previewed on the punch at once and recorded only at Apply, which makes
// the edits since the last Apply one undo step. A text Apply would refuse
// (no number, beyond 999999, a size of 0 or below) previews the punch as it
// was before the typing; Apply then names the field and changes nothing.
// The "Sketch" and "Origin" toggles switch the tool between picking a plane
// and picking a new measuring origin. The library group lists the active
// document's punch tools of the punch's kind, gives a picked one's values to
// the punch and adds or removes entries, writing the library file each time.

#include <array>
#include <functional>
#include <string>

#include "dialogs/panels/variables_bar.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class punch_feature_ver2;
class vm_qvl_tool_manager;
class vm_qvl_punch_tool;

namespace dialogs {

class CPunchBar : public CVariablesBar {
public:
    // The number fields: the two distances, then parameter slots 1 to 5.
    static constexpr int field_count = 7;
    static constexpr int insertion_count = 9;

    explicit CPunchBar(QWidget* parent = nullptr);

    bool OnInitBar() override;
    void SetFeature(punch_feature_ver2* punch);
    punch_feature_ver2* GetFeature() const { return feature_; }
    int kind() const { return kind_; }
    bool UpdateData(bool save) override;
    void release_entity() override { SetFeature(nullptr); }
    ENTITY* shown_entity() const override;
    void reload_from_model() override
    {
        if (feature_ != nullptr)
            UpdateData(false);
    }

    void SetCheckSketch(bool on);
    void SetCheckOrigin(bool on);
    bool IsSketchChecked() const { return sketch_checked_; }
    bool IsOriginChecked() const { return origin_checked_; }
    void EnableSketch(bool on);
    void EnableOrigin(bool on);
    bool IsInsertMultiple() const;

    void OnApply();
    void OnDimClick();
    void OnKindChosen(int kind);
    void OnLibraryPicked(int index);
    void OnAddToLibrary();
    void OnRemoveFromLibrary();
    void OnSketchToggled(bool on);
    void OnOriginToggled(bool on);
    // field 0 and 1 the distances, 2 to 6 parameter slots 1 to 5; delta as
    // the spin notification gives it.
    void OnSpin(int field, int delta);

    // The tool manager of the document the panel works for; by default the
    // active document's.
    std::function<vm_qvl_tool_manager*()> tool_manager;

private:
    struct Values {
        double distance1 = 0.0;
        double distance2 = 0.0;
        int insertion = 4;
        std::array<double, 5> parameters{};
        bool check = true;
    };

    void OnLiveEdit();
    // Why Apply would refuse the fields' texts, read into `read` (empty
    // when it takes them); the live preview asks the same.
    std::string refusal_of_fields(Values& read) const;
    // values_ written to the punch and drawn, recording nothing.
    void show_values_on_punch();
    // The punch shown, and the fields read, as before the typing.
    void preview_before_typing();
    void show_rows();
    void take_snapshot();
    bool RecordChanges(bool record);
    bool is_placed() const;
    // The tool's punch has no measuring origin yet, so its distances mean
    // nothing; ask_for_origin says so on the status line.
    bool waits_for_origin() const;
    void ask_for_origin() const;
    vm_qvl_punch_tool* punch_tool() const;
    double& field_member(int field);
    double field_value(int field) const;
    int punch_kind_of(const punch_feature_ver2* punch) const;
    void start_freeform_sketch();
    // The library's tools of the shown punch's kind, the one matching the
    // punch selected.
    void fill_library();
    // Writes the library file and reads it again; false (said) when the file
    // could not be written.
    bool write_library();

    punch_feature_ver2* feature_ = nullptr;
    int kind_ = 0;
    Values values_;
    Values old_;
    std::array<int, 6> ids_{};
    bool dimension_ = false;
    bool reformat_ = false;
    bool applied_ = true;
    bool dim_clicked_ = false;
    bool loading_ = false;
    bool sketch_checked_ = false;
    bool origin_checked_ = false;
    // The texts the fields were last given, so that a field left as shown
    // keeps the full value behind its rounded text.
    std::array<std::string, field_count> shown_;
    // The values and texts the panel stood for at the first keystroke since
    // the fields last showed the punch or were applied.
    bool typing_ = false;
    Values before_typing_;
    std::array<std::string, field_count> shown_before_typing_;
    // Why the last reading of the fields changed nothing; empty when it did.
    std::string refusal_;

    QComboBox* kinds_ = nullptr;
    QComboBox* library_ = nullptr;
    QLineEdit* description_ = nullptr;
    std::array<QLineEdit*, field_count> fields_{};
    std::array<QWidget*, field_count> spins_{};
    std::array<QLabel*, 5> labels_{};
    QCheckBox* check_ = nullptr;
    std::array<QRadioButton*, insertion_count> insertions_{};
    QCheckBox* insert_multiple_ = nullptr;
    QCheckBox* dim_ = nullptr;
    QPushButton* sketch_ = nullptr;
    QPushButton* origin_ = nullptr;
};

}  // namespace dialogs
