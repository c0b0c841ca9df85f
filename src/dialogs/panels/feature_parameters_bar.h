#pragma once
// A docked panel that shows a feature's values by their parameter ids and
// writes them back through the feature's typed setters: numbers in fields,
// switches in check boxes. Typed numbers wait for Apply or Return; Apply
// writes every value and regenerates the part, changed or not. A switch
// says what its click does: apply, only write the panel's values (no
// regeneration), or wait for Apply. A number field may have spin arrows
// that step it within a range; a storing spin writes the panel's values at
// once. Each write that changes something is one undo step (every changed
// value recorded with the value the setter kept), so an undo always gives
// the feature back as it was; the fields then show what the feature kept,
// clamped values included. A text that is no number leaves its value as it
// was.
//
// The Circular Pattern and Rectangular Pattern panels are this panel with
// their own fields.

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

// The arrows beside a number field. An integer steps by one; a real by the
// Designer's sketch snap, or by one degree in angle mode (where 360 turns
// into 0). A step that would leave [minimum, maximum] does nothing. store
// writes the panel's values to the feature at each step.
struct PanelSpin {
    bool shown = false;
    bool store = false;
    bool angle = false;
    double minimum = 0.0;
    double maximum = 0.0;
};

struct PanelField {
    enum class Kind { real, integer, flag };
    // A switch's click: apply as Apply does, write the panel's values
    // without regenerating, or nothing until Apply.
    enum class Click { apply, save, wait };
    const char* label;
    int parameter;
    Kind kind;
    // Handed to the setter: 1 asks a length to snap to the sketch grid.
    int setter_flag = 0;
    Click click = Click::apply;
    PanelSpin spin{};
};

class CFeatureParametersBar : public CVariablesBar {
public:
    CFeatureParametersBar(std::vector<PanelField> fields, QWidget* parent = nullptr);

    // The feature shown; none empties the fields and applies nothing.
    void SetFeature(feature* shown);
    feature* GetFeature() const { return feature_; }

    bool OnInitBar() override;
    // save writes the panel's values without regenerating; load shows the
    // feature's.
    bool UpdateData(bool save) override;
    void release_entity() override { SetFeature(nullptr); }
    ENTITY* shown_entity() const override;
    void reload_from_model() override { load(); }
    // Return applies.
    void OnEditKeyUp(int key) override;
    void OnApply();
    // One step of a field's spin arrows; delta is negative for the up
    // arrow, which raises the value.
    void OnSpin(int parameter, int delta);

    // The field, box or spin arrows of a parameter; null when the panel has
    // none.
    QLineEdit* field(int parameter) const;
    QCheckBox* box(int parameter) const;
    QWidget* spin(int parameter) const;

protected:
    // Whether the feature accepts this entity (the panel's kind of feature).
    virtual bool accepts(const feature* shown) const = 0;
    // A switch's value as the feature has it; the boolean getter by default.
    virtual bool flag_value(int parameter) const;
    // A switch set by the panel; the boolean setter by default.
    virtual bool set_flag_value(int parameter, bool on);
    // After loading: which fields the shown feature uses.
    virtual void refresh_enabling() {}
    // Enables or disables a parameter's field with its arrows, or its box.
    void enable_parameter(int parameter, bool on);
    // The caption above the fields (a punch's kind); empty by default.
    virtual std::string caption() const { return {}; }

private:
    struct Control {
        PanelField field;
        CVariablesEdit* edit = nullptr;
        QCheckBox* box = nullptr;
        QWidget* spin = nullptr;
    };
    void build();
    void load();
    void on_box_clicked(const Control& control);
    // Writes every value to the feature, one undo step when one changed;
    // true then.
    bool save();
    // True when the value changed; then it is set and recorded.
    bool apply_field(const Control& control, bool& group_open);
    void regenerate();

    std::vector<Control> controls_;
    feature* feature_ = nullptr;
    bool loading_ = false;
    QLabel* caption_ = nullptr;
    QPushButton* apply_ = nullptr;
};

}  // namespace dialogs
