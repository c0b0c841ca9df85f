/*
 * Picks three attachment points by measuring the candidates against the line through P along d.
 * One sweep gathers the nearest straight edges parallel to d and the plain candidate farthest from
 * the line. The extremes along d are then taken from those edges, or from the candidates at large,
 * and a third point is sought off the line joining them. If the plain kinds give no answer, the
 * same pass runs again with the other kinds admitted. Straight edges are recognised by three
 * neighbouring entries in the lists.
 */
#include "dimensions/geometry/attachment_points.h"

#include "geometry/vector/vector_geometry.h"

#include <cmath>
#include <cstddef>
#include <numbers>
#include <optional>

namespace dimensions {

namespace {

// A straight edge counts as running along the measuring direction within
// this angle (radians), in either sense.
constexpr double parallel_angle = 1e-5;
// Start value of the searches for a minimum or maximum; a measure has to be smaller in size than
// this to be taken.
constexpr double unreachable = 1e12;

bool same_real(double a, double b) { return std::fabs(a - b) < SPAresabs; }

// Distance of Q from the line through P along d, and Q's signed place along it.
struct LineMeasure {
    // Both are references, so a LineMeasure must not outlive the point and direction it was made
    // from.
    const SPAposition& P;
    const SPAunit_vector& d;

    double distance(const SPAposition& Q) const { return (Q - project_point_to_line(Q, P, d)).len(); }

    // With P at the origin and d along +X, Q = (-3, 4, 0) has its foot at (-3, 0, 0): distance
    // gives 4 and along gives -3.
    double along(const SPAposition& Q) const
    {
        const SPAposition foot = project_point_to_line(Q, P, d);
        const SPAvector to_foot = foot - P;
        if (is_zero(normalise(to_foot)))
            return 0.0;
        const double length = to_foot.len();
        return is_equal(normalise(to_foot), d) ? length : -length;
    }
};

// The bounds test stands before the reads at i + 1 and i + 2, so a start too near the end of the
// list is no triple.
bool is_line_triple(const std::vector<std::string>& kinds, std::size_t i)
{
    return kinds[i] == attachment_kind::start_on_line && i + 2 < kinds.size() &&
           kinds[i + 1] == attachment_kind::mid_on_line && kinds[i + 2] == attachment_kind::end_on_line;
}

// No axis is passed, so the angle is unsigned and an edge drawn against d measures close to pi.
bool runs_along(const SPAunit_vector& direction, const SPAunit_vector& d)
{
    const double angle = compute_unit_vector_angle(direction, d);
    return angle < parallel_angle || std::fabs(angle - std::numbers::pi) < parallel_angle;
}

// Fails for Q at low, where there is no direction, and for Q on the line along e to either side.
bool spans_plane_with(const SPAposition& low, const SPAunit_vector& e, const SPAposition& Q)
{
    const SPAunit_vector c = normalise(Q - low);
    return !is_zero(c) && !biparallel(c, e);
}

// One pass of the choice; the second pass (`any_kind`) lets every kind take
// part in the extremes and the third point, not only the plain kinds.
bool choose_in_pass(const std::vector<SPAposition>& positions, const std::vector<std::string>& kinds,
                    const LineMeasure& line, bool any_kind, SPAposition& low_out, SPAposition& high_out,
                    SPAposition& third_out)
{
    const std::size_t count = positions.size();
    // Indices into the candidates: the triples of the nearest parallel
    // straight edges, or every candidate.
    std::vector<std::size_t> nearest_lines;
    nearest_lines.reserve(count);
    double nearest = unreachable;
    double farthest_distance = -unreachable;
    std::optional<SPAposition> farthest;

    for (std::size_t i = 0; i < count; ++i) {
        std::size_t skip = 0;
        if (is_line_triple(kinds, i)) {
            const SPAunit_vector direction = normalise(positions[i + 2] - positions[i]);
            const double distance = line.distance(positions[i]);
            if (!is_zero(direction) && runs_along(direction, line.d) &&
                (distance < nearest || same_real(distance, nearest))) {
                // A clearly nearer edge drops those held so far, an equally near one joins them:
                // distances 5, 3, 3 leave the six indices of the last two edges.
                if (distance < nearest && !same_real(distance, nearest)) {
                    nearest_lines.clear();
                    nearest = distance;
                }
                nearest_lines.insert(nearest_lines.end(), {i, i + 1, i + 2});
                // The middle and end of an edge taken here are stepped over, so of its three
                // points only the start competes for the farthest.
                skip = 2;
            }
        }
        if (is_plain_attachment_kind(kinds[i])) {
            const double distance = line.distance(positions[i]);
            if (distance > farthest_distance || same_real(distance, farthest_distance)) {
                farthest_distance = distance;
                farthest = positions[i];
            }
        }
        i += skip;
    }

    // Each edge taken adds three indices, so fewer than two means that no parallel edge was found.
    if (nearest_lines.size() < 2) {
        nearest_lines.clear();
        for (std::size_t i = 0; i < count; ++i)
            nearest_lines.push_back(i);
    }

    double min = unreachable;
    double max = -unreachable;
    std::optional<SPAposition> low;
    std::optional<SPAposition> high;
    for (const std::size_t entry : nearest_lines) {
        if (!any_kind && !is_plain_attachment_kind(kinds[entry]))
            continue;
        const double a = line.along(positions[entry]);
        // Ties go to the later candidate, here and for the maximum below.
        if (a < min || same_real(a, min)) {
            min = a;
            low = positions[entry];
        }
        if (a > max || same_real(a, max)) {
            max = a;
            high = positions[entry];
        }
    }
    // Candidates that all share one place along d make low and high the same point, which gives no
    // direction to work with.
    if (!low || !high || is_zero(normalise(*high - *low)))
        return false;
    const SPAunit_vector e = normalise(*high - *low);

    std::optional<SPAposition> third;
    if (farthest && spans_plane_with(*low, e, *farthest)) {
        third = farthest;
    } else {
        // There is no early exit, so the last candidate that suits is the one kept.
        for (std::size_t i = 0; i < count; ++i) {
            if (!any_kind && !is_plain_attachment_kind(kinds[i]))
                continue;
            if (is_equal(positions[i], *low) || is_equal(positions[i], *high))
                continue;
            if (spans_plane_with(*low, e, positions[i]))
                third = positions[i];
        }
    }
    if (!third)
        return false;

    low_out = *low;
    high_out = *high;
    third_out = *third;
    return true;
}

}  // namespace

bool is_plain_attachment_kind(std::string_view kind)
{
    using namespace attachment_kind;
    return kind == center_on_circle || kind == center_on_arc || kind == start_on_line || kind == mid_on_line ||
           kind == end_on_line || kind == start_on_arc || kind == end_on_arc;
}

bool choose_attachment_points(const std::vector<SPAposition>& positions, const std::vector<std::string>& kinds,
                              const SPAposition& P, const SPAunit_vector& d, SPAposition& low, SPAposition& high,
                              SPAposition& third)
{
    if (is_zero(d) || positions.size() < 3 || positions.size() != kinds.size())
        return false;
    const LineMeasure line{P, d};
    return choose_in_pass(positions, kinds, line, false, low, high, third) ||
           choose_in_pass(positions, kinds, line, true, low, high, third);
}

}  // namespace dimensions
