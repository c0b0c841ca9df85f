#include "features/corner_chamfer.h"

#include "features/corner_face_index.h"
#include "features/corner_rounding.h"
#include "features/corner_walk.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/queries/edge_queries.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/point.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double chamfer_zero = 1e-8;
constexpr double triangle_shortening = 0.0001;
constexpr int chamfer_crossing_samples = 24;
// The cut-off triangle's box is widened by this before other edges' boxes
// are compared with it, so that an edge touching the triangle is sampled.
constexpr double triangle_box_margin = 1e-6;

bool usable_distance(double d) { return std::isfinite(d) && d >= chamfer_zero; }

// A distance that reaches its edge: the whole edge on a loop of more than
// three edges, a little less on a triangle, refused on anything smaller.
// An edge whose far end must stay keeps `kept_end_room` of its length.
bool fit_distance(double& distance, double length, int loop_coedges, double kept_end_room, bool& consumed)
{
    consumed = false;
    if (kept_end_room > 0.0) {
        const double room = length - kept_end_room;
        if (distance <= room)
            return true;
        distance = room;
        return room >= chamfer_zero;
    }
    if (distance < length && std::abs(distance - length) >= chamfer_zero)
        return true;
    if (loop_coedges < 3)
        return false;
    if (loop_coedges == 3) {
        distance = length - triangle_shortening;
        return distance >= chamfer_zero;
    }
    distance = length;
    consumed = true;
    return true;
}

// Where x lies against the triangle a, b, c of normal n: 1 inside, 0 on
// its boundary, -1 outside.
int triangle_side(const SPAposition& x, const SPAposition& a, const SPAposition& b, const SPAposition& c,
                  const SPAunit_vector& n)
{
    const SPAposition corners[3] = {a, b, c};
    const double orientation = ((b - a) * (c - a)) % n > 0.0 ? 1.0 : -1.0;
    int result = 1;
    for (int i = 0; i < 3; ++i) {
        const SPAvector side = corners[(i + 1) % 3] - corners[i];
        const double turn = orientation * ((side * (x - corners[i])) % n) / std::max(side.len(), chamfer_zero);
        if (turn < -chamfer_zero)
            return -1;
        if (turn <= chamfer_zero)
            result = 0;
    }
    return result;
}

// Another edge of the face inside the cut-off triangle (or on it when the
// chamfer keeps both edges) would be cut by the chamfer.
bool other_edge_in_triangle(const CornerWalk& walk, const SPAtransf& to_model, const SPAposition& p1,
                            const SPAposition& m, const SPAposition& p2, bool any_consumed)
{
    const SPAunit_vector n = normalise((p1 - m) * (p2 - m));
    // Edges whose boxes miss the triangle's are passed over unsampled.
    const SPAtransf to_body = to_model.inverse();
    SPAbox triangle_box(p1 * to_body);
    triangle_box |= m * to_body;
    triangle_box |= p2 * to_body;
    triangle_box.enlarge(triangle_box_margin);
    std::vector<EDGE*> edges;
    if (!face_edges_meeting_box(walk.face, triangle_box, edges))
        return true;
    std::vector<SPAposition> points;
    for (EDGE* e : edges) {
        if (e == walk.first_edge || e == walk.second_edge)
            continue;
        points.clear();
        sample_edge_points(e, chamfer_crossing_samples, points);
        for (SPAposition x : points) {
            x *= to_model;
            // The corner itself is no crossing; every other point of the
            // triangle is, however near the corner.
            if (distance_to_point(x, m) < chamfer_zero)
                continue;
            const int side = triangle_side(x, p1, m, p2, n);
            if (side > 0 || (side == 0 && !any_consumed))
                return true;
        }
    }
    return false;
}

void make_chamfer_edge(VERTEX* a, VERTEX* b, COEDGE* previous, COEDGE* next, LOOP* loop, EDGE*& edge)
{
    const SPAposition from = a->position();
    edge = new EDGE(a, b, new STRAIGHT(from, normalise(b->position() - from)), FORWARD);
    auto* coedge = new COEDGE(edge, FORWARD, previous, next);
    coedge->set_loop(loop);
}

}  // namespace

