/*
 * Builds the fields, arrows and boxes of a panel as Qt widgets, each created under a parent widget
 * that deletes it, so callers use the returned pointers without owning them.
 */
#include "dialogs/panels/panel_field_rows.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>

#include "dialogs/export_common/spin_arrows.h"
#include "dialogs/panels/variables_edit.h"

namespace dialogs {

CVariablesEdit* make_panel_field(CVariablesBar* owner, QWidget* parent, const char* name)
{
    auto* field = new CVariablesEdit(parent);
    field->setObjectName(name);
    field->set_owner(owner);
    return field;
}

SpinArrows* make_panel_spin(QWidget* parent, const char* name, std::function<void(int delta)> step)
{
    auto* arrows = new SpinArrows(parent);
    arrows->setObjectName(name);
    // The arrows report a direction opposite in sign to the panels' delta, so it is negated here:
    // direction 1 reaches step as -1. The callback is moved into the lambda and lives as long as
    // on_step holds it.
    arrows->on_step = [step = std::move(step)](int direction) { step(-direction); };
    return arrows;
}

void add_field_row(QGridLayout* grid, int row, QWidget* label, QWidget* field, QWidget* spin)
{
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    grid->addWidget(spin, row, 2);
}

QComboBox* add_kind_box(QWidget* parent, QBoxLayout* layout, const char* title)
{
    auto* box = new QGroupBox(title, parent);
    auto* box_layout = new QVBoxLayout(box);
    auto* kinds = new QComboBox(box);
    kinds->setObjectName("kind");
    box_layout->addWidget(kinds);
    layout->addWidget(box);
    return kinds;
}

}  // namespace dialogs
