#pragma once
// The fourteen docked parameter panels of the main window, each a panel
// class of the dialogs (made in frame_panel_docks.cpp). The tools show one
// at a time by its number and fill it while they run.

#include <span>

namespace shell {

enum VariablesBarIndex : int {
    bar_none = 0,
    bar_part_manager = 1,
    bar_fillet = 2,
    bar_punch_variables = 3,
    bar_relief = 4,
    bar_bend = 5,
    bar_sketch_variables = 6,
    bar_sketch_plane = 7,
    bar_measure = 8,
    bar_dimension_system = 9,
    bar_circular_pattern = 10,
    bar_rectangular_pattern = 11,
    bar_chamfer = 12,
    bar_sketch_plane_definition = 13,
    bar_punch = 14,
};
inline constexpr int variables_bar_count = 14;

inline bool is_variables_bar(int index) { return index >= 1 && index <= variables_bar_count; }

struct PanelKind {
    VariablesBarIndex index;
    const char* caption;
    const char* object_name;  // the dock's name in saved window states
};

// The panels in the order they are stacked on the left, top to bottom.
std::span<const PanelKind> panel_kinds_in_dock_order();
const PanelKind& panel_kind(VariablesBarIndex index);

}  // namespace shell
