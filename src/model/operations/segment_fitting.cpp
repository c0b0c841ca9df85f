#include "model/operations/segment_fitting.h"

#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/tolerances.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/queries/containment.h"
#include "platform/kernel/topology/edge.h"

#include <vector>

namespace {

// Far enough past both ends that every crossing with a part's outline lies
// inside, near enough to keep the line's numbers exact to a micrometre.
constexpr double reach = 1e6;

bool contains_point(const std::vector<SPAposition>& points, const SPAposition& p)
{
    for (const SPAposition& q : points) {
        if (is_equal(p, q))
            return true;
    }
    return false;
}

// Crossings of the segment's line with the edge that count.
std::vector<SPAposition> counted_crossings(EDGE* segment, EDGE* reach_line, EDGE* edge, const SPAposition& start,
                                           const SPAposition& end, bool bounded)
{
    std::vector<SPAposition> points;
    if (!api_intersect_curves(segment, edge, bounded, points).ok() || bounded)
        return points;
    // The long line's bounded crossings are the points that lie on the edge.
    std::vector<SPAposition> on_edge;
    api_intersect_curves(reach_line, edge, true, on_edge);
    std::vector<SPAposition> counted;
    for (const SPAposition& p : points) {
        if (is_point_on_segment(start, end, p) || contains_point(on_edge, p))
            counted.push_back(p);
    }
    return counted;
}

}  // namespace

bool is_point_on_segment(const SPAposition& a, const SPAposition& b, const SPAposition& c)
{
    return is_equal(distance_to_point(a, c) + distance_to_point(b, c), distance_to_point(a, b));
}

bool fit_segment_to_edges(SPAposition& start, SPAposition& end, const ENTITY_LIST& edges, bool bounded)
{
    if (is_equal(start, end) || edges.iteration_count() == 0)
        return false;
    EDGE* segment = nullptr;
    if (!api_mk_ed_line(start, end, segment).ok() || segment == nullptr)
        return false;
    const SPAvector along = (end - start) / distance_to_point(start, end);
    EDGE* reach_line = nullptr;
    if (!bounded && !api_mk_ed_line(start - along * reach, end + along * reach, reach_line).ok())
        reach_line = nullptr;

    std::vector<SPAposition> crossings;
    for (ENTITY* e : edges) {
        if (!is_EDGE(e))
            continue;
        for (const SPAposition& p : counted_crossings(segment, reach_line, static_cast<EDGE*>(e), start, end, bounded))
            crossings.push_back(p);
    }
    api_del_entity(segment);
    if (reach_line != nullptr)
        api_del_entity(reach_line);
    if (crossings.size() < 2)
        return false;

    // The crossing farthest back along the line becomes the start, the one
    // farthest ahead the end; the first found wins a tie. Measured along the
    // line from the start rather than from a point far behind it, whose
    // huge distances would drown the differences.
    SPAposition nearest = crossings.front();
    SPAposition farthest = crossings.front();
    for (const SPAposition& p : crossings) {
        if ((p - start) % along < (nearest - start) % along)
            nearest = p;
        if ((p - start) % along > (farthest - start) % along)
            farthest = p;
    }
    const bool start_kept = is_equal(start, nearest) || is_equal(start, farthest);
    const bool end_kept = is_equal(end, nearest) || is_equal(end, farthest);
    if (start_kept && end_kept)
        return false;
    start = nearest;
    end = farthest;
    return true;
}
