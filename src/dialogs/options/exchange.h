#pragma once
// Data exchange between a page's members and its controls: each binding
// knows how to show its member and how to take it back. Taking back stops at
// the first control whose text is no acceptable number, after telling the
// user and putting the focus there, and leaves the later members unchanged.

#include <functional>
#include <optional>
#include <vector>

#include "options/option_values.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QSlider;

namespace dialogs {

struct NumberRange {
    double minimum;
    double maximum;
};

class Exchange {
public:
    void Add(std::function<void()> to_control, std::function<bool()> from_control);

    void ToControls();
    bool FromControls() const;
    // True while ToControls writes the controls: their change signals are
    // then no user edits.
    bool Writing() const { return writing_; }

    // Common bindings. Check boxes hold flags kept as int (0 or 1) or bool.
    void Check(QCheckBox* box, int& member);
    void Check(QCheckBox* box, bool& member);
    void Slider(QSlider* slider, int& member);
    void ComboIndex(QComboBox* combo, int& member);
    void RadioIndex(QButtonGroup* group, int& member);
    // A real in the C locale with 15 significant digits; a decimal comma is
    // taken as a point. With a range, values outside it are refused.
    void Double(QLineEdit* edit, double& member, std::optional<NumberRange> range = std::nullopt);
    void Integer(QLineEdit* edit, int& member);

private:
    struct Binding {
        std::function<void()> to_control;
        std::function<bool()> from_control;
    };
    std::vector<Binding> bindings_;
    bool writing_ = false;
};

}  // namespace dialogs
