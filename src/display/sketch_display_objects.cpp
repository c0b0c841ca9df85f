/*
 * Draws a sketch's profile with its vertex marks and numbers, and the ring with spokes that marks
 * a sketch vertex. Each Draw first finds a source to read from, either the owner itself or a
 * reader set up for the entity, then pushes materials and drawing properties, which it pops in
 * reverse order. The profile is read anew at each Draw, whereas the rings are computed in Refresh
 * and only replayed by Draw, so a change of position, camera or text size shows after the next
 * Refresh.
 */
#include "display/sketch_display_objects.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>

#include "display/display_geometry.h"
#include "display/draw_options.h"
#include "display/display_seams.h"
#include "display/owner_sources.h"
#include "display/sketch_owner_sources.h"
#include "display/preview_drawing.h"
#include "platform/vm/draw/draw_interfaces.h"

namespace {
// for_each_vertex steps over this many outline points for a rounded vertex, so the outline must
// hold exactly that many for it; otherwise the marks and numbers after it land on wrong points.
constexpr int rounded_vertex_points = 24;

// Whether the outline closes: not while the Sketch tool draws a new profile
// of fewer than four points.
bool outline_closed(std::size_t points)
{
    const display::ToolState tool = display::tool_states().current();
    // The count is of outline points, not vertices: a single rounded vertex brings 24 and so
    // already closes the outline.
    return !(tool.active_tool == display::tool_sketch && tool.mode == 1 && tool.second_state && points < 4);
}

void draw_outline(IVMDraw3D* d, std::span<const vm_vec3> outline)
{
    draw_polyline(d, outline);
    // The size test also guards back() and front(), which must not be called on an empty outline.
    if (outline.size() >= 2 && outline_closed(outline.size()))
        d->Line(outline.back(), outline.front());
}

// Calls each(i, k) for vertex i with first outline point k, while k stays in
// the outline.
template <class Each>
void for_each_vertex(const display::SketchSource& sketch, std::size_t points, Each each)
{
    // For a sharp, a rounded and another sharp vertex, k runs 0, 1, 25. The sign of the radius
    // does not matter, and one within 1e-6 of zero counts as sharp. An outline shorter than the
    // vertices call for ends the walk early.
    std::size_t k = 0;
    int i = 0;
    for (const display::SketchVertexView& v : sketch.vertices()) {
        if (k >= points)
            break;
        each(i++, k);
        k += std::abs(v.radius) > 1e-6 ? rounded_vertex_points : 1;
    }
}
}  // namespace

void vm_qvl_sketch_display_object::Draw(IVMDraw3D* d, IVMDraw2D*, IVMDrawContext* context,
                                        IVMDisplayObjectFilter* filter, IVMDisplayObjectHost*)
{
    // Storage for the reader that sketch_source may set up; declared at this level, it lasts as
    // long as the sketch pointer is used.
    std::optional<display::SketchFeatureReader> reader;
    const auto* sketch = owner_as<display::SketchSource>();
    if (sketch == nullptr && has_owner() && !is_tool_owned())
        sketch = display::sketch_source(get_Entity(), reader);
    // All reasons not to draw are tested before the first push, so returning here leaves the
    // context's stacks balanced.
    if (!d || !context || !get_Visible() || !sketch || !owner_shows_display_objects() ||
        !is_part_shown_in_view(get_Entity(), context))
        return;
    const display::DrawOptions o = display::current_options();
    auto material =
        display::make_material(display::model_table_color(o.color_model), o.transparency, o.number_of_sides);
    auto props = display::make_drawing_props(1, o.line_size, o.point_size);
    context->PushMaterialProps(material.get());
    context->PushDrawingProps(props.get());
    const bool hide_marks = sketch->hide_vertex_marks();
    if (is_model_view(filter)) {
        const auto outline = sketch->model_outline();
        if (!outline.empty()) {
            auto lines = display::make_material(o.widgets, o.transparency, o.number_of_sides);
            auto flat_props = display::make_drawing_props(0, o.line_size, o.point_size);
            context->PushMaterialProps(lines.get());
            context->PushDrawingProps(flat_props.get());
            draw_outline(d, outline);
            // The outline is already drawn in the widgets colour; this material goes on top for
            // the marks and numbers only.
            auto numbers = display::make_material(o.sketch_coord_sys);
            context->PushMaterialProps(numbers.get());
            const double text_offset = o.offset_from_contour * 0.1;
            const vm_vec3 normal = unit_or(sketch->reference_to_model().transform_vector({0, 0, 1}), {0, 0, 1});
            const std::size_t n = outline.size();
            for_each_vertex(*sketch, n, [&](int i, std::size_t k) {
                if (!hide_marks)
                    d->Points(&outline[k], 1);
                // Neighbours wrap around the ends: with n = 4, point 0 has 3 and 1, and point 3
                // has 2 and 0.
                const vm_vec3& previous = outline[k == 0 ? n - 1 : k - 1];
                const vm_vec3& next = outline[k + 1 == n ? 0 : k + 1];
                // The chord between the neighbours, turned a quarter turn about the normal, gives
                // the side for the number. At (1,0) of the counter-clockwise square (0,0), (1,0),
                // (1,1), (0,1) the chord (1,1) becomes (1,-1), which points outward. With one or
                // two points the neighbours coincide, the chord is zero, and the number sits on
                // the point itself.
                const vm_vec3 direction = unit_or(rotate_about(next - previous, normal, -std::numbers::pi / 2), {});
                char label[16];
                std::snprintf(label, sizeof label, "%d", i + 1);
                d->Text(outline[k] + direction * text_offset, label);
            });
            context->PopMaterialProps();
            context->PopDrawingProps();
            context->PopMaterialProps();
        }
    } else {
        const auto outline = sketch->flat_outline();
        draw_outline(d, outline);
        // Flat views show the marks without numbers, in the material pushed at the start.
        if (!hide_marks)
            for_each_vertex(*sketch, outline.size(), [&](int, std::size_t k) { d->Points(&outline[k], 1); });
    }
    context->PopDrawingProps();
    context->PopMaterialProps();
}

