/*
 * Stateless geometry for drawing and picking: matching view kinds, mapping model points to pixels,
 * meeting pick rays with planes and lines, and measuring how much of the model a camera covers.
 * Directions that may be zero go through unit_or with a zero fallback, so a zero result marks an
 * unusable direction that the picking functions then refuse. Camera extents fall back in steps,
 * from the drawing context to the active view and then to a default for the units in force.
 */
#include "display/display_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "display/display_ids.h"
#include "display/display_seams.h"
#include "options/options_holder.h"
#include "platform/vm/draw/draw_interfaces.h"
#include "platform/vm/display/display_interfaces.h"
#include "platform/vm/input/input_event.h"
#include "platform/vm/view/view_interface.h"

bool display_types_match(int view_kind, int display_kind)
{
    if (view_kind == display_kind_none)
        return false;
    // The wildcard works from either side: a view of kind 3 draws objects of kind 3 or 4 and
    // refuses kind 2, while a view of kind 4 draws them all.
    return view_kind == display_kind || view_kind == display_kind_every_view || display_kind == display_kind_every_view;
}

int view_kind_of(IVMDisplayObjectFilter* filter)
{
    if (!filter)
        return display_kind_none;
    // The order decides for a filter that passes several names: model wins over flat, and flat
    // over the bend simulator.
    if (filter->PassesName(display_type_model))
        return display_kind_model;
    if (filter->PassesName(display_type_flat))
        return display_kind_flat;
    if (filter->PassesName(display_type_bend_simulator))
        return display_kind_bend_simulator;
    return display_kind_none;
}

bool is_model_view(IVMDisplayObjectFilter* filter) { return filter && filter->PassesName(display_type_model); }

bool is_part_shown_in_view(ENTITY* entity, IVMDrawContext* context)
{
    return display::viewed_parts().is_part_shown(entity, context);
}

