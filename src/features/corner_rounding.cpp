#include "features/corner_rounding.h"

#include "features/corner_walk.h"
#include "model/framework/model_options.h"
#include "options/options_general.h"
#include "options/options_holder.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/queries/edge_queries.h"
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

constexpr double fillet_zero = 1e-8;
constexpr double fillet_smallest_radius = 0.0001;
constexpr double straight_edge_tolerance = 0.05;
constexpr int fillet_intrusion_samples = 24;

bool usable_radius(double radius) { return std::isfinite(radius) && radius >= 0.0 && std::abs(radius) >= fillet_zero; }

bool is_circular_arc_edge(const EDGE* edge)
{
    if (edge == nullptr || !is_ELLIPSE(edge->geometry()))
        return false;
    if (is_equal(edge->start_pos(), edge->end_pos()))
        return false;
    const auto* curve = static_cast<const ELLIPSE*>(edge->geometry());
    return std::abs(curve->def().radius_ratio - 1.0) < fillet_zero;
}

bool is_straight_corner_edge(EDGE* edge)
{
    return edge != nullptr &&
           is_edge_straight(edge, straight_edge_tolerance, current_edge_tolerance_options().check_splines);
}

// The two straight edges at the corner in model space, solved.
bool solve_line_line(const SPAposition& corner1, const SPAvector& vector1, const SPAvector& vector2, double& radius,
                     double pull_back, bool round_as_shown, FilletSolution& s)
{
    const double l1 = vector1.len();
    const double l2 = vector2.len();
    if (l1 < fillet_zero || l2 < fillet_zero)
        return false;
    const SPAunit_vector d1 = normalise(vector1);
    const SPAunit_vector d2 = normalise(vector2);
    if (biparallel(d1, d2))
        return false;
    const double theta = std::acos(std::clamp(d1 % d2, -1.0, 1.0));
    const double half_tan = std::tan(theta / 2.0);
    const double largest = (std::min(l1, l2) - pull_back) * half_tan;
    double used = radius;
    if (used > largest || std::abs(used - largest) < fillet_zero) {
        used = largest;
        if (round_as_shown) {
            double shown = largest;
            if (COptionsHolder::ParseDouble(COptionsHolder::FormatValue(largest, false, false), shown))
                used = shown;
            if (used <= fillet_smallest_radius)
                used = fillet_smallest_radius;
        }
    }
    if (!(used > 0.0))
        return false;
    const double k = used / half_tan;
    s.corner = corner1;
    s.first_tangent = corner1 + k * SPAvector(d1);
    s.second_tangent = corner1 + k * SPAvector(d2);
    const SPAunit_vector bisector = normalise(SPAvector(d1) + SPAvector(d2));
    s.centre = corner1 + std::sqrt(k * k + used * used) * SPAvector(bisector);
    s.normal = normalise((s.first_tangent - s.centre) * (s.second_tangent - s.centre));
    radius = used;
    return true;
}

// Inside or on the piece the fillet cuts off: the kite centre, first
// tangent, corner, second tangent, less the open disc of the fillet.
bool in_corner_cap(const SPAposition& x, const FilletSolution& s, double radius)
{
    if (distance_to_point(x, s.centre) < radius - fillet_zero)
        return false;
    const SPAposition kite[4] = {s.centre, s.first_tangent, s.corner, s.second_tangent};
    // The kite runs counter-clockwise about the normal (centre -> T1 ->
    // corner): inside lies to the left of every side.
    for (int i = 0; i < 4; ++i) {
        const SPAvector side = kite[(i + 1) % 4] - kite[i];
        const double turn = ((side * (x - kite[i])) % s.normal) / std::max(side.len(), fillet_zero);
        if (turn < -fillet_zero)
            return false;
    }
    return true;
}

// Another edge of the face reaching into the cut-off piece would be cut.
bool other_edge_in_cap(const CornerWalk& walk, const SPAtransf& to_model, const FilletSolution& s, double radius)
{
    ENTITY_LIST edges;
    if (!api_get_edges(walk.face, edges).ok())
        return true;
    const double r0 = distance_to_point(s.centre, s.first_tangent);
    const double reach = distance_to_point(s.centre, s.corner);
    for (ENTITY* e : edges) {
        if (e == walk.first_edge || e == walk.second_edge)
            continue;
        std::vector<SPAposition> points;
        sample_edge_points(e, fillet_intrusion_samples, points);
        for (SPAposition p : points) {
            p *= to_model;
            double h = distance_to_point(p, s.centre);
            if (h < fillet_zero)
                continue;
            if (std::abs(h - r0) < fillet_zero)
                h = r0;
            if (std::abs(h - reach) < fillet_zero)
                h = reach;
            if (h >= r0 && h <= reach && in_corner_cap(p, s, radius))
                return true;
        }
    }
    return false;
}

}  // namespace

