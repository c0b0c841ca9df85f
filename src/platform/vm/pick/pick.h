#pragma once

#include <vector>

#include "platform/vm/com/interface_ptr.h"
#include "platform/vm/display/display_interfaces.h"
#include "platform/vm/math/box.h"
#include "platform/vm/math/mat4.h"

class ENTITY;
class vm_camera;

// A plane as n . p + d; points with a value >= 0 are on its inner side.
struct vm_plane {
    vm_vec3 n;
    double d = 0;
    double eval(const vm_vec3& p) const { return dot(n, p) + d; }
    // The same plane for points given in the frame of a row-vector transform
    // (p_world = p_local * m): exact for affine transforms.
    vm_plane to_local(const vm_mat4& m) const;
};

// The region that an aperture square of a view sees: four sides, near, far.
struct vm_pick_frustum {
    vm_plane planes[6];
    bool contains(const vm_vec3& p) const;
    // False only when the whole box lies outside one plane.
    bool may_touch(const vm_box& box) const;
    vm_pick_frustum to_local(const vm_mat4& m) const;
};

// The line of sight through the aperture's centre, held as the meet of two
// planes so that it maps into an object's frame exactly as the frustum does.
struct vm_pick_line {
    vm_plane a, b;  // unit normals, at right angles to each other

    vm_pick_line to_local(const vm_mat4& m) const { return {a.to_local(m), b.to_local(m)}; }
    // Where the line crosses the triangle; false when it passes beside it or
    // runs along it.
    bool cross_triangle(const vm_vec3& p0, const vm_vec3& p1, const vm_vec3& p2, vm_vec3& at) const;
    // The point of the segment nearest the line, and its squared distance
    // from it.
    vm_vec3 nearest_on_segment(const vm_vec3& s0, const vm_vec3& s1, double* distance2 = nullptr) const;
};

// The point of one hit under the cursor: the nearest place inside the frustum
// where the line of sight crosses the hit's triangles, else the point of its
// lines (or points) nearest the line of sight. Fed with the hit's triangles
// and lines that reach into the aperture, all in the hit's own frame.
class vm_cursor_point {
public:
    void triangle(const vm_pick_frustum& frustum, const vm_pick_line& line, const vm_plane& depth, const vm_vec3& p0,
                  const vm_vec3& p1, const vm_vec3& p2);
    void segment(const vm_pick_line& line, const vm_vec3& s0, const vm_vec3& s1);
    void point(const vm_pick_line& line, const vm_vec3& p) { segment(line, p, p); }
    bool found() const { return found_; }
    const vm_vec3& get() const { return point_; }

private:
    bool found_ = false;
    bool on_surface_ = false;
    double rank_ = 0;  // depth on a surface, else squared distance from the line
    vm_vec3 point_;
};

// One pick: an aperture square centred on pixel (x, y) of a view.
struct vm_pick_query {
    const vm_camera* camera = nullptr;
    int view_width = 0, view_height = 0;
    double x = 0, y = 0;
    double aperture = 5;  // side of the square in pixels
    vm_pick_frustum frustum;
    vm_plane depth_plane;  // eval(p) is the depth of p from the eye plane
    vm_pick_line line;     // the line of sight through pixel (x, y)
    bool pick_faces = true, pick_edges = true;
    IVMDisplayObjectFilter* filter = nullptr;

    static vm_pick_query make(const vm_camera& camera, int width, int height, double x, double y, double aperture);
};

enum class vm_hit_kind { face, edge, object };

// One hit: what was hit, how deep, and the kernel entities behind it.
struct vm_hit {
    double depth = 0;  // of the hit's nearest point inside the aperture (the hits' order)
    // The hit's point under the cursor, model coordinates: where the line of
    // sight crosses a face, the point of an edge nearest it; where the line
    // misses a face that only reaches into the aperture, its nearest point there.
    vm_vec3 point;
    vm_hit_kind kind = vm_hit_kind::object;
    InterfacePtr<IVMDisplayObject> display_object;  // face or edge object, or the object itself
    InterfacePtr<IVMDisplayObject> top_object;      // the object the view holds
    ENTITY* entity = nullptr;                       // face, edge or owner entity
    ENTITY* top_entity = nullptr;                   // the body (or owner) behind the hit
};

class vm_hit_list {
public:
    void add(vm_hit hit) { hits_.push_back(std::move(hit)); }
    // Nearest first; equal depths keep their order.
    void sort_by_depth();
    std::size_t size() const { return hits_.size(); }
    bool empty() const { return hits_.empty(); }
    const vm_hit& operator[](std::size_t i) const { return hits_[i]; }
    auto begin() const { return hits_.begin(); }
    auto end() const { return hits_.end(); }
    void clear() { hits_.clear(); }
    template <class Pred>
    void remove_if(Pred pred)
    {
        std::erase_if(hits_, pred);
    }

private:
    std::vector<vm_hit> hits_;
};

// The part of a convex polygon inside the frustum (Sutherland-Hodgman).
std::vector<vm_vec3> vm_clip_polygon(std::vector<vm_vec3> polygon, const vm_pick_frustum& frustum);
// The part of a segment inside the frustum; false when none.
bool vm_clip_segment(vm_vec3& a, vm_vec3& b, const vm_pick_frustum& frustum);
