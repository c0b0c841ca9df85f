/*
 * Builds a drawing of up to nine views around a base view, plus an optional flat pattern, and
 * writes it as DXF. compose_views_drawing computes each view with its lower left corner at the
 * origin, derives the offsets from the sizes of all views, moves the segments into one list, joins
 * chords to circles and arcs, and writes the result. All views must be computed before any is
 * placed, since the offsets depend on their sizes. Segments pass from list to list, and each list
 * gives them up when the next takes them, so that each entity is lost once. One failed view stops
 * the writing.
 */
#include "export/views/views_drawing.h"

#include "export/views/hidden_line_joining.h"
#include "export/views/views_dxf_writer.h"
#include "platform/kernel/math/tolerances.h"
#include "platform/services/c_locale.h"
#include "platform/services/messages.h"
#include "platform/services/number_text.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace export_views {

namespace {

// Exactly this factor, as drawings made before expect.
constexpr double diagonal = 0.707;

bool parallel(const SPAunit_vector& a, const SPAunit_vector& b)
{
    // Between kernel vectors * is the cross product and % the dot product. The cross product also
    // vanishes for opposite directions, so these count as parallel too.
    const SPAvector c = a * b;
    return std::abs(c.x()) < SPAresnor && std::abs(c.y()) < SPAresnor && std::abs(c.z()) < SPAresnor;
}

// The counter-clockwise angle from a to b about axis, in [0, 2 pi); 0 when
// either lies along the axis.
double angle_about(const SPAunit_vector& a, const SPAunit_vector& b, const SPAunit_vector& axis)
{
    if (parallel(a, axis) || parallel(b, axis))
        return 0.0;
    // side is a turned a quarter counter-clockwise about the axis. With a along +x, the axis along
    // +z and b along +y, side is +y, y is 1 and x is 0, which gives 90 degrees. The check above
    // keeps side_length from being 0.
    const SPAvector side = axis * a;
    const double side_length = std::sqrt(side % side);
    const double y = (b % side) / side_length;
    const double x = b % a;
    double angle = std::atan2(y, x);
    return angle < 0 ? angle + 2 * std::numbers::pi : angle;
}

// The up that makes a cell's view stand upright: the standard up of the axis
// view looking the same way, else the cell's own.
SPAunit_vector reference_up(const ViewCell& cell)
{
    // An isometric cell keeps its own up, so its view is not turned.
    if (!is_isometric_icon(cell.icon))
        for (const AxisView& view : axis_views())
            if (is_equal(cell.direction, view.direction))
                return view.up;
    return cell.up;
}

// One view, lower left corner at the origin. False when the kernel failed.
bool compute_view(ENTITY_LIST& bodies, const SPAunit_vector& direction, const SPAtransf& transform,
                  ENTITY_LIST& segments, HiddenLineBox& box)
{
    bool computed = true;
    // ComputeHiddenLines returns false for an empty list, which would count as a failed view here.
    // Without bodies the view is simply empty and takes no room.
    if (bodies.iteration_count() > 0)
        computed = ComputeHiddenLines(bodies, SPAposition(0, 0, 0) + direction, segments);
    TransformHiddenLineSegments(segments, transform);
    box = GetHiddenLineSegmentsBox(segments);
    // The box is not moved along with the segments: after this only its width and height may be
    // used, as the layout does.
    if (!box.is_empty())
        TranslateHiddenLineSegments(segments, -box.min_x, -box.min_y);
    return computed;
}

void append_moved(ENTITY_LIST& from, double dx, double dy, ENTITY_LIST& to)
{
    TranslateHiddenLineSegments(from, dx, dy);
    for (ENTITY* e : from)
        to.add(e);
    // The entities now belong to the target list. If they stayed here too, the later
    // LoseListEntities on the views would lose them before they are written.
    from.clear();
}

std::string view_name(int view)
{
    return view == flat_pattern_view ? std::string("the flat pattern") : services::c_format("view %d", view + 1);
}

}  // namespace

