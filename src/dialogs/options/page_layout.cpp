/*
 * Builds the widgets of the option pages and names them, so they can be found by object name. A
 * Group fills its three-column grid from the top, with next_row as the only record of the
 * position; the swatch builders tie a widget to an option by reference.
 */
#include "dialogs/options/page_layout.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QVBoxLayout>

#include "dialogs/options/colour_swatch.h"

namespace dialogs {

// The first call fills row 0: label in column 0, widget in column 1, extra in column 2. The count
// lives in the Group itself, so add rows through one object; a copy would count separately and
// reuse cells.
void Group::Row(const QString& label, QWidget* widget, QWidget* extra)
{
    grid->addWidget(new QLabel(label, box), next_row, 0);
    grid->addWidget(widget, next_row, 1);
    if (extra != nullptr)
        grid->addWidget(extra, next_row, 2);
    ++next_row;
}

void Group::Full(QWidget* widget) { grid->addWidget(widget, next_row++, 0, 1, 3); }

Columns make_columns(QWidget* page)
{
    auto* columns = new QHBoxLayout(page);
    Columns result{new QVBoxLayout, new QVBoxLayout};
    columns->addLayout(result.left);
    columns->addLayout(result.right);
    return result;
}

Group make_group(const QString& title, QWidget* parent, const char* name)
{
    auto* box = new QGroupBox(title, parent);
    if (name != nullptr)
        box->setObjectName(name);
    return {box, new QGridLayout(box)};
}

QSlider* make_slider(QWidget* parent, const char* name, int minimum, int maximum)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(name);
    slider->setRange(minimum, maximum);
    slider->setTickPosition(QSlider::TicksBelow);
    return slider;
}

QCheckBox* make_check(const QString& text, QWidget* parent, const char* name)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    return box;
}

// No validator is attached, so any text can be typed; range checks are left to whoever reads the
// field.
QLineEdit* make_number_edit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaximumWidth(90);
    return edit;
}

QLabel* make_value_label(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setMinimumWidth(32);
    return label;
}

ColourSwatch* make_swatch(QWidget* parent, const char* name, options::PackedColor& option,
                          std::function<void()> changed)
{
    // The colour is read through the reference at each call, so a reloaded option needs only a
    // repaint. The option must outlive the swatch.
    auto* swatch = new ColourSwatch([&option] { return option; }, parent);
    swatch->setObjectName(name);
    swatch->on_chosen = [&option, changed](options::PackedColor chosen) {
        option = chosen;
        // An empty std::function would throw when called. The option is stored first, so changed
        // already sees the new colour.
        if (changed)
            changed();
    };
    return swatch;
}

ColourSwatch* make_swatch(QWidget* parent, const char* name, options::RgbColor& option, std::function<void()> changed)
{
    // Packing happens on reading only; the stored doubles stay untouched until a colour is chosen.
    auto* swatch = new ColourSwatch([&option] { return options::pack_color(option); }, parent);
    swatch->setObjectName(name);
    swatch->on_chosen = [&option, changed](options::PackedColor chosen) {
        option = options::unpack_color(chosen);
        if (changed)
            changed();
    };
    return swatch;
}

}  // namespace dialogs
