/*
 * Finds what a drag can snap to in two stages. The view's pick supplies edge hits, from which one
 * edge is chosen by depth and then by distance on screen. That edge's end vertices are then
 * projected to the screen and compete for the result. Closeness is measured in pixels, while the
 * returned position is in model space.
 */
#include "shell/view/edge_or_vertex_pick.h"

#include <algorithm>
#include <cmath>

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/topology/edge.h"
#include "platform/vm/view/view.h"

namespace shell {

namespace {

// The pick aperture of the windows' tools, in pixels.
constexpr double pick_aperture = 8.0;

double pixels_between(vm_view& view, const vm_vec3& point, int x, int y)
{
    const vm_view_point seen = view.project_to_view(point);
    return std::hypot(seen.x - x, seen.y - y);
}

vm_vec3 vec_of(const SPAposition& p) { return {p.x(), p.y(), p.z()}; }

// The tolerance is relative with a floor: at depth 1000 it is 1e-6, at depth 0.5 it stays 1e-9.
bool same_depth(double a, double b)
{
    return std::abs(a - b) <= 1e-9 * std::max({1.0, std::abs(a), std::abs(b)});
}

}  // namespace

ENTITY* edge_or_vertex_at(vm_view& view, int x, int y, SPAposition& position)
{
    vm_pick_filter filter;
    filter.faces = false;
    filter.objects = false;
    const vm_hit_list hits = view.Pick(x, y, pick_aperture, filter);
    const vm_hit* chosen = nullptr;
    for (const vm_hit& hit : hits) {
        if (hit.kind != vm_hit_kind::edge || !is_EDGE(hit.entity))
            continue;
        // Stopping here relies on the hits coming nearest first.
        if (chosen != nullptr && !same_depth(hit.depth, chosen->depth))
            break;
        if (chosen == nullptr || pixels_between(view, hit.point, x, y) < pixels_between(view, chosen->point, x, y))
            chosen = &hit;
    }
    if (chosen == nullptr)
        return nullptr;
    auto* edge = static_cast<EDGE*>(chosen->entity);
    // Vertex positions need the body's transform before they are projected; the hit's point is
    // used as it comes.
    const SPAtransf placed = get_owner_body_transf(edge);
    VERTEX* nearest = nullptr;
    double nearest_pixels = pick_aperture;
    SPAposition nearest_at;
    for (VERTEX* vertex : {edge->start(), edge->end()}) {
        if (vertex == nullptr)
            continue;
        const SPAposition at = vertex->position() * placed;
        const double pixels = pixels_between(view, vec_of(at), x, y);
        // A vertex exactly 8 pixels away still counts.
        if (pixels <= nearest_pixels) {
            nearest = vertex;
            nearest_pixels = pixels;
            nearest_at = at;
        }
    }
    if (nearest != nullptr) {
        position = nearest_at;
        return nearest;
    }
    position = SPAposition(chosen->point.x, chosen->point.y, chosen->point.z);
    return edge;
}

}  // namespace shell