bool compute_chamfer_points(const SPAposition& start1, const SPAvector& vector1, const SPAposition& start2,
                            const SPAvector& vector2, double& distance1, double& distance2, SPAposition& point1,
                            SPAposition& point2)
{
    if (!is_equal(start1, start2) || !std::isfinite(distance1) || !std::isfinite(distance2))
        return false;
    const SPAunit_vector u1 = normalise(vector1);
    const SPAunit_vector u2 = normalise(vector2);
    if (vector1.len() < chamfer_zero || vector2.len() < chamfer_zero || biparallel(u1, u2))
        return false;
    if (vector1.len() < distance1 || std::abs(vector1.len() - distance1) < chamfer_zero)
        distance1 = vector1.len();
    if (vector2.len() < distance2 || std::abs(vector2.len() - distance2) < chamfer_zero)
        distance2 = vector2.len();
    point1 = start1 + distance1 * SPAvector(u1);
    point2 = start2 + distance2 * SPAvector(u2);
    return true;
}

bool chamfer_corner(VERTEX* corner, double& distance1, double& distance2, VERTEX*& first, VERTEX*& second,
                    EDGE*& chamfer, const std::vector<const VERTEX*>& kept_corners)
{
    first = nullptr;
    second = nullptr;
    chamfer = nullptr;
    if (!is_VERTEX(corner) || !usable_distance(distance1) || !usable_distance(distance2))
        return false;
    CornerWalk walk;
    if (!find_corner_walk(corner, walk))
        return false;
    if (!is_STRAIGHT(walk.first_edge->geometry()) || !is_STRAIGHT(walk.second_edge->geometry()))
        return false;

    const SPAtransf to_model = get_owner_body_transf(walk.body);
    const SPAposition m = corner->position() * to_model;
    VERTEX* far1 = far_vertex(walk.first_edge, walk.corner_is_first_start);
    VERTEX* far2 = far_vertex(walk.second_edge, walk.corner_is_second_start);
    const SPAposition end1 = far1->position() * to_model;
    const SPAposition end2 = far2->position() * to_model;
    const auto kept_end_room = [&](const VERTEX* far) {
        const bool kept = std::find(kept_corners.begin(), kept_corners.end(), far) != kept_corners.end();
        return kept ? corner_precision_unit() : 0.0;
    };
    double d1 = distance1;
    double d2 = distance2;
    bool consumed1 = false;
    bool consumed2 = false;
    if (!fit_distance(d1, distance_to_point(m, end1), walk.loop_coedges, kept_end_room(far1), consumed1) ||
        !fit_distance(d2, distance_to_point(m, end2), walk.loop_coedges, kept_end_room(far2), consumed2))
        return false;
    const SPAposition p1 = consumed1 ? end1 : m + d1 * SPAvector(normalise(end1 - m));
    const SPAposition p2 = consumed2 ? end2 : m + d2 * SPAvector(normalise(end2 - m));
    if (biparallel(p1 - m, p2 - m))
        return false;
    if (other_edge_in_triangle(walk, to_model, p1, m, p2, consumed1 || consumed2))
        return false;

    // Computed in model space; the body keeps its own coordinates.
    const SPAtransf to_body = to_model.inverse();
    VERTEX* v1 = nullptr;
    VERTEX* v2 = nullptr;
    EDGE* made = nullptr;
    const outcome changed = api_run([&] {
        COEDGE* f = walk.first_coedge;
        COEDGE* g = walk.second_coedge;
        COEDGE* before = consumed1 ? f->previous() : f;
        COEDGE* after = consumed2 ? g->next() : g;
        const COEDGE* loop_start = walk.loop->start();
        v1 = consumed1 ? far1 : new VERTEX(new APOINT(p1 * to_body));
        v2 = consumed2 ? far2 : new VERTEX(new APOINT(p2 * to_body));
        if (!consumed1)
            move_corner_end(walk.first_edge, walk.corner_is_first_start, corner, v1);
        if (!consumed2)
            move_corner_end(walk.second_edge, walk.corner_is_second_start, corner, v2);
        make_chamfer_edge(v1, v2, before, after, walk.loop, made);
        if (loop_start == f || loop_start == g || loop_start == before || loop_start == after)
            walk.loop->set_start(made->coedge());
        // Lost last, inside the transaction: a rollback gives them back.
        if (consumed1)
            f->lose();
        if (consumed2)
            g->lose();
        corner->lose();
    });
    if (!changed.ok())
        return false;
    // A coedge taken whole is gone: the index forgets it by itself.
    note_changed_coedges(
        walk.face, {consumed1 ? nullptr : walk.first_coedge, made->coedge(), consumed2 ? nullptr : walk.second_coedge});
    distance1 = d1;
    distance2 = d2;
    first = v1;
    second = v2;
    chamfer = made;
    return true;
}