void vm_qvl_sketch_vertex_dimensions_display_object::Move(const vm_vec3& position)
{
    position_ = position;
    // The rings are stored as absolute points, so a new position means computing them again.
    Refresh();
}

void vm_qvl_sketch_vertex_dimensions_display_object::Refresh()
{
    std::optional<display::SketchVertexReader> reader;
    const auto* vertex = owner_as<display::SketchVertexSource>();
    if (vertex == nullptr && has_owner() && !is_tool_owned())
        vertex = display::sketch_vertex_source(get_Entity(), reader);
    // Without a source or a finite position the rings keep their earlier points.
    if (!vertex || !is_finite(position_))
        return;
    // The radius follows the camera extent and the text size: an extent of 1000 and a text size of
    // 2 give r = 1, an inner radius of 0.25 and a half thickness t of 0.05.
    const double r = active_camera_extent() * display::current_options().text_size * 0.125 * 0.004;
    const double inner = r / 4, t = r * 0.05;
    const auto m = vertex->model_frame();
    const auto f = vertex->flat_frame();
    // position_ is in sketch coordinates: the flat rings use it as it is, the model rings need it
    // transformed.
    const vm_vec3 model_at = vertex->reference_to_model().transform_point(position_);
    for (int i = 0; i < sketch_ring_points; ++i) {
        // Steps of 15 degrees, so index 24 comes back to the angle of index 0.
        const double a = i * std::numbers::pi / 12;
        const double c = std::cos(a), s = std::sin(a);
        // Rings 0 and 1 are the outer circle on the two sides of the plane, 2 and 3 the inner one
        // in the same order. Draw joins 0 with 2 and 1 with 3, so this order must stay. The flat
        // view has one side only, outer then inner.
        model_[0][i] = model_at + m[0] * (r * c) + m[1] * (r * s) + m[2] * t;
        model_[1][i] = model_at + m[0] * (r * c) + m[1] * (r * s) - m[2] * t;
        model_[2][i] = model_at + m[0] * (inner * c) + m[1] * (inner * s) + m[2] * t;
        model_[3][i] = model_at + m[0] * (inner * c) + m[1] * (inner * s) - m[2] * t;
        flat_[0][i] = position_ + f[0] * (r * c) + f[1] * (r * s) + f[2] * t;
        flat_[1][i] = position_ + f[0] * (inner * c) + f[1] * (inner * s) + f[2] * t;
    }
}

void vm_qvl_sketch_vertex_dimensions_display_object::Draw(IVMDraw3D* d, IVMDraw2D*, IVMDrawContext* context,
                                                          IVMDisplayObjectFilter* filter, IVMDisplayObjectHost*)
{
    std::optional<display::SketchVertexReader> reader;
    const auto* vertex = owner_as<display::SketchVertexSource>();
    if (vertex == nullptr && has_owner() && !is_tool_owned())
        vertex = display::sketch_vertex_source(get_Entity(), reader);
    // The source's own shown state counts as well as the object's Visible flag; either one can
    // suppress the marker.
    if (!d || !context || !get_Visible() || !vertex || !vertex->shown())
        return;
    const display::DrawOptions o = display::current_options();
    auto props = display::make_drawing_props(0, o.line_size);
    auto material = display::make_material(o.dimension_extension_line);
    context->PushDrawingProps(props.get());
    context->PushMaterialProps(material.get());
    if (is_model_view(filter)) {
        for (const Ring& r : model_)
            draw_polyline(d, r);
        // Spokes join points on the same side of the plane, one set for each face of the ring.
        draw_spokes(d, model_[0], model_[2]);
        draw_spokes(d, model_[1], model_[3]);
    } else {
        for (const Ring& r : flat_)
            draw_polyline(d, r);
        draw_spokes(d, flat_[0], flat_[1]);
    }
    context->PopMaterialProps();
    context->PopDrawingProps();
}
