/*
 * Draws a sketch plane's grid, its X and Y axes and its snap points in the model or the flat view.
 * Refresh builds the axes marker in plane coordinates, maps it into both views and stores the
 * result with the two transforms. Draw reads the grid settings and snap points afresh from the
 * owner but uses the stored marker and transforms, so Refresh must run after the plane moves, the
 * axes change or the camera extent changes. Material and drawing properties form a stack on the
 * context, and each push has its pop within the same method.
 */
#include "display/sketch_plane_display_object.h"

#include <algorithm>
#include <cmath>

#include "display/display_geometry.h"
#include "display/draw_options.h"
#include "display/display_seams.h"
#include "display/owner_sources.h"
#include "display/sketch_owner_sources.h"
#include "model/framework/active_model_root.h"
#include "model/root/smpart_manager.h"
#include "platform/vm/draw/draw_interfaces.h"

namespace {
using Marker = vm_qvl_sketch_plane_display_object::Marker;

// Makes two copies of the marker, lifted off the plane to either side by 1.25 percent of the x
// arm: an arm of 80 gives an offset of 1.
void offset_marker(const Marker& points, Marker& plus, Marker& minus)
{
    const vm_vec3& o = points[vm_qvl_sketch_plane_display_object::origin];
    const vm_vec3 x = points[vm_qvl_sketch_plane_display_object::x_tip] - o;
    const vm_vec3 y = points[vm_qvl_sketch_plane_display_object::y_tip] - o;
    const double e = 0.0125 * length(x);
    const vm_vec3 n = unit_or(cross(x, y), {});
    for (std::size_t i = 0; i < points.size(); ++i) {
        plus[i] = points[i] + n * e;
        minus[i] = points[i] - n * e;
    }
}

// Whether the line lies a multiple of ten spacings from the origin.
bool is_tenth_line(double coordinate, double origin, double spacing)
{
    // With origin 0 and spacing 1, coordinate 30 gives 3.0 and counts, while 31 gives 3.1 and does
    // not. The tolerance absorbs rounding in the division.
    const double tenths = std::abs((coordinate - origin) / spacing) / 10.0;
    return std::abs(tenths - std::round(tenths)) < 1e-6;
}

// Keeps the sign of its argument: 1.75 gives 0.75 and -2.25 gives -0.25.
double frac(double v) { return v - std::trunc(v); }

// Guards the line loops: a zero or non-finite spacing, or a range with too many lines, would keep
// them running far too long or without end. The spacing is tested before the division.
bool usable_range(double start, double end, double spacing)
{
    return std::isfinite(start) && std::isfinite(end) && std::isfinite(spacing) && spacing > 0 &&
           (end - start) / spacing < max_grid_lines;
}
}  // namespace

// The y axis is z cross x, so the pair is right-handed in the plane: x = (1, 0, 0) gives y = (0,
// 1, 0). Unusable input falls back to the plane's own origin and axes. The marker is not rebuilt
// until Refresh.
void vm_qvl_sketch_plane_display_object::set_Axes(const vm_vec3& origin_offset, const vm_vec3& x_axis)
{
    origin_offset_ = is_finite(origin_offset) ? origin_offset : vm_vec3{};
    x_axis_ = unit_or(x_axis, {1, 0, 0});
    y_axis_ = unit_or(cross({0, 0, 1}, x_axis_), {0, 1, 0});
}

// The result may point into reader, so the caller's optional has to outlive its use.
const display::SketchPlaneSource* vm_qvl_sketch_plane_display_object::plane_source(
    std::optional<display::SketchPlaneReader>& reader) const
{
    return display::sketch_plane_source(owner_as<ENTITY>(), reader);
}

