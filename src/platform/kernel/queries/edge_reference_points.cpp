/*
 * Gathers the snap points of one edge and appends them, with their kinds, to the caller's two
 * lists. The entry function picks a helper by the kind of curve; the helpers work in the edge's
 * own coordinates and pass each point to a Collector, which moves it into model space. The lists
 * are not emptied, so calls for several edges add up.
 */
#include "platform/kernel/queries/edge_reference_points.h"

#include "platform/kernel/geometry/ellipse.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/queries/edge_parameters.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double reference_point_resolution = 1e-8;

// A plain scan of the whole list, so its cost grows with the points gathered so far.
bool is_point_listed(const SPAposition& p, const std::vector<SPAposition>& points)
{
    for (const SPAposition& q : points)
        if ((q - p).len() <= reference_point_resolution)
            return true;
    return false;
}

class Collector {
public:
    // Reads the owner's transform once and keeps references to the caller's lists, which must
    // outlive the collector.
    Collector(const EDGE* edge, std::vector<SPAposition>& points, std::vector<int>& kinds)
        : transform_(get_owner_body_transf(edge)), points_(points), kinds_(kinds)
    {}
    // p in the edge's own coordinates.
    void add(const SPAposition& p, int kind)
    {
        // This is the one place that writes to the lists, and it always extends both, which keeps
        // their indices matched.
        points_.push_back(p * transform_);
        kinds_.push_back(kind);
    }
    // Compares in model space against the caller's whole list, including points that earlier calls
    // left there.
    bool listed(const SPAposition& p) const { return is_point_listed(p * transform_, points_); }

private:
    SPAtransf transform_;
    std::vector<SPAposition>& points_;
    std::vector<int>& kinds_;
};

// A curve's ends (its start only when closed) and the middle of its
// parameter range, as asked.
void add_ends_and_middle(const EDGE* edge, int kinds, Collector& out)
{
    const SPAposition s = edge->start_pos();
    const SPAposition e = edge->end_pos();
    if (kinds & edge_point_kind::end) {
        out.add(s, edge_point_kind::end);
        if (!is_equal(s, e))
            out.add(e, edge_point_kind::end);
    }
    if (kinds & edge_point_kind::middle)
        out.add(edge->mid_pos(), edge_point_kind::middle);
}

void straight_points(const EDGE* edge, int kinds, int b, Collector& out)
{
    const SPAposition s = edge->start_pos();
    const SPAposition e = edge->end_pos();
    const double length = (e - s).len();
    const SPAunit_vector u = normalise(e - s);
    if (kinds & edge_point_kind::end) {
        out.add(s, edge_point_kind::end);
        out.add(e, edge_point_kind::end);
    }
    if (kinds & edge_point_kind::middle)
        out.add(s + u * (length / 2.0), edge_point_kind::middle);
    // With a length of 30 and b = 4 the divisions stand at 0, 10, 20 and 30. The margin in the
    // loop keeps the last one when rounding puts it just past the length. The ends are not checked
    // against the list, so they can appear both as ends and as divisions.
    if ((kinds & edge_point_kind::division) && b > 1)
        for (int k = 0; k < b && k * length / (b - 1) <= length + reference_point_resolution; ++k)
            out.add(s + u * (k * length / (b - 1)), edge_point_kind::division);
}

