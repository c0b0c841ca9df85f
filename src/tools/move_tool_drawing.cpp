/*
 * Draws the marks of a move or rotation from the picture last handed to show, reading colours and
 * point size from the General options at each drawing. The reference point comes first; during a
 * drag the lines from it and the read-out follow. Every mark goes through draw_marked_point, which
 * sets up its own pen, so no mark depends on the colour of the one before.
 */
#include "tools/move_tool_drawing.h"

#include <array>

#include "options/options_general.h"
#include "options/options_holder.h"
#include "platform/vm/draw/draw_interfaces.h"
#include "tools/tool_drawing_pen.h"

namespace {

// See-through enough that the object under the marks stays readable.
constexpr double marks_opacity = 0.8;
constexpr double marks_line_width = 2.0;

rgb_color rgb_of_option(const options::RgbColor& c) { return {c.red, c.green, c.blue}; }

// These defaults, blue and yellow, stand when no General options exist.
struct MarkColours {
    rgb_color widgets{0.0, 0.0, 1.0};
    rgb_color highlight{1.0, 1.0, 0.0};
};

double marks_point_size()
{
    // Asked at each drawing, so a changed slider shows at the next redraw without the tool being
    // told.
    return COptionsHolder::HasGeneral() ? COptionsHolder::GetGeneral().GetPointSizeSlider() : 1.0;
}

MarkColours mark_colours()
{
    MarkColours colours;
    if (COptionsHolder::HasGeneral()) {
        colours.widgets = rgb_of_option(COptionsHolder::GetGeneral().GetWidgetsColor());
        colours.highlight = rgb_of_option(COptionsHolder::GetGeneral().GetHighlightColor());
    }
    return colours;
}

// A point, and with from also the line from there to it, in one colour.
void draw_marked_point(IVMDraw3D& draw3d, IVMDrawContext& context, const rgb_color& colour, const SPAposition& at,
                       const SPAposition* from)
{
    const ToolPen pen(&context, colour, marks_line_width, marks_point_size(), marks_opacity);
    const vm_vec3 point = to_vm(at);
    draw3d.Points(&point, 1);
    if (from != nullptr) {
        const std::array<vm_vec3, 2> line{to_vm(*from), point};
        draw3d.Lines(line.data(), line.size());
    }
}

}  // namespace

void MoveToolDrawing::Draw(IVMDraw3D* draw3d, IVMDraw2D*, IVMDrawContext* context, IVMDisplayObjectFilter*,
                           IVMDisplayObjectHost*)
{
    const MoveToolPicture& p = picture_;
    // Dragging alone is enough to draw, even when the picture is not marked as selected.
    if (draw3d == nullptr || context == nullptr || !(p.selected || p.dragging))
        return;
    const MarkColours colours = mark_colours();
    draw_marked_point(*draw3d, *context, p.reference_snapped ? colours.highlight : colours.widgets, p.reference,
                      nullptr);
    // Past this point current, axis_point and readout are used; outside a drag they are ignored,
    // whatever they still hold.
    if (!p.dragging)
        return;
    if (p.axis_set)
        draw_marked_point(*draw3d, *context, colours.widgets, p.axis_point, &p.reference);
    const rgb_color current = p.current_snapped ? colours.highlight : colours.widgets;
    draw_marked_point(*draw3d, *context, current, p.current, &p.reference);
    if (!p.readout.empty()) {
        const ToolPen pen(context, current, marks_line_width, marks_point_size(), marks_opacity);
        // The offset is added in model coordinates, not pixels: a current point of (10, 20, 0)
        // with the default offset puts the text at (15, 20, 2).
        draw3d->Text(to_vm(p.current + p.readout_offset), p.readout);
    }
}
