#pragma once
// A docked panel that shows a feature's values by their parameter ids and
// writes them back through the feature's typed setters: numbers in fields,
// switches in check boxes. Typed numbers wait for Apply or Return; a box
// applies at once. Each apply that changes something is one undo step (every
// changed value recorded with the value the setter kept) and regenerates
// the part; the fields then show what the feature kept, clamped values
// included. A text that is no number leaves its value as it was.
//
// The Punch Variables, Circular Pattern and Rectangular Pattern panels are
// this panel with their own fields.

#include <string>
#include <vector>

#include "dialogs/panels/variables_bar.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class feature;

namespace dialogs {

class CVariablesEdit;

struct PanelField {
    enum class Kind { real, integer, flag };
    const char* label;
    int parameter;
    Kind kind;
    // Handed to the setter: 1 asks a length to snap to the sketch grid.
    int setter_flag = 0;
};

class CFeatureParametersBar : public CVariablesBar {
public:
    CFeatureParametersBar(std::vector<PanelField> fields, QWidget* parent = nullptr);

    // The feature shown; none empties the fields and applies nothing.
    void SetFeature(feature* shown);
    feature* GetFeature() const { return feature_; }

    bool OnInitBar() override;
    bool UpdateData(bool save) override;
    void release_entity() override { SetFeature(nullptr); }
    // Return applies.
    void OnEditKeyUp(int key) override;
    void OnApply();

    // The field or box of a parameter; null when the panel has none.
    QLineEdit* field(int parameter) const;
    QCheckBox* box(int parameter) const;

protected:
    // Whether the feature accepts this entity (the panel's kind of feature).
    virtual bool accepts(const feature* shown) const = 0;
    // A switch's value as the feature has it; the boolean getter by default.
    virtual bool flag_value(int parameter) const;
    // A switch set by the panel; the boolean setter by default.
    virtual bool set_flag_value(int parameter, bool on);
    // After loading: which fields the shown feature uses.
    virtual void refresh_enabling() {}
    // The caption above the fields (a punch's kind); empty by default.
    virtual std::string caption() const { return {}; }

private:
    struct Control {
        PanelField field;
        CVariablesEdit* edit = nullptr;
        QCheckBox* box = nullptr;
    };
    void build();
    void load();
    // True when the value changed; then it is set and recorded.
    bool apply_field(const Control& control, bool& group_open);

    std::vector<Control> controls_;
    feature* feature_ = nullptr;
    bool loading_ = false;
    QLabel* caption_ = nullptr;
    QPushButton* apply_ = nullptr;
};

}  // namespace dialogs
