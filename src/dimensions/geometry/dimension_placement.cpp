/*
 * Computes the offsets, distances and angles that place linear, radius, diameter and angle
 * dimensions. Points are projected onto the dimension's plane before anything is measured there,
 * with angles in radians. The radius and diameter placements share locate_pointer at the start and
 * apply_keys at the end, and differ in how they limit the pointer between the two. The angle
 * between two lines gets its vertex from intersect_lines and hands the rest to
 * compute_vertex_angle_dimension.
 */
#include "dimensions/geometry/dimension_placement.h"

#include "dimensions/geometry/dimension_tolerances.h"
#include "geometry/vector/vector_geometry.h"

#include <cmath>
#include <numbers>

namespace dimensions {

namespace {


// Compares the vectors themselves, so it speaks of direction only for unit vectors; opposite ones
// differ.
bool same_direction(const SPAvector& a, const SPAvector& b) { return is_equal(a, b); }

// u turned about the unit axis n by angle (right-handed).
SPAunit_vector turned(const SPAunit_vector& u, const SPAunit_vector& n, double angle)
{
    return normalise(std::cos(angle) * u + std::sin(angle) * (n * u));
}

double angle_about(const SPAunit_vector& a, const SPAunit_vector& b, const SPAunit_vector& axis)
{
    return compute_unit_vector_angle(a, b, &axis);
}

// Signed distance from `from` to the foot `foot` along the unit direction m:
// negative when the foot lies behind.
double signed_along(const SPAposition& from, const SPAposition& foot, const SPAunit_vector& m)
{
    const double length = (foot - from).len();
    // Within the tolerance the direction means nothing, so the sign is not tested.
    if (length > dimension_tolerance && !same_direction(normalise(foot - from), m))
        return -length;
    return length;
}

// The part the radius and diameter placements share: the pointer's angle
// and distance on the circle's plane, or false when the pointer sits on the
// centre, where it has no direction (the current angle is then kept).
struct PointerOnCircle {
    SPAunit_vector n;
    SPAunit_vector d;
    // The direction of the angle the dimension has now, before the pointer changes it.
    SPAunit_vector w;
    double value = 0.0;
    double r = 0.0;
};

// P comes back projected onto the circle's plane, even when the result is false.
bool locate_pointer(const SPAposition& O, const SPAunit_vector& u, const SPAunit_vector& v, SPAposition& P,
                    double current_angle, PointerOnCircle& at)
{
    at.n = normalise(u * v);
    P = project_point_to_plane(P, O, at.n);
    at.d = normalise(P - O);
    at.w = turned(u, at.n, current_angle);
    at.r = (P - O).len();
    if (is_zero(at.d))
        return false;
    at.value = angle_about(u, at.d, at.n);
    return true;
}

// With the current angle at 0, a pointer at 120 degrees is behind and one at 60 is not.
bool pointer_behind_text(const PointerOnCircle& at)
{
    return at.r > dimension_tolerance && compute_unit_vector_angle(at.w, at.d) > std::numbers::pi / 2.0;
}

// Control holds the angle and shift holds the distance; with both down neither changes.
void apply_keys(const PointerOnCircle& at, DimensionDragKeys keys, double& angle, double& distance)
{
    if (!keys.control)
        angle = at.value;
    if (!keys.shift)
        distance = at.r;
}

}  // namespace

// In horizontal mode with X and Y as the axes, take A = (0, 0), B = (10, 4) and L = (3, -6): B
// drops to (10, 0), along is 3, length is 10 and the result is 6. With L = (3, 9) the result is
// -9, so a location on the p side counts as negative.
double compute_linear_dimension(const SPAposition& A, const SPAposition& B, const SPAposition& L, int mode,
                                const SPAposition& O, const SPAunit_vector& X, const SPAunit_vector& Y,
                                double& along, double& length)
{
    const SPAunit_vector n = normalise(X * Y);
    SPAposition a = project_point_to_plane(A, O, n);
    SPAposition b = project_point_to_plane(B, O, n);
    const SPAposition l = project_point_to_plane(L, O, n);

    SPAunit_vector m;
    SPAunit_vector p;
    switch (static_cast<LinearMode>(mode)) {
    case LinearMode::horizontal:
        m = X;
        p = Y;
        break;
    case LinearMode::vertical:
        m = Y;
        p = X;
        break;
    case LinearMode::aligned:
        // Coincident points give no direction, so X stands in for it.
        m = is_equal(a, b) ? X : normalise(b - a);
        p = normalise(n * m);
        break;
    default:
        // An unknown mode leaves along and length as the caller had them.
        return 0.0;
    }

    along = signed_along(a, project_point_to_line(l, a, m), m);

    // The dimension line runs on the lower level of the two points; both
    // feet are taken before either point moves.
    const SPAposition a_on_b_line = project_point_to_line(a, b, m);
    const SPAposition b_on_a_line = project_point_to_line(b, a, m);
    const SPAunit_vector down = normalise(-p);
    // The point lying higher along p drops to the level of the other, so at most one of the two
    // moves.
    if (same_direction(normalise(a_on_b_line - a), down))
        a = a_on_b_line;
    if (same_direction(normalise(b_on_a_line - b), down))
        b = b_on_a_line;

    const SPAposition middle = a + (b - a) / 2.0;
    const SPAposition g = project_point_to_line(l, middle, m);
    double offset = (l - g).len();
    if (offset > dimension_tolerance && same_direction(normalise(l - g), p))
        offset = -offset;

    length = (b - a).len();
    return offset;
}

void place_radius_dimension(const SPAposition& O, const SPAunit_vector& u, const SPAunit_vector& v,
                            double start_angle, double end_angle, SPAposition& P, double& angle, double& distance,
                            bool interactive, DimensionDragKeys keys)
{
    PointerOnCircle at;
    if (!locate_pointer(O, u, v, P, angle, at)) {
        // On the centre the distance is 0, unless a drag holds it with shift.
        if (!interactive || !keys.shift)
            distance = 0.0;
        return;
    }
    if (!interactive) {
        angle = at.value;
        distance = at.r;
        return;
    }

    const SPAunit_vector start_leg = turned(u, at.n, start_angle);
    const SPAunit_vector end_leg = turned(u, at.n, end_angle);
    // Legs that coincide would measure as no turn at all, so they are read as a full circle.
    const double span = same_direction(start_leg, end_leg) ? two_pi : angle_about(start_leg, end_leg, at.n);

    // For an arc from 0 to 90 degrees, a pointer at 45 gives 45 + 45 = 90, the span, and is
    // inside. One at 180 gives 180 + 270 = 450 and is outside; it is 90 past the end but 180 short
    // of the start, so the end is taken.
    if (std::fabs(span - two_pi) <= dimension_tolerance) {
        if (keys.control && pointer_behind_text(at))
            at.r = 0.0;
    } else if (std::fabs(span - (angle_about(start_leg, at.d, at.n) + angle_about(at.d, end_leg, at.n))) >
               dimension_tolerance) {
        // Outside the arc: the dimension goes to the nearer end.
        at.value = angle_about(at.d, start_leg, at.n) <= angle_about(end_leg, at.d, at.n) ? start_angle : end_angle;
        // The held angle cannot go to that end, so the distance shrinks to 0 instead, unless shift
        // holds it too.
        if (keys.control)
            at.r = 0.0;
    }
    apply_keys(at, keys, angle, distance);
}

void place_diameter_dimension(const SPAposition& O, const SPAunit_vector& u, const SPAunit_vector& v, SPAposition& P,
                              double& angle, double& distance, bool interactive, DimensionDragKeys keys)
{
    PointerOnCircle at;
    if (!locate_pointer(O, u, v, P, angle, at)) {
        if (!interactive || !keys.shift)
            distance = 0.0;
        return;
    }
    if (!interactive) {
        angle = at.value;
        distance = at.r;
        return;
    }
    if (!keys.control && at.r > dimension_tolerance && keys.shift) {
        constexpr double steps_per_radian = 4.0 / std::numbers::pi;
        constexpr double step = std::numbers::pi / 4.0;
        // Cuts down to whole steps of 45 degrees and does not round: 1.5 radians is about 1.9
        // steps and becomes one, pi/4.
        at.value = std::trunc(at.value * steps_per_radian) * step;
    }
    if (!keys.shift && keys.control && pointer_behind_text(at))
        at.r = 0.0;
    apply_keys(at, keys, angle, distance);
}

double compute_line_angle_dimension(const SPAposition& P1, const SPAposition& P2, const SPAposition& P3,
                                    const SPAposition& P4, const SPAposition& L, const SPAposition& O,
                                    const SPAunit_vector& n, SPAposition& vertex, double& angular_position,
                                    double& angle)
{
    // Set first, because the early returns here and in compute_vertex_angle_dimension do not write
    // them.
    angular_position = 0.0;
    angle = 0.0;
    const SPAposition p1 = project_point_to_plane(P1, O, n);
    const SPAposition p2 = project_point_to_plane(P2, O, n);
    const SPAposition p3 = project_point_to_plane(P3, O, n);
    const SPAposition p4 = project_point_to_plane(P4, O, n);
    SPAposition l = project_point_to_plane(L, O, n);
    // The order of a line's two points sets its direction, and with it which angle at the crossing
    // is measured.
    const SPAunit_vector u1 = normalise(p2 - p1);
    const SPAunit_vector u2 = normalise(p4 - p3);
    if (!intersect_lines(p1, u1, p3, u2, vertex))
        return 0.0;
    return compute_vertex_angle_dimension(vertex, u1, u2, l, angular_position, angle);
}

double compute_vertex_angle_dimension(const SPAposition& V, const SPAunit_vector& u, const SPAunit_vector& v,
                                      SPAposition& L, double& angular_position, double& angle)
{
    if (biparallel(u, v))
        return 0.0;
    const SPAunit_vector n = normalise(u * v);
    if (is_zero(n))
        return 0.0;
    // The caller's L is moved onto the plane of the legs; compute_line_angle_dimension passes its
    // own copy.
    L = project_point_to_plane(L, V, n);
    const double r = (L - V).len();
    angle = angle_about(u, v, n);
    // A location on the vertex has no direction; it sits on the first leg.
    const SPAunit_vector towards_location = normalise(L - V);
    double a = is_zero(towards_location) ? 0.0 : angle_about(u, towards_location, n);
    // A location outside the angle goes to the nearer leg. For an angle of 60 degrees the divide
    // is at 30 + 180 = 210, so 150 goes to 60 and 300 goes to 0.
    if (a > angle) {
        if (a <= angle / 2.0 + std::numbers::pi)
            a = angle;
        else if (a < two_pi)
            a = 0.0;
    }
    angular_position = a;
    return r;
}

bool intersect_lines(const SPAposition& P, const SPAunit_vector& u, const SPAposition& Q, const SPAunit_vector& v,
                     SPAposition& point)
{
    double t = 0.0;
    double s = 0.0;
    SPAposition on_first;
    SPAposition on_second;
    if (find_closest_points_of_lines(P, u, Q, v, t, on_first, s, on_second) == 1) {
        point = on_second;
        return true;
    }
    const SPAposition foot = project_point_to_line(Q, P, u);
    if ((foot - Q).len() > dimension_tolerance)
        return false;
    // Both lines are one here. With P at 0 and Q at 4 along u, equal directions give the point
    // farther back, 0, and opposite directions give the middle, 2.
    if (is_equal(P, Q))
        point = P;
    else if (same_direction(u, v))
        point = same_direction(normalise(Q - P), u) ? P : Q;
    else
        point = P + (Q - P) / 2.0;
    return true;
}

}  // namespace dimensions
