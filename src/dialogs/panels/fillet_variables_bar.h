#pragma once
// The Fillet Variables panel (panel 2): the radius and dimension flag of
// one corner fillet. Typing previews the radius on the fillet at once;
// Apply (or Return in the field) makes everything typed since the last
// Apply one undo step, regenerates the part and keeps the radius as the
// default of new fillets. A radius that is no number, or 0 or below, is
// refused with the reason in the panel's message line ("message"); after
// Apply the line says which corners were too short for the radius, or,
// when the view shows no change, that nothing changed or that the radius
// waits for the corners picked next. The fillet shown is edited through
// the fillet tool (tools/corner_feature_edit.h): the features depending on
// it are tinted while it is shown, and Apply rebuilds through the tool.

#include <string>

#include "dialogs/panels/variables_bar.h"

class QCheckBox;
class QHideEvent;
class QShowEvent;
class QLabel;
class fillet_feature;

namespace dialogs {

class CVariablesEdit;

class CFilletVariablesBar : public CVariablesBar {
public:
    explicit CFilletVariablesBar(QWidget* parent = nullptr);

    void SetFeature(fillet_feature* feature);
    fillet_feature* GetFeature() const { return feature_; }
    double radius() const { return radius_; }
    // The message line: why a radius was refused, or what Apply made of it.
    std::string message() const;

    bool UpdateData(bool save) override;
    void OnEditKeyUp(int key) override;
    void release_entity() override { SetFeature(nullptr); }
    ENTITY* shown_entity() const override;
    void reload_from_model() override
    {
        if (feature_ != nullptr)
            UpdateData(false);
    }

    void OnApply();
    void OnSpin(int delta);
    void OnDimensionClick();
    // "New Fillet": the tool's working fillet with the default radius.
    void (*new_fillet)() = nullptr;

protected:
    // Hidden, the panel lets its feature's edit end; shown again, it
    // begins anew.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void OnRadiusTyped();
    bool RecordChanges(bool record);
    // Reads the radius field; false, with the reason shown, when refused.
    bool read_radius(double& typed);

    fillet_feature* feature_ = nullptr;
    double radius_ = 0.0;
    bool dimension_ = false;
    bool reformat_ = false;
    bool recording_ = true;
    bool dimension_click_ = false;
    bool loading_ = false;
    double old_radius_ = 1.0;
    CVariablesEdit* radius_edit_ = nullptr;
    QCheckBox* dimension_check_ = nullptr;
    QLabel* message_ = nullptr;
};

}  // namespace dialogs
