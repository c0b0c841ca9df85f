/*
 * Draws a punch as polylines: its outlines, the copies of suppressed patterns, a countersink, the
 * centre wheel and a polygon, each in its model or flat version depending on the view. Draw reads
 * the punch through a PunchSource obtained for this one call and passes its arrays through
 * bounded, so a count larger than an array draws fewer points. Two materials alternate on the
 * context, one for the outlines and one for the wheel.
 */
#include "display/punch_display_object.h"

#include "display/display_geometry.h"
#include "display/draw_options.h"
#include "display/owner_sources.h"
#include "display/punch_owner_source.h"
#include "display/preview_drawing.h"
#include "platform/vm/draw/draw_interfaces.h"

namespace {
using display::PatternSource;
using display::punch_outline_capacity;

// The copies of a suppressed pattern: p points of each copy's block.
void draw_pattern(IVMDraw3D* d, const PatternSource& pattern, bool model)
{
    const int copies = pattern.copy_count();
    // The limit of one block keeps a copy's polyline from running into the next copy. With 12
    // points per outline, copy 2 starts at 2 · 25 = 50 and draws points 50 to 61.
    const int points = std::min(pattern.points_per_outline(), punch_outline_capacity);
    for (int k = 0; k < copies; ++k) {
        const long long first = static_cast<long long>(k) * punch_outline_capacity;
        if (model) {
            draw_polyline(d, bounded(pattern.model_top(), first, points));
            draw_polyline(d, bounded(pattern.model_bottom(), first, points));
        } else {
            draw_polyline(d, bounded(pattern.flat(), first, points));
        }
    }
}
}  // namespace

void vm_qvl_punch_display_object::Draw(IVMDraw3D* d, IVMDraw2D*, IVMDrawContext* context,
                                       IVMDisplayObjectFilter* filter, IVMDisplayObjectHost*)
{
    // Declared before the source and kept for the whole call, so whatever punch_source places in
    // it lives as long as the pointer is used.
    display::PunchReaders readers;
    const display::PunchSource* punch = display::punch_source(owner_as<ENTITY>(), readers);
    if (!d || !context || !get_Visible() || !punch || !punch->preview() ||
        !is_part_shown_in_view(get_Entity(), context))
        return;
    const display::DrawOptions o = display::current_options();
    auto material = display::make_material(o.widgets, o.transparency);
    auto props = display::make_drawing_props(0, o.line_size);
    auto wheel = display::make_material(o.dimension_extension_line);
    const bool newer = punch->is_second_generation();
    // Suppression is asked only of the newer kind; an older punch shows its wheel whenever it is
    // drawn.
    const bool show_wheel = !newer || !punch->suppressed();
    const bool countersink = newer && punch->is_countersink();
    // Caps the count from above only; bounded turns a zero or negative one into an empty range,
    // which draws nothing.
    const int n = std::min(punch->outline_count(), punch_outline_capacity);
    const bool model = is_model_view(filter);
    // These properties stay in force for the outlines and the wheel, while the materials change
    // beneath them.
    context->PushDrawingProps(props.get());

    context->PushMaterialProps(material.get());
    if (model) {
        draw_polyline(d, bounded(punch->model_top(), 0, n));
        draw_polyline(d, bounded(punch->model_bottom(), 0, n));
    } else {
        draw_polyline(d, bounded(punch->flat(), 0, n));
    }
    // A pattern that is not suppressed is skipped here, so only suppressed ones have their copies
    // outlined.
    if (newer)
        for (const PatternSource* pattern : punch->patterns())
            if (pattern && pattern->suppressed())
                draw_pattern(d, *pattern, model);
    // The countersink outlines take the same point count n as the punch's own outline.
    if (countersink) {
        if (model) {
            draw_polyline(d, bounded(punch->countersink_top(), 0, n));
            draw_polyline(d, bounded(punch->countersink_bottom(), 0, n));
        } else {
            draw_polyline(d, bounded(punch->countersink_flat(), 0, n));
        }
    }
    context->PopMaterialProps();

    if (show_wheel) {
        context->PushMaterialProps(wheel.get());
        const int ring = display::punch_ring_points;
        if (model) {
            const auto rings = punch->model_rings();
            for (const auto& r : rings)
                draw_polyline(d, bounded(r, 0, ring));
            // Rings 0 and 1 are the outer top and bottom, 2 and 3 the inner ones, so pairing 0
            // with 2 and 1 with 3 keeps the spokes on their own side of the sheet.
            draw_spokes(d, rings[0], rings[2]);
            draw_spokes(d, rings[1], rings[3]);
        } else {
            const auto rings = punch->flat_rings();
            for (const auto& r : rings)
                draw_polyline(d, bounded(r, 0, ring));
            draw_spokes(d, rings[0], rings[1]);
        }
        context->PopMaterialProps();
    }
    context->PopDrawingProps();

    // The polygon comes after the drawing properties are popped, so it takes the line settings the
    // context had before Draw and needs its material pushed again. It does not depend on
    // show_wheel.
    if (newer && punch->is_polygon()) {
        context->PushMaterialProps(material.get());
        draw_polyline(
            d, bounded(model ? punch->polygon_model() : punch->polygon_flat(), 0, display::punch_polygon_points));
        context->PopMaterialProps();
    }
}
