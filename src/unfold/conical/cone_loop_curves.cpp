#include "unfold/conical/cone_loop_curves.h"

#include <algorithm>
#include <cmath>

#include "unfold/conical/conical_tolerance.h"
#include "unfold/construction/angle_helpers.h"
#include "unfold/construction/angle_snapping.h"
#include "unfold/construction/vector_helpers.h"
#include "unfold/geometry/ge_constants.h"

namespace cone_loop {

namespace {

double radius_of(const GePoint4& p) { return std::hypot(p.x, p.y); }

void snap_together(double a, double& b)
{
    if (std::fabs(a - b) < conical_tolerance)
        b = a;
}

// Where the chain curve from a to b reaches the distance r from the apex:
// at the larger polar angle of a curve running at that distance (an arc, or
// a chord between two points at it), else where the straight line through
// its ends crosses the circle of radius r between them. False when it does
// not reach r.
bool crossing_at_radius(GePoint4 a, GePoint4 b, double r, GePoint4& crossing)
{
    snap_together(a.x, b.x);
    snap_together(a.y, b.y);
    const double ra = radius_of(a);
    double rb = radius_of(b);
    snap_together(ra, rb);
    if (std::fabs(r - ra) < conical_tolerance)
        r = ra;
    else if (std::fabs(r - rb) < conical_tolerance)
        r = rb;
    if (ra == rb) {
        if (r != ra)
            return false;
        crossing = make_circle_point(r, std::max(polar_angle(a), polar_angle(b)));
        return true;
    }
    if (r < std::min(ra, rb) || r > std::max(ra, rb))
        return false;
    // |a + t (b - a)| = r for t in [0, 1]; the root nearer to a when the
    // chord dips inside the circle and meets it twice.
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double qa = dx * dx + dy * dy;
    const double qb = 2.0 * (a.x * dx + a.y * dy);
    const double qc = ra * ra - r * r;
    double discriminant = qb * qb - 4.0 * qa * qc;
    if (std::fabs(discriminant) < conical_tolerance)
        discriminant = 0.0;
    if (discriminant < 0.0 || qa < conical_tolerance * conical_tolerance)
        return false;
    const double root = std::sqrt(discriminant);
    for (const double t : {(-qb - root) / (2.0 * qa), (-qb + root) / (2.0 * qa)})
        if (t >= -conical_tolerance && t <= 1.0 + conical_tolerance) {
            crossing = GePoint4(a.x + t * dx, a.y + t * dy, 0.0);
            return true;
        }
    return false;
}

// The side (start_chain or far_chain) of the chain curve nearest in angle
// to p at p's distance from the apex; unassigned when none reaches it.
int nearest_chain_side(const GePoint4& p, double angle, const std::vector<GeCurve*>& curves,
                       const GePointArray& junctions, double sector_angle)
{
    double best = sector_angle;
    int side = unassigned;
    for (const GeCurve* chain : curves) {
        const int mark = chain->GetMark();
        if (mark != start_chain && mark != far_chain)
            continue;
        const Ends e = ends_of(*chain);
        GePoint4 crossing;
        if (!crossing_at_radius(e.a, e.b, radius_of(p), crossing))
            continue;
        const double d = snap_quarter_angle(std::fabs(angle - polar_angle(crossing)));
        if (has_matching_point(junctions, crossing)) {
            // Where outlines touch, the far side wins.
            best = d;
            if (angle != 0.0)
                side = far_chain;
        } else if (d < best - conical_tolerance || std::fabs(d - best) < conical_tolerance) {
            best = d;
            side = mark;
        }
    }
    return side;
}

bool is_placed(const GeCurve* c) { return c->GetMark() >= start_chain && c->GetMark() <= start_inner; }

}  // namespace

Ends ends_of(const GeCurve& c)
{
    Ends e;
    c.GetStartPoint(e.a);
    c.GetEndPoint(e.b);
    return e;
}

bool same_point(const GePoint4& p, const GePoint4& q) { return p.AsVector().IsEqual(q, ge::point_tol); }

bool shares_end(const Ends& e, const Ends& f)
{
    return same_point(e.a, f.a) || same_point(e.a, f.b) || same_point(e.b, f.a) || same_point(e.b, f.b);
}

double polar_angle(const GePoint4& p) { return get_polar_angle(p.x, p.y); }

std::vector<GeCurve*> curves_of(const GeBoundedCurve& loop)
{
    std::vector<GeCurve*> curves;
    for (int i = 0; i < loop.GetCurveCount(); ++i)
        curves.push_back(loop.GetCurve(i));
    return curves;
}

GePointArray junction_points(const std::vector<GeCurve*>& curves)
{
    GePointArray junctions;
    for (const GeCurve* c : curves) {
        const Ends e = ends_of(*c);
        for (const GePoint4& end : {e.a, e.b}) {
            int count = 0;
            for (const GeCurve* other : curves) {
                const Ends f = ends_of(*other);
                // A curve over the same two ends is the same edge once more.
                if (other != c && same_point(f.a, e.a) && same_point(f.b, e.b))
                    continue;
                if (same_point(f.a, end) || same_point(f.b, end))
                    ++count;
            }
            if (count >= 4)
                junctions.Add(end);
        }
    }
    return junctions.RemoveDuplicates(ge::point_tol);
}

void mark_inner_curves(const std::vector<GeCurve*>& curves, double sector_angle)
{
    const GePointArray junctions = junction_points(curves);
    for (GeCurve* c : curves) {
        if (is_placed(c))
            continue;
        // The probe is the end farthest round from the start edge.
        const Ends e = ends_of(*c);
        const double angle_a = polar_angle(e.a), angle_b = polar_angle(e.b);
        const bool a_farther = angle_a > angle_b && std::fabs(angle_a - angle_b) >= conical_tolerance;
        const GePoint4 probe = a_farther ? e.a : e.b;
        double angle = a_farther ? angle_a : angle_b;
        if (angle < conical_tolerance)
            angle = 0.0;
        if (has_matching_point(junctions, probe))
            continue;
        const int side = nearest_chain_side(probe, angle, curves, junctions, sector_angle);
        const int mark = side == start_chain ? start_inner : side == far_chain ? far_inner : unassigned;
        c->SetMark(mark);
        const GeCurve* last = c;
        for (GeCurve* other : curves) {
            if (other == c || is_placed(other) || !shares_end(ends_of(*other), ends_of(*last)))
                continue;
            other->SetMark(mark);
            last = other;
        }
    }
}

}  // namespace cone_loop
