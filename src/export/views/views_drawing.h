#pragma once
// The views drawing: up to nine hidden-line views of the bodies in a 3 x 3
// layout around a base view, and an optional flat-pattern view at the right,
// scaled, placed with a spacing, chord runs joined into circles and arcs, and
// written as one DXF file. The dialog gathers the bodies and the settings and
// shows the messages; this does the work.

#include "export/views/hidden_line_views.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/spa_vector.h"
#include "platform/services/result.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace export_views {

inline constexpr int layout_cells = 9;
inline constexpr int base_cell = 4;
inline constexpr int flat_pattern_view = 9;  // the number of the flat-pattern view in reports
inline constexpr int empty_icon = 255;

// An axis view of the icon table: the eye direction (from the model towards
// the viewer) and its standard up.
struct AxisView {
    SPAunit_vector direction;
    SPAunit_vector up;
};
// Icons 0-5: from -x, +x, +z, -z, -y, +y.
const std::array<AxisView, 6>& axis_views();
bool is_axis_icon(int icon);
bool is_isometric_icon(int icon);

struct ViewCell {
    int icon = empty_icon;  // 0-5 axis, 6-9 isometric, 10 and 11 projection marks, 255 empty
    SPAunit_vector direction;
    SPAunit_vector up;
};

// The drawing scale (from : to) and the spacing, read from the dialog's texts.
struct ViewsNumbers {
    double scale = 1.0;
    double spacing = 0.0;
};
// A scale-to of 0.001 or less leaves the scale at 1 (from the old layout
// rules); otherwise from / to.
double views_scale_factor(double scale_from, double scale_to);
// Nothing, with the reason in message, when a text is no number, the scale is
// not above 0 or the spacing is negative.
std::optional<ViewsNumbers> read_views_numbers(std::string scale_from, std::string scale_to, std::string spacing,
                                               std::string& message);

// Where each cell's view goes, its lower left corner at the origin before:
// beside, above and below the base view of width W and height H (cell 4 at
// the origin), the corners 0.707 spacing off diagonally. Empty cells measure
// 0 by 0.
struct Offset {
    double x = 0;
    double y = 0;
};
std::array<Offset, layout_cells> view_offsets(const std::array<HiddenLineBox, layout_cells>& boxes, double spacing);
// The flat pattern's x: right of the base view and the widest of the right
// column's views.
double flat_pattern_x(const std::array<HiddenLineBox, layout_cells>& boxes, double spacing);

struct ViewsDrawingRequest {
    std::array<ViewCell, layout_cells> cells;
    ENTITY_LIST* bodies = nullptr;               // the model's bodies; left to the caller
    ENTITY_LIST* flat_pattern_bodies = nullptr;  // null: no flat-pattern view
    double scale = 1.0;
    double spacing = 0.0;
    bool hidden_lines = false;
    std::string file_name;
};

// Ok when the drawing was written; a failure says why nothing was.
struct ViewsDrawingResult {
    services::Result result = services::Result::failure({});
    // Filled cells (0-8) and the flat-pattern view (9) whose hidden lines
    // could not be computed: they are missing from the drawing.
    std::vector<int> failed_views;
};

// Computes, places, joins and writes the drawing; the status line follows
// the work. Nothing is written without a base axis view.
ViewsDrawingResult compose_views_drawing(const ViewsDrawingRequest& request);

}  // namespace export_views
