#pragma once
// The Bend panel (panel 5): one bend of a flange, its angle and inner radius
// with a live K-factor and bend-allowance read-out, how its width is
// dimensioned, its two reliefs, whether its radius follows the part's
// default tooling, and its own press-brake tooling. Typed values stay in the
// panel until Apply or a change of the width method; then every changed
// value, with any tooling added, replaced or removed on the way, is one undo
// step and the part is regenerated.

#include <string>

#include "dialogs/flange/tools_settings_run.h"
#include "dialogs/panels/dimension_mode_fields.h"
#include "dialogs/panels/variables_bar.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class ENTITY;
class event_qvl;
class flange_bend_feature;
class smpart;

namespace dialogs {

class CVariablesEdit;
class SpinArrows;

// The bend allowance the read-out shows for a bend of angle A (degrees, 0 <
// A < 360), inner radius R, thickness T and K-factor K: the neutral length
// (R + K T / 2) A against the outer setback, 2 (R + T) tan(A / 2) below a
// right angle, 2 (R + T) from it on.
double bend_allowance_readout(double angle_degrees, double radius, double thickness, double k);

class CBendVariablesBar : public CVariablesBar {
public:
    // The up-downs of the six fields.
    enum class Spin { radius, angle, first, second, relief1, relief2 };

    explicit CBendVariablesBar(QWidget* parent = nullptr);

    // The bend shown (none: the panel keeps its last values and does nothing).
    void SetFeature(flange_bend_feature* feature);
    flange_bend_feature* GetFeature() const { return feature_; }
    void set_tools_runner(ToolsSettingsRunner runner) { run_tools_ = std::move(runner); }

    bool OnInitBar() override;
    bool UpdateData(bool save) override;
    void release_entity() override { SetFeature(nullptr); }
    ENTITY* shown_entity() const override;
    void reload_from_model() override;

    void OnApply();
    void OnWidthMethodChanged();
    void OnUsePartDefault();
    void OnOwnTooling();
    void OnTools();
    void OnEditRelief();
    void OnAdjustToSketch();
    void OnFlip();
    void OnSpin(Spin spin, int delta);
    void RefreshReadout();

private:
    void BuildControls();
    void LoadFromFeature();
    // The panel's values into the feature; the changes recorded as one undo
    // step, opened here unless the caller opened it.
    void SaveToFeature(bool group_open);
    bool AnyChange() const;
    // Recomputes the bend's radius from its tooling or part and records it
    // when it moved from radius_before.
    void RecordRadiusFollows(double radius_before);
    void ReadFields();
    void WriteFields();
    void SetLabelsAndEnabling();
    void RadiusFromTooling();
    // The newest undo event, taken before a handler records its change.
    const event_qvl* NewestUndoEvent() const;
    // The part rebuilt from its start or from the bend, and the user told
    // what the rebuild met. A change it cannot be rebuilt with (a sketch on
    // the bend that cannot stand at the new angle) is taken back with all
    // recorded after `before`, leaving nothing to redo, as the bend's own
    // Edit Dimension does; a change the walls refused was taken back and
    // told already.
    void Regenerate(bool from_start, const event_qvl* before);
    smpart* Part() const;
    ENTITY* BendObject() const;
    bool BendHasTooling() const;
    bool PartHasTooling() const;

    flange_bend_feature* feature_ = nullptr;
    double radius_ = 0.0;
    double angle_ = 0.0;
    double first_ = 0.0;
    double second_ = 0.0;
    double relief1_ = 0.0;
    double relief2_ = 0.0;
    int method_ = -1;
    bool use_part_default_ = false;
    bool own_tooling_ = false;
    DimensionModeFields fields_ = dimension_mode_fields(-1, {});
    bool format_ = true;
    bool loading_ = false;
    ToolsSettingsRunner run_tools_;

    CVariablesEdit* angle_edit_ = nullptr;
    CVariablesEdit* radius_edit_ = nullptr;
    CVariablesEdit* first_edit_ = nullptr;
    CVariablesEdit* second_edit_ = nullptr;
    CVariablesEdit* relief1_edit_ = nullptr;
    CVariablesEdit* relief2_edit_ = nullptr;
    SpinArrows* radius_spin_ = nullptr;
    SpinArrows* second_spin_ = nullptr;
    QCheckBox* use_part_default_box_ = nullptr;
    QCheckBox* own_tooling_box_ = nullptr;
    QPushButton* tools_ = nullptr;
    QLabel* k_label_ = nullptr;
    QLabel* ba_label_ = nullptr;
    QComboBox* method_list_ = nullptr;
    QLabel* first_label_ = nullptr;
    QLabel* second_label_ = nullptr;
};

}  // namespace dialogs
