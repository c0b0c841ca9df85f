#include "features/fillet_arc_solvers.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double arc_fillet_zero = 1e-8;
// How far short of its limit an arc may be followed.
constexpr double arc_sweep_margin = 0.0001;
// Two circle crossings closer than this are one touching point.
constexpr double crossing_merge = 1e-7;
constexpr double foot_on_chord_tolerance = 1e-6;
constexpr double full_turn = 2.0 * std::numbers::pi;
// Stored corner data keep no length precision: lines are pulled back by
// a ten-thousandth.
constexpr double stored_data_pull_back = 0.0001;

double snapped(double value, double to) { return std::abs(value - to) < arc_fillet_zero ? to : value; }

// Where the line through p along the unit direction d meets the circle
// about c of radius rho (in the circle's plane), nearer the line's start
// first.
std::vector<SPAposition> circle_line_crossings(const SPAposition& c, double rho, const SPAposition& p,
                                               const SPAunit_vector& d)
{
    const SPAvector w = p - c;
    const double b = SPAvector(d) % w;
    const double disc = b * b - (w % w - rho * rho);
    if (disc < 0.0)
        return {};
    const double root = std::sqrt(disc);
    if (root < crossing_merge)
        return {p + (-b) * SPAvector(d)};
    return {p + (-b - root) * SPAvector(d), p + (-b + root) * SPAvector(d)};
}

// Where two coplanar circles about c1 and c2 cross: first the one to the
// left of c1 -> c2 about the normal.
std::vector<SPAposition> circle_circle_crossings(const SPAposition& c1, double rho1, const SPAposition& c2, double rho2,
                                                 const SPAunit_vector& normal)
{
    const SPAvector between = c2 - c1;
    const double d = between.len();
    if (d < arc_fillet_zero || rho1 < 0.0 || rho2 < 0.0)
        return {};
    const SPAvector e = between / d;
    const double a = (rho1 * rho1 - rho2 * rho2 + d * d) / (2.0 * d);
    const double h2 = rho1 * rho1 - a * a;
    if (h2 < -crossing_merge * std::max(1.0, rho1))
        return {};
    const double h = std::sqrt(std::max(h2, 0.0));
    const SPAposition base = c1 + a * e;
    const SPAvector across = SPAvector(normal) * e;
    if (h < crossing_merge)
        return {base};
    return {base + h * across, base - h * across};
}

// The usable sweep of an arc: its own, no further than the limit
// direction, less the margin; negative when nothing of it is usable.
double limited_sweep(const FilletArcSide& arc, const SPAvector& limit)
{
    double sweep = arc.sweep;
    if (limit.len() >= arc_fillet_zero) {
        const double to_limit = turn_about(arc.corner_radial, limit, arc.normal);
        if (to_limit < sweep)
            sweep = to_limit;
    }
    return sweep - arc_sweep_margin;
}

// Whether the point lies on the arc's usable piece, as seen from its centre.
bool within_arc(const FilletArcSide& arc, double sweep, const SPAposition& x)
{
    const SPAvector radial = x - arc.centre;
    if (radial.len() < arc_fillet_zero)
        return false;
    const double phi = snapped(turn_about(arc.corner_radial, radial, arc.normal), sweep);
    return phi > 0.0 && phi >= arc_fillet_zero && phi <= sweep;
}

// Of two candidates of one try the one nearer the corner is tried first:
// both may touch the edges (a lens has room at each of its corners).
std::vector<SPAposition> nearest_first(std::vector<SPAposition> points, const SPAposition& corner)
{
    std::stable_sort(points.begin(), points.end(), [&](const SPAposition& a, const SPAposition& b) {
        return distance_to_point(a, corner) < distance_to_point(b, corner);
    });
    return points;
}

SPAposition on_circle(const FilletArcSide& arc, const SPAposition& towards)
{
    return arc.centre + arc.radius * SPAvector(normalise(towards - arc.centre));
}

}  // namespace

double open_arc_sweep() { return full_turn; }

double turn_about(const SPAvector& a, const SPAvector& b, const SPAunit_vector& normal)
{
    const double angle = std::atan2((a * b) % SPAvector(normal), a % b);
    return angle < 0.0 ? angle + full_turn : angle;
}

