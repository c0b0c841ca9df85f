#include "options/visual_objects.h"

#include <cmath>
#include <exception>
#include <mutex>

#include "options/options_holder.h"

namespace options {

namespace {

std::mutex g_failures_mutex;
std::vector<std::string> g_failures;

void report_failure(std::string_view what)
{
    std::lock_guard lock(g_failures_mutex);
    g_failures.push_back("could not create " + std::string(what) +
                         (installed_visual_object_factory() ? "" : ": visualization objects not available"));
}

template <class T, class Make>
std::shared_ptr<T> create(std::string_view what, Make make)
{
    std::shared_ptr<T> object;
    try {
        if (installed_visual_object_factory())
            object = make(*installed_visual_object_factory());
    } catch (const std::exception&) {
        object = nullptr;
    }
    if (!object)
        report_failure(what);
    return object;
}

}  // namespace

VisualObjectFactory* installed_visual_object_factory() { return NeighbourSlot<VisualObjectFactory>::installed(); }

std::shared_ptr<MaterialProps> create_material(std::string_view what)
{
    return create<MaterialProps>(what, [](VisualObjectFactory& f) { return f.create_material(); });
}
std::shared_ptr<DrawingProps> create_drawing_props(std::string_view what)
{
    return create<DrawingProps>(what, [](VisualObjectFactory& f) { return f.create_drawing_props(); });
}
std::shared_ptr<TextureProps> create_texture(std::string_view what)
{
    return create<TextureProps>(what, [](VisualObjectFactory& f) { return f.create_texture(); });
}
std::shared_ptr<VisualTag> create_tag(std::string_view what)
{
    return create<VisualTag>(what, [](VisualObjectFactory& f) { return f.create_tag(); });
}

std::vector<std::string> visual_object_failures()
{
    std::lock_guard lock(g_failures_mutex);
    return g_failures;
}

void clear_visual_object_failures()
{
    std::lock_guard lock(g_failures_mutex);
    g_failures.clear();
}

void ensure_tag(std::shared_ptr<VisualTag>& tag, std::string_view what)
{
    if (tag)
        return;
    ensure_object(tag, what, create_tag);
    if (tag)
        tag->set_value(1);
}

void set_material(MaterialProps* material, const RgbColor& color, double opacity, int sides)
{
    if (!material)
        return;
    material->set_base_color(color);
    material->set_transparency(opacity);
    material->set_num_sides(sides);
}

void set_pattern_material(MaterialProps& material, const RgbColor& edges, const RgbColor& surface)
{
    // The edges are drawn in the base colour; the faces show nothing of it
    // and wear the surface colour as their highlight, spread over the whole
    // face (exponent 0), so that a flat pattern turned to any view (an ISO
    // one too) stays the surface colour, outlined, as it is from the top:
    // a sharp highlight would leave every face not turned straight to the
    // viewer black.
    material.set_base_color(edges);
    material.set_specular_color(surface);
    material.set_reflection(0.0, 0.0, 1.0, 0.0);
    material.set_num_sides(2);
}

ActiveCameraSource* installed_active_camera_source() { return NeighbourSlot<ActiveCameraSource>::installed(); }

}  // namespace options

double get_active_camera_extent(double& eye_distance)
{
    using namespace options;
    if (installed_active_camera_source()) {
        if (auto camera = installed_active_camera_source()->active_camera()) {
            eye_distance = camera->eye_distance;
            return std::sqrt(camera->field_width * camera->field_width + camera->field_height * camera->field_height);
        }
    }
    // No active view (start-up, all documents closed): a size that keeps
    // widgets visible in a typical part rather than failing.
    const bool inches = COptionsHolder::HasGeneral() && COptionsHolder::GetGeneral().GetUnitsType() == units_inches;
    const double extent = inches ? default_camera_extent_in : default_camera_extent_mm;
    eye_distance = extent;
    return extent;
}
