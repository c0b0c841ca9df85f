/*
 * Finds the strip cell in which a point lands when carried along a direction, and the landing
 * place. Cell i is the quad between rulings i and i + 1. For a cell, prepare_cell builds the
 * plane, candidate_on_plane carries the point there and accept_point judges it by angles against
 * both rulings. locate_point_on_strip goes through the whole strip and keeps the closest fit,
 * while the forward and backward searches walk from a start cell and stop at the first fit. The
 * located point is written only on success; -1 means none.
 */
#include "unfold/spline/strip_location.h"

#include <cmath>

#include "unfold/spline/spline_tolerances.h"
#include "unfold/construction/angle_snapping.h"
#include "unfold/construction/vector_helpers.h"
#include "unfold/geometry/ge_constants.h"

namespace {

// A skipped cell is passed over, while a broken one ends the whole search with -1, even when an
// earlier cell already fitted.
enum class CellState { skipped, broken, ready };

// One cell with its plane; a ruling of zero length at the strip's end is
// replaced by a segment through its point along the cell's other ruling.
struct Cell {
    int index = 0;
    int last = 0;
    GePoint4 a1, b1, a2, b2;
    GePoint4 plane_point;
    GeVector3 normal;
};

CellState prepare_cell(const GePointArray& firsts, const GePointArray& seconds, int i, Cell& cell)
{
    cell.index = i;
    cell.last = firsts.GetSize() - 2;
    cell.a1 = firsts[i];
    cell.b1 = seconds[i];
    cell.a2 = firsts[i + 1];
    cell.b2 = seconds[i + 1];
    if (cell.a1.DistanceTo(cell.a2) < spline_snap_tolerance && cell.b1.DistanceTo(cell.b2) < spline_snap_tolerance)
        return CellState::skipped;
    // The plane comes from the true corners, before widen replaces an end ruling.
    GePointArray quad;
    for (const GePoint4& p : {cell.a1, cell.b1, cell.a2, cell.b2})
        quad.Add(p);
    if (!get_quad_plane_normal(quad, cell.plane_point, cell.normal))
        return CellState::skipped;
    // a and b coincide here and give no direction, so the point becomes the middle of a copy of
    // the other ruling: (0, 0, 0) beside (5, 0, 0)-(5, 4, 0) turns into (0, -2, 0)-(0, 2, 0).
    const auto widen = [](GePoint4& a, GePoint4& b, const GePoint4& other_a, const GePoint4& other_b) {
        const GeVector3 half = other_b.Subtract(other_a).Scaled(0.5);
        const GePoint4 centre = a;
        a = centre.SubtractVector(half);
        b = centre.AddVector(half);
    };
    if (same_spline_point(cell.a1, cell.b1)) {
        // A strip may come to a point only at its very start or end.
        if (i != 0)
            return CellState::broken;
        widen(cell.a1, cell.b1, cell.a2, cell.b2);
    }
    if (same_spline_point(cell.a2, cell.b2)) {
        if (i != cell.last)
            return CellState::broken;
        widen(cell.a2, cell.b2, cell.a1, cell.b1);
    }
    return CellState::ready;
}

// Where P lies against one ruling: on it, or the angle from the ruling's
// direction to P about the reversed cell normal.
struct RulingSide {
    bool on = false;
    double angle = 0.0;
    GePoint4 foot;
};

RulingSide side_of_ruling(const GePoint4& a, const GePoint4& b, const GeVector3& normal, const GePoint4& P,
                          const StripTolerances& tol)
{
    RulingSide side;
    side.foot = project_point_on_line(a, b, P);
    if (P.DistanceTo(side.foot) < tol.distance || P.DistanceTo(a) < tol.distance || P.DistanceTo(b) < tol.distance) {
        side.on = true;
        return side;
    }
    const GeVector3 e = make_unit_vector(b.Subtract(a));
    side.angle = snap_turn_angle(e.GetSignedAngle(make_unit_vector(P.Subtract(a)), normal.Negated(), 1e-12), tol.angle);
    // An angle of 0 or pi puts P on the ruling's line, pi meaning behind a, so the extension of a
    // ruling counts as on it too.
    side.on = side.angle == 0.0 || side.angle == ge::pi;
    return side;
}

// The cell index P belongs to when it fits this cell (possibly cell 0 or the
// last for a point just outside an open strip's ends), else -1.
int accept_point(const Cell& cell, const GePoint4& P, bool closed, const StripTolerances& tol)
{
    const RulingSide r1 = side_of_ruling(cell.a1, cell.b1, cell.normal, P, tol);
    if (r1.on)
        return cell.index;
    const RulingSide r2 = side_of_ruling(cell.a2, cell.b2, cell.normal, P, tol);
    // A closed strip ends on the ruling it began with, so the last ruling belongs to cell 0: with
    // 5 rulings the answer is 0, not 3.
    if (r2.on)
        return closed && cell.index == cell.last ? 0 : cell.index;
    const double a1 = r1.angle, a2 = r2.angle, pi = ge::pi, half_pi = ge::half_pi;
    // Which way is inside: from each ruling towards the other (measured from
    // the second ends in a fan cell, whose first ends coincide).
    const bool fan = same_spline_point(cell.a1, cell.a2);
    // In a fan cell the foot of a2 on the first ruling is a1 itself, which would leave a zero
    // vector without direction.
    const GePoint4 ref1 = fan ? cell.b1 : cell.a1, ref2 = fan ? cell.b2 : cell.a2;
    const GeVector3 towards1 = make_unit_vector(project_point_on_line(cell.a1, cell.b1, ref2).Subtract(ref2));
    const GeVector3 towards2 = make_unit_vector(project_point_on_line(cell.a2, cell.b2, ref1).Subtract(ref1));
    // Below a right angle P lies on the inner side of that ruling. With rulings at x = 0 and x =
    // 10, P at x = 4 gives t1 = t2 = 0, at x = -3 t1 = pi and t2 = 0, at x = 12 t1 = 0 and t2 =
    // pi.
    const double t1 = make_unit_vector(r1.foot.Subtract(P)).GetAngle(towards1, spline_snap_tolerance);
    const double t2 = make_unit_vector(r2.foot.Subtract(P)).GetAngle(towards2, spline_snap_tolerance);
    const bool first_cell = cell.index == 0, last_cell = cell.index == cell.last;
    if (a1 > 0.0 && a1 < pi && a2 > pi) {
        if (t1 < half_pi && t2 < half_pi)
            return cell.index;
        if (!closed && first_cell && t1 > half_pi && t2 < half_pi)
            return 0;  // before the first ruling
        if (!closed && last_cell && t1 < half_pi && t2 > half_pi)
            return cell.index;  // beyond the last ruling
        return -1;
    }
    // A closed strip has no outside at its ends, so the cases below apply to open ones.
    if (closed)
        return -1;
    if (first_cell && a1 > pi && a1 < ge::two_pi && a2 >= pi)
        return 0;
    if (last_cell && a1 >= 0.0 && a1 < pi && a2 > 0.0)
        return cell.index;
    return -1;
}

// The point where the line through p along direction meets the cell's
// plane; p itself when the line runs parallel to it.
GePoint4 candidate_on_plane(const Cell& cell, const GePoint4& p, const GeVector3& direction)
{
    GePoint4 hit;
    const GeVector3 d = make_unit_vector(direction);
    if (std::fabs(cell.normal.GetAngle(d, spline_snap_tolerance) - ge::half_pi) < spline_snap_tolerance ||
        !intersect_line_with_plane(cell.plane_point, cell.normal, p, d, hit))
        return p;
    return hit;
}

bool valid_strip(const GePointArray& firsts, const GePointArray& seconds)
{
    return firsts.GetSize() >= 2 && firsts.GetSize() == seconds.GetSize();
}

int locate_directed(int start_cell, int step, const StripReach& search, const GeVector3& direction,
                    const GePointArray& firsts, const GePointArray& seconds, const StripTolerances& tol, bool closed,
                    GePoint4& located)
{
    if (!valid_strip(firsts, seconds))
        return -1;
    const int cells = firsts.GetSize() - 1;
    if (start_cell < 0 || start_cell > cells - 1)
        return -1;
    const double angle_limit = std::fabs(search.angle_limit);
    // Growth widens both distances but not the angle: growth 2 with reach 0.5 searches up to 1.
    const double reach = search.growth * search.reach, nearness = search.growth * search.nearness;
    // The step is 1 or -1 and the loop stops at either end of the strip without wrapping round,
    // even when it is closed.
    for (int i = start_cell; i >= 0 && i < cells; i += step) {
        Cell cell;
        const CellState state = prepare_cell(firsts, seconds, i, cell);
        if (state == CellState::broken)
            return -1;
        if (state == CellState::skipped)
            continue;
        // Only cells whose plane the direction crosses nearly square.
        const double theta = direction.GetAngle(cell.normal, spline_snap_tolerance);
        // The sign of the normal does not matter: a limit of 0.2 takes angles up to 0.2 and from
        // about 2.94 upwards.
        const bool facing = theta <= angle_limit || std::fabs(theta - angle_limit) < spline_snap_tolerance ||
                            theta >= ge::pi - angle_limit ||
                            std::fabs(theta - (ge::pi - angle_limit)) < spline_snap_tolerance;
        if (!facing)
            continue;
        const GePoint4 P = candidate_on_plane(cell, search.through_point, direction);
        double E = P.DistanceTo(search.through_point);
        if (std::fabs(E - reach) < spline_snap_tolerance)
            E = reach;
        if (E > reach)
            continue;
        const int accepted = accept_point(cell, P, closed, tol);
        // A fit too far from near_point does not end the walk; the next cell is tried.
        if (accepted >= 0 && P.DistanceTo(search.near_point) < nearness) {
            located = P;
            return accepted;
        }
    }
    return -1;
}

}  // namespace

