#pragma once

// The option values the display objects draw with, read from the options
// holder at each use (so that a changed option shows at the next draw), or
// the built-in millimetre defaults while no holder exists. Tests install
// their own values.

#include "platform/vm/com/interface_ptr.h"
#include "platform/vm/props/props_interfaces.h"
#include "platform/services/neighbour_slot.h"

namespace display {

struct DrawOptions {
    // Designer: dimensions.
    double offset_from_contour = 12.0;
    double extend_beyond_dim_lines = 1.25;
    double offset_from_dim_line = 0.65;
    double dimension_drag_snap = 0.5;
    int dim_line_width = 1;
    int text_size = 14;
    rgb_color dimension_line{1, 1, 0};
    rgb_color dimension_extension_line{1, 0, 0};
    rgb_color dimension_text{0, 1, 0};
    // Designer: sketches and construction lines.
    bool grid = false;
    int grid_lines_width = 1;
    int coord_system_size = 5;
    double sketch_plane_size = 1.2;
    rgb_color grid_color{0.3, 0.3, 0.3};
    rgb_color sketch_coord_sys{1, 0, 0};
    rgb_color snap_points{0, 1, 0};
    rgb_color static_const_line{1, 0.5, 0.75};
    rgb_color dynamic_const_line{0.5, 0.75, 1};
    double punch_diameter = 5.0;
    // General.
    int line_size = 2;
    int point_size = 5;
    rgb_color widgets{1, 1, 0};
    rgb_color highlight{1, 0, 0};
    double transparency = 0.75;
    int number_of_sides = 1;
    int color_model = 16121855;
    int reference_line_width = 1;
    int reference_text_size = 14;
    int reference_points_size = 5;
    rgb_color reference_line{0.874509803921569, 0.874509803921569, 0.874509803921569};
    rgb_color reference_text{0.874509803921569, 0.874509803921569, 0.874509803921569};
    rgb_color reference_points{1, 1, 0};
};

// Where the values come from: the options holder, unless other values are
// installed through NeighbourSlot (tests draw with fixed values).
class DrawOptionsSource {
public:
    virtual ~DrawOptionsSource() = default;
    virtual DrawOptions values();
};

// Fixed values.
class FixedDrawOptions final : public DrawOptionsSource {
public:
    explicit FixedDrawOptions(const DrawOptions& values) : values_(values) {}
    DrawOptions values() override { return values_; }

private:
    const DrawOptions& values_;
};

// The values in force.
DrawOptions current_options();

// One of the eight model colours: entry |index| mod 8 of black, red, green,
// blue, cyan, yellow, magenta, white.
rgb_color model_table_color(int index);

// A value as the options format it (length or angle precision, trailing
// zeros trimmed).
std::string format_value(double value, bool angle);

// New property objects through the class factory; a failure is written to
// the debugger output and answers empty, and callers draw without it.
InterfacePtr<IVMMaterialProps> make_material(const rgb_color& color, double opacity = 1.0, int sides = 1);
InterfacePtr<IVMDrawingProps> make_drawing_props(int shade_model, double line_width, double point_size = 1.0);

}  // namespace display