bool make_arc_side(const SPAposition& centre, const SPAunit_vector& normal, const SPAposition& corner, double sweep,
                   FilletArcSide& side)
{
    const SPAvector radial = corner - centre;
    if (radial.len() < arc_fillet_zero || SPAvector(normal).len() < 0.5)
        return false;
    side.centre = centre;
    side.normal = normal;
    side.radius = radial.len();
    side.corner_radial = normalise(radial);
    side.sweep = sweep;
    return true;
}

bool solve_fillet_arc_line(const FilletArcSide& arc, const FilletLineSide& line, double radius, double pull_back,
                           SPAposition& line_tangent, SPAposition& arc_tangent, SPAposition& centre)
{
    if (!(radius >= arc_fillet_zero) || arc.radius < arc_fillet_zero)
        return false;
    const SPAvector along = line.far - line.corner;
    if (along.len() < arc_fillet_zero)
        return false;
    const SPAunit_vector d = normalise(along);
    const SPAunit_vector m = arc.normal;
    // The side of the line to the left about the arc's normal.
    const SPAunit_vector n = normalise(SPAvector(m) * SPAvector(d));
    // An arc that leaves the corner straight back along the line continues
    // it: there is no corner to round.
    if (is_equal(SPAvector(m) * SPAvector(arc.corner_radial), -SPAvector(d)))
        return false;
    const double sweep = limited_sweep(arc, n);
    if (sweep <= 0.0)
        return false;
    const SPAposition q = line.corner;
    const SPAposition g = line.far - pull_back * SPAvector(d);
    const double usable = distance_to_point(q, g);

    struct Try {
        double circle;
        double side;
    };
    std::vector<Try> tries = {{arc.radius + radius, 1.0}, {arc.radius + radius, -1.0}};
    if (arc.radius - radius >= arc_fillet_zero) {
        tries.push_back({arc.radius - radius, 1.0});
        tries.push_back({arc.radius - radius, -1.0});
    }
    for (const Try& t : tries) {
        const SPAvector s = t.side * SPAvector(n);
        for (const SPAposition& x : nearest_first(circle_line_crossings(arc.centre, t.circle, q + radius * s, d), q)) {
            if (!within_arc(arc, sweep, x))
                continue;
            const SPAposition foot = x - radius * s;
            const double a = distance_to_point(foot, q);
            double sum = a + distance_to_point(foot, g);
            if (sum < arc_fillet_zero)
                sum = 0.0;
            if (std::abs(sum - usable) >= arc_fillet_zero || a < arc_fillet_zero)
                continue;
            line_tangent = foot;
            arc_tangent = on_circle(arc, x);
            centre = x;
            return true;
        }
    }
    return false;
}

