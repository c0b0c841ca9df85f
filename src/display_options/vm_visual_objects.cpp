/*
 * Wraps the visualization manager's components in the option groups' own interfaces. The factory
 * creates a component by class id and hands it to a wrapper, which holds a reference and forwards
 * its setters straight to it; display code later gets the raw component back from the same
 * wrapper. One factory and one camera source with static lifetime are put into the NeighbourSlot
 * slots, and removal recognises them there by address.
 */
#include "display_options/vm_visual_objects.h"

#include <string>
#include <utility>

#include "platform/vm/com/class_factory.h"
#include "platform/vm/props/props_interfaces.h"
#include "platform/vm/view/view_interface.h"

namespace options {

namespace {

rgb_color to_vm_color(const RgbColor& color) { return {color.red, color.green, color.blue}; }

class VmTag final : public VisualTag {
public:
    explicit VmTag(InterfacePtr<IVMTag> tag) : tag_(std::move(tag)) {}
    void set_value(long value) override { tag_->set_Value(value); }
    // A borrowed pointer: the wrapper keeps its reference, so a caller that outlives the wrapper
    // needs a reference of its own.
    IVMTag* vm_tag() const override { return tag_.get(); }

private:
    InterfacePtr<IVMTag> tag_;
};

class VmTexture final : public TextureProps {
public:
    explicit VmTexture(InterfacePtr<IVMTextureProps> texture) : texture_(std::move(texture)) {}
    // The stored name may be relative or a full path; as search path too it
    // finds the image either way.
    void set_image_file(const std::string& file) override
    {
        texture_->set_FileName(file);
        texture_->set_SearchPath(file);
    }
    IVMTextureProps* vm_texture() const override { return texture_.get(); }

private:
    InterfacePtr<IVMTextureProps> texture_;
};

class VmMaterial final : public MaterialProps {
public:
    explicit VmMaterial(InterfacePtr<IVMMaterialProps> material) : material_(std::move(material)) {}
    void set_base_color(const RgbColor& color) override { material_->set_BaseColor(to_vm_color(color)); }
    void set_specular_color(const RgbColor& color) override { material_->set_SpecularColor(to_vm_color(color)); }
    void set_transparency(double opacity) override { material_->set_Transparency(opacity); }
    void set_num_sides(int sides) override { material_->set_NumSides(sides); }
    // The component keeps its own reference to the texture and the marker;
    // ones made by another factory have no component and count as none.
    void set_texture(std::shared_ptr<TextureProps> texture) override
    {
        // A null texture is passed on as a null component, not skipped, so the call reaches the
        // material either way.
        material_->set_TextureProps(texture ? texture->vm_texture() : nullptr);
    }
    void set_reflection(double ambient, double diffuse, double specular, double exponent) override
    {
        material_->set_Ambient(ambient);
        material_->set_Diffuse(diffuse);
        material_->set_Specular(specular);
        material_->set_Exponent(exponent);
    }
    void set_tag(std::shared_ptr<VisualTag> tag) override { material_->set_Tag(tag ? tag->vm_tag() : nullptr); }
    IVMMaterialProps* vm_material() const override { return material_.get(); }

private:
    InterfacePtr<IVMMaterialProps> material_;
};

class VmDrawingProps final : public DrawingProps {
public:
    explicit VmDrawingProps(InterfacePtr<IVMDrawingProps> props) : props_(std::move(props)) {}
    void set_shade_model(int model) override { props_->set_ShadeModel(model); }
    void set_point_size(int size) override { props_->set_PointSize(size); }
    void set_line_width(int width) override { props_->set_LineWidth(width); }
    IVMDrawingProps* vm_drawing_props() const override { return props_.get(); }

private:
    InterfacePtr<IVMDrawingProps> props_;
};

// The component of the class wrapped for the groups, or null when the class
// factory cannot make it.
template <class Wrapper, class Interface>
std::shared_ptr<Wrapper> make_wrapped(const vm_guid& clsid)
{
    // The wrappers' setters use their component without checking it, so a wrapper is made only
    // around one that exists. Callers see a failure as a null shared_ptr and must test for it.
    InterfacePtr<Interface> component = vm_try_create_instance<Interface>(clsid);
    if (!component)
        return nullptr;
    return std::make_shared<Wrapper>(std::move(component));
}

// Static objects, because the slots are given plain pointers to them: they have to outlast the
// time they are installed.
VmVisualObjectFactory g_vm_factory;
VmActiveCameraSource g_vm_camera;

}  // namespace

std::shared_ptr<MaterialProps> VmVisualObjectFactory::create_material()
{
    return make_wrapped<VmMaterial, IVMMaterialProps>(CLSID_vm_material_props);
}

std::shared_ptr<DrawingProps> VmVisualObjectFactory::create_drawing_props()
{
    return make_wrapped<VmDrawingProps, IVMDrawingProps>(CLSID_vm_drawing_props);
}

std::shared_ptr<TextureProps> VmVisualObjectFactory::create_texture()
{
    return make_wrapped<VmTexture, IVMTextureProps>(CLSID_vm_texture_props);
}

std::shared_ptr<VisualTag> VmVisualObjectFactory::create_tag() { return make_wrapped<VmTag, IVMTag>(CLSID_vm_tag); }

std::optional<CameraFields> VmActiveCameraSource::active_camera()
{
    IVMView* view = vm_get_active_view();
    if (!view)
        return std::nullopt;
    // Held for the three reads below. Only the numbers leave this method, so the result is a
    // snapshot that does not follow later camera changes.
    const InterfacePtr<IVMCamera> camera = view->get_Camera();
    if (!camera)
        return std::nullopt;
    return CameraFields{camera->get_FieldWidth(), camera->get_FieldHeight(), camera->get_Distance()};
}

void provide_vm_visual_objects()
{
    // The two slots are tested separately: with a factory already installed but no camera source,
    // only the camera source is filled in.
    if (!installed_visual_object_factory())
        NeighbourSlot<options::VisualObjectFactory>::install(&g_vm_factory);
    if (!installed_active_camera_source())
        NeighbourSlot<options::ActiveCameraSource>::install(&g_vm_camera);
}

void remove_vm_visual_objects()
{
    // Compares the address instead of testing for non-null, so a factory that someone else put in
    // the slot stays there. The camera slot below is decided on its own in the same way.
    if (installed_visual_object_factory() == &g_vm_factory)
        NeighbourSlot<options::VisualObjectFactory>::install(nullptr);
    if (installed_active_camera_source() == &g_vm_camera)
        NeighbourSlot<options::ActiveCameraSource>::install(nullptr);
}

}  // namespace options
