/*
 * Decides whether straight edges of two entities run along each other. collect_straight_edge_ends
 * turns an entity into paired start and end points, edge_lists_overlap takes two such pairs of
 * lists and drops the combinations that are not nearly collinear, and segments_overlap settles the
 * rest by comparing positions along the line. The value 1e-8 is both the floor for caller
 * tolerances and the length below which a segment counts as a point.
 */
#include "platform/kernel/queries/segment_overlap.h"

#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/queries/edge_queries.h"
#include "platform/kernel/topology/edge.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

constexpr double overlap_resolution = 1e-8;

double angle_between(const SPAunit_vector& a, const SPAunit_vector& b)
{
    // Rounding can carry the dot product of two unit vectors just past 1 or -1, where acos gives
    // NaN; the clamp prevents that.
    return std::acos(std::clamp(a % b, -1.0, 1.0));
}

bool along_or_against(const SPAunit_vector& a, const SPAunit_vector& b, double tol)
{
    const double angle = angle_between(a, b);
    return std::fabs(angle) < tol || std::fabs(angle - std::numbers::pi) < tol;
}

bool against(const SPAunit_vector& a, const SPAunit_vector& b, double tol)
{
    return std::fabs(angle_between(a, b) - std::numbers::pi) < tol;
}

SPAposition foot_on_line(const SPAposition& p, const SPAposition& origin, const SPAunit_vector& u)
{
    return origin + u * ((p - origin) % u);
}

// The direction from a0 to p, or to q when p coincides with a0.
SPAunit_vector direction_to(const SPAposition& a0, const SPAposition& p, const SPAposition& q)
{
    const SPAunit_vector d = normalise(p - a0);
    return d.len() < overlap_resolution ? normalise(q - a0) : d;
}

double tolerance_at_least_exact(double tol) { return tol > overlap_resolution ? tol : overlap_resolution; }

}  // namespace

bool segments_overlap(SPAposition a0, SPAposition a1, SPAposition b0, SPAposition b1, double tol)
{
    if ((a1 - a0).len() < overlap_resolution || (b1 - b0).len() < overlap_resolution)
        return false;
    const SPAunit_vector ua = normalise(a1 - a0);
    const SPAunit_vector ub = normalise(b1 - b0);
    if (!along_or_against(ua, ub, tol))
        return false;
    // Turns B round so that both segments run the same way, which the end comparisons below rely
    // on. With A from 0 to 10 and B from 15 to 8, B becomes 8 to 15.
    if (against(ua, ub, tol))
        std::swap(b0, b1);
    if ((b0 - a0).len() < tol && (b1 - a1).len() < tol)
        return true;
    const SPAposition f0 = foot_on_line(b0, a0, ua);
    const SPAposition f1 = foot_on_line(b1, a0, ua);
    if ((b0 - f0).len() > tol || (b1 - f1).len() > tol)
        return false;
    // From here B is its projection on A's line, so a sideways offset within tol no longer affects
    // the gap.
    b0 = f0;
    b1 = f1;
    // B's ends must lie on A's line seen from A's start (a guard against
    // feet that drifted off it).
    const SPAunit_vector to_b0 = direction_to(a0, b0, b1);
    const SPAunit_vector to_b1 = direction_to(a0, b1, b0);
    if (!along_or_against(to_b0, ua, tol) || !along_or_against(to_b1, ua, tol))
        return false;
    // Let the segment that starts first be A.
    if (normalise(b0 - a0).len() >= overlap_resolution && against(normalise(b0 - a0), ua, tol)) {
        // The gap must be measured forward from the earlier start. A from 0 to 10 and B from -5 to
        // 3 change roles, giving length 8 and gap 5, an overlap.
        std::swap(a0, b0);
        std::swap(a1, b1);
    }
    const double length = (a1 - a0).len();
    const double gap = (b0 - a0).len();
    // The later segment must start before the earlier one ends. A gap within 1e-8 of the length is
    // mere contact: 0 to 10 followed by 10 to 12 gives gap 10, length 10 and false.
    return gap <= length && std::fabs(gap - length) >= overlap_resolution;
}

void collect_straight_edge_ends(ENTITY* entity, double spline_tol, bool check_splines, std::vector<SPAposition>& starts,
                                std::vector<SPAposition>& ends)
{
    starts.clear();
    ends.clear();
    if (entity == nullptr)
        return;
    const double tol = tolerance_at_least_exact(spline_tol);
    ENTITY_LIST edges;
    if (!api_get_edges(entity, edges).ok())
        return;
    // The edge ends are carried by the owner body's transform, so that lists taken from different
    // bodies can be compared.
    const SPAtransf t = get_owner_body_transf(entity);
    for (ENTITY* e : edges) {
        if (!is_EDGE(e))
            continue;
        auto* edge = static_cast<EDGE*>(e);
        const SPAposition s = edge->start_pos();
        const SPAposition f = edge->end_pos();
        if (is_equal(s, f) || !is_edge_straight(edge, tol, check_splines))
            continue;
        starts.push_back(s * t);
        ends.push_back(f * t);
    }
}

bool edge_lists_overlap(const std::vector<SPAposition>& starts_a, const std::vector<SPAposition>& ends_a,
                        const std::vector<SPAposition>& starts_b, const std::vector<SPAposition>& ends_b,
                        double connection_tol)
{
    if (starts_a.size() != ends_a.size() || starts_b.size() != ends_b.size() || starts_a.empty() || starts_b.empty())
        return false;
    const double c = tolerance_at_least_exact(connection_tol);
    for (std::size_t i = 0; i < starts_a.size(); ++i) {
        const SPAunit_vector ua = normalise(ends_a[i] - starts_a[i]);
        for (std::size_t j = 0; j < starts_b.size(); ++j) {
            const SPAunit_vector ub = normalise(ends_b[j] - starts_b[j]);
            if (!along_or_against(ub, ua, c))
                continue;
            // These distances are to A's unbounded line, so a segment far along it still passes;
            // segments_overlap checks the extents.
            const double off_start = (starts_b[j] - foot_on_line(starts_b[j], starts_a[i], ua)).len();
            const double off_end = (ends_b[j] - foot_on_line(ends_b[j], starts_a[i], ua)).len();
            if (std::max(off_start, off_end) >= c)
                continue;
            if (segments_overlap(starts_a[i], ends_a[i], starts_b[j], ends_b[j], 1e-6))
                return true;
        }
    }
    return false;
}
