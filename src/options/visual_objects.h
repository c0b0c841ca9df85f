#pragma once
// The display objects the option groups hand to display code: materials,
// drawing styles, textures and tag markers, made through an installed
// factory reached through NeighbourSlot: the composition root installs the
// visualization manager's (display_options/vm_visual_objects.h); tests may
// install their own. Without one
// every creation reports "not available" and the groups go on without that
// object, so callers always check a material for null before pushing it.

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "options/option_values.h"
#include "platform/services/neighbour_slot.h"

// The visualization manager's components behind the objects; display code
// pushes them onto its display objects.
struct IVMMaterialProps;
struct IVMDrawingProps;
struct IVMTextureProps;
struct IVMTag;

namespace options {

// A marker whose only use is to tag materials so that all of one group's
// materials can be taken off a display object at once.
class VisualTag {
public:
    virtual ~VisualTag() = default;
    // The marker's own setting; the groups give it 1 right after creation.
    virtual void set_value(long) {}
    // The component behind it (no reference added); null for other markers.
    virtual IVMTag* vm_tag() const { return nullptr; }
};

class TextureProps {
public:
    virtual ~TextureProps() = default;
    virtual void set_image_file(const std::string& file) = 0;
    virtual IVMTextureProps* vm_texture() const { return nullptr; }
};

class MaterialProps {
public:
    virtual ~MaterialProps() = default;
    virtual void set_base_color(const RgbColor& color) = 0;
    virtual void set_specular_color(const RgbColor& color) = 0;
    virtual void set_transparency(double opacity) = 0;  // 1.0 is opaque
    virtual void set_num_sides(int sides) = 0;
    virtual void set_texture(std::shared_ptr<TextureProps> texture) = 0;  // null: none
    // The shares of the base colour lit by the ambient and the diffuse
    // light, the share of the specular colour in the highlight, and the
    // highlight's exponent: 0 spreads it over every face turned to the
    // light, however steeply.
    virtual void set_reflection(double ambient, double diffuse, double specular, double exponent) = 0;
    virtual void set_tag(std::shared_ptr<VisualTag> tag) = 0;
    // The component display code pushes (no reference added); null for
    // materials not made by the visualization manager.
    virtual IVMMaterialProps* vm_material() const { return nullptr; }
};

class DrawingProps {
public:
    virtual ~DrawingProps() = default;
    virtual void set_shade_model(int model) = 0;
    virtual void set_point_size(int size) = 0;
    virtual void set_line_width(int width) = 0;
    virtual IVMDrawingProps* vm_drawing_props() const { return nullptr; }
};

class VisualObjectFactory {
public:
    virtual ~VisualObjectFactory() = default;
    virtual std::shared_ptr<MaterialProps> create_material() { return nullptr; }
    virtual std::shared_ptr<DrawingProps> create_drawing_props() { return nullptr; }
    virtual std::shared_ptr<TextureProps> create_texture() { return nullptr; }
    virtual std::shared_ptr<VisualTag> create_tag() { return nullptr; }
};

// The factory installed through NeighbourSlot; null while none is.
VisualObjectFactory* installed_visual_object_factory();

// Creation through the installed factory; null when there is none or it
// fails, in which case a line naming the object goes to the diagnostic log.
std::shared_ptr<MaterialProps> create_material(std::string_view what);
std::shared_ptr<DrawingProps> create_drawing_props(std::string_view what);
std::shared_ptr<TextureProps> create_texture(std::string_view what);
std::shared_ptr<VisualTag> create_tag(std::string_view what);

// The diagnostic lines of objects that could not be created (newest last).
std::vector<std::string> visual_object_failures();
void clear_visual_object_failures();

// Creates object on first use and keeps it, so holders of a reference see
// every later change. A factory that throws counts as "not available": the
// caller goes on without that object (a load never fails on it).
template <class T, class Create>
void ensure_object(std::shared_ptr<T>& object, std::string_view what, Create create)
{
    if (object)
        return;
    try {
        object = create(what);
    } catch (const std::exception&) {
        object = nullptr;
    }
}

// Creates a marker on first use and gives it the value 1 that the groups'
// markers carry.
void ensure_tag(std::shared_ptr<VisualTag>& tag, std::string_view what);

// Sets colour, opacity and sides in one go, skipping a missing material.
void set_material(MaterialProps* material, const RgbColor& color, double opacity, int sides);

// A flat-pattern material of the two colours: lit from the side the view
// looks at, as the views light everything, its faces show the surface colour
// and its edges and bend lines, drawn unlit, the edges' colour. Ambient
// light alone would fill the whole pattern with the edges' colour, black by
// default. Both sides lit, whichever way the flat faces turn.
void set_pattern_material(MaterialProps& material, const RgbColor& edges, const RgbColor& surface);

// The camera of the active view, once the view layer provides one.
struct CameraFields {
    double field_width = 0.0;
    double field_height = 0.0;
    double eye_distance = 0.0;  // from the eye to the target
};

class ActiveCameraSource {
public:
    virtual ~ActiveCameraSource() = default;
    // Nothing when no view is active.
    virtual std::optional<CameraFields> active_camera() { return std::nullopt; }
};

ActiveCameraSource* installed_active_camera_source();

}  // namespace options

// The size of the active view in model units: the diagonal of the camera's
// field; eye_distance receives the camera's eye-to-target distance. Without an
// active view both are the stated default extent of the unit system in force.
double get_active_camera_extent(double& eye_distance);

namespace options {
inline constexpr double default_camera_extent_mm = 100.0;
inline constexpr double default_camera_extent_in = 4.0;
}  // namespace options