int locate_point_on_strip(const GePoint4& point, const GeVector3& direction, const GePointArray& first_ends,
                          const GePointArray& second_ends, const StripTolerances& tolerances, bool closed,
                          GePoint4& located, double plane_distance_limit)
{
    if (!valid_strip(first_ends, second_ends))
        return -1;
    double plane_limit = plane_distance_limit, ruling_limit = 9.9e40;
    int result = -1;
    GePoint4 best;
    for (int i = 0; i + 1 < first_ends.GetSize(); ++i) {
        Cell cell;
        const CellState state = prepare_cell(first_ends, second_ends, i, cell);
        if (state == CellState::broken)
            return -1;
        if (state == CellState::skipped)
            continue;
        double S = get_projection_length(cell.plane_point, cell.normal, point);
        // The sum favours the cell holding the point: between parallel rulings 10 apart it is 4 +
        // 6 = 10, while 3 outside it is 3 + 13 = 16.
        double U = get_distance_to_line(cell.a1, make_unit_vector(cell.b1.Subtract(cell.a1)), point) +
                   get_distance_to_line(cell.a2, make_unit_vector(cell.b2.Subtract(cell.a2)), point);
        if (std::fabs(S - plane_limit) < spline_snap_tolerance)
            S = plane_limit;
        if (std::fabs(U - ruling_limit) < spline_snap_tolerance)
            U = ruling_limit;
        // Both measures must be no worse than the best so far. Near-equal values were snapped to
        // equal, so a tie goes to the later cell.
        if (S > plane_limit || U > ruling_limit)
            continue;
        const GePoint4 P = candidate_on_plane(cell, point, direction);
        const int accepted = accept_point(cell, P, closed, tolerances);
        if (accepted < 0)
            continue;
        // The limits tighten only after acceptance, otherwise a near cell that rejects the point
        // would shut out the right one.
        result = accepted;
        best = P;
        plane_limit = S;
        ruling_limit = U;
    }
    if (result >= 0)
        located = best;
    return result;
}

int locate_point_on_strip_forward(int start_cell, const StripReach& search, const GeVector3& direction,
                                  const GePointArray& first_ends, const GePointArray& second_ends,
                                  const StripTolerances& tolerances, bool closed, GePoint4& located)
{
    return locate_directed(start_cell, 1, search, direction, first_ends, second_ends, tolerances, closed, located);
}

int locate_point_on_strip_backward(int start_cell, const StripReach& search, const GeVector3& direction,
                                   const GePointArray& first_ends, const GePointArray& second_ends,
                                   const StripTolerances& tolerances, bool closed, GePoint4& located)
{
    return locate_directed(start_cell, -1, search, direction, first_ends, second_ends, tolerances, closed, located);
}
