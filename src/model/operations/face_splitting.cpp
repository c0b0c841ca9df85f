/*
 * Cuts a face between two points and tests whether two entities share a straight edge, leaving the
 * geometry to kernel calls. The split reports success even when no redraw follows, and the test
 * compares edge ends gathered from both sides.
 */
#include "model/operations/face_splitting.h"

#include "model/framework/model_options.h"
#include "model/neighbours/shell_neighbour.h"
#include "platform/kernel/modeling/face_split_between.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/segment_overlap.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"

#include <vector>

bool split_face_along_line(FACE* face, SPAposition start, SPAposition end, bool refresh)
{
    if (face == nullptr)
        return false;
    // The owner is fetched before the split changes the face; it is redrawn only if it turns out
    // to be a body.
    ENTITY* body = get_owner(face);
    if (!split_face_between_points(face, start, end).ok())
        return false;
    if (refresh && body != nullptr && is_BODY(body))
        shell_neighbour().redraw_body(static_cast<BODY*>(body), true);
    return true;
}

bool share_straight_edge(ENTITY* a, ENTITY* b)
{
    // The options are read once, so both sides are collected under the same spline settings.
    const EdgeToleranceOptions options = current_edge_tolerance_options();
    std::vector<SPAposition> starts_a, ends_a, starts_b, ends_b;
    collect_straight_edge_ends(a, options.spline_curve_tolerance, options.check_splines, starts_a, ends_a);
    collect_straight_edge_ends(b, options.spline_curve_tolerance, options.check_splines, starts_b, ends_b);
    return edge_lists_overlap(starts_a, ends_a, starts_b, ends_b, options.connection_tolerance);
}