double corner_precision_unit()
{
    const int decimals = COptionsHolder::HasGeneral() ? COptionsHolder::GetGeneral().GetLengthPrecision() : 2;
    if (decimals <= 0)
        return 1.0;
    double power = 1.0;
    for (int i = 0; i < decimals; ++i)
        power *= 10.0;
    return 1.0 / power;
}

bool compute_corner_fillet(VERTEX* corner, EDGE* first, EDGE* second, double& radius, FilletSolution& solution)
{
    if (corner == nullptr || first == nullptr || second == nullptr || !usable_radius(radius))
        return false;
    if (is_circular_arc_edge(first) || is_circular_arc_edge(second))
        return false;  // arcs are not rounded yet
    if (!is_straight_corner_edge(first) || !is_straight_corner_edge(second))
        return false;
    bool first_start = false;
    bool second_start = false;
    if (!is_edge_start_vertex(first, corner, first_start) || !is_edge_start_vertex(second, corner, second_start))
        return false;
    const SPAtransf to_model = get_owner_body_transf(corner);
    const SPAposition c1 = corner->position() * to_model;
    const SPAposition far1 = far_vertex(first, first_start)->position() * to_model;
    const SPAposition far2 = far_vertex(second, second_start)->position() * to_model;
    FilletSolution s;
    double used = radius;
    if (!solve_line_line(c1, far1 - c1, far2 - c1, used, corner_precision_unit(), true, s))
        return false;
    radius = used;
    solution = s;
    return true;
}

bool compute_fillet_line_line(const SPAposition& corner1, const SPAvector& vector1, const SPAposition& corner2,
                              const SPAvector& vector2, double& radius, FilletSolution& solution)
{
    if (!usable_radius(radius) || !is_equal(corner1, corner2))
        return false;
    FilletSolution s;
    double used = radius;
    if (!solve_line_line(corner1, vector1, vector2, used, fillet_smallest_radius, false, s))
        return false;
    radius = used;
    solution = s;
    return true;
}

bool fillet_corner(VERTEX* corner, double& radius, VERTEX*& first, VERTEX*& second, EDGE*& arc)
{
    first = nullptr;
    second = nullptr;
    arc = nullptr;
    if (!is_VERTEX(corner) || !usable_radius(radius))
        return false;
    CornerWalk walk;
    if (!find_corner_walk(corner, walk))
        return false;
    double used = radius;
    FilletSolution s;
    if (!compute_corner_fillet(corner, walk.first_edge, walk.second_edge, used, s))
        return false;
    const SPAtransf to_model = get_owner_body_transf(walk.body);
    if (other_edge_in_cap(walk, to_model, s, used))
        return false;

    // The solution is in model space; the body keeps its own coordinates.
    const SPAtransf to_body = to_model.inverse();
    const SPAposition t1 = s.first_tangent * to_body;
    const SPAposition t2 = s.second_tangent * to_body;
    const SPAposition centre = s.centre * to_body;
    const SPAunit_vector normal = normalise(SPAvector(s.normal) * to_body);
    VERTEX* v1 = nullptr;
    VERTEX* v2 = nullptr;
    EDGE* made = nullptr;
    const outcome changed = api_run([&] {
        v1 = new VERTEX(new APOINT(t1));
        v2 = new VERTEX(new APOINT(t2));
        COEDGE* in = walk.first_coedge;
        COEDGE* out = walk.second_coedge;
        const COEDGE* loop_start = walk.loop->start();
        move_corner_end(walk.first_edge, walk.corner_is_first_start, corner, v1);
        move_corner_end(walk.second_edge, walk.corner_is_second_start, corner, v2);
        auto* curve = new ELLIPSE(centre, normal, t1 - centre, 1.0);
        made = new EDGE(v1, v2, curve, FORWARD);
        auto* coedge = new COEDGE(made, FORWARD, in, out);
        coedge->set_loop(walk.loop);
        if (loop_start == in || loop_start == out)
            walk.loop->set_start(coedge);
        // Lost last, inside the transaction: a rollback gives it back.
        corner->lose();
    });
    if (!changed.ok())
        return false;
    radius = used;
    first = v1;
    second = v2;
    arc = made;
    return true;
}