const std::array<AxisView, 6>& axis_views()
{
    static const std::array<AxisView, 6> table = {{
        {SPAunit_vector(-1, 0, 0), SPAunit_vector(0, 0, 1)},
        {SPAunit_vector(1, 0, 0), SPAunit_vector(0, 0, 1)},
        {SPAunit_vector(0, 0, 1), SPAunit_vector(0, 1, 0)},
        {SPAunit_vector(0, 0, -1), SPAunit_vector(0, 1, 0)},
        {SPAunit_vector(0, -1, 0), SPAunit_vector(0, 0, 1)},
        {SPAunit_vector(0, 1, 0), SPAunit_vector(0, 0, 1)},
    }};
    return table;
}

bool is_axis_icon(int icon) { return icon >= 0 && icon <= 5; }
bool is_isometric_icon(int icon) { return icon >= 6 && icon <= 9; }

// A scale of 1 : 2 gives 0.5. A second number of 0.001 or less gives the factor 1 and avoids a
// division by zero.
double views_scale_factor(double scale_from, double scale_to) { return scale_to > 0.001 ? scale_from / scale_to : 1.0; }

std::optional<ViewsNumbers> read_views_numbers(std::string scale_from, std::string scale_to, std::string spacing,
                                               std::string& message)
{
    double from = 0, to = 0, gap = 0;
    if (!services::is_number_text(scale_from) || !services::is_number_text(scale_to) ||
        !services::parse_double(scale_from, from) || !services::parse_double(scale_to, to)) {
        message = "The scale must be given as two numbers.";
        return std::nullopt;
    }
    if (!services::is_number_text(spacing) || !services::parse_double(spacing, gap)) {
        message = "The view spacing must be a number.";
        return std::nullopt;
    }
    const double scale = views_scale_factor(from, to);
    // Written as a negation, the test also catches NaN, for which scale <= 0 would be false.
    if (!(scale > 0) || !std::isfinite(scale)) {
        message = "The scale must be above 0.";
        return std::nullopt;
    }
    if (gap < 0) {
        message = "The view spacing must not be negative.";
        return std::nullopt;
    }
    return ViewsNumbers{scale, gap};
}

std::array<Offset, layout_cells> view_offsets(const std::array<HiddenLineBox, layout_cells>& boxes, double spacing)
{
    const double S = spacing;
    const double W = boxes[base_cell].width();
    const double H = boxes[base_cell].height();
    auto w = [&](int i) { return boxes[static_cast<std::size_t>(i)].width(); };
    auto h = [&](int i) { return boxes[static_cast<std::size_t>(i)].height(); };
    // Three rows of three cells, the top row first, with the base view at (0, 0). An offset places
    // a view's lower left corner, so views to the left or below are also shifted by their own
    // width or height. With a spacing of 10 and a base of 100 by 50, cell 2 goes to (107.07,
    // 57.07), and a cell 3 that is 20 wide goes to x = -30.
    return {{
        {-diagonal * S - w(0), diagonal * S + H},
        {0, S + H},
        {diagonal * S + W, diagonal * S + H},
        {-S - w(3), 0},
        {0, 0},
        {S + W, 0},
        {-diagonal * S - w(6), -diagonal * S - h(6)},
        {0, -S - h(7)},
        {diagonal * S + W, -diagonal * S - h(8)},
    }};
}

double flat_pattern_x(const std::array<HiddenLineBox, layout_cells>& boxes, double spacing)
{
    // The flat pattern stands to the right of the right-hand column. With a base 100 wide, a
    // spacing of 10 and a widest view of 30, it starts at 150; with that column empty, the second
    // gap falls away and it starts at 110.
    const double widest = std::max({boxes[2].width(), boxes[5].width(), boxes[8].width()});
    return boxes[base_cell].width() + spacing + widest + (widest > 0 ? spacing : 0.0);
}

