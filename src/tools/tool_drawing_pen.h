#pragma once
// A colour, a pen width and an opacity for what a tool draws over the
// views, pushed onto the drawing context for as long as the pen lives.

#include "platform/kernel/math/spa_position.h"
#include "platform/vm/draw/draw_interfaces.h"
#include "platform/vm/props/props.h"

class ToolPen {
public:
    ToolPen(IVMDrawContext* context, const rgb_color& colour, double line_width, double point_size = 1.0,
            double opacity = 1.0)
        : context_(context), material_(vm_make<vm_material_props>()), style_(vm_make<vm_drawing_props>())
    {
        material_->set_BaseColor(colour);
        material_->set_Transparency(opacity);
        style_->set_LineWidth(line_width);
        style_->set_PointSize(point_size);
        context_->PushMaterialProps(material_.get());
        context_->PushDrawingProps(style_.get());
    }
    ~ToolPen()
    {
        context_->PopDrawingProps();
        context_->PopMaterialProps();
    }
    ToolPen(const ToolPen&) = delete;
    ToolPen& operator=(const ToolPen&) = delete;

private:
    IVMDrawContext* context_;
    InterfacePtr<vm_material_props> material_;
    InterfacePtr<vm_drawing_props> style_;
};

inline vm_vec3 to_vm(const SPAposition& p) { return {p.x(), p.y(), p.z()}; }
