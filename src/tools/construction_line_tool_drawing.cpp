#include "tools/construction_line_tool_drawing.h"

#include "options/options_holder.h"
#include "platform/vm/draw/draw_interfaces.h"

void ConstructionLineToolDrawing::set_PendingLine(const SPAposition& from, const SPAposition& to)
{
    from_ = from;
    to_ = to;
    pending_ = true;
    Redisplay();
}

void ConstructionLineToolDrawing::Draw(IVMDraw3D* draw3d, IVMDraw2D*, IVMDrawContext* context, IVMDisplayObjectFilter*,
                                       IVMDisplayObjectHost*)
{
    if (!pending_ || draw3d == nullptr)
        return;
    IVMMaterialProps* highlight = nullptr;
    if (COptionsHolder::HasGeneral())
        if (const auto& material = COptionsHolder::GetDesigner().GetDynamicConstLineMaterial())
            highlight = material->vm_material();
    if (highlight != nullptr && context != nullptr)
        context->PushMaterialProps(highlight);
    const vm_vec3 ends[2] = {{from_.x(), from_.y(), from_.z()}, {to_.x(), to_.y(), to_.z()}};
    draw3d->Lines(ends, 2);
    if (highlight != nullptr && context != nullptr)
        context->PopMaterialProps();
}
