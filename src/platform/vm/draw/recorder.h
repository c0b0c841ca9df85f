#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/vm/draw/render_backend.h"

enum class vm_primitive_kind {
    lines,
    polyline,
    points,
    polygon,
    triangles,
    mesh_face,
    text,
    lines_2d,
    polyline_2d,
    polygon_2d,
    text_2d,
    background_quad
};

// One drawing call as the recorder saw it. 3D points are in model
// coordinates with the context's transform applied; 2D points are pixels
// (x, y, 0).
struct vm_recorded_primitive {
    vm_primitive_kind kind = vm_primitive_kind::lines;
    std::vector<vm_vec3> points;
    std::vector<vm_vec3> normals;   // triangles: one per point when the caller gave them
    std::vector<rgb_color> colors;  // background quad: one per corner, as its points
    std::string text;
    vm_look look;
    IVMDisplayObject* object = nullptr;  // the display object being drawn
    ENTITY* entity = nullptr;            // the kernel entity being drawn
    const vm_mesh* mesh = nullptr;       // mesh faces: the mesh and face index
    std::size_t face = 0;
    std::size_t triangle_count = 0;
    vm_render_pass pass = vm_render_pass::opaque;
};

// A drawing backend that keeps every call, for tests and for picking by
// drawing. Nothing reaches a screen.
class vm_draw_recorder : public vm_render_backend {
public:
    vm_draw_recorder(const vm_camera& camera, int width, int height, bool picking = false);

    void Lines(const vm_vec3* points, std::size_t count) override;
    void Polyline(const vm_vec3* points, std::size_t count) override;
    void Points(const vm_vec3* points, std::size_t count) override;
    void Polygon(const vm_vec3* points, std::size_t count) override;
    void Triangles(const vm_vec3* points, const vm_vec3* normals, std::size_t count) override;
    void MeshFaces(const vm_mesh& mesh, std::size_t first_face, std::size_t count) override;
    void MeshEdges(const vm_mesh& mesh, std::size_t first_edge, std::size_t count) override;
    void Text(const vm_vec3& anchor, std::string_view text) override;
    void Lines2D(const double* xy, std::size_t count) override;
    void Polyline2D(const double* xy, std::size_t count) override;
    void Polygon2D(const double* xy, std::size_t count) override;
    void Text2D(double x, double y, std::string_view text) override;
    // Kept with the pixel corners top left, top right, bottom right, bottom left.
    void BackgroundQuad(const rgb_color& top_left, const rgb_color& top_right, const rgb_color& bottom_left,
                        const rgb_color& bottom_right) override;
    bool IsPicking() const override { return picking_; }

    void begin_frame(const vm_rendering_settings& settings, vm_render_mode mode) override;
    void begin_pass(vm_render_pass pass) override { pass_ = pass; }
    void end_frame() override { ++frames_; }

    // The settings and mode of the last frame, the passes seen, the frame count.
    const vm_rendering_settings& settings() const { return settings_; }
    vm_render_mode render_mode() const { return mode_; }
    int frames() const { return frames_; }

    const std::vector<vm_recorded_primitive>& primitives() const { return primitives_; }
    // The primitives handed over without a copy; the recorder keeps none.
    std::vector<vm_recorded_primitive> take_primitives() { return std::exchange(primitives_, {}); }
    void clear() { primitives_.clear(); }
    // The distinct display objects that drew something, in drawing order.
    std::vector<IVMDisplayObject*> drawn_objects() const;
    // The primitives drawn while entity was current.
    std::vector<const vm_recorded_primitive*> primitives_of(const ENTITY* entity) const;

private:
    vm_recorded_primitive& add(vm_primitive_kind kind);
    void add_3d(vm_primitive_kind kind, const vm_vec3* points, std::size_t count);
    void add_2d(vm_primitive_kind kind, const double* xy, std::size_t count);

    bool picking_;
    vm_rendering_settings settings_;
    vm_render_mode mode_{};
    vm_render_pass pass_ = vm_render_pass::opaque;
    int frames_ = 0;
    std::vector<vm_recorded_primitive> primitives_;
};