void vm_qvl_sketch_plane_display_object::Refresh()
{
    std::optional<display::SketchPlaneReader> reader;
    const auto* plane = plane_source(reader);
    if (!plane)
        return;
    // The size option is a percentage of the camera extent: extent 200 and size 10 give arms of
    // 20. The barbs then lie about 3.33 back from the tip and 1.67 to each side, and the letter
    // 2.5 beyond it.
    const double L = active_camera_extent() * display::current_options().coord_system_size * 0.01;
    const vm_vec3& O = origin_offset_;
    const vm_vec3& x = x_axis_;
    const vm_vec3& y = y_axis_;
    Marker local{};
    local[origin] = O;
    local[x_tip] = O + x * L;
    local[x_barb1] = local[x_tip] - x * (L / 6) + y * (L / 12);
    local[x_barb2] = local[x_tip] - x * (L / 6) - y * (L / 12);
    local[x_label] = local[x_tip] + x * (L / 8);
    local[y_tip] = O + y * L;
    local[y_barb1] = local[y_tip] - y * (L / 6) + x * (L / 12);
    local[y_barb2] = local[y_tip] - y * (L / 6) - x * (L / 12);
    local[y_label] = local[y_tip] + y * (L / 8);

    // Kept as members because Draw maps the grid and the snap points with them.
    placement_ = plane->placement_transform();
    coordinate_ = plane->coordinate_transform();
    Marker model{}, flat{};
    for (std::size_t i = 0; i < local.size(); ++i) {
        model[i] = placement_.transform_point(local[i]);
        flat[i] = coordinate_.transform_point(local[i]);
    }
    offset_marker(model, model_plus_, model_minus_);
    offset_marker(flat, flat_plus_, flat_minus_);
}

void vm_qvl_sketch_plane_display_object::Draw(IVMDraw3D* d, IVMDraw2D*, IVMDrawContext* context,
                                              IVMDisplayObjectFilter* filter, IVMDisplayObjectHost*)
{
    std::optional<display::SketchPlaneReader> reader;
    const auto* plane = plane_source(reader);
    // All the tests come before the first push, so leaving here keeps the context's stacks
    // balanced.
    if (!d || !context || !get_Visible() || !plane || !owner_shows_display_objects() ||
        !is_part_shown_in_view(get_Entity(), context))
        return;
    const display::DrawOptions o = display::current_options();
    auto props = display::make_drawing_props(0, o.grid_lines_width, o.point_size);
    auto grid = display::make_material(o.grid_color, o.transparency, o.number_of_sides);
    context->PushMaterialProps(grid.get());
    context->PushDrawingProps(props.get());
    const bool model = is_model_view(filter);
    // The grid needs both the plane's own switch and the general option.
    if (plane->grid_on() && o.grid)
        draw_grid(*plane, d, context, model);
    draw_axes(d, context, model);
    // Holding Control hides the snap points for as long as it is down.
    if (!display::key_states().control_down())
        draw_snap_points(*plane, d, context, model);
    context->PopDrawingProps();
    context->PopMaterialProps();
}

void vm_qvl_sketch_plane_display_object::draw_grid(const display::SketchPlaneSource& plane, IVMDraw3D* d,
                                                   IVMDrawContext* context, bool model)
{
    double xs = 0, xe = 0, ys = 0, ye = 0;
    plane.display_box(xs, xe, ys, ye);
    const double ex = plane.grid_spacing_x(), ey = plane.grid_spacing_y();
    const display::DrawOptions o = display::current_options();
    if (!model) {
        const auto widen = [](double& a, double& b) {
            // The flat view shows a grid a quarter larger about the same middle: 0 to 100 becomes
            // -12.5 to 112.5.
            const double mid = (a + b) / 2, half = (b - a) / 2 * 1.25;
            a = mid - half;
            b = mid + half;
        };
        widen(xs, xe);
        widen(ys, ye);
    }
    // Tested after the widening, since that raises the number of lines.
    if (!usable_range(xs, xe, ex) || !usable_range(ys, ye, ey))
        return;
    const vm_mat4& map = model ? placement_ : coordinate_;
    // Every tenth line in the model view is drawn 2.5 times as wide, cut to a whole number: width
    // 1 gives 2.
    auto heavy = display::make_drawing_props(0, std::trunc(2.5 * o.grid_lines_width), o.point_size);
    const auto line = [&](double x0, double y0, double x1, double y1, bool tenth) {
        if (tenth)
            context->PushDrawingProps(heavy.get());
        d->Line(map.transform_point({x0, y0, 0}), map.transform_point({x1, y1, 0}));
        if (tenth)
            context->PopDrawingProps();
    };
    if (model) {
        const double y0 = ey * std::trunc(ys / ey), y1 = ey * std::trunc(ye / ey);
        // Shifts the lines so that they pass through the marker's origin. With spacing 2 and
        // origin x 3.5 the shift is 1.5; a box starting at -7 then has its first line at -4.5, and
        // later ones reach 3.5 exactly.
        const double px = ex * frac(origin_offset_.x / ex), py = ey * frac(origin_offset_.y / ey);
        const double x_first = px + ex * std::trunc(xs / ex), x_last = px + ex * std::trunc(xe / ex);
        double x_end = x_first;
        // Each position is computed from the index, so rounding does not build up, and the small
        // slack keeps the last line from being lost. x_end is left at the last line drawn, where
        // the horizontal lines then stop.
        for (int i = 0; x_first + i * ex <= x_last + 1e-9 * ex; ++i) {
            x_end = x_first + i * ex;
            line(x_end, y0, x_end, y1, is_tenth_line(x_end, origin_offset_.x, ex));
        }
        for (int i = 0; py + y0 + i * ey <= py + y1 + 1e-9 * ey; ++i) {
            const double y = py + y0 + i * ey;
            line(x_first, y, x_end, y, is_tenth_line(y, origin_offset_.y, ey));
        }
    } else {
        // Flat lines stand at whole multiples of the spacing, without the shift to the marker's
        // origin and without heavy tenth lines.
        for (double k = std::trunc(xs / ex) + 1; k <= std::trunc(xe / ex); k += 1)
            line(ex * k, ys, ex * k, ye, false);
        for (double k = std::trunc(ys / ey) + 1; k <= std::trunc(ye / ey); k += 1)
            line(xs, ey * k, xe, ey * k, false);
    }
}