void ellipse_points(const EDGE* edge, const ellipse& curve, int kinds, int a, int b, Collector& out)
{
    const SPAposition s = edge->start_pos();
    const SPAposition e = edge->end_pos();
    const bool closed = is_equal(s, e);
    // Turned over for a reversed edge, so that the angles below are measured in the direction the
    // edge runs.
    const SPAvector normal = edge->sense() == REVERSED ? -SPAvector(curve.normal) : SPAvector(curve.normal);
    const double sweep = closed ? 2 * std::numbers::pi : angle_about_axis(s - curve.centre, e - curve.centre, normal);
    // On the edge: turned from its start, in its direction, by no more than
    // its sweep.
    const auto on_edge = [&](const SPAposition& p) {
        const double turn = angle_about_axis(s - curve.centre, p - curve.centre, normal);
        // The second test accepts a point that rounding puts just behind the start: its turn comes
        // out near 2 pi instead of near 0.
        return turn <= sweep + reference_point_resolution || turn >= 2 * std::numbers::pi - reference_point_resolution;
    };
    add_ends_and_middle(edge, kinds, out);
    if (kinds & edge_point_kind::centre)
        out.add(curve.centre, edge_point_kind::centre);
    // With a = 8 there is a candidate every 45 degrees of parameter, while a = 6 adds none. An
    // open arc keeps only the candidates within its sweep.
    if ((kinds & edge_point_kind::quarter) && a > 3 && a % 4 == 0) {
        const double low = curve.param_range().start_pt();
        for (int k = 0; k < a; ++k) {
            const SPAposition p = curve.eval_position(low + k * 2 * std::numbers::pi / a);
            if (closed || on_edge(p))
                out.add(p, edge_point_kind::quarter);
        }
    }
    if (!(kinds & edge_point_kind::division) || b < 2)
        return;
    // Divisions start from the beginning of the curve's range, not from the vertex. When quarter
    // points with a = 4 are already listed, b = 8 adds only the four points between them.
    if (closed) {
        const double low = curve.param_range().start_pt();
        for (int k = 0; k < b; ++k) {
            const SPAposition p = curve.eval_position(low + k * 2 * std::numbers::pi / b);
            if (!out.listed(p))
                out.add(p, edge_point_kind::division);
        }
        return;
    }
    // Equal steps of the edge's own parameter (a fixed multiple of the
    // curve's), from its start to its end.
    const double t0 = edge->start_param();
    const double step = (edge->end_param() - t0) / (b - 1);
    for (int k = 0; k < b; ++k) {
        const SPAposition p = edge->eval_position(t0 + k * step);
        // Tested on the evaluated point, before the last division is replaced by the end vertex
        // itself.
        if (!on_edge(p))
            break;
        out.add(k == b - 1 ? e : p, edge_point_kind::division);
    }
}

void spline_points(const EDGE* edge, int kinds, int b, Collector& out)
{
    const SPAposition s = edge->start_pos();
    const SPAposition e = edge->end_pos();
    const bool closed = is_equal(s, e);
    add_ends_and_middle(edge, kinds, out);
    EdgeParamRange range;
    // The range is looked up only when divisions are wanted; success also means that the edge has
    // a curve, which the next line relies on.
    if (!(kinds & edge_point_kind::division) || b < 2 || !get_edge_param_range(edge, range))
        return;
    const curve& c = edge->geometry()->equation();
    // Over a range from 0 to 12 with b = 4, a closed edge gets 0, 3, 6 and 9, without repeating
    // its start, and an open one 0, 4, 8 and 12. The length is negative on a reversed closed edge,
    // so the steps then run downwards.
    const int steps = closed ? b : b - 1;
    for (int k = 0; k < b; ++k) {
        const double t = range.start + k * range.length / steps;
        out.add(c.eval_position(t), edge_point_kind::division);
    }
}

}  // namespace

void collect_edge_reference_points(const ENTITY* entity, int kinds, int quarter_count, int division_count,
                                   std::vector<SPAposition>& points, std::vector<int>& point_kinds)
{
    if (entity == nullptr || !is_EDGE(entity))
        return;
    const auto* edge = static_cast<const EDGE*>(entity);
    const CURVE* geometry = edge->geometry();
    if (geometry == nullptr)
        return;
    // Curves that are neither straight, elliptical nor an INTCURVE add no points.
    Collector out(edge, points, point_kinds);
    if (is_STRAIGHT(geometry))
        straight_points(edge, kinds, division_count, out);
    else if (const auto* e = dynamic_cast<const ellipse*>(&geometry->equation()))
        ellipse_points(edge, *e, kinds, quarter_count, division_count, out);
    else if (is_INTCURVE(geometry))
        spline_points(edge, kinds, division_count, out);
}
