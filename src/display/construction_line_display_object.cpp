/*
 * Draws a sketch plane's construction line and tests whether the pointer hits it. Both methods
 * read the line from the owning entity on each call and choose between its visible model ends and
 * its flat ends by the kind of view. Drawing works in the coordinates of those ends, while hit
 * testing first projects them into the view and measures there.
 */
#include "display/construction_line_display_object.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "display/display_geometry.h"
#include "display/draw_options.h"
#include "display/owner_sources.h"
#include "display/sketch_owner_sources.h"
#include "platform/vm/draw/draw_interfaces.h"
#include "platform/vm/input/input_event.h"
#include "platform/vm/view/view_interface.h"

void vm_qvl_construction_line_display_object::Draw(IVMDraw3D* d, IVMDraw2D*, IVMDrawContext* context,
                                                   IVMDisplayObjectFilter* filter, IVMDisplayObjectHost*)
{
    std::optional<display::ConstructionLineReader> reader;
    const auto* line = display::construction_line_source(owner_as<ENTITY>(), reader);
    if (!d || !context || !get_Visible() || !line || get_HiddenByUser() || !owner_shows_display_objects() ||
        !is_part_shown_in_view(line->sketch_plane(), context))
        return;
    const display::DrawOptions o = display::current_options();
    const bool highlighted = get_Highlighted();
    auto material = display::make_material(highlighted          ? o.highlight
                                           : line->is_dynamic() ? o.dynamic_const_line
                                                                : o.static_const_line);
    // An ordinary line is drawn one unit wider than the larger of the line and grid widths, so
    // sizes 3 and 1 give 4.
    const int line_width =
        highlighted ? static_cast<int>(o.line_size * 1.25) : std::max(o.line_size, o.grid_lines_width) + 1;
    // Adding 0.5 before the cast rounds the ordinary size to the nearest whole number, whereas the
    // highlighted size is cut off: a point size of 7 gives 5 and 8.
    const int point_size =
        highlighted ? static_cast<int>(o.point_size * 1.25) : static_cast<int>(o.point_size * 0.6666666666666666 + 0.5);
    auto props = display::make_drawing_props(0, line_width, point_size);
    context->PushMaterialProps(material.get());
    context->PushDrawingProps(props.get());
    const bool model = is_model_view(filter);
    const vm_vec3 a = model ? line->visible_start() : line->start_position();
    const vm_vec3 b = model ? line->visible_end() : line->end_position();
    // Ends that are not finite skip the drawing but not the pops below, which must match the two
    // pushes. A line without length is drawn as a point so that it stays visible.
    if (is_finite(a) && is_finite(b)) {
        if (same_point(a, b))
            d->Points(&a, 1);
        else
            d->Line(a, b);
    }
    context->PopDrawingProps();
    context->PopMaterialProps();
}

bool vm_qvl_construction_line_display_object::HitTest(IVMInputPosition* position, InterfacePtr<IVMView>, int view_kind,
                                                      double tolerance, double& distance)
{
    std::optional<display::ConstructionLineReader> reader;
    const auto* line = display::construction_line_source(owner_as<ENTITY>(), reader);
    if (!line || get_HiddenByUser() || !display_types_match(view_kind, get_DisplayKind()) ||
        !owner_shows_display_objects() || !position)
        return false;
    vm_vec3 a, b;
    if (view_kind == display_kind_model) {
        a = line->visible_start();
        b = line->visible_end();
    } else if (view_kind == display_kind_flat) {
        a = line->start_position();
        b = line->end_position();
    } else {
        return false;
    }
    InterfacePtr<IVMView> view = position->get_View();
    vm_view_point sa, sb;
    if (!project_to_view(view.get(), a, sa) || !project_to_view(view.get(), b, sb))
        return false;
    // The pointer and both projected ends are compared in view coordinates with depth set to zero,
    // so the tolerance is a distance on screen whatever the zoom.
    const vm_vec3 pointer{double(position->get_X()), double(position->get_Y()), 0};
    const vm_vec3 pa{sa.x, sa.y, 0}, pb{sb.x, sb.y, 0};
    const vm_vec3 foot = project_point_to_line(pointer, pa, pb - pa);
    // This is the distance to the endless line through both ends, and it is written even when the
    // test then fails.
    distance = length(pointer - foot);
    if (distance > tolerance)
        return false;
    // The hit must also lie near an end or between the two. For ends (0,0) and (100,0) and
    // tolerance 5, the pointer (103,2) hits because it is about 3.6 from the second end, while
    // (110,2) misses although its distance is only 2.
    return length(pointer - pa) < tolerance || length(pointer - pb) < tolerance || is_point_on_segment(foot, pa, pb);
}
