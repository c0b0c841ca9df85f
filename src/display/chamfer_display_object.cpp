#include "display/chamfer_display_object.h"

#include "display/display_geometry.h"
#include "display/display_options.h"
#include "display/owner_sources.h"
#include "platform/vm/draw/draw_interfaces.h"

void vm_qvl_chamfer_display_object::Draw(IVMDraw3D* d, IVMDraw2D*, IVMDrawContext* context,
                                         IVMDisplayObjectFilter* filter, IVMDisplayObjectHost*)
{
    const auto* chamfer = owner_as<display::ChamferSource>();
    if (!d || !context || !get_Visible() || !chamfer)
        return;
    const display::DisplayOptions o = display::current_options();
    auto material = display::make_material(get_Locked() ? rgb_color{1.0, 1.0, 0.8} : o.widgets);
    auto props = display::make_drawing_props(0, o.line_size);
    context->PushMaterialProps(material.get());
    context->PushDrawingProps(props.get());
    if (is_model_view(filter)) {
        const auto c = chamfer->face_corners();
        const vm_vec3 lines[8] = {c[0], c[1], c[2], c[3], c[0], c[2], c[1], c[3]};
        d->Lines(lines, 8);
    } else {
        d->Line(chamfer->cut_start(), chamfer->cut_end());
    }
    context->PopDrawingProps();
    context->PopMaterialProps();
}
