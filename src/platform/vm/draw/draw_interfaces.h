#pragma once

#include <cstddef>
#include <string_view>

#include "platform/vm/math/mat4.h"
#include "platform/vm/props/props_interfaces.h"

class ENTITY;
class vm_mesh;
class vm_camera;
struct IVMDisplayObject;

// 3D drawing in model coordinates; the look comes from the draw context's
// material and drawing properties on top of their stacks.
struct IVMDraw3D {
    virtual ~IVMDraw3D() = default;
    virtual void Lines(const vm_vec3* points, std::size_t count) = 0;  // pairs of end points
    virtual void Polyline(const vm_vec3* points, std::size_t count) = 0;
    virtual void Points(const vm_vec3* points, std::size_t count) = 0;
    // A planar convex polygon, filled.
    virtual void Polygon(const vm_vec3* points, std::size_t count) = 0;
    // Filled triangles, three points each; normals may be null (flat shading).
    virtual void Triangles(const vm_vec3* points, const vm_vec3* normals, std::size_t count) = 0;
    // A run of a mesh's faces, or of its edges, in one call: a backend may
    // keep the mesh on the GPU. Each face or edge counts as drawn for its own
    // entity.
    virtual void MeshFaces(const vm_mesh& mesh, std::size_t first_face, std::size_t count) = 0;
    virtual void MeshEdges(const vm_mesh& mesh, std::size_t first_edge, std::size_t count) = 0;
    // Text whose lower-left corner sits at the screen position of anchor.
    virtual void Text(const vm_vec3& anchor, std::string_view text) = 0;

    void Line(const vm_vec3& a, const vm_vec3& b)
    {
        const vm_vec3 p[2] = {a, b};
        Lines(p, 2);
    }
};

// 2D drawing over the view in pixels (x right, y down from the top left).
struct IVMDraw2D {
    virtual ~IVMDraw2D() = default;
    virtual void Lines2D(const double* xy, std::size_t count) = 0;  // count points, pairs
    virtual void Polyline2D(const double* xy, std::size_t count) = 0;
    virtual void Polygon2D(const double* xy, std::size_t count) = 0;
    virtual void Text2D(double x, double y, std::string_view text) = 0;
    // Fills the whole view with a colour per corner, blended between them,
    // whatever the camera, and leaves the depth buffer as it was, so that
    // everything drawn later lies in front of it.
    virtual void BackgroundQuad(const rgb_color& top_left, const rgb_color& top_right, const rgb_color& bottom_left,
                                const rgb_color& bottom_right) = 0;
};

// The state of one drawing pass: look stacks, model transform, camera.
struct IVMDrawContext {
    virtual ~IVMDrawContext() = default;
    virtual void PushMaterialProps(IVMMaterialProps* material) = 0;
    virtual void PopMaterialProps() = 0;
    virtual void PushDrawingProps(IVMDrawingProps* props) = 0;
    virtual void PopDrawingProps() = 0;
    // Concatenates a model transform (applied before the present one).
    virtual void PushTransform(const vm_mat4& transform) = 0;
    virtual void PopTransform() = 0;
    virtual const vm_mat4& get_Transform() const = 0;
    virtual const vm_camera& get_Camera() const = 0;
    virtual int get_ViewWidth() const = 0;
    virtual int get_ViewHeight() const = 0;
    // The object and kernel entity being drawn, so that a backend can tag what
    // it draws (the recorder keeps them for tests).
    virtual void set_CurrentObject(IVMDisplayObject* object) = 0;
    virtual void set_CurrentEntity(ENTITY* entity) = 0;
    // True when the pass only measures (pick by drawing): nothing reaches a screen.
    virtual bool IsPicking() const { return false; }
};