bool solve_fillet_arc_arc(const FilletArcSide& arc1, const FilletArcSide& arc2, double radius,
                          SPAposition& arc1_tangent, SPAposition& arc2_tangent, SPAposition& centre)
{
    if (!(radius >= arc_fillet_zero) || arc1.radius < arc_fillet_zero || arc2.radius < arc_fillet_zero)
        return false;
    const SPAvector t1 = SPAvector(arc1.normal) * SPAvector(arc1.corner_radial);
    const SPAvector t2 = SPAvector(arc2.normal) * SPAvector(arc2.corner_radial);
    // Arcs that run on through the corner smoothly, or lie on one circle.
    if (is_equal(t1, -t2) || (is_equal(t1, t2) && std::abs(arc1.radius - arc2.radius) < arc_fillet_zero))
        return false;

    // Each arc is followed no further than half a turn past the chord the
    // two circles share.
    SPAvector limit1 = arc1.corner_radial;
    SPAvector limit2 = arc2.corner_radial;
    const std::vector<SPAposition> shared =
        circle_circle_crossings(arc1.centre, arc1.radius, arc2.centre, arc2.radius, arc1.normal);
    if (shared.size() == 2 && distance_to_point(shared[0], shared[1]) >= crossing_merge) {
        const SPAvector chord = shared[1] - shared[0];
        const double length = chord.len();
        const auto chord_limit = [&](const FilletArcSide& arc, SPAvector& limit) {
            const double t = ((arc.centre - shared[0]) % chord) / (length * length);
            const SPAposition foot = shared[0] + t * chord;
            if (t * length >= -foot_on_chord_tolerance && t * length <= length + foot_on_chord_tolerance &&
                distance_to_point(foot, arc.centre) >= arc_fillet_zero)
                limit = normalise(foot - arc.centre);
        };
        chord_limit(arc1, limit1);
        chord_limit(arc2, limit2);
    }
    const double sweep1 = limited_sweep(arc1, -limit1);
    const double sweep2 = limited_sweep(arc2, -limit2);
    if (sweep1 <= 0.0 || sweep2 <= 0.0)
        return false;

    std::vector<std::pair<double, double>> sets = {{arc1.radius + radius, arc2.radius + radius}};
    if (arc2.radius > radius)
        sets.emplace_back(arc1.radius + radius, arc2.radius - radius);
    if (arc1.radius > radius)
        sets.emplace_back(arc1.radius - radius, arc2.radius + radius);
    if (arc1.radius > radius && arc2.radius > radius)
        sets.emplace_back(arc1.radius - radius, arc2.radius - radius);
    const SPAposition corner = arc1.centre + arc1.radius * SPAvector(arc1.corner_radial);
    for (const auto& [rho1, rho2] : sets) {
        const std::vector<SPAposition> crossings =
            nearest_first(circle_circle_crossings(arc1.centre, rho1, arc2.centre, rho2, arc1.normal), corner);
        for (const SPAposition& x : crossings) {
            if (!within_arc(arc1, sweep1, x) || !within_arc(arc2, sweep2, x))
                continue;
            arc1_tangent = on_circle(arc1, x);
            arc2_tangent = on_circle(arc2, x);
            centre = x;
            return true;
        }
    }
    return false;
}

bool compute_fillet_arc_line(const SPAposition& line_corner, const SPAvector& line_vector,
                             const SPAposition& arc_centre, const SPAvector& arc_normal, double radius,
                             SPAposition& line_tangent, SPAposition& arc_tangent, SPAposition& centre,
                             SPAunit_vector& normal, double arc_sweep)
{
    if (!std::isfinite(radius) || radius < arc_fillet_zero || arc_normal.len() < arc_fillet_zero)
        return false;
    FilletArcSide arc;
    if (!make_arc_side(arc_centre, normalise(arc_normal), line_corner, arc_sweep, arc))
        return false;
    const FilletLineSide line{line_corner, line_corner + line_vector};
    SPAposition on_line, on_arc, at;
    if (!solve_fillet_arc_line(arc, line, radius, stored_data_pull_back, on_line, on_arc, at))
        return false;
    line_tangent = on_line;
    arc_tangent = on_arc;
    centre = at;
    normal = normalise((on_line - at) * (on_arc - at));
    return true;
}

bool compute_fillet_arc_arc(const SPAposition& corner, const SPAposition& arc1_centre, const SPAvector& arc1_normal,
                            const SPAposition& arc2_centre, const SPAvector& arc2_normal, double radius,
                            SPAposition& arc1_tangent, SPAposition& arc2_tangent, SPAposition& centre,
                            SPAunit_vector& normal, double arc1_sweep, double arc2_sweep)
{
    if (!std::isfinite(radius) || radius < arc_fillet_zero || arc1_normal.len() < arc_fillet_zero ||
        arc2_normal.len() < arc_fillet_zero)
        return false;
    FilletArcSide arc1, arc2;
    if (!make_arc_side(arc1_centre, normalise(arc1_normal), corner, arc1_sweep, arc1) ||
        !make_arc_side(arc2_centre, normalise(arc2_normal), corner, arc2_sweep, arc2))
        return false;
    SPAposition on1, on2, at;
    if (!solve_fillet_arc_arc(arc1, arc2, radius, on1, on2, at))
        return false;
    arc1_tangent = on1;
    arc2_tangent = on2;
    centre = at;
    normal = normalise((on1 - at) * (on2 - at));
    return true;
}
