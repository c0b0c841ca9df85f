/*
 * Sorts the edges of a developed bend zone's outer loop by their direction against the attachment
 * edge, picks one near and one far edge, and turns their feet on the attachment line into flange
 * measures. The strict mode also walks both sides from near to far edge through the remaining
 * edges. The state is written only after the last check has passed, so any early exit leaves it
 * untouched.
 */
#include "unfold_workflow/bend_side_analysis.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/topology/edge.h"
#include "unfold/faces/edge_predicates.h"
#include "unfold_workflow/plane_angles.h"
#include "unfold/geometry/ge_point_array.h"

namespace unfold_workflow {

namespace {

constexpr double parallel_tolerance = 1e-5;  // radians
constexpr double zero_length = 1e-8;

// Angles near 0 and near pi both count as parallel; the caller tells the two senses apart by
// comparing with pi / 2.
bool runs_along(double angle)
{
    return angle < parallel_tolerance || std::fabs(angle - std::numbers::pi) < parallel_tolerance;
}

// An edge on the attachment line, or parallel to it further out: its own
// ends and their feet on the line, in the order that runs along u.
struct Slot {
    bool filled = false;
    SPAposition projected[2];
    SPAposition own[2];
};

// Follows one side of the zone from `from` to `to` through the edges not
// parallel to u; false when the chain breaks or bends.
bool side_is_straight(const std::vector<const EDGE*>& across, const SPAposition& from, const SPAposition& to,
                      double spline_tolerance)
{
    // Collects the vertices passed on the way. Each edge is used once, in either sense, so the
    // walk ends even when it cannot reach the far corner.
    GePointArray met;
    met.Add(GePoint4(from));
    std::vector<bool> used(across.size(), false);
    SPAposition at = from;
    while (!is_equal(at, to)) {
        bool moved = false;
        for (std::size_t i = 0; i < across.size() && !moved; ++i) {
            if (used[i])
                continue;
            const SPAposition s = across[i]->start_pos();
            const SPAposition e = across[i]->end_pos();
            if (is_equal(s, at))
                at = e;
            else if (is_equal(e, at))
                at = s;
            else
                continue;
            used[i] = true;
            moved = true;
            met.Add(GePoint4(at));
        }
        if (!moved)
            return false;
    }
    return met.IsCollinear(spline_tolerance);
}

double zero_if_tiny(double value) { return std::fabs(value) < zero_length ? 0.0 : value; }

}  // namespace

double snap_flange_bend_angle(double degrees)
{
    for (int step = 0; step <= 24; ++step) {
        const double multiple = 15.0 * step;
        if (std::fabs(degrees - multiple) < zero_length)
            return step == 24 ? 0.0 : multiple;
    }
    return degrees;
}

bool AnalyseBendSides(PartBuildState& state, const ENTITY_LIST& outer_loop, const SPAposition& edge_start,
                      const SPAposition& edge_end, const AnalysisSettings& settings)
{
    // A zero-length attachment edge has no direction to normalise, and a near edge, a far edge and
    // two sides need at least four edges.
    if (is_equal(edge_start, edge_end) || outer_loop.count() < 4)
        return false;
    const SPAunit_vector u = normalise(edge_end - edge_start);
    const auto foot = [&](const SPAposition& p) { return edge_start + ((p - edge_start) % u) * u; };

    Slot near_slot;
    Slot far_slot;
    int straight = 0;
    std::vector<const EDGE*> across;
    for (ENTITY* entity : outer_loop) {
        if (!is_EDGE(entity))
            continue;
        auto* edge = static_cast<EDGE*>(entity);
        const SPAposition s = edge->start_pos();
        const SPAposition e = edge->end_pos();
        if (edge->geometry() == nullptr || is_equal(s, e))
            continue;
        const double a = angle_between(u, e - s);
        // Curved edges enter the side chains too, but the strict mode has already refused them
        // through the count of straight edges before it walks a chain.
        if (!runs_along(a))
            across.push_back(edge);
        if (!is_edge_straight(edge, settings.spline))
            continue;
        ++straight;
        if (!runs_along(a))
            continue;
        // Testing one end is enough, because the edge is already known to be parallel to the line.
        const bool on_line = (s - foot(s)).len() < settings.connection;
        if (!on_line && a < std::numbers::pi / 2.0) {
            if (far_slot.filled)
                return false;
            far_slot = {true, {foot(s), foot(e)}, {s, e}};
        } else if (on_line && a > std::numbers::pi / 2.0) {
            if (near_slot.filled)
                return false;
            // The near edge runs against u, so its ends are swapped; index 0 is then the start
            // side in both slots.
            near_slot = {true, {foot(e), foot(s)}, {e, s}};
        }
    }
    if (!near_slot.filled || !far_slot.filled)
        return false;
    if (!settings.simplify_bend_ends) {
        if (straight != outer_loop.count())
            return false;
        if (!side_is_straight(across, near_slot.own[0], far_slot.own[0], settings.spline) ||
            !side_is_straight(across, near_slot.own[1], far_slot.own[1], settings.spline))
            return false;
    }

    const SPAposition& n0 = near_slot.projected[0];
    const SPAposition& n1 = near_slot.projected[1];
    const SPAposition& f0 = far_slot.projected[0];
    const SPAposition& f1 = far_slot.projected[1];
    state.flange_width_mode = 3;
    // With an attachment edge from 0 to 100, a near edge over 10 to 90 and a far edge over 15 to
    // 80, the offsets are 10 and 10, the width 80 and the sides 5 and 10.
    state.flange_start_offset = zero_if_tiny((n0 - edge_start) % u);
    state.flange_end_offset = zero_if_tiny((edge_end - n1) % u);
    state.flange_width = (n1 - n0).len();
    state.flange_start_side = zero_if_tiny((f0 - n0) % u);
    state.flange_end_side = zero_if_tiny((n1 - f1) % u);
    state.bend_angle = snap_flange_bend_angle(state.bend_angle);
    return true;
}

}  // namespace unfold_workflow
