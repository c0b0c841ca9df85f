/*
 * Turns a cursor position into a pick frustum, a sight line and a depth plane, and tests or clips
 * geometry against them. The frustum holds six planes that are non-negative inside; the line is
 * the crossing of two perpendicular planes, so distances from it come from two plane values. Both
 * can be carried into local coordinates instead of transforming the geometry. vm_cursor_point
 * gathers the best point over successive triangle and segment calls, preferring a surface under
 * the cursor to a nearby edge.
 */
#include "platform/vm/pick/pick.h"

#include <algorithm>
#include <cmath>

#include "platform/vm/camera/camera.h"

vm_plane vm_plane::to_local(const vm_mat4& m) const
{
    vm_plane local;
    // Evaluating the result at a local point gives the value of this plane at the transformed
    // point, so no inverse is needed. The normal is deliberately not made unit, which keeps the
    // values in outer units: x = 4 under scaling(2) becomes normal (2, 0, 0), d = -4, zero at
    // local x = 2. The last column of m is ignored, so m must be affine.
    local.n = {m.m[0][0] * n.x + m.m[0][1] * n.y + m.m[0][2] * n.z, m.m[1][0] * n.x + m.m[1][1] * n.y + m.m[1][2] * n.z,
               m.m[2][0] * n.x + m.m[2][1] * n.y + m.m[2][2] * n.z};
    local.d = d + n.x * m.m[3][0] + n.y * m.m[3][1] + n.z * m.m[3][2];
    return local;
}

bool vm_pick_frustum::contains(const vm_vec3& p) const
{
    for (const auto& plane : planes)
        if (plane.eval(p) < 0)
            return false;
    return true;
}

bool vm_pick_frustum::may_touch(const vm_box& box) const
{
    if (box.empty())
        return false;
    for (const auto& plane : planes) {
        // The corner farthest along the plane's normal; if even that is outside, the whole box is.
        // The test is conservative: a box near a frustum corner can pass without touching it.
        const vm_vec3 farthest{plane.n.x >= 0 ? box.high.x : box.low.x, plane.n.y >= 0 ? box.high.y : box.low.y,
                               plane.n.z >= 0 ? box.high.z : box.low.z};
        if (plane.eval(farthest) < 0)
            return false;
    }
    return true;
}

vm_pick_frustum vm_pick_frustum::to_local(const vm_mat4& m) const
{
    vm_pick_frustum local;
    for (int i = 0; i < 6; ++i)
        local.planes[i] = planes[i].to_local(m);
    return local;
}

namespace {
// The plane through a, b, c turned so that inside lies on its inner side.
vm_plane plane_through(const vm_vec3& a, const vm_vec3& b, const vm_vec3& c, const vm_vec3& inside)
{
    vm_plane p;
    p.n = normalized(cross(b - a, c - a));
    p.d = -dot(p.n, a);
    if (p.eval(inside) < 0) {
        p.n = -p.n;
        p.d = -p.d;
    }
    return p;
}
}  // namespace

bool vm_pick_line::cross_triangle(const vm_vec3& p0, const vm_vec3& p1, const vm_vec3& p2, vm_vec3& at) const
{
    // Barycentric weights (u, v, w) of the crossing: both planes vanish there
    // and the weights sum to 1; plane values are affine, so this is linear.
    const double a0 = a.eval(p0), a1 = a.eval(p1), a2 = a.eval(p2);
    const double b0 = b.eval(p0), b1 = b.eval(p1), b2 = b.eval(p2);
    const double det = (a1 - a0) * (b2 - b0) - (a2 - a0) * (b1 - b0);
    const double scale = std::abs(a1 - a0) + std::abs(a2 - a0) + std::abs(b1 - b0) + std::abs(b2 - b0);
    // det is a product of two differences, so comparing it with scale squared makes the test
    // independent of model size. It rejects triangles that are degenerate or seen edge-on.
    if (scale == 0 || std::abs(det) <= 1e-12 * scale * scale)
        return false;
    const double v = (-a0 * (b2 - b0) + b0 * (a2 - a0)) / det;
    const double w = (-b0 * (a1 - a0) + a0 * (b1 - b0)) / det;
    const double u = 1 - v - w;
    // Lets crossings on a shared edge survive rounding, so the line does not slip between
    // neighbouring triangles.
    constexpr double slack = -1e-9;
    if (u < slack || v < slack || w < slack)
        return false;
    at = p0 * u + p1 * v + p2 * w;
    return true;
}

vm_vec3 vm_pick_line::nearest_on_segment(const vm_vec3& s0, const vm_vec3& s1, double* distance2) const
{
    const double a0 = a.eval(s0), da = a.eval(s1) - a0;
    const double b0 = b.eval(s0), db = b.eval(s1) - b0;
    const double length2 = da * da + db * db;
    // Minimises the squared distance a * a + b * b along the segment. With a going from -1 to 3
    // and b fixed at 3, t is 0.25 and the squared distance 9. A segment parallel to the line has
    // length2 = 0 and yields its start.
    const double t = length2 > 0 ? std::clamp(-(a0 * da + b0 * db) / length2, 0.0, 1.0) : 0.0;
    if (distance2) {
        const double ea = a0 + t * da, eb = b0 + t * db;
        *distance2 = ea * ea + eb * eb;
    }
    return s0 + (s1 - s0) * t;
}

