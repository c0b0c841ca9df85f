/*
 * Works out, from plain positions, directions and angles, how two flanges meet: a bend relief, the
 * closest pair of bend ends, and the join line of two flats. compute_join_line first intersects
 * the planes of the flats, moved by their thickness offsets where the corner method asks for it,
 * and otherwise builds a line through the closest point of their x axes. Its JoinLine is then fed
 * to join_position, which puts single vertices on that line less the gap. No state is kept between
 * calls, and a join that cannot be formed comes back as an empty optional.
 */
#include "features/join_corner_geometry.h"

#include "geometry/vector/vector_geometry.h"

#include <cmath>
#include <numbers>

namespace join_corner {

namespace {

// Serves both as a length limit for direction vectors and as an angle limit in radians for the
// user-defined angle.
constexpr double join_zero = 1e-8;
constexpr double degrees_per_radian = 180.0 / std::numbers::pi;

// An empty std::function would throw when called, so it is tested first.
double rounded(const JoinInput& input, double degrees) { return input.round_angle ? input.round_angle(degrees) : degrees; }

SPAposition origin_of(const SPAtransf& t) { return SPAposition(0.0, 0.0, 0.0) * t; }
SPAunit_vector axis_of(const SPAtransf& t, double x, double y, double z) { return normalise(SPAvector(x, y, z) * t); }

// The direction from `from` to the foot of p on the line through `from`
// along u.
SPAunit_vector towards_foot(const SPAposition& p, const SPAposition& from, const SPAunit_vector& u)
{
    // A point whose foot falls on `from` gives no direction, so callers test the result with
    // no_length before using it.
    return normalise(project_point_to_line(p, from, u) - from);
}

bool no_length(const SPAvector& v) { return v.len() < join_zero; }

}  // namespace

// Both range checks rely on the enum values being contiguous; a method added at the end needs the
// upper bound moved here.
int checked_corner_method(int method) { return method >= inside_inside && method <= outside_inside ? method : 0; }
int checked_angle_method(int method) { return method >= automatic && method <= user_defined ? method : 0; }

double flange_relief(double gap, double inner_radius, double bend_angle, double angle_between_edges)
{
    // With gap 1, radius 2, a 90 degree bend and edges at 90 degrees this is 1 - 2 * 1 * 1 = -1,
    // so the relief can be negative. Edges in one direction (angle 0) leave the plain gap.
    return gap - inner_radius * std::sin(bend_angle) * std::tan(angle_between_edges / 2.0);
}

FacingEnds nearest_ends(const SPAposition& first_start, const SPAposition& first_end, const SPAposition& second_start,
                        const SPAposition& second_end)
{
    FacingEnds best;
    // Negative means no pair measured yet. The later comparison is strict and start is tried
    // first, so equal distances keep the earlier pair, start with start before the others.
    double nearest = -1.0;
    for (const bool first_at_start : {true, false})
        for (const bool second_at_start : {true, false}) {
            const SPAposition& a = first_at_start ? first_start : first_end;
            const SPAposition& b = second_at_start ? second_start : second_end;
            const double d = (a - b).len();
            if (nearest < 0.0 || d < nearest) {
                nearest = d;
                best = {first_at_start, second_at_start};
            }
        }
    return best;
}

std::optional<JoinLine> compute_join_line(const JoinInput& input)
{
    std::array<SPAtransf, 2> t{input.flats[0].model, input.flats[1].model};
    // Kept from before the planes are moved, because the fallback below works on the unmoved x
    // axes.
    std::array<SPAposition, 2> origin_before{origin_of(t[0]), origin_of(t[1])};
    std::array<SPAunit_vector, 2> z{axis_of(t[0], 0, 0, 1), axis_of(t[1], 0, 0, 1)};
    const std::array<SPAunit_vector, 2> x{axis_of(t[0], 1, 0, 0), axis_of(t[1], 1, 0, 0)};
    const std::array<SPAposition, 2> c{input.flats[0].centre, input.flats[1].centre};
    if (no_length(z[0]) || no_length(z[1]) || no_length(x[0]) || no_length(x[1]))
        return std::nullopt;

    // Whether each flat's z axis points towards the other flat's normal line.
    double ta = 0.0, sa = 0.0;
    SPAposition on_first, on_second;
    find_closest_points_of_lines(c[0], z[0], c[1], z[1], ta, on_first, sa, on_second);
    const std::array<bool, 2> facing{parallel(on_first - c[0], z[0]), parallel(on_second - c[1], z[1])};

    // The planes moved to the faces the corner method names.
    const int method = checked_corner_method(input.corner_method);
    const std::array<bool, 2> inside{method == inside_inside || method == inside_outside,
                                     method == inside_inside || method == outside_inside};
    for (int k = 0; k < 2; ++k) {
        const FlatInput& flat = input.flats[static_cast<std::size_t>(k)];
        const auto i = static_cast<std::size_t>(k);
        // Each of the three conditions flips the outcome. With plane_side true and the other flat
        // on the facing side, an inside flat stays where it is and an outside one moves by its
        // thickness.
        if (((!flat.plane_side) != facing[i]) != inside[i]) {
            const SPAvector shift = flat.thickness_offset * t[i];
            // Multiplied on the right, the translation acts after the flat's own transform, which
            // is why the offset was first turned into model space.
            t[i] = t[i] * translate_transf(flat.plane_side ? shift : -shift);
        }
    }
    const std::array<SPAposition, 2> o{origin_of(t[0]), origin_of(t[1])};

    JoinLine line;
    SPAposition point;
    SPAunit_vector along;
    // A line along either x axis is refused here, since the sides are measured along those axes
    // and would then lie on the join line itself.
    if (intersect_perpendiculars(o[0], z[0], o[1], z[1], point, along) != 0 && !no_length(along) &&
        !biparallel(along, x[0]) && !biparallel(along, x[1])) {
        // The planes meet: their common line, the angle half the one between
        // the two sides.
        line.point = point;
        line.direction = along;
        line.first_side = towards_foot(c[0], point, x[0]);
        line.second_side = towards_foot(c[1], point, x[1]);
        if (no_length(line.first_side) || no_length(line.second_side))
            return std::nullopt;
        // Sides 90 degrees apart give 45.
        line.angle = rounded(input, compute_unit_vector_angle(line.first_side, line.second_side) / 2.0 *
                                        degrees_per_radian);
        line.corner_method = method;
        return line;
    }

    // Parallel planes, or planes meeting along an x axis: a line through the
    // closest point of the two x axes, turned by the angle method.
    double tf = 0.0, sf = 0.0;
    // No solution here means the x axes give no common point to start from, so there is no join.
    if (solve_line_line_parameters(origin_before[0], x[0], origin_before[1], x[1], tf, sf) == 0)
        return std::nullopt;
    const SPAposition f = origin_before[0] + tf * x[0];
    const SPAunit_vector h = towards_foot(c[0], f, x[0]);
    const SPAunit_vector j = towards_foot(c[1], f, x[1]);
    if (no_length(h) || no_length(j) || biparallel(h, j))
        return std::nullopt;
    line.point = f;
    // Turning about h * j carries h towards j, so positive angles below run from the first side to
    // the second.
    SPAunit_vector l = normalise(h * j);
    bool from_snap_points = false;
    if (input.snap_positions) {
        const auto& p = *input.snap_positions;
        const auto farther = [&](const SPAposition& a, const SPAposition& b, const SPAunit_vector& u) {
            double da = 0.0, db = 0.0, unused = 0.0;
            locate_point_on_line(a, f, u, da, unused);
            locate_point_on_line(b, f, u, db, unused);
            return da > db ? a : b;
        };
        // The first two snap points belong to the first flat and the last two to the second.
        const SPAposition first = farther(p[0], p[1], x[0]);
        const SPAposition second = farther(p[2], p[3], x[1]);
        double t1 = 0.0, s1 = 0.0;
        if (solve_line_line_parameters(first, x[0], second, x[1], t1, s1) != 0) {
            const SPAposition projected = project_point_to_plane(first + t1 * x[0], f, normalise(x[0] * x[1]));
            const SPAunit_vector direction = normalise(projected - f);
            // A crossing at f itself, or one straight along h, gives no usable turning axis; the
            // snap points are then ignored and the h * j axis stays.
            if (!no_length(direction) && !no_length(normalise(h * direction))) {
                line.direction = direction;
                l = normalise(h * direction);
                from_snap_points = true;
            }
        }
    }
    // Measured about l, which the snap points may have replaced, so they can affect this angle for
    // every angle method.
    const double full = compute_unit_vector_angle(h, j, &l);
    if (full < 0.0)
        return std::nullopt;
    const double half = full / 2.0;
    const auto turned = [&](double by) { return normalise(h * rotate_transf(by, l)); };
    switch (checked_angle_method(input.angle_method)) {
    case middle:
        line.direction = turned(half);
        line.angle = rounded(input, half * degrees_per_radian);
        break;
    case user_defined: {
        double theta = input.angle / degrees_per_radian;
        line.angle = input.angle;
        // The angle must lie strictly between the two sides. With 90 degrees between them, 30 is
        // kept as given and unrounded, while 0, 90 or 120 fall back to the half, 45.
        if (theta <= 0.0 || std::abs(theta) < join_zero || theta >= full || std::abs(theta - full) < join_zero) {
            theta = half;
            line.angle = rounded(input, half * degrees_per_radian);
        }
        line.direction = turned(theta);
        break;
    }
    default:
        // Automatic keeps the direction found from the snap points, so a join already placed holds
        // its line; without one it halves the angle. The reported angle is measured back from
        // whichever direction was taken.
        if (!from_snap_points)
            line.direction = turned(half);
        line.angle = rounded(input, compute_unit_vector_angle(h, line.direction, &l) * degrees_per_radian);
        break;
    }
    line.first_side = h;
    line.second_side = j;
    // The moved planes play no part in this case, so the requested corner method is replaced in
    // the result.
    line.corner_method = inside_inside;
    line.second_case = true;
    return line;
}

SPAposition join_position(const JoinLine& line, const SPAvector& flat_x_axis, const SPAunit_vector& side, double gap,
                          const SPAposition& position)
{
    double t = 0.0, s = 0.0;
    SPAposition on_flat_line, on_join_line;
    // Only the line through the vertex matters, not where on it the vertex sits, so vertices on
    // the same x line get the same place. When that line and the join line miss each other, the
    // nearest point on the join line is used.
    find_closest_points_of_lines(position, normalise(flat_x_axis), line.point, line.direction, t, on_flat_line, s,
                                 on_join_line);
    return on_join_line + gap * side;
}

}  // namespace join_corner
