/*
 * Finds whether a display object lies under the cursor by having it draw into a recorder and
 * testing what it drew against the aperture. Lines, points and polygons in model space are clipped
 * to the query's frustum, while texts and 2D primitives are tested in pixels. Whatever reaches
 * into the aperture feeds one running record, which in the end becomes at most one hit for the
 * whole object.
 */
#include <algorithm>
#include <limits>

#include "platform/vm/camera/camera.h"
#include "platform/vm/display/display_object.h"
#include "platform/vm/draw/recorder.h"
#include "platform/vm/pick/pick.h"

namespace {
// Infinite depth means that nothing was taken yet. The comparison is strict, so of equal depths
// the first keeps its point.
struct nearest {
    double depth = std::numeric_limits<double>::infinity();
    vm_vec3 point;
    vm_cursor_point cursor;
    void take(const vm_vec3& p, double d)
    {
        if (d < depth) {
            depth = d;
            point = p;
        }
    }
};

void segment(const vm_pick_query& q, vm_vec3 a, vm_vec3 b, nearest& n)
{
    // Clipping moves a and b, which are copies. Depth is linear along the segment, so its smallest
    // value inside the aperture is at one of the clipped ends.
    if (!vm_clip_segment(a, b, q.frustum))
        return;
    n.take(a, q.depth_plane.eval(a));
    n.take(b, q.depth_plane.eval(b));
    n.cursor.segment(q.line, a, b);
}

// A convex polygon, as a fan of triangles for the point under the cursor.
void polygon(const vm_pick_query& q, const std::vector<vm_vec3>& points, nearest& n)
{
    const std::vector<vm_vec3> inside = vm_clip_polygon(points, q.frustum);
    if (inside.empty())
        return;
    for (const auto& p : inside)
        n.take(p, q.depth_plane.eval(p));
    // The fan uses the unclipped points, since the cursor is given the frustum itself: five points
    // make triangles 0-1-2, 0-2-3 and 0-3-4.
    for (std::size_t i = 1; i + 1 < points.size(); ++i)
        n.cursor.triangle(q.frustum, q.line, q.depth_plane, points[0], points[i], points[i + 1]);
}

// Pixel rectangle overlap with the aperture square.
bool overlaps_aperture(const vm_pick_query& q, double x0, double y0, double x1, double y1)
{
    // Touching counts: an aperture of 5 at x = 100 spans 97.5 to 102.5, so a rectangle starting at
    // 102.5 still overlaps.
    const double h = q.aperture * 0.5;
    return std::max(x0, q.x - h) <= std::min(x1, q.x + h) && std::max(y0, q.y - h) <= std::min(y1, q.y + h);
}

// Distance from the aperture centre to a pixel segment.
double pixel_distance(const vm_pick_query& q, const vm_vec3& a, const vm_vec3& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    // A segment of zero length measures to a. With a = (0,0), b = (10,0) and the cursor at (13,4),
    // t = 1.3 is clamped to 1 and the distance is 5.
    double t = len2 > 0 ? ((q.x - a.x) * dx + (q.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double px = a.x + t * dx - q.x, py = a.y + t * dy - q.y;
    return std::sqrt(px * px + py * py);
}

bool point_in_pixel_polygon(const vm_pick_query& q, const std::vector<vm_vec3>& pts)
{
    bool inside = false;
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        // Even-odd rule: each edge crossed to the right of the cursor flips the result. The first
        // test skips horizontal edges, so the division never meets a zero height.
        if ((pts[i].y > q.y) != (pts[j].y > q.y) &&
            q.x < (pts[j].x - pts[i].x) * (q.y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
            inside = !inside;
    }
    return inside;
}
}  // namespace

void vm_pick_by_drawing(IVMDisplayObject* object, const vm_pick_query& q, vm_hit_list& hits)
{
    if (!object || !q.camera)
        return;
    vm_draw_recorder recorder(*q.camera, q.view_width, q.view_height, true);
    recorder.set_CurrentObject(object);
    recorder.PushTransform(object->get_Transform());
    object->Draw(&recorder, &recorder, &recorder, q.filter, nullptr);
    recorder.PopTransform();

    nearest n;
    // Pixel primitives have no depth of their own; the near distance ranks them ahead of anything
    // deeper in the scene.
    const double near_depth = q.camera->near_distance();
    for (const auto& p : recorder.primitives()) {
        const auto& pts = p.points;
        switch (p.kind) {
        case vm_primitive_kind::lines:
            for (std::size_t i = 0; i + 1 < pts.size(); i += 2)
                segment(q, pts[i], pts[i + 1], n);
            break;
        case vm_primitive_kind::polyline:
            for (std::size_t i = 0; i + 1 < pts.size(); ++i)
                segment(q, pts[i], pts[i + 1], n);
            // A lone point makes no segment in the loop above; as one of zero length it can still
            // be picked.
            if (pts.size() == 1)
                segment(q, pts[0], pts[0], n);
            break;
        case vm_primitive_kind::points:
            for (const auto& pt : pts)
                if (q.frustum.contains(pt)) {
                    n.take(pt, q.depth_plane.eval(pt));
                    n.cursor.point(q.line, pt);
                }
            break;
        case vm_primitive_kind::polygon:
            polygon(q, pts, n);
            break;
        case vm_primitive_kind::triangles:
        case vm_primitive_kind::mesh_face:
            for (std::size_t i = 0; i + 2 < pts.size(); i += 3)
                polygon(q, {pts[i], pts[i + 1], pts[i + 2]}, n);
            break;
        case vm_primitive_kind::text: {
            const vm_view_point a = q.camera->project_to_view(pts[0], q.view_width, q.view_height);
            // The extent is estimated, not measured: a point size of 10 gives 13.3 pixels of
            // height, and five characters then 40 of width.
            const double size = p.look.font.point_size * 4.0 / 3.0;
            const double width = 0.6 * size * static_cast<double>(p.text.size());
            if (overlaps_aperture(q, a.x, a.y - size, a.x + width, a.y))
                n.take(pts[0], a.depth);
            break;
        }
        case vm_primitive_kind::lines_2d:
        case vm_primitive_kind::polyline_2d: {
            const std::size_t step = p.kind == vm_primitive_kind::lines_2d ? 2 : 1;
            for (std::size_t i = 0; i + 1 < pts.size(); i += step)
                if (pixel_distance(q, pts[i], pts[i + 1]) <= q.aperture * 0.5)
                    n.take(pts[i], near_depth);
            break;
        }
        case vm_primitive_kind::polygon_2d:
            if (point_in_pixel_polygon(q, pts))
                n.take(pts[0], near_depth);
            break;
        case vm_primitive_kind::text_2d: {
            const double size = p.look.font.point_size * 4.0 / 3.0;
            if (overlaps_aperture(q, pts[0].x, pts[0].y - size,
                                  pts[0].x + 0.6 * size * static_cast<double>(p.text.size()), pts[0].y))
                n.take(pts[0], near_depth);
            break;
        }
        case vm_primitive_kind::background_quad:  // behind everything: never picked
            break;
        }
    }
    if (n.depth == std::numeric_limits<double>::infinity())
        return;
    vm_hit hit;
    hit.depth = n.depth;
    // The cursor may have found nothing, as when only a text was hit or the line of sight misses a
    // polygon; then the nearest point stands in.
    hit.point = n.cursor.found() ? n.cursor.get() : n.point;
    hit.kind = vm_hit_kind::object;
    hit.display_object = InterfacePtr<IVMDisplayObject>(object);
    hit.top_object = hit.display_object;
    hits.add(std::move(hit));
}
