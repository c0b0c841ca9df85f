#include "platform/kernel/queries/edge_queries.h"

#include "platform/kernel/modeling/sweeping.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/queries/edge_parameters.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"

void sample_edge_points(const ENTITY* entity, int count, std::vector<SPAposition>& points)
{
    points.clear();
    if (entity == nullptr || !is_EDGE(entity) || count < 2)
        return;
    const EDGE* edge = static_cast<const EDGE*>(entity);
    const CURVE* geometry = edge->geometry();
    if (geometry == nullptr)
        return;
    // Edge parameters run with the edge; on a straight they are proportional
    // to length and on a circle to angle, so even parameter steps serve all.
    const double t0 = edge->start_param();
    const double t1 = edge->end_param();
    points.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double t = i == count - 1 ? t1 : t0 + (t1 - t0) * i / (count - 1);
        points.push_back(edge->eval_position(t));
    }
    if (!edge->closed()) {
        points.front() = edge->start_pos();
        points.back() = edge->end_pos();
    }
}

bool is_edge_straight(EDGE* edge, double tol, bool check_splines)
{
    if (edge == nullptr || edge->geometry() == nullptr)
        return false;
    if (is_STRAIGHT(edge->geometry()))
        return true;
    if (!is_INTCURVE(edge->geometry()) || !check_splines)
        return false;
    const double t = tol > 1e-8 ? tol : 1e-8;
    // A curved edge mostly shows it at its middle, which is one of the
    // samples below: one point tells what 25 would.
    if (const SPAposition s = edge->start_pos(), e = edge->end_pos(); !is_equal(s, e)) {
        const SPAvector chord = e - s;
        const double len = chord.len();
        if (len >= 1e-8 && ((edge->mid_pos() - s) * chord).len() / len > t)
            return false;
    }
    // 24 divisions: 25 points, both ends included.
    std::vector<SPAposition> pts;
    sample_edge_divisions(edge, 24, pts);
    if (pts.size() < 2)
        return false;
    const SPAvector chord = pts.back() - pts.front();
    const double len = chord.len();
    if (is_equal(pts.front(), pts.back()) || len < 1e-8)
        return false;
    for (const SPAposition& p : pts)
        if (((p - pts.front()) * chord).len() / len > t)
            return false;
    return true;
}

bool can_sweep_edge(ENTITY* entity)
{
    if (entity == nullptr || !is_EDGE(entity))
        return false;
    // Sweep a copy, so the edge itself (which may sit in a model) stays as it is.
    ENTITY* copy = nullptr;
    if (!api_copy_entity(entity, copy).ok() || copy == nullptr)
        return false;
    EDGE* edges[] = {static_cast<EDGE*>(copy)};
    BODY* wire = nullptr;
    if (!api_make_ewire(1, edges, wire).ok() || wire == nullptr) {
        api_del_entity(copy);
        return false;
    }
    // An edge sweeps into a sheet; this kernel refuses the solid option for
    // an open profile instead of falling back to a sheet.
    sweep_options options;
    options.set_solid(false);
    BODY* swept = nullptr;
    const bool ok = api_sweep_with_options(wire, SPAvector(0, 0, 0.01), &options, swept).ok();
    if (swept != nullptr && swept != wire)
        api_del_entity(swept);
    api_del_entity(wire);
    return ok;
}
