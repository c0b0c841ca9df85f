/*
 * Works out which stretch of its surface's parameters a face covers, and which way is outward from
 * a straight segment on the face. The outward search takes the segment in world coordinates, moves
 * it into the face's body space for the surface queries, and steps a little to either side of its
 * middle. The side that belongs to the face becomes a reference point, and the direction is turned
 * to point away from it. Where both sides belong, a boundary edge leaving the segment's line
 * decides.
 */
#include "unfold/geometry/ge_face_kernel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "options/options_unfolder.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/geometry/surface.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/containment.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"
#include "unfold/geometry/ge_kernel.h"
#include "unfold/geometry/ge_tolerances.h"

namespace {

// The covered interval of values on a circle of the given period: the
// complement of the widest gap between neighbouring values.
void covered_on_circle(std::vector<double> values, double low, double period, double& start, double& length)
{
    for (double& t : values) {
        // fmod keeps the sign of its first argument, so values below low come out negative and
        // need one more period.
        t = low + std::fmod(t - low, period);
        if (t < low)
            t += period;
    }
    std::sort(values.begin(), values.end());
    // The gap across the seam, from the last value round to the first, is the first candidate, and
    // after = 0 stands for it. The list must not be empty.
    double widest = values.front() + period - values.back();
    std::size_t after = 0;
    for (std::size_t i = 1; i < values.size(); ++i)
        if (values[i] - values[i - 1] > widest) {
            widest = values[i] - values[i - 1];
            after = i;
        }
    // The values 0.1, 0.3 and 6.0 on a period of 2 pi have their widest gap, 5.7, before 6.0: the
    // cover starts at 6.0 and is about 0.583 long, so start + length may pass the upper end of the
    // range.
    start = values[after];
    length = period - widest;
}

void covered_on_line(const std::vector<double>& values, double& start, double& length)
{
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    start = *lo;
    length = *hi - *lo;
}

// The foot of p on the line through q with unit direction u.
SPAposition project_point_to_line(const SPAposition& p, const SPAposition& q, const SPAunit_vector& u)
{
    return q + ((p - q) % u) * u;
}

// The angle between two unit vectors, in [0, pi].
double compute_unit_vector_angle(const SPAunit_vector& a, const SPAunit_vector& b)
{
    // Rounding can push the product of two unit vectors just past 1, where acos gives no number.
    return std::acos(std::clamp(a % b, -1.0, 1.0));
}

// Measured to the endless line through the segment, so an edge touching the line beyond the
// segment's ends counts as well.
constexpr double on_line_tol = 1e-6;

struct Range {
    double low = 0.0, high = 0.0;
    double length() const { return high - low; }
    bool contains(double t) const { return t >= low - 1e-9 && t <= high + 1e-9; }
};

// The surface's own range where it is bounded, else the stretch the face
// covers (a plane, the length of a cylinder).
void parameter_ranges(FACE* face, const surface& s, Range& u, Range& v)
{
    SplineFaceRange covered;
    ge_kernel::face_param_range(face, covered);
    const SPAinterval ru = s.param_range_u(), rv = s.param_range_v();
    u = ru.finite() ? Range{ru.start_pt(), ru.end_pt()} : Range{covered.u_start, covered.u_start + covered.u_length};
    v = rv.finite() ? Range{rv.start_pt(), rv.end_pt()} : Range{covered.v_start, covered.v_start + covered.v_length};
}

// d x the sign that points away from the reference point r (world).
SPAunit_vector away_from(const SPAposition& r, const SPAposition& start, const SPAunit_vector& d,
                         const SPAunit_vector& candidate)
{
    const SPAposition f = project_point_to_line(r, start, d);
    const SPAposition g = project_point_to_line(r, f, candidate);
    // f - g runs from the reference towards the line, along the candidate. With the line on the x
    // axis, r = (0, 2, 0) and candidate (0, 1, 0), f - g is (0, -2, 0), the angle is pi and the
    // candidate is reversed. A reference on the line itself would leave no direction to compare.
    const double angle = compute_unit_vector_angle(normalise(f - g), candidate);
    return angle > M_PI / 2 ? SPAunit_vector(-candidate) : candidate;
}

double distance_to_line(const SPAposition& p, const SPAposition& start, const SPAunit_vector& d)
{
    return (p - project_point_to_line(p, start, d)).len();
}

// A boundary edge that touches the segment's line at one end and leaves it:
// its sample next to the touching end shows which side the face is on.
bool boundary_edge_side(FACE* face, const SPAtransf& t, const SPAposition& start, const SPAunit_vector& d,
                        SPAposition& inner_point)
{
    ENTITY_LIST edges;
    if (!api_get_edges(face, edges).ok())
        return false;
    const COptionsUnfolder& options = ge_unfolder_options();
    for (ENTITY* e : edges) {
        if (!is_EDGE(e))
            continue;
        EDGE* edge = static_cast<EDGE*>(e);
        const SPAposition s = edge->start_pos() * t;
        const SPAposition end = edge->end_pos() * t;
        if (is_equal(s, end))
            continue;
        const double ds = distance_to_line(s, start, d), de = distance_to_line(end, start, d);
        if (ds >= on_line_tol && de >= on_line_tol)
            continue;
        // A straight edge with both ends on the line lies along it and shows no side; a curved one
        // bulges away and can be used.
        if (ds < on_line_tol && de < on_line_tol &&
            ge_kernel::is_edge_straight(edge, options.GetSplineCurveTol(), options.m_blnCheckIsSplineCurveALine))
            continue;
        std::vector<SPAposition> samples;
        ge_kernel::sample_edge_points(edge, 24, samples);
        if (samples.size() < 2)
            continue;
        // The samples are in body space and may run against the edge's start and end, so the
        // touching end is found by comparison before its neighbour is taken.
        if (ds < on_line_tol)
            inner_point = is_equal(samples.front() * t, s) ? samples[1] * t : samples[samples.size() - 2] * t;
        else
            inner_point = is_equal(samples.back() * t, end) ? samples[samples.size() - 2] * t : samples[1] * t;
        return true;
    }
    return false;
}

bool inside_face(FACE* face, const SPAposition& body_point)
{
    // The point is in body space, hence the identity transform. A failed query counts as inside,
    // and points on the boundary do too.
    point_face_containment answer = point_inside_face;
    if (!api_point_in_face(body_point, face, SPAtransf(), answer).ok())
        return true;
    return answer == point_inside_face || answer == point_boundary_face;
}

}  // namespace

