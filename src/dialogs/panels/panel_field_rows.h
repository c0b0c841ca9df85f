#pragma once
// The rows of number fields the panels are made of: a field that reports
// its edits to its panel, the spin arrows beside it, and the label, field
// and arrows laid on one grid row; and the box with a panel's list of kinds.

#include <functional>

class QBoxLayout;
class QComboBox;
class QGridLayout;
class QWidget;

namespace dialogs {

class CVariablesBar;
class CVariablesEdit;
class SpinArrows;

CVariablesEdit* make_panel_field(CVariablesBar* owner, QWidget* parent, const char* name);

// step receives the panels' delta: negative for the up arrow, which raises
// the value.
SpinArrows* make_panel_spin(QWidget* parent, const char* name, std::function<void(int delta)> step);

// Label in column 0, field in 1, arrows in 2.
void add_field_row(QGridLayout* grid, int row, QWidget* label, QWidget* field, QWidget* spin);

// A titled box holding one list named "kind", added to layout; the list.
QComboBox* add_kind_box(QWidget* parent, QBoxLayout* layout, const char* title);

}  // namespace dialogs