void vm_qvl_sketch_plane_display_object::draw_axes(IVMDraw3D* d, IVMDrawContext* context, bool model)
{
    const display::DrawOptions o = display::current_options();
    const int axes_point_size = static_cast<int>(1.5 * o.point_size);
    // The axes are one and a half times the wider of the grid and line settings, so they stand out
    // from the ordinary grid lines.
    auto props =
        display::make_drawing_props(0, std::trunc(1.5 * std::max(o.grid_lines_width, o.line_size)), axes_point_size);
    auto material = display::make_material(o.sketch_coord_sys, o.transparency, o.number_of_sides);
    context->PushMaterialProps(material.get());
    context->PushDrawingProps(props.get());
    for (const Marker* m : {model ? &model_plus_ : &flat_plus_, model ? &model_minus_ : &flat_minus_}) {
        const Marker& p = *m;
        // Consecutive points form separate segments, six in all: a shaft and two barbs for each
        // axis. That is why the origin and the tips are repeated.
        const vm_vec3 lines[12] = {p[origin], p[x_tip], p[x_tip], p[x_barb1], p[x_tip], p[x_barb2],
                                   p[origin], p[y_tip], p[y_tip], p[y_barb1], p[y_tip], p[y_barb2]};
        d->Lines(lines, 12);
        d->Text(p[x_label], "X");
        d->Text(p[y_label], "Y");
        // In the flat pattern both sides coincide: one set of letters is enough.
        if (!model)
            break;
    }
    context->PopDrawingProps();
    context->PopMaterialProps();
}

void vm_qvl_sketch_plane_display_object::draw_snap_points(const display::SketchPlaneSource& plane, IVMDraw3D* d,
                                                          IVMDrawContext* context, bool model)
{
    const display::DrawOptions o = display::current_options();
    // The Snap Points Filter of the active model; every type without one.
    const auto* root = dynamic_cast<smpart_manager*>(find_active_model_root());
    // Each snap type is a bit. With no part manager as the active root all bits are set, so no
    // type is filtered out.
    const unsigned mask = root ? static_cast<unsigned>(root->get_SnapTypes()) : ~0u;
    auto material = display::make_material(o.snap_points);
    auto highlight = display::make_material(o.highlight);
    // The size is cut to a whole number at each step: point size 3 gives 4, then 6.
    auto big = display::make_drawing_props(0, o.grid_lines_width, std::trunc(1.5 * std::trunc(1.5 * o.point_size)));
    // Snap positions are in flat coordinates, so the flat view uses them as they are and the model
    // view sends them through this product.
    const vm_mat4 flat_to_model = coordinate_.inverse() * placement_;  // back to the plane, then into the model
    context->PushMaterialProps(material.get());
    for (const display::SnapPointView& snap : plane.snap_points()) {
        if (!(snap.snap_type & mask) || !snap.has_position || !is_finite(snap.local_position))
            continue;
        // A highlighted point pushes its own colour and size over the common ones; the same test
        // after drawing pops them, so the next point starts from the common material again.
        if (snap.highlighted) {
            context->PushMaterialProps(highlight.get());
            context->PushDrawingProps(big.get());
        }
        const vm_vec3 at = model ? flat_to_model.transform_point(snap.local_position) : snap.local_position;
        d->Points(&at, 1);
        if (snap.highlighted) {
            context->PopDrawingProps();
            context->PopMaterialProps();
        }
    }
    context->PopMaterialProps();
}
