/*
 * Draws the measuring line and the axes at the origin from the tool's current points. The line is
 * sent as two halves that meet at the midpoint, each with its own pen, and is left out in the
 * select-origin mode; the axes are drawn in either mode. Their length is turned from pixels into
 * model units through the camera's field width.
 */
#include <array>

#include "options/options_general.h"
#include "options/options_holder.h"
#include "platform/vm/camera/camera.h"
#include "platform/vm/draw/draw_interfaces.h"
#include "platform/vm/props/props.h"
#include "tools/tool_drawing_pen.h"
#include "tools/measure_tool.h"

namespace {

const rgb_color origin_red{1.0, 0.0, 0.0};
const rgb_color measure_blue{0.2, 0.3, 1.0};
const rgb_color axes_green{0.0, 1.0, 0.0};
// The axes are this many screen units long, whatever the zoom.
constexpr double axis_screen_length = 25.0;

}  // namespace

void MeasureToolDrawing::Draw(IVMDraw3D* draw3d, IVMDraw2D*, IVMDrawContext* context, IVMDisplayObjectFilter*,
                              IVMDisplayObjectHost*)
{
    if (tool_ == nullptr || draw3d == nullptr || context == nullptr)
        return;
    double line_width = 1.0;
    double point_size = 1.0;
    if (COptionsHolder::HasGeneral()) {
        line_width = COptionsHolder::GetGeneral().GetLineSizeSlider();
        point_size = COptionsHolder::GetGeneral().GetPointSizeSlider();
    }
    const vm_vec3 origin = to_vm(tool_->get_Origin());
    if (tool_->get_SelectOriginMode() == 0) {
        const vm_vec3 point = to_vm(tool_->get_MeasurePoint());
        // For an origin at (0, 0, 0) and a point at (10, 4, 0) the colours meet at (5, 2, 0).
        const vm_vec3 middle{(origin.x + point.x) / 2, (origin.y + point.y) / 2, (origin.z + point.z) / 2};
        {
            // The pen acts for as long as it lives, so the block ends red before blue begins.
            const ToolPen red(context, origin_red, line_width, point_size);
            draw3d->Points(&origin, 1);
            const std::array<vm_vec3, 2> line{origin, middle};
            draw3d->Lines(line.data(), line.size());
        }
        const ToolPen blue(context, measure_blue, line_width, point_size);
        draw3d->Points(&point, 1);
        const std::array<vm_vec3, 2> line{point, middle};
        draw3d->Lines(line.data(), line.size());
    }

    const int width = context->get_ViewWidth();
    // Model units per pixel: a field 200 wide over 800 pixels gives 0.25, so each axis is 6.25
    // long. A view without width uses 1 rather than dividing by zero.
    const double scale = width > 0 ? context->get_Camera().state().field_width / width : 1.0;
    const double L = axis_screen_length * scale;
    const ToolPen green(context, axes_green, 2.0, point_size);
    const vm_vec3 X{origin.x + L, origin.y, origin.z};
    const vm_vec3 Y{origin.x, origin.y + L, origin.z};
    const vm_vec3 Z{origin.x, origin.y, origin.z + L};
    const auto at = [](const vm_vec3& tip, double dx, double dy, double dz) {
        return vm_vec3{tip.x + dx, tip.y + dy, tip.z + dz};
    };
    // Points go in pairs, one pair per segment: for each axis the shaft, then two barbs from the
    // tip, reaching back a fifth of the length and a tenth to either side. With L = 10 the X barbs
    // end at 8 along x and 1 or -1 along y.
    const std::array<vm_vec3, 18> axes{
        origin, X, X, at(X, -0.2 * L, 0.1 * L, 0), X, at(X, -0.2 * L, -0.1 * L, 0),
        origin, Y, Y, at(Y, 0.1 * L, -0.2 * L, 0), Y, at(Y, -0.1 * L, -0.2 * L, 0),
        origin, Z, Z, at(Z, 0.1 * L, 0, -0.2 * L), Z, at(Z, -0.1 * L, 0, -0.2 * L),
    };
    draw3d->Lines(axes.data(), axes.size());
    // The letters stand a quarter of an axis length beyond the tips, clear of the barbs.
    draw3d->Text(at(origin, 1.25 * L, 0, 0), "X");
    draw3d->Text(at(origin, 0, 1.25 * L, 0), "Y");
    draw3d->Text(at(origin, 0, 0, 1.25 * L), "Z");
}
