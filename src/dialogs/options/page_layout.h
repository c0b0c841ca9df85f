#pragma once
// Small builders the option pages share: group boxes with labelled rows,
// sliders with their value label, swatches bound to a colour option.

#include <functional>
#include <string>

#include <QString>

#include "options/option_values.h"

class QCheckBox;
class QVBoxLayout;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSlider;
class QWidget;

namespace dialogs {

class ColourSwatch;

struct Group {
    QGroupBox* box;
    QGridLayout* grid;
    int next_row = 0;
    // A label in the first column and the widget beside it.
    void Row(const QString& label, QWidget* widget, QWidget* extra = nullptr);
    void Full(QWidget* widget);
};

// A page laid out in two columns of groups.
struct Columns {
    QVBoxLayout* left;
    QVBoxLayout* right;
};
Columns make_columns(QWidget* page);

Group make_group(const QString& title, QWidget* parent, const char* name = nullptr);
QSlider* make_slider(QWidget* parent, const char* name, int minimum, int maximum);
QCheckBox* make_check(const QString& text, QWidget* parent, const char* name);
QLineEdit* make_number_edit(QWidget* parent, const char* name);
QLabel* make_value_label(QWidget* parent, const char* name);

// A swatch showing a packed colour option; choosing stores the colour and
// then calls changed.
ColourSwatch* make_swatch(QWidget* parent, const char* name, options::PackedColor& option,
                          std::function<void()> changed);
// The same for an option held as three doubles.
ColourSwatch* make_swatch(QWidget* parent, const char* name, options::RgbColor& option, std::function<void()> changed);

}  // namespace dialogs
