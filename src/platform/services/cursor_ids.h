#pragma once
// Cursor ids, under the numbers the program has always used. Named after the
// tool or object that shows them.

namespace services::ids {

inline constexpr int IDC_PROGRAM_DEFAULT = 104;  // the input handler's and the in-place frame's cursor
inline constexpr int IDC_PAN = 131;
inline constexpr int IDC_ZOOM = 132;
inline constexpr int IDC_ZOOM_WINDOW = 133;
inline constexpr int IDC_FILLET_FEATURE = 184;
inline constexpr int IDC_FLANGE_TOOL = 185;
inline constexpr int IDC_PUNCH_PLACEMENT_TOOL = 186;
inline constexpr int IDC_ARROW_AXIS_CROSS = 187;  // arrow with a small axis cross
inline constexpr int IDC_MOVE_TOOL = 188;
inline constexpr int IDC_ROTATE_TOOL = 189;
inline constexpr int IDC_ERASE_TOOL = 190;
inline constexpr int IDC_PROPERTIES_TOOL = 191;  // also the duplicate and join-corner tools
inline constexpr int IDC_UNFOLD_PICK_TOOL = 192;
inline constexpr int IDC_LIP_CUTOUT_TOOL = 193;
inline constexpr int IDC_CONSTRUCTION_LINE_TOOL = 241;
inline constexpr int IDC_ARROW_RULER = 248;  // arrow with a ruler: measuring
inline constexpr int IDC_PUNCH_FEATURE = 256;
inline constexpr int IDC_OFFSET_LINE = 258;
inline constexpr int IDC_DIMENSION = 259;  // shared with points and planes
inline constexpr int IDC_PROJECTED_LINE = 260;
inline constexpr int IDC_BEND_LINE_2D = 261;
inline constexpr int IDC_PERPENDICULAR_LINE = 263;
inline constexpr int IDC_RELIEF_FEATURE = 264;
inline constexpr int IDC_FLANGE_FEATURE = 265;
inline constexpr int IDC_ANGULAR_LINE = 290;
inline constexpr int IDC_CHAMFER_FEATURE = 338;
inline constexpr int IDC_POINT_TO_POINT_LINE = 366;
inline constexpr int IDC_REFERENCE_DIMENSION_TOOL = 455;

}  // namespace services::ids
