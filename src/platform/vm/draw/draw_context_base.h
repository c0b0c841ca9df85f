#pragma once

#include <vector>

#include "platform/vm/draw/draw_interfaces.h"

class vm_camera;

// The look of what is drawn now: the top material and drawing properties of
// the context's stacks, or the defaults when a stack is empty.
struct vm_look {
    rgb_color color{0.7, 0.7, 0.7};
    rgb_color specular{1, 1, 1};
    double opacity = 1.0;
    int sides = 1;
    double line_width = 1;
    double point_size = 1;
    vm_font font;
    IVMMaterialProps* material = nullptr;  // the material the look came from, if any
    IVMTextureProps* texture = nullptr;
};

// Look stacks, transform stack and current tags shared by the drawing backends.
class vm_draw_context_base : public IVMDrawContext {
public:
    vm_draw_context_base(const vm_camera& camera, int width, int height);

    void PushMaterialProps(IVMMaterialProps* material) override;
    void PopMaterialProps() override;
    void PushDrawingProps(IVMDrawingProps* props) override;
    void PopDrawingProps() override;
    void PushTransform(const vm_mat4& transform) override;
    void PopTransform() override;
    const vm_mat4& get_Transform() const override { return transforms_.back(); }
    const vm_camera& get_Camera() const override { return *camera_; }
    int get_ViewWidth() const override { return width_; }
    int get_ViewHeight() const override { return height_; }
    void set_CurrentObject(IVMDisplayObject* object) override { object_ = object; }
    void set_CurrentEntity(ENTITY* entity) override { entity_ = entity; }

    IVMDisplayObject* current_object() const { return object_; }
    ENTITY* current_entity() const { return entity_; }
    vm_look current_look() const;

protected:
    void set_viewport(const vm_camera& camera, int width, int height);

private:
    const vm_camera* camera_;
    int width_, height_;
    std::vector<InterfacePtr<IVMMaterialProps>> materials_;
    std::vector<InterfacePtr<IVMDrawingProps>> drawing_props_;
    std::vector<vm_mat4> transforms_{vm_mat4{}};
    IVMDisplayObject* object_ = nullptr;
    ENTITY* entity_ = nullptr;
};
