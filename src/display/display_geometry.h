#pragma once

// Geometry the display objects share with the shell: view-kind matching,
// mapping to the screen, picking points on planes and lines, and the small
// vector helpers the builds use. Every function copes with NaN and zero
// input by answering false or a stated fallback.

#include "platform/vm/camera/camera.h"
#include "platform/vm/math/vec3.h"

class ENTITY;
struct IVMDrawContext;
struct IVMDisplayObjectFilter;
struct IVMInputPosition;
struct IVMView;

inline constexpr double display_tolerance = 1e-8;
inline constexpr double degrees_per_radian = 57.29577951308232;

// Whether an object of display_kind is drawn in a view of view_kind: never
// in a view of kind 0, else when the two are equal or either is 4.
bool display_types_match(int view_kind, int display_kind);

// The view kind a filter stands for: 3 for "Korvane_3D", 2 for "Korvane_2D",
// 5 for "Korvane_VoraZuzulator", else 0.
int view_kind_of(IVMDisplayObjectFilter* filter);
// Whether the filter draws the model view ("Korvane_3D").
bool is_model_view(IVMDisplayObjectFilter* filter);

// Whether the view being drawn shows the part of entity (the shell's seam;
// every part without one).
bool is_part_shown_in_view(ENTITY* entity, IVMDrawContext* context);

// A model point in the pixels of view; false without a view or for a
// non-finite point.
bool project_to_view(IVMView* view, const vm_vec3& point, vm_view_point& out);

// The point where the pick ray of position meets the plane; false without a
// ray, for a zero normal, a ray parallel to the plane or, in a perspective
// view, a plane the ray meets only behind the eye.
bool pick_point_on_plane(IVMInputPosition* position, const vm_vec3& origin, const vm_vec3& normal, vm_vec3& out);
// The point of the line nearest to the pick ray of position; false without a
// ray, for a zero direction or a ray parallel to the line.
bool pick_point_on_line(IVMInputPosition* position, const vm_vec3& origin, const vm_vec3& direction, vm_vec3& out);

// Whether p, lying on the line through a and b, lies between them (ends
// included, within tol along the segment).
bool is_point_on_segment(const vm_vec3& p, const vm_vec3& a, const vm_vec3& b, double tol = display_tolerance);
// The foot of p on the line through origin along direction (origin for a
// zero direction).
vm_vec3 project_point_to_line(const vm_vec3& p, const vm_vec3& origin, const vm_vec3& direction);

bool is_finite(const vm_vec3& v);
// The unit vector of v, or fallback when v is zero or not finite.
vm_vec3 unit_or(const vm_vec3& v, const vm_vec3& fallback);
bool same_point(const vm_vec3& a, const vm_vec3& b, double tol = 1e-7);
// The angle from unit vector a to unit vector b turning about n, in [0, 2π).
double angle_about(const vm_vec3& a, const vm_vec3& b, const vm_vec3& n);
// v turned by angle about the unit axis n.
vm_vec3 rotate_about(const vm_vec3& v, const vm_vec3& n, double angle);
// The projection of p onto the plane through origin with unit normal n.
vm_vec3 project_to_plane(const vm_vec3& p, const vm_vec3& origin, const vm_vec3& n);

// Screen distance from pixel (px, py) to the segment a–b in pixels.
double pixel_distance_to_segment(double px, double py, const vm_view_point& a, const vm_view_point& b);

// The diagonal of the field of the camera a context draws with.
double camera_extent(IVMDrawContext* context);
// The same for the active view; without one, the default extent of the
// units in force (100 mm, 4 in).
double active_camera_extent();

// The points of two lines nearest each other; false (nothing written) when
// the lines are parallel or a direction is zero.
bool closest_points_of_lines(const vm_vec3& p1, const vm_vec3& d1, const vm_vec3& p2, const vm_vec3& d2, vm_vec3& on1,
                             vm_vec3& on2);
