/*
 * Works out which stretch of its curve's parameters an edge covers and samples points along it in
 * equal steps. Both public functions look at the kind of curve and hand over to a helper for
 * straights, ellipses or splines. Splines and open elliptical arcs are sampled over the stretch
 * their range helper finds, so a change to that range moves the samples too; straights and circles
 * are stepped geometrically from their vertices. The helpers deal with reversed edges by swapping
 * ends, flipping the normal or stepping backwards. Nothing is kept between calls.
 */
#include "platform/kernel/queries/edge_parameters.h"

#include "platform/kernel/geometry/ellipse.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"

#include <cmath>
#include <numbers>

namespace {

// One tolerance serves lengths, curve parameters, angles and the radius ratio alike.
constexpr double edge_range_resolution = 1e-8;

// The angle reduced into [0, 2 pi).
double angle_within_full_turn(double angle)
{
    // fmod keeps the sign of its argument, so a negative angle comes out in (-2 pi, 0] and needs
    // one more turn.
    double a = std::fmod(angle, 2 * std::numbers::pi);
    if (a < 0.0)
        a += 2 * std::numbers::pi;
    // A tiny negative angle such as -1e-20 plus 2 pi rounds to 2 pi itself, which would break the
    // half-open range.
    return a >= 2 * std::numbers::pi ? 0.0 : a;
}

// p turned by angle about the line through centre along the unit axis k.
SPAposition turned_about(const SPAposition& p, const SPAposition& centre, const SPAvector& k, double angle)
{
    // Rodrigues' rotation formula, with * between vectors as the cross and % as the dot product; k
    // must have unit length, or the result is scaled as well as turned.
    const SPAvector v = p - centre;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return centre + v * c + (k * v) * s + k * ((k % v) * (1.0 - c));
}

// The curve parameters of the edge's ends in the curve's own direction.
void curve_order_params(const EDGE* edge, double& low, double& high)
{
    // A reversed edge's parameters are the curve's negated, so its end holds the lower curve
    // value: an edge running from -5 to -2 covers 2 to 5 on the curve.
    if (edge->sense() == REVERSED) {
        low = -edge->end_param();
        high = -edge->start_param();
    } else {
        low = edge->start_param();
        high = edge->end_param();
    }
}

// Turning the normal over for a reversed edge makes angles about it grow in the edge's own
// direction, so the circle code needs no separate case for the sense.
SPAvector edge_normal(const EDGE* edge, const ellipse& e)
{
    return edge->sense() == REVERSED ? -SPAvector(e.normal) : SPAvector(e.normal);
}

void straight_range(const EDGE* edge, EdgeParamRange& range)
{
    curve_order_params(edge, range.start, range.end);
    range.length = range.end - range.start;
}

void ellipse_range(const EDGE* edge, const ellipse& e, EdgeParamRange& range)
{
    const SPAposition s = edge->start_pos();
    const SPAposition t = edge->end_pos();
    if (is_equal(s, t)) {
        range.start = -std::numbers::pi;
        range.end = std::numbers::pi;
        range.length = 2 * std::numbers::pi;
        range.origin_off_vertex = ((e.centre + e.major_axis) - s).len() > edge_range_resolution;
        return;
    }
    // On a circle the length is measured on its own, because end - start fails across the major
    // axis: an arc from 350 to 10 degrees has a length of 20, not -340.
    const SPAvector n = edge_normal(edge, e);
    if (std::fabs(e.radius_ratio - 1.0) < edge_range_resolution) {
        range.start = angle_about_axis(e.major_axis, s - e.centre, n);
        range.end = angle_about_axis(e.major_axis, t - e.centre, n);
        range.length = angle_about_axis(s - e.centre, t - e.centre, n);
        return;
    }
    // For example, from 3.0 to -3.0 the difference of -6.0 reduces to a forward turn of 0.283. A
    // reversed edge from -3.0 to 3.0 gets -0.283, reaching 3.0 by way of -3.283.
    range.start = e.param(s);
    range.end = e.param(t);
    // The turn from start to end in the edge's direction: forwards along the
    // curve, or backwards (negative) for a reversed edge.
    range.length = edge->sense() == REVERSED ? -angle_within_full_turn(range.start - range.end)
                                             : angle_within_full_turn(range.end - range.start);
}

void spline_range(const EDGE* edge, const curve& c, EdgeParamRange& range)
{
    const SPAinterval whole = c.param_range();
    const double lo = whole.start_pt();
    const double hi = whole.end_pt();
    const bool reversed = edge->sense() == REVERSED;
    if (!is_equal(edge->start_pos(), edge->end_pos())) {
        double ta = 0.0;
        double tb = 0.0;
        curve_order_params(edge, ta, tb);
        // On a periodic curve the seam has two parameters. An edge from 7 to the seam of a range
        // [0, 10] may report its end as 0; taking 10 instead gives a length of 3 rather than -7.
        if (c.periodic() && std::fabs(tb - lo) < edge_range_resolution)
            tb = hi;
        range.start = ta;
        range.end = tb;
        range.length = tb - ta;
        return;
    }
    // Only the closed case runs downwards for a reversed edge; the open one above stays in curve
    // order.
    range.start = reversed ? hi : lo;
    range.end = reversed ? lo : hi;
    range.length = range.end - range.start;
    const SPAposition vertex = edge->start_pos();
    range.origin_off_vertex = (c.eval_position(range.start) - vertex).len() > edge_range_resolution ||
                              (c.eval_position(range.end) - vertex).len() > edge_range_resolution;
}

void sample_straight(const EDGE* edge, int n, std::vector<SPAposition>& points)
{
    // Along the line's own direction, as the vertices stand on its curve.
    SPAposition a = edge->start_pos();
    SPAposition b = edge->end_pos();
    if (edge->sense() == REVERSED)
        std::swap(a, b);
    const SPAvector chord = b - a;
    // The first and last points fall on the ends, hence n - 1 steps; the caller has already
    // refused n below 2.
    const double step = chord.len() / (n - 1);
    const SPAunit_vector u = normalise(chord);
    for (int i = 0; i < n; ++i)
        points.push_back(a + u * (i * step));
}

void sample_ellipse(const EDGE* edge, const ellipse& e, int n, std::vector<SPAposition>& points)
{
    const SPAposition s = edge->start_pos();
    const SPAposition t = edge->end_pos();
    const bool closed = is_equal(s, t);
    const SPAvector axis = normalise(edge_normal(edge, e));
    if (std::fabs(e.radius_ratio - 1.0) < edge_range_resolution) {
        const double turn = closed ? 2 * std::numbers::pi : angle_about_axis(s - e.centre, t - e.centre, axis);
        // Distinct ends that show no turn yield three points whatever n is, so callers cannot
        // count on n.
        if (turn <= edge_range_resolution) {
            points.insert(points.end(), {s, edge->mid_pos(), t});
            return;
        }
        // A closed circle with n = 4 steps by 90 degrees and gets its start appended below; an
        // open arc of 90 degrees with n = 4 steps by 30 and ends on its last sample.
        const int steps = closed ? n : n - 1;
        for (int i = 0; i < n; ++i)
            points.push_back(turned_about(s, e.centre, axis, i * turn / steps));
        if (closed)
            points.push_back(s);
        return;
    }
    if (closed) {
        for (int i = 0; i < n; ++i)
            points.push_back(e.eval_position(i * 2 * std::numbers::pi / n - std::numbers::pi));
        points.push_back(s);
        return;
    }
    EdgeParamRange range;
    ellipse_range(edge, e, range);
    if (std::fabs(range.length) <= edge_range_resolution) {
        points.insert(points.end(), {s, edge->mid_pos(), t});
        return;
    }
    for (int i = 0; i < n; ++i) {
        double p = range.start + i * range.length / (n - 1);
        // Brings a parameter that ran past pi back into the curve's [-pi, pi] range: 3.2 becomes
        // about -3.083.
        if (p > std::numbers::pi && p < 2 * std::numbers::pi)
            p -= 2 * std::numbers::pi;
        points.push_back(e.eval_position(p));
    }
}

void sample_spline(const EDGE* edge, const curve& c, int n, std::vector<SPAposition>& points)
{
    EdgeParamRange range;
    spline_range(edge, c, range);
    const SPAposition vertex = edge->start_pos();
    // Only a closed edge whose vertex is off its curve's start needs the
    // vertex's parameter; finding it is the costliest step of the sampling.
    const double vertex_param = range.origin_off_vertex ? c.param(vertex) : 0.0;
    for (int i = 0; i <= n; ++i) {
        const double t = range.start + i * range.length / n;
        points.push_back(c.eval_position(t));
        if (!range.origin_off_vertex || i == n)
            continue;
        // A closed edge whose vertex is not where its curve starts: the
        // vertex joins the samples between the two it lies between.
        const double next = range.start + (i + 1) * range.length / n;
        // A reversed closed edge walks down its range, so next can be below t. The margins in the
        // test below keep the vertex from doubling a sample it coincides with.
        const double low = std::min(t, next);
        const double high = std::max(t, next);
        if (vertex_param > low + edge_range_resolution && vertex_param < high - edge_range_resolution)
            points.push_back(vertex);
    }
}

}  // namespace

