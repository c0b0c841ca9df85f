/*
 * Keeps the state a backend consults at each draw call: stacks of materials, drawing properties
 * and transforms, plus the camera and view size. Pushes and pops only change the stacks;
 * current_look() works out the resulting look when asked. The camera is held by pointer, so it
 * must outlive its use here.
 */
#include "platform/vm/draw/draw_context_base.h"

vm_draw_context_base::vm_draw_context_base(const vm_camera& camera, int width, int height)
    : camera_(&camera), width_(width), height_(height)
{}

void vm_draw_context_base::set_viewport(const vm_camera& camera, int width, int height)
{
    camera_ = &camera;
    width_ = width;
    height_ = height;
}

void vm_draw_context_base::PushMaterialProps(IVMMaterialProps* material) { materials_.emplace_back(material); }
void vm_draw_context_base::PopMaterialProps()
{
    if (!materials_.empty())
        materials_.pop_back();
}
void vm_draw_context_base::PushDrawingProps(IVMDrawingProps* props) { drawing_props_.emplace_back(props); }
void vm_draw_context_base::PopDrawingProps()
{
    if (!drawing_props_.empty())
        drawing_props_.pop_back();
}
void vm_draw_context_base::PushTransform(const vm_mat4& transform)
{
    // The new transform is the left factor and so acts first on a point: pushing a part's
    // placement inside an assembly's applies the part's, then the assembly's.
    transforms_.push_back(transform * transforms_.back());
}
void vm_draw_context_base::PopTransform()
{
    // The bottom identity stays: an unbalanced pop must not empty the stack.
    if (transforms_.size() > 1)
        transforms_.pop_back();
}

vm_look vm_draw_context_base::current_look() const
{
    vm_look look;
    // A null entry (a push of nothing) leaves the look below it in force.
    for (auto it = materials_.rbegin(); it != materials_.rend(); ++it) {
        if (!*it)
            continue;
        IVMMaterialProps* m = it->get();
        look.material = m;
        look.color = m->get_BaseColor();
        look.specular = m->get_SpecularColor();
        // The value is used as alpha without inversion, so 1 is opaque and 0 invisible.
        look.opacity = m->get_Transparency();
        look.sides = m->get_NumSides();
        look.texture = m->get_TextureProps().get();
        break;
    }
    for (auto it = drawing_props_.rbegin(); it != drawing_props_.rend(); ++it) {
        if (!*it)
            continue;
        IVMDrawingProps* d = it->get();
        look.line_width = d->get_LineWidth();
        look.point_size = d->get_PointSize();
        look.font = d->get_Font();
        break;
    }
    return look;
}
