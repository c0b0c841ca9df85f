/*
 * Draws the sketch tool's picture, the lit hover point and the vertex label, from the stored
 * picture_ alone. Colour, line, point and text sizes are read from the display options on each
 * call, so a changed option shows at the next redraw.
 */
#include "tools/sketch_tool_drawing.h"

#include "display/display_geometry.h"
#include "display/draw_options.h"
#include "platform/vm/draw/draw_interfaces.h"
#include "tools/tool_drawing_pen.h"

void SketchToolDrawing::Draw(IVMDraw3D* draw3d, IVMDraw2D*, IVMDrawContext* context, IVMDisplayObjectFilter* filter,
                             IVMDisplayObjectHost*)
{
    if (draw3d == nullptr || context == nullptr)
        return;
    const SketchToolPicture& p = picture_;
    if (!p.hover_valid && p.label.empty())
        return;
    // The lit point stands out from the snap points around it: the
    // highlight colour, two sizes above the points of the General options.
    const display::DrawOptions options = display::current_options();
    InterfacePtr<IVMMaterialProps> material = display::make_material(options.highlight);
    InterfacePtr<IVMDrawingProps> style = display::make_drawing_props(0, options.line_size, options.point_size + 2);
    if (!material || !style)
        return;
    // get_Font fills a local font, so the new size takes effect only once set_Font hands it back.
    vm_font font = style->get_Font();
    font.point_size = options.text_size;
    style->set_Font(font);
    context->PushMaterialProps(material.get());
    context->PushDrawingProps(style.get());
    if (p.hover_valid) {
        const vm_vec3 at = to_vm(is_model_view(filter) ? p.hover_model : p.hover_sketch);
        draw3d->Points(&at, 1);
    }
    if (!p.label.empty())
        draw3d->Text(to_vm(p.label_at), p.label);
    // Both pushes are undone here in reverse order; a return added between push and pop would
    // leave the context's stacks unbalanced.
    context->PopDrawingProps();
    context->PopMaterialProps();
}
