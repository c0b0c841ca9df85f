#include "model/operations/edge_vertex_changes.h"

#include "model/operations/sketch_profile_checks.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/math/tolerances.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/point.h"

#include <cmath>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace {

ELLIPSE* ellipse_of(const EDGE* edge)
{
    return edge != nullptr && is_ELLIPSE(edge->geometry()) ? static_cast<ELLIPSE*>(edge->geometry()) : nullptr;
}

outcome not_an_ellipse_edge() { return make_failure(spaacis_api_errmod.message_code(0), "the edge is not an ellipse"); }

// The vertex at the curve's own start: the edge's end for a reversed edge.
VERTEX* curve_start(const EDGE* e) { return e->sense() == FORWARD ? e->start() : e->end(); }
VERTEX* curve_end(const EDGE* e) { return e->sense() == FORWARD ? e->end() : e->start(); }

// The line through the edge's two vertices, in the curve's own direction.
void refit_line(EDGE* e)
{
    const SPAposition from = curve_start(e)->position();
    const SPAposition to = curve_end(e)->position();
    auto* line = static_cast<STRAIGHT*>(e->geometry());
    line->set_def(straight(from, normalise(to - from)));
}

// The arc becomes the half circle with centre m through q: the major axis
// keeps its direction, its length is |m - q|.
void refit_half_circle(EDGE* e, const SPAposition& m, const SPAposition& q)
{
    auto* arc = static_cast<ELLIPSE*>(e->geometry());
    ellipse def = arc->def();
    def.centre = m;
    def.major_axis = SPAvector(normalise(def.major_axis)) * distance_to_point(m, q);
    arc->set_def(def);
}

// The vertex of the edge that is not v.
VERTEX* other_end(const EDGE* e, const VERTEX* v) { return e->start() == v ? e->end() : e->start(); }

// An arc of a circle (not of an ellipse): the only arcs whose radius a
// moved end can keep.
bool is_circular_arc(const EDGE* e)
{
    const ELLIPSE* curve = ellipse_of(e);
    return curve != nullptr && std::fabs(curve->radius_ratio() - 1.0) < 1e-8;
}

// The circle the arc takes once v has moved to q: the same radius, turning
// the same way and running the same way round (follow_arc_ends). None when
// the new chord is longer than the diameter or has no length.
std::optional<SPAposition> followed_centre(const EDGE* arc, const VERTEX* v, const SPAposition& q)
{
    const SPAposition start = arc->start_pos(), middle = arc->mid_pos(), end = arc->end_pos();
    const double radius = ellipse_of(arc)->def().major_radius();
    const bool at_start = arc->start() == v;
    const std::optional<RefittedArc> followed =
        follow_arc_ends(start, middle, end, radius, at_start ? q : start, at_start ? end : q);
    if (!followed)
        return std::nullopt;
    return followed->centre;
}

// The arc moves onto the circle about centre of its own radius; its major
// axis keeps its direction, so its parameters stay measured as before.
void refit_circle_centre(EDGE* e, const SPAposition& centre)
{
    auto* arc = static_cast<ELLIPSE*>(e->geometry());
    ellipse def = arc->def();
    def.centre = centre;
    arc->set_def(def);
}

// One kernel block that moves the vertex to q (z dropped) and refits its
// two edges: refit(q, e1, e2, moved) does the work and sets moved. A vertex
// without exactly two edges is not moved; a failure takes everything back.
template <class Refit>
bool refit_two_edges(VERTEX* vertex, const SPAposition& q_given, Refit&& refit)
{
    if (vertex == nullptr)
        return false;
    const SPAposition q(q_given.x(), q_given.y(), 0.0);
    bool moved = false;
    const outcome result = api_run([&]() -> outcome {
        ENTITY_LIST edges;
        outcome listed = api_get_edges(vertex, edges);
        if (!listed.ok())
            return listed;
        if (edges.count() != 2)
            return outcome();
        return refit(q, static_cast<EDGE*>(edges[0]), static_cast<EDGE*>(edges[1]), moved);
    });
    return result.ok() && moved;
}

}  // namespace

outcome api_qvl_modify_circle_edge(EDGE* edge, const SPAposition& c, const SPAposition& s)
{
    return api_run([&]() -> outcome {
        ELLIPSE* circle = ellipse_of(edge);
        if (circle == nullptr)
            return not_an_ellipse_edge();
        ellipse def = circle->def();
        def.centre = c;
        def.major_axis = SPAvector(normalise(def.major_axis)) * distance_to_point(c, s);
        circle->set_def(def);
        edge->start()->geometry()->set_coords(s);
        edge->recompute_param_range();
        return outcome();
    });
}