ViewsDrawingResult compose_views_drawing(const ViewsDrawingRequest& request)
{
    ViewsDrawingResult result;
    if (!is_axis_icon(request.cells[base_cell].icon)) {
        result.result = services::Result::failure(
            "Base View not set.\nDrag a green box to the center of the layout\nto define base view.");
        return result;
    }
    ENTITY_LIST no_bodies;
    // Null bodies are treated as an empty list: the views come out empty, not failed.
    ENTITY_LIST& bodies = request.bodies != nullptr ? *request.bodies : no_bodies;

    // One list more than there are cells; the extra one holds the flat pattern.
    std::array<ENTITY_LIST, layout_cells + 1> views;
    std::array<HiddenLineBox, layout_cells> boxes;
    for (int i = 0; i < layout_cells; ++i) {
        services::set_status_text(services::c_format("Computing View %d of 9", i + 1));
        const ViewCell& cell = request.cells[static_cast<std::size_t>(i)];
        if (cell.icon == empty_icon)
            continue;
        // The angle from the cell's up to the reference up, about the viewing direction. It is 0
        // when both agree, and the view is then only scaled.
        const double turn = angle_about(cell.up, reference_up(cell), cell.direction);
        const SPAtransf transform = rotate_transf(turn, SPAvector(0, 0, 1)) * scale_transf(request.scale);
        // A failure does not end the loop, so that the message can name every failed view at once.
        if (!compute_view(bodies, cell.direction, transform, views[static_cast<std::size_t>(i)],
                          boxes[static_cast<std::size_t>(i)]))
            result.failed_views.push_back(i);
    }
    HiddenLineBox flat_box;
    if (request.flat_pattern_bodies != nullptr) {
        services::set_status_text("Computing Flat Pattern View");
        // The flat pattern is seen from +z and needs no turn, only the common scale.
        if (!compute_view(*request.flat_pattern_bodies, SPAunit_vector(0, 0, 1), scale_transf(request.scale),
                          views[flat_pattern_view], flat_box))
            result.failed_views.push_back(flat_pattern_view);
    }

    ENTITY_LIST placed;
    if (result.failed_views.empty()) {
        const std::array<Offset, layout_cells> offsets = view_offsets(boxes, request.spacing);
        for (int i = 0; i < layout_cells; ++i)
            append_moved(views[static_cast<std::size_t>(i)], offsets[static_cast<std::size_t>(i)].x,
                         offsets[static_cast<std::size_t>(i)].y, placed);
        append_moved(views[flat_pattern_view], flat_pattern_x(boxes, request.spacing), 0, placed);
    } else {
        // A drawing without a view it should show is not written: name them.
        std::string message = "The hidden lines of";
        // With cell 1 and the flat pattern failed, the list reads "view 2, the flat pattern".
        for (std::size_t k = 0; k < result.failed_views.size(); ++k)
            message += (k == 0 ? " " : ", ") + view_name(result.failed_views[k]);
        message += " could not be computed. Nothing was written.";
        result.result = services::Result::failure(message);
    }
    // After a success the lists are already empty, as append_moved cleared them. After a failure
    // they still hold the views that were computed, which must be lost before returning.
    for (ENTITY_LIST& view : views)
        LoseListEntities(view);
    if (!result.failed_views.empty())
        return result;

    ENTITY_LIST drawing;
    // The joining empties placed and moves or replaces everything in it, so only drawing has to be
    // lost afterwards. It returns true on every path, so its result is not checked.
    JoinHiddenLineSegments(placed, drawing);
    services::set_status_text("Writing DXF file");
    const bool written = WriteHiddenLineDxf(drawing, request.file_name, request.hidden_lines);
    // The entities are needed only for the writing and are lost whether or not it succeeded.
    LoseListEntities(drawing);
    result.result =
        written ? services::Result::success() : services::Result::failure("Error creating\n" + request.file_name);
    return result;
}

}  // namespace export_views