void vm_cursor_point::triangle(const vm_pick_frustum& frustum, const vm_pick_line& line, const vm_plane& depth,
                               const vm_vec3& p0, const vm_vec3& p1, const vm_vec3& p2)
{
    vm_vec3 at;
    if (!line.cross_triangle(p0, p1, p2, at) || !frustum.contains(at)) {
        // The triangle only reaches into the aperture: its boundary serves
        // until some triangle lies under the cursor.
        segment(line, p0, p1);
        segment(line, p1, p2);
        segment(line, p2, p0);
        return;
    }
    const double d = depth.eval(at);
    // rank_ changes meaning here: until now it held a squared distance from the line, from here on
    // a depth. The first surface hit therefore replaces it without comparing.
    if (!on_surface_ || d < rank_) {
        found_ = on_surface_ = true;
        rank_ = d;
        point_ = at;
    }
}

void vm_cursor_point::segment(const vm_pick_line& line, const vm_vec3& s0, const vm_vec3& s1)
{
    // Once a surface point is found, edges no longer compete, and their distances could not be
    // compared with the depth in rank_.
    if (on_surface_)
        return;
    double distance2 = 0;
    const vm_vec3 p = line.nearest_on_segment(s0, s1, &distance2);
    if (!found_ || distance2 < rank_) {
        found_ = true;
        rank_ = distance2;
        point_ = p;
    }
}

vm_pick_query vm_pick_query::make(const vm_camera& camera, int width, int height, double x, double y, double aperture)
{
    vm_pick_query q;
    // Only the pointer is kept, so the camera must outlive the query.
    q.camera = &camera;
    q.view_width = width;
    q.view_height = height;
    q.x = x;
    q.y = y;
    // At least one pixel wide, so the side planes never collapse. An aperture of 5 at x = 100
    // spans 97.5 to 102.5.
    q.aperture = std::max(aperture, 1.0);
    const double h = q.aperture * 0.5;
    const double n = camera.near_distance(), f = camera.far_distance();
    const double px[4] = {x - h, x + h, x + h, x - h}, py[4] = {y - h, y - h, y + h, y + h};
    vm_vec3 near_c[4], far_c[4];
    for (int i = 0; i < 4; ++i) {
        // In perspective all four corners would meet at the eye at depth 0, leaving no usable side
        // planes, hence the tiny minimum.
        near_c[i] = camera.unproject(px[i], py[i], camera.perspective() ? std::max(n, 1e-9) : n, width, height);
        far_c[i] = camera.unproject(px[i], py[i], f, width, height);
    }
    const vm_vec3 mid = camera.unproject(x, y, (std::max(n, 1e-9) + f) * 0.5, width, height);
    // Each side plane holds two neighbouring corner rays; mid, on the cursor's ray between near
    // and far, settles which side is inside whatever the winding.
    for (int i = 0; i < 4; ++i)
        q.frustum.planes[i] = plane_through(near_c[i], far_c[i], far_c[(i + 1) % 4], mid);
    const vm_vec3 dir = camera.view_direction();
    const vm_vec3 eye = camera.state().position;
    q.depth_plane = {dir, -dot(dir, eye)};
    q.frustum.planes[4] = {dir, -dot(dir, eye) - n};  // depth >= near
    q.frustum.planes[5] = {-dir, dot(dir, eye) + f};  // depth <= far
    const vm_ray sight = camera.pick_ray(x, y, width, height);
    // Picks an axis that cannot be parallel to a unit sight direction, since the cross product
    // would then vanish.
    const vm_vec3 helper = std::abs(sight.direction.x) < 0.6 ? vm_vec3{1, 0, 0} : vm_vec3{0, 1, 0};
    const vm_vec3 across = normalized(cross(sight.direction, helper));
    const vm_vec3 up = normalized(cross(sight.direction, across));
    q.line = {{across, -dot(across, sight.origin)}, {up, -dot(up, sight.origin)}};
    return q;
}

void vm_hit_list::sort_by_depth()
{
    // Stable, so hits at equal depth keep the order in which they were stored.
    std::stable_sort(hits_.begin(), hits_.end(), [](const vm_hit& a, const vm_hit& b) { return a.depth < b.depth; });
}

std::vector<vm_vec3> vm_clip_polygon(std::vector<vm_vec3> polygon, const vm_pick_frustum& frustum)
{
    std::vector<vm_vec3> out;
    // Cuts the polygon by one plane at a time, each pass working on the output of the last; a
    // polygon wholly outside ends up empty.
    for (const auto& plane : frustum.planes) {
        if (polygon.empty())
            break;
        out.clear();
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const vm_vec3& a = polygon[i];
            const vm_vec3& b = polygon[(i + 1) % polygon.size()];
            const double da = plane.eval(a), db = plane.eval(b);
            if (da >= 0)
                out.push_back(a);
            // The edge changes sides, so da and db differ and the division is defined. With da = 3
            // and db = -1 the new vertex lies three quarters of the way to b.
            if ((da >= 0) != (db >= 0))
                out.push_back(a + (b - a) * (da / (da - db)));
        }
        polygon.swap(out);
    }
    return polygon;
}

bool vm_clip_segment(vm_vec3& a, vm_vec3& b, const vm_pick_frustum& frustum)
{
    // Narrows the parameter range [t0, t1] plane by plane: a rising value moves the start, a
    // falling one the end. With va = -2 and vd = 4 the segment enters at t = 0.5.
    double t0 = 0, t1 = 1;
    const vm_vec3 d = b - a;
    for (const auto& plane : frustum.planes) {
        const double va = plane.eval(a), vd = dot(plane.n, d);
        // The segment runs parallel to the plane, or has no length, so its start alone decides.
        if (vd == 0) {
            if (va < 0)
                return false;
            continue;
        }
        const double t = -va / vd;
        if (vd > 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    // Both ends are computed from the original a before it is overwritten; on a false return
    // neither endpoint has changed.
    const vm_vec3 start = a + d * t0, end = a + d * t1;
    a = start;
    b = end;
    return true;
}