double angle_about_axis(const SPAvector& a, const SPAvector& b, const SPAvector& axis)
{
    // Cross and dot product both scale with the two lengths, so neither vector needs normalising.
    // From x to y about z gives atan2(1, 0), a quarter turn; about -z it gives -pi / 2, which is
    // reduced to three quarters.
    const SPAunit_vector k = normalise(axis);
    const SPAvector pa = a - k * (a % k);
    const SPAvector pb = b - k * (b % k);
    if (pa.len() < edge_range_resolution || pb.len() < edge_range_resolution)
        return 0.0;
    return angle_within_full_turn(std::atan2((pa * pb) % k, pa % pb));
}

bool get_edge_param_range(const EDGE* edge, EdgeParamRange& range)
{
    const CURVE* geometry = edge != nullptr ? edge->geometry() : nullptr;
    if (geometry == nullptr)
        return false;
    // Filled apart from the caller's range, so a failure changes nothing and a flag left from an
    // earlier call cannot survive a success.
    EdgeParamRange found;
    if (is_STRAIGHT(geometry))
        straight_range(edge, found);
    else if (const auto* e = dynamic_cast<const ellipse*>(&geometry->equation()))
        ellipse_range(edge, *e, found);
    else if (is_INTCURVE(geometry))
        spline_range(edge, geometry->equation(), found);
    else
        return false;
    range = found;
    return true;
}

void sample_edge_divisions(const ENTITY* entity, int n, std::vector<SPAposition>& points)
{
    if (entity == nullptr || !is_EDGE(entity) || n < 2)
        return;
    const auto* edge = static_cast<const EDGE*>(entity);
    const CURVE* geometry = edge->geometry();
    if (geometry == nullptr)
        return;
    points.clear();
    if (is_STRAIGHT(geometry))
        sample_straight(edge, n, points);
    else if (const auto* e = dynamic_cast<const ellipse*>(&geometry->equation()))
        sample_ellipse(edge, *e, n, points);
    else
        sample_spline(edge, geometry->equation(), n, points);
    // The ends of the list are the vertices themselves, not near copies.
    const SPAposition s = edge->start_pos();
    const SPAposition t = edge->end_pos();
    // The comparison is by is_equal, so inner samples that coincide with a vertex are replaced
    // too; when both vertices coincide, the start wins.
    for (SPAposition& p : points) {
        if (is_equal(p, s))
            p = s;
        else if (is_equal(p, t))
            p = t;
    }
}
