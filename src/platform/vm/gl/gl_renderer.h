#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/vm/draw/render_backend.h"

// Draws a view with OpenGL (through Qt) into the current context: the window
// of a view widget or an off-screen framebuffer. One renderer per context; it
// keeps the meshes it drew on the GPU until they stop being drawn.
class vm_gl_renderer : public vm_render_backend {
public:
    vm_gl_renderer(const vm_camera& camera, int width, int height);
    ~vm_gl_renderer() override;
    vm_gl_renderer(const vm_gl_renderer&) = delete;
    vm_gl_renderer& operator=(const vm_gl_renderer&) = delete;

    // Compiles the shaders in the current context; false with the reason when
    // there is no usable context.
    bool initialize(std::string* why);
    // Frees the GPU objects; the context must be current.
    void release_gl();
    void set_target(const vm_camera& camera, int width, int height) { set_viewport(camera, width, height); }
    // How many frames a mesh may go undrawn before its GPU copy is freed.
    void set_unused_mesh_frames(std::uint64_t frames);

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
    void BackgroundQuad(const rgb_color& top_left, const rgb_color& top_right, const rgb_color& bottom_left,
                        const rgb_color& bottom_right) override;

    void begin_frame(const vm_rendering_settings& settings, vm_render_mode mode) override;
    void begin_pass(vm_render_pass pass) override;
    void end_frame() override;

    // Triangles sent in the last frame (benchmarks).
    std::size_t triangles_drawn() const;

    struct impl;  // GPU state, defined with the drawing code

private:
    std::unique_ptr<impl> d_;
};
