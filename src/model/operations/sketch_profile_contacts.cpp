// How two segments of a profile touch, and the self-intersection test built on it.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/vector/vector_geometry.h"
#include "model/operations/outline_judgement.h"
#include "model/operations/sketch_profile_checks.h"
#include "platform/kernel/math/tolerances.h"
#include "platform/kernel/queries/segment_overlap.h"

namespace {

constexpr double full_turn_of_contacts = 2.0 * std::numbers::pi;
// Angles of points that are equal within the kernel's length tolerance on
// circles of sketch size.
constexpr double contact_angle_tol = 1e-8;

bool same_contact_point(const SPAposition& a, const SPAposition& b) { return is_equal(a, b); }

// The angle from a to b about the axis n, in [0, 2 pi).
double contact_angle_about(const SPAvector& a, const SPAvector& b, const SPAvector& n)
{
    const double angle = std::atan2((a * b) % n, a % b);
    return angle < 0.0 ? angle + full_turn_of_contacts : angle;
}

bool contact_angle_is(double angle, double value) { return std::fabs(angle - value) <= contact_angle_tol; }

bool lies_on_contact_segment(const SPAposition& X, const SPAposition& P1, const SPAposition& P2)
{
    return is_equal(distance_to_point(P1, X) + distance_to_point(X, P2), distance_to_point(P1, P2));
}

struct ContactArc {
    SPAposition start, end, centre;
    SPAvector normal;  // unit
    double radius = 0.0;
    double sweep = 0.0;

    // The angle from the start to a point of the circle.
    double angle_to(const SPAposition& X) const { return contact_angle_about(start - centre, X - centre, normal); }
    // The arc's ends count as on it even where the angle of a point at the
    // end rounds to just under a full turn.
    bool contains(const SPAposition& X) const
    {
        if (same_contact_point(X, start) || same_contact_point(X, end))
            return true;
        const double to_point = angle_to(X);
        const double from_point = contact_angle_about(X - centre, end - centre, normal);
        return std::fabs(to_point + from_point - sweep) <= contact_angle_tol;
    }
};

// None for an arc with an end at its centre or ends at different distances
// from it.
std::optional<ContactArc> make_contact_arc(const SPAposition& S, const SPAposition& E, const SPAposition& K,
                                           const SPAvector& N)
{
    if (same_contact_point(S, K) || same_contact_point(E, K) || is_zero(N))
        return std::nullopt;
    ContactArc arc{S, E, K, SPAunit_vector(N), distance_to_point(S, K)};
    if (!is_equal(arc.radius, distance_to_point(E, K)))
        return std::nullopt;
    arc.sweep = arc.angle_to(E);
    return arc;
}

// Contact points found on the first segment: 1 at its start, 2 at its end.
// An inner point settles the answer at once.
class ContactTally {
public:
    ContactTally(const SPAposition& first_start, const SPAposition& first_end) : start_(first_start), end_(first_end) {}

    // False once the contact is inside the first segment.
    bool add(const SPAposition& X)
    {
        if (same_contact_point(X, start_))
            at_start_ = true;
        else if (same_contact_point(X, end_))
            at_end_ = true;
        else
            inside_ = true;
        return !inside_;
    }
    SegmentContact code() const
    {
        if (inside_)
            return contact_inside;
        if (at_start_)
            return contact_at_start;
        return at_end_ ? contact_at_end : contact_none;
    }

private:
    SPAposition start_, end_;
    bool at_start_ = false;
    bool at_end_ = false;
    bool inside_ = false;
};

// The line against the arc; the tally counts on the segment whose ends it holds.
SegmentContact line_meets_arc(const SPAposition& L1, const SPAposition& L2, const ContactArc& arc, ContactTally tally)
{
    if (same_contact_point(L1, L2))
        return contact_none;
    SPAposition points[2];
    const int count =
        intersect_line_circle(L1, SPAunit_vector(L2 - L1), arc.centre, SPAunit_vector(arc.normal), arc.radius, points);
    for (int k = 0; k < count; ++k) {
        // A tangent line may give its one point twice.
        if (k == 1 && same_contact_point(points[0], points[1]))
            break;
        if (lies_on_contact_segment(points[k], L1, L2) && arc.contains(points[k]) && !tally.add(points[k]))
            break;
    }
    return tally.code();
}

// Two arcs of one circle, the second running the same way as the first.
SegmentContact arcs_of_one_circle(const ContactArc& first, const ContactArc& second)
{
    const double W1 = first.sweep;
    const double W2 = second.sweep;
    const double K = same_contact_point(second.start, first.start) ? 0.0 : first.angle_to(second.start);
    const double L = same_contact_point(second.end, first.end) ? W1 : first.angle_to(second.end);
    if (K == 0.0 || (K > contact_angle_tol && K < W1 - contact_angle_tol))
        return contact_overlap;
    if (contact_angle_is(L, W1))
        return W2 > full_turn_of_contacts - W1 + contact_angle_tol ? contact_overlap : contact_at_end;
    if (K > W1 + contact_angle_tol) {
        const double V = full_turn_of_contacts - K;
        if (contact_angle_is(W2, V))
            return contact_at_start;
        return W2 > V ? contact_overlap : contact_none;
    }
    // The second starts where the first ends: they share that end, and
    // overlap when the second runs on round into the first.
    if (W2 > full_turn_of_contacts - W1 + contact_angle_tol)
        return contact_overlap;
    return same_contact_point(second.end, first.start) ? contact_at_start : contact_at_end;
}

}  // namespace

