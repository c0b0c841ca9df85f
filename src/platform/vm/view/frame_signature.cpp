/*
 * Draws a view into a recorder instead of a window and folds the result into one 64-bit number.
 * The camera goes in first, then the frame's settings, then each recorded primitive in drawing
 * order, so the same primitives in another order give another number. The hash object carries the
 * running value through all these steps.
 */
#include "platform/vm/view/frame_signature.h"

#include <cstring>
#include <string_view>

#include "platform/vm/draw/recorder.h"
#include "platform/vm/view/view.h"

namespace {

// FNV-1a over the bytes of what is fed in, in order.
class signature_hash {
public:
    void bytes(const void* data, std::size_t size)
    {
        const auto* byte = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value_ ^= byte[i];
            // The product wraps modulo 2^64, which unsigned arithmetic defines and the hash relies
            // on.
            value_ *= 1099511628211ull;
        }
    }
    template <class Plain>
    void add(const Plain& plain)
    {
        // Hashes the object's raw bytes, so it suits only types without padding or pointers, whose
        // bytes could differ between equal values or between runs.
        bytes(&plain, sizeof plain);
    }
    void add(const vm_vec3& v)
    {
        add(v.x);
        add(v.y);
        add(v.z);
    }
    void add(const rgb_color& c)
    {
        add(c.red);
        add(c.green);
        add(c.blue);
    }
    void add(std::string_view text)
    {
        // The length goes in first, so that neighbouring texts cannot run together: "ab", "c"
        // differs from "a", "bc".
        add(text.size());
        bytes(text.data(), text.size());
    }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 14695981039346656037ull;
};

void add_settings(signature_hash& hash, const vm_draw_recorder& recorder)
{
    const vm_rendering_settings& s = recorder.settings();
    hash.add(s.edges);
    hash.add(s.two_sided_lighting);
    hash.add(s.face_culling);
    hash.add(s.transparency);
    hash.add(s.background);
    hash.add(s.gradient);
    for (const rgb_color& corner : s.gradient_corners)
        hash.add(corner);
    hash.add(static_cast<int>(recorder.render_mode()));
}

void add_primitive(signature_hash& hash, const vm_recorded_primitive& p)
{
    hash.add(static_cast<int>(p.kind));
    hash.add(static_cast<int>(p.pass));
    hash.add(p.points.size());
    for (const vm_vec3& point : p.points)
        hash.add(point);
    for (const vm_vec3& normal : p.normals)
        hash.add(normal);
    for (const rgb_color& colour : p.colors)
        hash.add(colour);
    // The explicit view is needed: a std::string would match the template better, and its internal
    // bytes would be hashed instead of its characters.
    hash.add(std::string_view(p.text));
    hash.add(p.look.color);
    hash.add(p.look.specular);
    hash.add(p.look.opacity);
    hash.add(p.look.sides);
    hash.add(p.look.line_width);
    hash.add(p.look.point_size);
    // Only the presence of a texture counts; its address would change from run to run.
    hash.add(p.look.texture != nullptr);
}

// The recorder keeps 3D points in model coordinates: where the camera
// stands decides where they show.
void add_camera(signature_hash& hash, vm_camera& camera, int width, int height)
{
    const vm_camera_state& s = camera.state();
    for (const vm_vec3& v : {s.position, s.target, s.up})
        hash.add(v);
    hash.add(s.field_width);
    hash.add(s.field_height);
    hash.add(camera.get_ViewAngle());
    hash.add(camera.get_Perspective());
    hash.add(width);
    hash.add(height);
}

}  // namespace

std::uint64_t vm_frame_signature(vm_view& view, int width, int height)
{
    vm_draw_recorder recorder(view.camera(), width, height);
    view.draw_uncounted(recorder);
    signature_hash hash;
    add_camera(hash, view.camera(), width, height);
    add_settings(hash, recorder);
    hash.add(recorder.primitives().size());
    for (const vm_recorded_primitive& primitive : recorder.primitives())
        add_primitive(hash, primitive);
    return hash.value();
}
