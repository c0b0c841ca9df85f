#include "platform/vm/pick/pick.h"

#include <algorithm>

#include "platform/vm/camera/camera.h"

vm_plane vm_plane::to_local(const vm_mat4& m) const
{
    vm_plane local;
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

vm_pick_query vm_pick_query::make(const vm_camera& camera, int width, int height, double x, double y, double aperture)
{
    vm_pick_query q;
    q.camera = &camera;
    q.view_width = width;
    q.view_height = height;
    q.x = x;
    q.y = y;
    q.aperture = std::max(aperture, 1.0);
    const double h = q.aperture * 0.5;
    const double n = camera.near_distance(), f = camera.far_distance();
    const double px[4] = {x - h, x + h, x + h, x - h}, py[4] = {y - h, y - h, y + h, y + h};
    vm_vec3 near_c[4], far_c[4];
    for (int i = 0; i < 4; ++i) {
        near_c[i] = camera.unproject(px[i], py[i], camera.perspective() ? std::max(n, 1e-9) : n, width, height);
        far_c[i] = camera.unproject(px[i], py[i], f, width, height);
    }
    const vm_vec3 mid = camera.unproject(x, y, (std::max(n, 1e-9) + f) * 0.5, width, height);
    for (int i = 0; i < 4; ++i)
        q.frustum.planes[i] = plane_through(near_c[i], far_c[i], far_c[(i + 1) % 4], mid);
    const vm_vec3 dir = camera.view_direction();
    const vm_vec3 eye = camera.state().position;
    q.depth_plane = {dir, -dot(dir, eye)};
    q.frustum.planes[4] = {dir, -dot(dir, eye) - n};  // depth >= near
    q.frustum.planes[5] = {-dir, dot(dir, eye) + f};  // depth <= far
    return q;
}

void vm_hit_list::sort_by_depth()
{
    std::stable_sort(hits_.begin(), hits_.end(), [](const vm_hit& a, const vm_hit& b) { return a.depth < b.depth; });
}

std::vector<vm_vec3> vm_clip_polygon(std::vector<vm_vec3> polygon, const vm_pick_frustum& frustum)
{
    std::vector<vm_vec3> out;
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
            if ((da >= 0) != (db >= 0))
                out.push_back(a + (b - a) * (da / (da - db)));
        }
        polygon.swap(out);
    }
    return polygon;
}

bool vm_clip_segment(vm_vec3& a, vm_vec3& b, const vm_pick_frustum& frustum)
{
    double t0 = 0, t1 = 1;
    const vm_vec3 d = b - a;
    for (const auto& plane : frustum.planes) {
        const double va = plane.eval(a), vd = dot(plane.n, d);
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
    const vm_vec3 start = a + d * t0, end = a + d * t1;
    a = start;
    b = end;
    return true;
}