SegmentContact classify_line_line(const SPAposition& A1, const SPAposition& A2, const SPAposition& B1,
                                  const SPAposition& B2)
{
    if (segments_overlap(A1, A2, B1, B2, 1e-8))
        return contact_overlap;
    if (same_contact_point(A1, A2) || same_contact_point(B1, B2))
        return contact_none;
    const SPAunit_vector u(A2 - A1);
    const SPAunit_vector v(B2 - B1);
    double t = 0.0;
    double s = 0.0;
    if (solve_line_line_parameters(A1, u, B1, v, t, s) == 0)
        return contact_none;
    const SPAposition X = A1 + t * u;
    const SPAposition Y = B1 + s * v;
    // Lines that pass each other out of plane do not touch.
    if (!same_contact_point(X, Y) || !lies_on_contact_segment(X, A1, A2) || !lies_on_contact_segment(Y, B1, B2))
        return contact_none;
    if (same_contact_point(X, A1))
        return contact_at_start;
    return same_contact_point(X, A2) ? contact_at_end : contact_inside;
}

SegmentContact classify_line_arc(const SPAposition& L1, const SPAposition& L2, const SPAposition& S,
                                 const SPAposition& E, const SPAposition& K, const SPAvector& N)
{
    if (same_contact_point(S, K) || same_contact_point(E, K) || is_zero(N))
        return contact_none;
    // The line test does not ask for ends at one radius: the circle is the
    // one through the start.
    ContactArc arc{S, E, K, SPAunit_vector(N), distance_to_point(S, K)};
    arc.sweep = arc.angle_to(E);
    return line_meets_arc(L1, L2, arc, ContactTally(L1, L2));
}

SegmentContact classify_arc_line(const SPAposition& S, const SPAposition& E, const SPAposition& K, const SPAvector& N,
                                 const SPAposition& L1, const SPAposition& L2)
{
    const std::optional<ContactArc> arc = make_contact_arc(S, E, K, N);
    if (!arc)
        return contact_none;
    return line_meets_arc(L1, L2, *arc, ContactTally(S, E));
}

SegmentContact classify_arc_arc(const SPAposition& S1, const SPAposition& E1, const SPAposition& K1,
                                const SPAvector& N1, const SPAposition& S2, const SPAposition& E2,
                                const SPAposition& K2, const SPAvector& N2)
{
    if (!biparallel(N1, N2) || same_contact_point(S1, E1) || same_contact_point(S2, E2))
        return contact_none;
    const std::optional<ContactArc> first = make_contact_arc(S1, E1, K1, N1);
    std::optional<ContactArc> second =
        antiparallel(N1, N2) ? make_contact_arc(E2, S2, K2, -N2) : make_contact_arc(S2, E2, K2, N2);
    if (!first || !second)
        return contact_none;
    if (same_contact_point(first->centre, second->centre) && is_equal(first->radius, second->radius))
        return arcs_of_one_circle(*first, *second);
    SPAposition points[2];
    const int count = intersect_circles(first->centre, first->radius, second->centre, second->radius, first->normal,
                                        points[0], points[1]);
    ContactTally tally(S1, E1);
    for (int k = 0; k < count; ++k) {
        if (k == 1 && same_contact_point(points[0], points[1]))
            break;
        if (first->contains(points[k]) && second->contains(points[k]) && !tally.add(points[k]))
            break;
    }
    return tally.code();
}

bool SketchProfile::is_complete() const
{
    const std::size_t n = P.size();
    return C.size() == n && M.size() == n && R.size() == n;
}

