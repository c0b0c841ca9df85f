#include "display/flange_display_objects.h"

#include <cmath>
#include <numbers>
#include <optional>

#include "display/corner_owner_sources.h"
#include "display/display_geometry.h"
#include "display/draw_options.h"
#include "display/flange_owner_source.h"
#include "display/preview_drawing.h"
#include "platform/vm/draw/draw_interfaces.h"

namespace {
constexpr double radians_per_step_per_degree = 0.0007588388052149258;  // π / 180 / 23
constexpr double allowance_without_bend = 4.0;
constexpr int arc_points = 24;

void draw_loop(IVMDraw3D* d, const std::array<vm_vec3, 4>& q)
{
    const vm_vec3 lines[8] = {q[0], q[1], q[1], q[2], q[2], q[3], q[3], q[0]};
    d->Lines(lines, 8);
}
}  // namespace

FlangeBendArcs compute_flange_bend_arcs(const display::FlangeSource& flange)
{
    const auto q1 = flange.q1();
    const double r = flange.inner_radius(), t = flange.thickness();
    const double alpha = flange.bend_angle_degrees();
    const vm_vec3 v = flange.bend_plane_direction(), w = flange.bend_axis_direction();
    const vm_vec3 d = unit_or(q1[3] - q1[0], {});
    const vm_vec3 a1 = q1[3] + d * r, a2 = q1[2] + d * r;
    vm_vec3 s1, s2;
    if (flange.end_mode() == 0) {
        s1 = -w * (flange.end_value1() / arc_points);
        s2 = w * (flange.end_value2() / arc_points);
    } else if (flange.end_mode() == 1) {
        double allowance = allowance_without_bend;
        if (!flange.bend_allowance(allowance))
            allowance = allowance_without_bend;
        s1 = -w * (allowance * std::tan(flange.end_value1()) / arc_points);
        s2 = w * (allowance * std::tan(flange.end_value2()) / arc_points);
    }
    FlangeBendArcs arcs;
    for (int i = 0; i < arc_points; ++i) {
        const double theta = i * alpha * radians_per_step_per_degree - std::numbers::pi / 2;
        const vm_vec3 along = v * std::cos(theta) + d * std::sin(theta);
        arcs.inner1[i] = a1 + along * r + s1 * i;
        arcs.outer1[i] = a1 + along * (r + t) + s1 * i;
        arcs.inner2[i] = a2 + along * r + s2 * i;
        arcs.outer2[i] = a2 + along * (r + t) + s2 * i;
    }
    return arcs;
}

void vm_qvl_flange_display_object::Draw(IVMDraw3D* d, IVMDraw2D*, IVMDrawContext* context,
                                        IVMDisplayObjectFilter* filter, IVMDisplayObjectHost*)
{
    std::optional<display::FlangeReader> reader;
    const display::FlangeSource* flange = display::flange_source(owner_as<ENTITY>(), reader);
    if (!d || !context || !get_Visible() || !flange || !flange->preview())
        return;
    const display::DrawOptions o = display::current_options();
    if (!is_model_view(filter)) {
        auto material = display::make_material(o.widgets);
        auto props = display::make_drawing_props(0, 2);
        context->PushMaterialProps(material.get());
        context->PushDrawingProps(props.get());
        for (const auto& outline : flange->flat_outlines())
            draw_polyline(d, outline);
        context->PopDrawingProps();
        context->PopMaterialProps();
        return;
    }
    const double opacity = get_Locked() ? o.transparency / 2 : o.transparency;
    auto material = display::make_material(display::model_table_color(o.color_model), opacity);
    auto props = display::make_drawing_props(1, 2);
    context->PushMaterialProps(material.get());
    context->PushDrawingProps(props.get());
    const bool reverse = flange->reversed_normals();
    if (flange->bend_zone()) {
        const auto q1 = flange->q1(), q2 = flange->q2();
        draw_loop(d, q1);
        draw_loop(d, q2);
        const FlangeBendArcs a = compute_flange_bend_arcs(*flange);
        for (int i = 1; i < arc_points; ++i) {
            const int j = i - 1;
            draw_filled_quad(d, a.outer1[j], a.outer2[j], a.outer2[i], a.outer1[i], reverse);
            draw_filled_quad(d, a.inner1[j], a.inner2[j], a.inner2[i], a.inner1[i], reverse);
            draw_filled_quad(d, a.inner1[j], a.outer1[j], a.outer1[i], a.inner1[i], reverse);
            draw_filled_quad(d, a.inner2[j], a.outer2[j], a.outer2[i], a.inner2[i], reverse);
        }
        draw_filled_quad(d, q2[0], q2[1], q2[2], q2[3], false);
    }
    if (flange->plate()) {
        const auto c = flange->plate_corners();
        draw_filled_quad(d, c[0], c[4], c[7], c[3], reverse);
        draw_filled_quad(d, c[5], c[1], c[2], c[6], reverse);
        draw_filled_quad(d, c[0], c[1], c[5], c[4], reverse);
        draw_filled_quad(d, c[2], c[3], c[7], c[6], reverse);
        draw_filled_quad(d, c[4], c[5], c[6], c[7], reverse);
    }
    context->PopDrawingProps();
    context->PopMaterialProps();
}

void vm_qvl_fillet_display_object::Draw(IVMDraw3D* d, IVMDraw2D*, IVMDrawContext* context,
                                        IVMDisplayObjectFilter* filter, IVMDisplayObjectHost*)
{
    std::optional<display::FilletReader> reader;
    const display::FilletSource* fillet = display::fillet_source(owner_as<ENTITY>(), reader);
    if (!d || !context || !get_Visible() || !fillet)
        return;
    const ScopedLook look = widget_outline_look(context, display::current_options(), get_Locked());
    if (is_model_view(filter)) {
        const auto m1 = bounded(fillet->model_arc1(), 0, arc_points);
        const auto m2 = bounded(fillet->model_arc2(), 0, arc_points);
        draw_polyline(d, m1);
        draw_polyline(d, m2);
        // The tangent points' markers on both faces of the sheet are
        // objects of their own (display::CornerDisplayObjectMaker).
        if (m1.size() == arc_points && m2.size() == arc_points) {
            d->Line(m1.front(), m2.front());
            d->Line(m1.back(), m2.back());
        }
    } else {
        const auto flat = bounded(fillet->flat_arc(), 0, arc_points);
        draw_polyline(d, flat);
        if (flat.size() == arc_points) {
            const vm_vec3 markers[2] = {flat.front(), flat.back()};
            d->Points(markers, 2);
        }
    }
}
