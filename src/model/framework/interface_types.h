#pragma once

// Types of the user interface that the model's virtual interface names.
// The model only passes them through; the display and shell layers define
// them.

class IVMDisplayObject;  // a display object of the visualization manager
class IVMInputPosition;  // where an input event happened in a view
class context_menu;      // a context menu being filled
struct context_pick;     // where a context menu was opened

// The cursor an entity asks for over its display objects: the arrow, or the
// cursor of its kind. Each value is the window's cursor resource id, so that
// the display objects and the tool manager hand on the same number.
enum class qvl_cursor {
    arrow = 0,
    fillet = 184,
    offset_line = 258,
    reference_dimension = 259,  // a reference dimension, its end points and its plane
    bend_line_2d = 261,
    perpendicular_line = 263,
    relief = 264,
    flange_bend = 265,
    flange = 265,  // the older three-body flange shares the flange cursor
    angular_line = 290,
    chamfer = 338,
    point_to_point_line = 366,
    older_punch = 256,     // the older punch's dimensions and position handle
    sketch_feature = 257,  // a sketch profile's handles and radius dimensions
    coordinate_system = 187,  // a coordinate or dimension system and its widgets
};

// Names one editable value of an entity.
using ParameterId = int;
inline constexpr ParameterId PARAMETER_SUPPRESSED = 58;
// A flat or bend object's origin and axis-direction vertex references.
inline constexpr ParameterId PARAMETER_ORIGIN_REFERENCE = 127;
inline constexpr ParameterId PARAMETER_AXIS_DIRECTION_REFERENCE = 128;
inline constexpr ParameterId PARAMETER_NAME = 59;  // the feature name;