namespace ge_kernel {

bool face_param_range(FACE* face, SplineFaceRange& range)
{
    if (face == nullptr || face->geometry() == nullptr)
        return false;
    const surface& s = face->geometry()->equation();
    ENTITY_LIST edges;
    get_edges(face, edges);
    std::vector<double> us, vs;
    for (ENTITY* e : edges) {
        std::vector<SPAposition> samples;
        // The range comes from 24 samples on each boundary edge, not from the face's interior.
        ge_kernel::sample_edge_points(e, 24, samples);
        for (const SPAposition& p : samples) {
            const SPApar_pos uv = s.param(p);
            us.push_back(uv.u);
            vs.push_back(uv.v);
        }
    }
    // Without samples the range stays as the caller set it, and the answer is still true.
    if (us.empty())
        return true;
    // On a closed direction with a finite range, a face lying across the seam has values at both
    // ends; a plain minimum and maximum would span nearly the whole turn.
    const SPAinterval ru = s.param_range_u();
    const SPAinterval rv = s.param_range_v();
    if ((s.closed_u() || s.periodic_u()) && ru.finite())
        covered_on_circle(us, ru.start_pt(), ru.length(), range.u_start, range.u_length);
    else
        covered_on_line(us, range.u_start, range.u_length);
    if ((s.closed_v() || s.periodic_v()) && rv.finite())
        covered_on_circle(vs, rv.start_pt(), rv.length(), range.v_start, range.v_length);
    else
        covered_on_line(vs, range.v_start, range.v_length);
    return true;
}

bool face_outward_direction(FACE* face, const SPAposition& segment_start, const SPAposition& segment_end,
                            bool skip_containment_test, SPAunit_vector& direction, SPAunit_vector& normal)
{
    if (face == nullptr || is_equal(segment_start, segment_end) || face->geometry() == nullptr)
        return false;
    const surface& s = face->geometry()->equation();
    const SPAtransf t = get_owner_transform(face);
    const SPAtransf inverse = t.inverse();
    Range ru, rv;
    parameter_ranges(face, s, ru, rv);
    // The surface equation is in body space, while the segment and both results are in world
    // space.
    const SPAposition body_start = segment_start * inverse, body_end = segment_end * inverse;
    SPApar_pos ps = s.param(body_start), pe = s.param(body_end);

    // A segment on the seam may be reported at both ends of the range.
    const auto at_an_end = [](double a, const Range& r) {
        return std::fabs(a - r.low) < 1e-9 || std::fabs(a - r.high) < 1e-9;
    };
    // With a range of -pi to pi, ends reported at -pi and pi would look like a segment going all
    // the way round; giving both the same value keeps that parameter constant.
    if (s.periodic_u() && at_an_end(ps.u, ru) && at_an_end(pe.u, ru))
        ps.u = pe.u = ru.low;
    else if (s.periodic_v() && at_an_end(ps.v, rv) && at_an_end(pe.v, rv))
        ps.v = pe.v = rv.low;
    const bool u_constant = std::fabs(ps.u - pe.u) < 1e-8;
    const bool v_constant = std::fabs(ps.v - pe.v) < 1e-8;
    // The segment has to follow a line of constant u or constant v, such as a ruling of a
    // cylinder; one that changes both parameters or neither is refused.
    if (u_constant == v_constant)
        return false;

    SPAunit_vector ns = s.eval_normal(ps), ne = s.eval_normal(pe);
    // A normal that turns between the ends means that no single outward direction holds for the
    // whole segment.
    if (compute_unit_vector_angle(ns, ne) > 1e-5)
        return false;
    ns = ns * t;
    if (face->sense() == REVERSED)
        ns = SPAunit_vector(-ns);

    const SPAunit_vector d = normalise(segment_end - segment_start);
    // Square to the segment and tangent to the surface, but its sign is still open. Both outputs
    // are written here, so they may be changed even when a later step answers false.
    const SPAunit_vector candidate = normalise(d * ns);
    normal = ns;
    direction = candidate;

    // Two test points just off the segment's middle, one on either side.
    const SPAposition middle = body_start + 0.5 * (body_end - body_start);
    const SPApar_pos pm = s.param(middle);
    // The step is a thousandth of the range in the parameter that stays constant along the
    // segment: about 0.0063 radians on a full turn.
    const SPApar_pos pa =
        u_constant ? SPApar_pos(pm.u + 0.001 * ru.length(), pm.v) : SPApar_pos(pm.u, pm.v + 0.001 * rv.length());
    const SPApar_pos pb =
        u_constant ? SPApar_pos(pm.u - 0.001 * ru.length(), pm.v) : SPApar_pos(pm.u, pm.v - 0.001 * rv.length());
    // A periodic parameter may step over its end and come round again; on other surfaces a step
    // past the range has left the surface.
    const auto on_surface = [&](const SPApar_pos& p) {
        const bool u_in = s.periodic_u() || ru.contains(p.u);
        const bool v_in = s.periodic_v() || rv.contains(p.v);
        return u_in && v_in && s.test_point_tol(s.eval_position(p), SPAresabs);
    };
    const SPAposition a = s.eval_position(pa), b = s.eval_position(pb);
    const bool a_on = on_surface(pa), b_on = on_surface(pb);

    SPAposition reference;
    // If only one point is on the surface, the segment lies on the surface's own border and that
    // point marks the inner side. With the containment test skipped and both on it, a is taken
    // untested.
    if (skip_containment_test || !a_on || !b_on) {
        if (a_on)
            reference = a;
        else if (b_on)
            reference = b;
        else
            return false;
    } else {
        const bool a_in = inside_face(face, a), b_in = inside_face(face, b);
        if (a_in && !b_in) {
            reference = a;
        } else if (!a_in) {
            if (!b_in)
                return false;
            reference = b;
        } else {
            // The segment runs through the face: a boundary edge leaving its
            // line tells the side.
            SPAposition inner;
            if (boundary_edge_side(face, t, segment_start, d, inner)) {
                direction = away_from(inner, segment_start, d, candidate);
                return true;
            }
            // No boundary edge tells the sides apart, so the choice falls on a by convention.
            reference = a;
        }
    }
    // The reference is still in body space and is moved to world here; the point from the boundary
    // edge already was.
    direction = away_from(reference * t, segment_start, d, candidate);
    return true;
}

}  // namespace ge_kernel
