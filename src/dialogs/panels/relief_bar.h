#pragma once
// The Relief panel (panel 4): one bend relief, how it is dimensioned, its
// two dimension values, its alignment and depth, and the gap and extra
// depth of its cut-out. Values reach the relief on Apply or on a change of
// either list, each time as one undo step, and the part is regenerated;
// what the rebuild met is told, and a change the part cannot be rebuilt
// with is taken back. Values that make no relief are refused before anything
// changes: a field that is empty, no number, too large, a gap of nothing or
// a depth below 0 is named with the reason under Apply as it is typed and in
// a message on Apply; a cut through the plate is told in a message. A side that lies flush with the edge's end locks its
// dimension.

#include <optional>
#include <string>

#include "dialogs/panels/dimension_mode_fields.h"
#include "dialogs/panels/variables_bar.h"
#include "dialogs/shell/field_check.h"

class QComboBox;
class QLabel;
class relief_feature;

namespace dialogs {

class CVariablesEdit;
class FieldCheckLine;
class SpinArrows;

class CReliefBar : public CVariablesBar {
public:
    enum class Spin { first, second, depth, gap, extra_depth };

    explicit CReliefBar(QWidget* parent = nullptr);

    void SetFeature(relief_feature* feature);
    relief_feature* GetFeature() const { return feature_; }
    int GetDimensionMode() const { return mode_; }
    int GetAlignment() const { return align_; }

    bool OnInitBar() override;
    bool UpdateData(bool save) override;
    void release_entity() override { SetFeature(nullptr); }
    ENTITY* shown_entity() const override;
    void reload_from_model() override
    {
        if (feature_ != nullptr)
            UpdateData(false);
    }

    // Apply and the two lists' changes.
    void OnApply();
    void OnSpin(Spin spin, int delta);

private:
    void Load();
    void Save();
    void ReadFields();
    bool AnyChange() const;
    // The first enabled field whose text the relief cannot take (no number,
    // a gap of nothing, a depth or extra depth below 0), in the words shown
    // under Apply; none when all can be taken.
    std::optional<FieldRefusal> TypedRefusal() const;
    QWidget* FieldNamed(const std::string& label) const;
    // Why the values read cannot be applied though each can be taken: a
    // relief that would cut through its plate; empty when they can.
    std::string Refusal() const;
    void SetLabelsAndEnabling();

    relief_feature* feature_ = nullptr;
    int mode_ = -1;
    int align_ = -1;
    double depth_ = 0.0;
    double gap_ = 0.0;
    double extra_depth_ = 0.0;
    double first_ = 0.0;
    double second_ = 0.0;
    DimensionModeFields fields_ = dimension_mode_fields(-1, {});
    bool reformat_ = false;

    QComboBox* mode_list_ = nullptr;
    QComboBox* align_list_ = nullptr;
    QLabel* first_label_ = nullptr;
    QLabel* second_label_ = nullptr;
    QLabel* depth_label_ = nullptr;
    CVariablesEdit* first_edit_ = nullptr;
    CVariablesEdit* second_edit_ = nullptr;
    CVariablesEdit* depth_edit_ = nullptr;
    CVariablesEdit* gap_edit_ = nullptr;
    CVariablesEdit* extra_depth_edit_ = nullptr;
    SpinArrows* second_spin_ = nullptr;
    SpinArrows* depth_spin_ = nullptr;
    FieldCheckLine* field_check_ = nullptr;
};

}  // namespace dialogs
