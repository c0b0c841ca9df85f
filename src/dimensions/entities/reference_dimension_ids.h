#pragma once

// The numbers reference dimensions share with the rest of the system: their
// types and plane kinds as files and dialogs store them, and the parameter
// and widget ids through which dialogs, widgets and undo events reach them.

#include "model/framework/interface_types.h"

namespace dimensions {

// The dimension type field of a reference dimension.
enum ReferenceDimensionType : int {
    horizontal_dimension = 0,
    vertical_dimension = 1,
    aligned_dimension = 2,
    radius_dimension = 3,
    diameter_dimension = 4,
    line_angle_dimension = 5,
    face_angle_dimension = 6,
    intersection_line_dimension = 7,
};
inline constexpr int reference_dimension_type_count = 8;

// The kind field of a reference dimension's plane.
enum ReferencePlaneKind : int {
    plane_xy = 0,
    plane_yz = 1,
    plane_xz = 2,
    plane_by_snap_points = 3,
    plane_of_circle = 4,
    plane_across_intersection = 5,
};

// The space in which a dimension's snap points are evaluated.
inline constexpr int flat_pattern_space = 2;
inline constexpr int model_space = 3;

namespace parameter {
inline constexpr ParameterId plane_origin = 25;
inline constexpr ParameterId major_axis_start = 27;
inline constexpr ParameterId major_axis_end = 28;
inline constexpr ParameterId minor_axis_start = 29;
inline constexpr ParameterId minor_axis_end = 30;
inline constexpr ParameterId plane_kind = 106;
inline constexpr ParameterId plane_offset = 107;
inline constexpr ParameterId location = 112;  // also the widget of the dimension's text
inline constexpr ParameterId dimension_type = 113;
inline constexpr ParameterId dimension_space = 114;
inline constexpr ParameterId display_configuration = 116;
inline constexpr ParameterId text = 118;
inline constexpr ParameterId text_parameter = 125;
inline constexpr ParameterId snap_point_1 = 130;
inline constexpr ParameterId snap_point_2 = 131;
inline constexpr ParameterId snap_point_3 = 132;
inline constexpr ParameterId flip = 133;
}  // namespace parameter

// Bits of a dimension's display configuration.
namespace display_bits {
inline constexpr int start_point_widgets = 1;
inline constexpr int end_point_widgets = 2;
inline constexpr int plane_origin_widget = 4;
inline constexpr int major_axis_widgets = 8;
inline constexpr int minor_axis_widgets = 16;
inline constexpr int show_plane = 32;
}  // namespace display_bits

// Commands of a dimension's context menu.
namespace command {
inline constexpr int delete_dimension = 33056;
inline constexpr int edit_dimension = 33057;
inline constexpr int hide_dimension = 33058;
inline constexpr int toggle_plane_origin = 33066;
inline constexpr int toggle_major_axis = 33067;
inline constexpr int toggle_minor_axis = 33068;
}  // namespace command

// The tool that places and edits reference dimensions (its ToolId).
inline constexpr int reference_dimension_tool_kind = 24;

// The code of the entity_type attribute on the edge that draws an
// intersection line, and the display type name its display object gets.
inline constexpr int intersection_edge_type_code = 32768;
inline constexpr const char* intersection_edge_display_type = "Korvane_3D";

}  // namespace dimensions