namespace {

struct ProfileSegment {
    SPAposition start, end, centre;
    SPAvector normal;
    bool is_arc = false;
    SPAposition low, high;  // box, grown by the tolerance
};

ProfileSegment profile_segment_of(const SketchProfile& profile, int i)
{
    const int n = profile.count();
    ProfileSegment s;
    s.start = profile.P[i];
    s.end = profile.P[(i + 1) % n];
    s.is_arc = profile.R[i] > 1e-8;
    double x0 = std::min(s.start.x(), s.end.x()), x1 = std::max(s.start.x(), s.end.x());
    double y0 = std::min(s.start.y(), s.end.y()), y1 = std::max(s.start.y(), s.end.y());
    double z0 = std::min(s.start.z(), s.end.z()), z1 = std::max(s.start.z(), s.end.z());
    if (s.is_arc) {
        s.centre = profile.C[i];
        const SPAvector n_raw = (profile.M[i] - s.start) * (s.end - s.start);
        s.normal = is_zero(n_raw) ? SPAvector(0, 0, 1) : SPAvector(SPAunit_vector(n_raw));
        // The whole circle: a box that surely holds the arc.
        const double r = distance_to_point(s.start, s.centre);
        x0 = std::min(x0, s.centre.x() - r), x1 = std::max(x1, s.centre.x() + r);
        y0 = std::min(y0, s.centre.y() - r), y1 = std::max(y1, s.centre.y() + r);
        z0 = std::min(z0, s.centre.z() - r), z1 = std::max(z1, s.centre.z() + r);
    }
    const double grow = 10.0 * SPAresabs;
    s.low = SPAposition(x0 - grow, y0 - grow, z0 - grow);
    s.high = SPAposition(x1 + grow, y1 + grow, z1 + grow);
    return s;
}

bool segment_boxes_meet(const ProfileSegment& a, const ProfileSegment& b)
{
    return a.low.x() <= b.high.x() && b.low.x() <= a.high.x() && a.low.y() <= b.high.y() && b.low.y() <= a.high.y() &&
           a.low.z() <= b.high.z() && b.low.z() <= a.high.z();
}

SegmentContact classify_segment_pair(const ProfileSegment& a, const ProfileSegment& b)
{
    if (!a.is_arc && !b.is_arc)
        return classify_line_line(a.start, a.end, b.start, b.end);
    if (!a.is_arc)
        return classify_line_arc(a.start, a.end, b.start, b.end, b.centre, b.normal);
    if (!b.is_arc)
        return classify_arc_line(a.start, a.end, a.centre, a.normal, b.start, b.end);
    return classify_arc_arc(a.start, a.end, a.centre, a.normal, b.start, b.end, b.centre, b.normal);
}

// Neighbours share exactly one vertex: the one before may touch at the
// start, the one after at the end.
bool is_allowed_profile_contact(SegmentContact code, int i, int j, int n)
{
    if (code == contact_none)
        return true;
    if (code == contact_at_start)
        return (j + 1) % n == i;
    if (code == contact_at_end)
        return j == (i + 1) % n;
    return false;
}

}  // namespace

std::optional<ProfileContact> find_profile_self_intersection(const SketchProfile& profile)
{
    const int n = profile.count();
    if (n <= 2 || !profile.is_complete())
        return std::nullopt;
    // The segments of one judgement, kept for the next: the dialog judges
    // an outline on every keystroke, and an outline of some hundred sides
    // fills more than the allocator keeps, so that a fresh buffer each time
    // would hand its pages back and fault them in again, costing more than
    // the sweep.
    thread_local std::vector<ProfileSegment> segments;
    thread_local std::vector<int> order;
    segments.clear();
    segments.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        segments.push_back(profile_segment_of(profile, i));
    // Segments whose boxes are apart cannot touch: a sweep along x over the
    // boxes leaves only the pairs worth classifying.
    order.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        order[static_cast<std::size_t>(i)] = i;
    std::sort(order.begin(), order.end(), [&](int a, int b) { return segments[a].low.x() < segments[b].low.x(); });
    std::optional<ProfileContact> found;
    auto consider = [&](int i, int j) {
        const SegmentContact code = classify_segment_pair(segments[i], segments[j]);
        if (is_allowed_profile_contact(code, i, j, n))
            return false;
        // Report the pair in the order of the segments, whichever was met first.
        if (!found || std::make_pair(i, j) < std::make_pair(found->segment, found->other))
            found = ProfileContact{i, j, code};
        return true;
    };
    for (std::size_t a = 0; a < order.size(); ++a) {
        const int i = order[a];
        for (std::size_t b = a + 1; b < order.size(); ++b) {
            const int j = order[b];
            if (segments[j].low.x() > segments[i].high.x())
                break;
            if (!segment_boxes_meet(segments[i], segments[j]))
                continue;
            consider(std::min(i, j), std::max(i, j));
            consider(std::max(i, j), std::min(i, j));
        }
    }
    return found;
}

bool profile_self_intersects(const SketchProfile& profile)
{
    return find_profile_self_intersection(profile).has_value();
}

bool edit_keeps_profile_one_plate(const SketchProfile& before, const SketchProfile& after)
{
    if (!after.is_complete() || after.count() != before.count())
        return false;
    return judge_outline_edit(before, after).ok();
}

bool is_profile_on_flange_side(const BendLineFrame& frame, const SketchProfile& profile)
{
    const int n = profile.count();
    if (n < 3 || !profile.is_complete())
        return false;
    const int last = n == 3 ? 2 : 3;
    for (int i = 2; i <= last; ++i) {
        const SPAposition foot = project_point_to_line(profile.P[i], frame.origin, frame.y);
        if (!same_contact_point(foot, frame.origin) && (foot - frame.origin) % frame.y < 0.0)
            return false;
    }
    return true;
}