bool is_finite(const vm_vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool project_to_view(IVMView* view, const vm_vec3& point, vm_view_point& out)
{
    if (!view || !is_finite(point))
        return false;
    // out is overwritten before the pixels are checked, so it may hold non-finite values when the
    // answer is false.
    out = view->project_to_view(point);
    return std::isfinite(out.x) && std::isfinite(out.y);
}

vm_vec3 unit_or(const vm_vec3& v, const vm_vec3& fallback)
{
    const double len = length(v);
    // Lengths below display_tolerance count as zero: a vector of length 1e-9 gives the fallback,
    // since dividing by so small a length would mostly amplify rounding noise.
    if (!std::isfinite(len) || len < display_tolerance)
        return fallback;
    return v / len;
}

namespace {

bool ray_starts_at_eye(IVMInputPosition* position)
{
    const InterfacePtr<IVMView> view = position->get_View();
    const InterfacePtr<IVMCamera> camera = view ? view->get_Camera() : InterfacePtr<IVMCamera>();
    return camera && camera->get_Perspective();
}

}  // namespace

bool pick_point_on_plane(IVMInputPosition* position, const vm_vec3& origin, const vm_vec3& normal, vm_vec3& out)
{
    vm_ray ray;
    if (!position || !position->get_PickRay(&ray))
        return false;
    const vm_vec3 n = unit_or(normal, {});
    const double along = dot(ray.direction, n);
    // unit_or hands back the zero vector unchanged, which makes the exact comparison valid. A tiny
    // along means the ray runs nearly parallel to the plane, and dividing by it would throw the
    // point far away.
    if (n == vm_vec3{} || !std::isfinite(along) || std::abs(along) < 1e-12 || !is_finite(origin))
        return false;
    // In a perspective view the ray starts at the eye: a plane it meets only
    // behind the eye is not seen there, and on a plane seen nearly edge-on
    // the meeting point would jump far off. A parallel ray starts on the
    // near plane, with the eye infinitely far back: any meeting counts.
    const double t = dot(origin - ray.origin, n) / along;
    // The camera is asked only when the meeting point lies behind the ray's start, the one case
    // where the projection matters.
    if (t < 0.0 && ray_starts_at_eye(position))
        return false;
    out = ray.origin + ray.direction * t;
    return is_finite(out);
}

bool pick_point_on_line(IVMInputPosition* position, const vm_vec3& origin, const vm_vec3& direction, vm_vec3& out)
{
    vm_ray ray;
    if (!position || !position->get_PickRay(&ray))
        return false;
    const vm_vec3 d = unit_or(direction, {});
    if (d == vm_vec3{} || !is_finite(origin))
        return false;
    // Closest points of two lines: origin + d·s and ray.origin + r·t.
    const vm_vec3 r = ray.direction;
    const vm_vec3 w = origin - ray.origin;
    const double b = dot(d, r);
    // This is the squared sine of the angle between the lines, provided ray.direction has unit
    // length; only d is normalised here.
    const double denominator = 1.0 - b * b;
    // Written as a negated comparison so that NaN is refused too. The limit corresponds to an
    // angle of about 1e-6 radians.
    if (!(denominator > 1e-12))
        return false;
    // With origin (0,0,0), d (1,0,0) and a ray from (3,0,5) along (0,0,-1), w is (-3,0,-5) and b
    // is 0, so s = 3 and the point is (3,0,0). The position along the ray is not looked at, so a
    // nearest point behind its start counts as well.
    const double s = (b * dot(r, w) - dot(d, w)) / denominator;
    out = origin + d * s;
    return is_finite(out);
}

vm_vec3 project_point_to_line(const vm_vec3& p, const vm_vec3& origin, const vm_vec3& direction)
{
    const vm_vec3 d = unit_or(direction, {});
    return origin + d * dot(p - origin, d);
}

bool is_point_on_segment(const vm_vec3& p, const vm_vec3& a, const vm_vec3& b, double tol)
{
    if (!is_finite(p) || !is_finite(a) || !is_finite(b))
        return false;
    const vm_vec3 ab = b - a;
    const double len = length(ab);
    // A segment shorter than tol has no dependable direction, so it is treated as the single point
    // a.
    if (len < tol)
        return length(p - a) <= tol;
    // Dividing by the length makes along a distance from a, comparable with tol. Sideways distance
    // is not measured: for a segment from (0,0,0) to (10,0,0), the point (4,7,0) gives 4 and
    // passes, so callers must know that p is on the line.
    const double along = dot(p - a, ab) / len;
    return along >= -tol && along <= len + tol;
}

bool same_point(const vm_vec3& a, const vm_vec3& b, double tol) { return length(a - b) < tol; }

double angle_about(const vm_vec3& a, const vm_vec3& b, const vm_vec3& n)
{
    const double angle = std::atan2(dot(cross(a, b), n), dot(a, b));
    if (!std::isfinite(angle))
        return 0.0;
    // atan2 answers from -π to π, so negative turns are moved up by a full circle: from (1,0,0) to
    // (0,-1,0) about (0,0,1) it gives -π/2, returned as 3π/2.
    return angle < 0 ? angle + 2 * std::numbers::pi : angle;
}

vm_vec3 rotate_about(const vm_vec3& v, const vm_vec3& n, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    // Rodrigues' formula: the part of v along n stays and the rest turns right-handed, so (1,0,0)
    // turned by π/2 about (0,0,1) becomes (0,1,0).
    return v * c + cross(n, v) * s + n * (dot(n, v) * (1 - c));
}

vm_vec3 project_to_plane(const vm_vec3& p, const vm_vec3& origin, const vm_vec3& n)
{
    // n is not normalised here; a normal of length 2 would move the point four times too far.
    return p - n * dot(p - origin, n);
}

double pixel_distance_to_segment(double px, double py, const vm_view_point& a, const vm_view_point& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / len2 : 0.0;
    // Clamping makes the ends count as the nearest points beyond the segment: for (0,0) to (10,0)
    // and pixel (13,4), t goes from 1.3 to 1 and the distance is 5. A segment of zero length keeps
    // t = 0 and measures to a.
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

double camera_extent(IVMDrawContext* context)
{
    if (!context)
        return active_camera_extent();
    const vm_camera_state& state = context->get_Camera().state();
    const double extent = std::hypot(state.field_width, state.field_height);
    return std::isfinite(extent) && extent > 0 ? extent : active_camera_extent();
}

double active_camera_extent()
{
    if (IVMView* view = vm_get_active_view()) {
        if (auto camera = view->get_Camera()) {
            const double extent = std::hypot(camera->get_FieldWidth(), camera->get_FieldHeight());
            if (std::isfinite(extent) && extent > 0)
                return extent;
        }
    }
    // The stated default extent of the unit system in force.
    constexpr double default_extent_mm = 100.0, default_extent_in = 4.0;
    // HasGeneral must come first, since GetGeneral is only called once a holder exists. Units type
    // 0 selects inches; without a holder the answer is in millimetres.
    const bool inches = COptionsHolder::HasGeneral() && COptionsHolder::GetGeneral().GetUnitsType() == 0;
    return inches ? default_extent_in : default_extent_mm;
}

bool closest_points_of_lines(const vm_vec3& p1, const vm_vec3& d1, const vm_vec3& p2, const vm_vec3& d2, vm_vec3& on1,
                             vm_vec3& on2)
{
    const vm_vec3 a = unit_or(d1, {}), b = unit_or(d2, {});
    if (a == vm_vec3{} || b == vm_vec3{} || !is_finite(p1) || !is_finite(p2))
        return false;
    const double ab = dot(a, b);
    const double denominator = 1.0 - ab * ab;
    if (!(denominator > 1e-12))
        return false;
    const vm_vec3 w = p1 - p2;
    // s and t are lengths along the unit directions. For p1 (0,0,0) along x and p2 (3,5,4) along
    // y, w is (-3,-5,-4), s = 3 and t = -5, giving (3,0,0) and (3,0,4).
    const double s = (ab * dot(b, w) - dot(a, w)) / denominator;
    const double t = (dot(b, w) - ab * dot(a, w)) / denominator;
    on1 = p1 + a * s;
    on2 = p2 + b * t;
    return true;
}
