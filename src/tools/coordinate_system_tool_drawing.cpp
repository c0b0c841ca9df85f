/*
 * Turns the stored picture into draw calls whenever the view draws. An origin pick leaves early
 * with its arrows alone. Otherwise the points are drawn first, then the outline, and the frame's
 * arrows last, with an empty outline ending the drawing before both. Draw only reads the picture,
 * so what appears depends on the last show() or clear().
 */
#include "tools/coordinate_system_tool_drawing.h"

#include "options/options_general.h"
#include "options/options_holder.h"
#include "platform/vm/camera/camera.h"
#include "platform/vm/draw/draw_interfaces.h"
#include "tools/tool_drawing_pen.h"

namespace {

const rgb_color red{1.0, 0.0, 0.0};
const rgb_color green{0.0, 1.0, 0.0};
const rgb_color blue{0.0, 0.0, 1.0};
// The arrows are this many screen units long, whatever the zoom.
constexpr double arrow_screen_length = 25.0;

vm_vec3 along(const SPAposition& from, const SPAvector& by) { return to_vm(from + by); }

// Three arrows from origin along the axes, each with a two-line head and
// its letter beyond the tip.
void draw_arrows(IVMDraw3D& draw3d, IVMDrawContext& context, const SPAposition& origin,
                 const std::array<SPAunit_vector, 3>& axes)
{
    const int width = context.get_ViewWidth();
    // Model units per pixel: a field 200 wide in a view of 800 pixels gives 0.25, so an arrow is
    // 6.25 long. The check keeps a view of no width from dividing by zero.
    const double scale = width > 0 ? context.get_Camera().state().field_width / width : 1.0;
    const double length = arrow_screen_length * scale;
    static const char* const letters[3] = {"X", "Y", "Z"};
    std::vector<vm_vec3> lines;
    for (int i = 0; i < 3; ++i) {
        const SPAvector a = length * SPAvector(axes[i]);
        // The x arrow's head opens across y, the others' across x.
        const SPAvector b = (length / 10.0) * SPAvector(i == 0 ? axes[1] : axes[0]);
        const SPAposition tip = origin + a;
        // With a length of 25 the head's lines start at the tip and end 5 behind it, 2.5 to either
        // side.
        const SPAposition head = tip - a / 5.0;
        // Six points per arrow, read in pairs: the shaft, then the two lines of the head.
        lines.insert(lines.end(), {to_vm(origin), to_vm(tip), to_vm(tip), along(head, b), to_vm(tip),
                                   along(head, -b)});
    }
    draw3d.Lines(lines.data(), lines.size());
    for (int i = 0; i < 3; ++i)
        draw3d.Text(along(origin, 1.25 * length * SPAvector(axes[i])), letters[i]);
}

}  // namespace

void CoordinateSystemToolDrawing::Draw(IVMDraw3D* draw3d, IVMDraw2D*, IVMDrawContext* context,
                                       IVMDisplayObjectFilter*, IVMDisplayObjectHost*)
{
    if (draw3d == nullptr || context == nullptr)
        return;
    const CoordinateSystemPicture& p = picture_;
    if (p.origin_pick) {
        const ToolPen pen(context, green, 2.0);
        draw_arrows(*draw3d, *context, p.origin,
                    {SPAunit_vector(1, 0, 0), SPAunit_vector(0, 1, 0), SPAunit_vector(0, 0, 1)});
        return;
    }
    // These sizes stand when no options are loaded; points are then drawn at size 3.
    double line_width = 1.0;
    double point_size = 1.0;
    if (COptionsHolder::HasGeneral()) {
        line_width = COptionsHolder::GetGeneral().GetLineSizeSlider();
        point_size = COptionsHolder::GetGeneral().GetPointSizeSlider();
    }
    if (p.show_points && !p.points.empty()) {
        // The vertices already followed by another in blue, the latest in red.
        if (p.points.size() > 1) {
            const ToolPen pen(context, blue, line_width, point_size + 2);
            std::vector<vm_vec3> earlier;
            for (std::size_t i = 0; i + 1 < p.points.size(); ++i)
                earlier.push_back(to_vm(p.points[i]));
            draw3d->Points(earlier.data(), earlier.size());
        }
        const ToolPen pen(context, red, line_width, point_size + 2);
        const vm_vec3 latest = to_vm(p.points.back());
        draw3d->Points(&latest, 1);
    }
    if (p.outline.empty())
        return;
    {
        const ToolPen pen(context, blue, 2.0, point_size + 2);
        std::vector<vm_vec3> closed;
        for (const SPAposition& corner : p.outline)
            closed.push_back(to_vm(corner));
        // The first corner is repeated to close the outline. front() needs at least one corner,
        // which the check for an empty outline above ensures.
        closed.push_back(closed.front());
        draw3d->Polyline(closed.data(), closed.size());
    }
    const ToolPen pen(context, green, 2.0, point_size + 2);
    draw_arrows(*draw3d, *context, p.frame_origin, p.frame_axes);
}