outcome api_qvl_modify_line_edge(EDGE* edge, const SPAposition& start, const SPAposition& end)
{
    return api_run([&]() -> outcome {
        if (edge == nullptr || !is_STRAIGHT(edge->geometry()) || edge->start() == nullptr || edge->end() == nullptr ||
            edge->start() == edge->end() || edge->start()->geometry() == nullptr || edge->end()->geometry() == nullptr ||
            edge->start()->geometry() == edge->end()->geometry())
            return make_failure(spaacis_api_errmod.message_code(0), "the edge is not a line between two vertices");
        if (distance_to_point(start, end) < SPAresabs)
            return make_failure(spaacis_api_errmod.message_code(0), "a line needs two distinct ends");
        edge->start()->geometry()->set_coords(start);
        edge->end()->geometry()->set_coords(end);
        refit_line(edge);
        edge->recompute_param_range();
        return outcome();
    });
}

outcome api_qvl_get_circle_edge(EDGE* edge, SPAposition& centre, SPAposition& start)
{
    const ELLIPSE* circle = ellipse_of(edge);
    if (circle == nullptr)
        return not_an_ellipse_edge();
    centre = circle->centre();
    start = edge->start()->position();
    return outcome();
}

outcome api_qvl_modify_ellipse_edge(EDGE* edge, const SPAposition& c, const SPAposition& p, const SPAvector& n)
{
    return api_run([&]() -> outcome {
        ELLIPSE* curve = ellipse_of(edge);
        if (curve == nullptr)
            return not_an_ellipse_edge();
        ellipse def = curve->def();
        def.centre = c;
        def.major_axis = p - c;
        def.normal = normalise(n);
        curve->set_def(def);
        edge->start()->geometry()->set_coords(p);
        edge->recompute_param_range();
        return outcome();
    });
}

bool api_qvl_move_vertex(VERTEX* vertex, const SPAposition& q)
{
    return refit_two_edges(vertex, q, [&](const SPAposition& at, EDGE* e1, EDGE* e2, bool& moved) -> outcome {
        const SPAposition o1 = other_end(e1, vertex)->position();
        const SPAposition o2 = other_end(e2, vertex)->position();
        vertex->geometry()->set_coords(at);

        const bool line1 = is_STRAIGHT(e1->geometry());
        const bool line2 = is_STRAIGHT(e2->geometry());
        const bool arc1 = is_ELLIPSE(e1->geometry());
        const bool arc2 = is_ELLIPSE(e2->geometry());
        if ((line1 || arc1) && (line2 || arc2)) {
            for (auto [edge, arc, other] : {std::tuple{e1, arc1, o1}, std::tuple{e2, arc2, o2}}) {
                if (!arc) {
                    refit_line(edge);
                    continue;
                }
                const SPAposition m = at + (other - at) / 2.0;
                // An arc whose ends meet would have no radius: the whole
                // move is taken back.
                if (distance_to_point(m, at) < SPAresabs)
                    return make_failure(spaacis_api_errmod.message_code(0), "the arc would shrink to a point");
                refit_half_circle(edge, m, at);
            }
        }
        e1->recompute_param_range();
        e2->recompute_param_range();
        moved = true;
        return outcome();
    });
}

bool api_qvl_move_vertex_following_arcs(VERTEX* vertex, const SPAposition& q)
{
    return refit_two_edges(vertex, q, [&](const SPAposition& at, EDGE* e1, EDGE* e2, bool& moved) -> outcome {
        // The arcs' new circles first, from the outline as it stands, so
        // that an arc that cannot follow leaves everything as it was.
        std::vector<std::pair<EDGE*, SPAposition>> arcs;
        for (EDGE* e : {e1, e2}) {
            if (is_STRAIGHT(e->geometry()))
                continue;
            if (!is_circular_arc(e))
                return outcome();
            const std::optional<SPAposition> centre = followed_centre(e, vertex, at);
            if (!centre)
                return outcome();
            arcs.emplace_back(e, *centre);
        }
        vertex->geometry()->set_coords(at);
        for (EDGE* e : {e1, e2})
            if (is_STRAIGHT(e->geometry()))
                refit_line(e);
        for (const auto& [arc, centre] : arcs)
            refit_circle_centre(arc, centre);
        e1->recompute_param_range();
        e2->recompute_param_range();
        moved = true;
        return outcome();
    });
}
