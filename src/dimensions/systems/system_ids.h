#pragma once

#include "model/framework/interface_types.h"

namespace dimensions {

// The snap point references of the systems (also their widget ids) and the
// measured coordinates of the measure point.
inline constexpr ParameterId system_origin = 25;
inline constexpr ParameterId system_measure_point = 26;
inline constexpr ParameterId system_major_start = 27;
inline constexpr ParameterId system_major_end = 28;
inline constexpr ParameterId system_minor_start = 29;
inline constexpr ParameterId system_minor_end = 30;
inline constexpr ParameterId measured_x = 31;
inline constexpr ParameterId measured_y = 32;
inline constexpr ParameterId measured_z = 33;
inline constexpr ParameterId measured_distance = 34;
// A coordinate system's display switches (its flag word) and its size, as
// the Sketch Plane Definition panel changes them.
inline constexpr ParameterId system_display_flags = 1020;
inline constexpr ParameterId system_size = 1021;

// A drag offers snap points of every kind.
inline constexpr int every_snap_kind = 0xffff;

// The main frame's panels the systems are edited in: a dimension system in
// the Dimension System panel, a coordinate system with its part in the
// Sketch Plane Definition panel.
inline constexpr int dimension_system_panel_index = 9;
inline constexpr int sketch_plane_definition_panel_index = 13;

// The name of a free system; a stored one is numbered in its part.
inline constexpr const char* dimension_system_name = "Dimension System";

}  // namespace dimensions
