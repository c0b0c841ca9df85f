/*
 * Keeps rectangular walls as wide as the flange bend they stand on when the bend's far edge
 * changes length. walls_over_bends comes before the change and notes each wall that spans its far
 * edge exactly, with that edge's length and the flat's frame. fit_walls_to_bends comes after it,
 * measures the edges again, moves the far-side corners of the walls whose edge differs, and
 * regenerates the part once at the end.
 */
#include "tools/flange_walls_fit.h"

#include <cmath>

#include "features/flange_bend_feature.h"
#include "model/history/event_recorders.h"
#include "model/objects/bend_object.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"
#include "sketch/sketch_feature.h"

namespace flange_creation {

namespace {

// Serves both as the tolerance for corners and as the smallest change of edge length that counts.
constexpr double same_length = 1e-9;

// The length of the far edge the flat stands on: from its origin corner to
// the corner its x axis points at. None unless both are corners of a flange
// bend's zone.
bool far_edge_under(const flat_object* flat, double& length)
{
    // The length is written only on success, so callers must test the result first.
    const VERTEX_REFERENCE origin = flat->get_OriginReference();
    const VERTEX_REFERENCE axis = flat->get_AxisDirectionReference();
    const flat_object* zone = origin.get_FlatObject();
    if (zone == nullptr || axis.get_FlatObject() != zone || !is_bend_object(zone) ||
        !is_flange_bend_feature(zone->get_OwningFeature()))
        return false;
    SPAposition from, to;
    if (origin.get_Position(from) == VERTEX_REFERENCE::not_found ||
        axis.get_Position(to) == VERTEX_REFERENCE::not_found)
        return false;
    length = (to - from).len();
    return true;
}

// The sketch's corner in its flat's reference frame: origin at the bend's
// far corner at the edge's end, x along the far edge.
SPAposition in_frame(const sketch_feature* sketch, int vertex)
{
    return sketch->get_VertexPosition(vertex) * sketch->get_FlatObject()->get_ReferenceTransf().inverse();
}

// Compares in the flat's plane only; z is not looked at.
bool at(const SPAposition& p, double x, double y)
{
    return std::fabs(p.x() - x) <= same_length && std::fabs(p.y() - y) <= same_length;
}

}  // namespace

std::vector<WallOnBend> walls_over_bends(smpart* part)
{
    std::vector<WallOnBend> walls;
    for (feature* f = part != nullptr ? part->get_FirstFeature() : nullptr; f != nullptr; f = f->get_NextFeature()) {
        if (!is_sketch_feature(f))
            continue;
        auto* sketch = static_cast<sketch_feature*>(f);
        const flat_object* flat = sketch->get_FlatObject();
        double edge = 0.0;
        if (flat == nullptr || sketch->get_VertexCount() != 4 || !far_edge_under(flat, edge))
            continue;
        // Corner 3 sets the height, which may have either sign. The corners must run (0, 0),
        // (edge, 0), (edge, height), (0, height) in that order, so a wall narrower than its bend
        // is left out.
        const double height = in_frame(sketch, 3).y();
        if (at(in_frame(sketch, 0), 0.0, 0.0) && at(in_frame(sketch, 1), edge, 0.0) &&
            at(in_frame(sketch, 2), edge, height) && at(in_frame(sketch, 3), 0.0, height))
            walls.push_back({sketch, edge, flat->get_ReferenceTransf()});
    }
    return walls;
}

bool fit_walls_to_bends(const std::vector<WallOnBend>& walls)
{
    std::vector<sketch_feature*> moved;
    for (const WallOnBend& kept : walls) {
        double edge = 0.0;
        if (kept.wall->is_lost() || !far_edge_under(kept.wall->get_FlatObject(), edge) ||
            std::fabs(edge - kept.far_edge) <= same_length)
            continue;
        const SPAtransf to_sketch = kept.wall->get_FlatObject()->get_ReferenceTransf();
        // Equals the inverse of the present frame followed by the frame noted earlier: a point
        // keeps its place within the flat but lands where the flat then lay.
        const SPAtransf back_to_read_frame = (kept.frame.inverse() * to_sketch).inverse();
        for (const int far_side : {1, 2}) {
            SPAposition p = in_frame(kept.wall, far_side);
            // Only x changes, so the height stays. With a noted edge of 100 and a new one of 96,
            // corners 1 and 2 go from x = 100 to x = 96.
            p.set_x(p.x() + edge - kept.far_edge);
            const SPAposition old = kept.wall->get_VertexPosition(far_side);
            if (!kept.wall->set_VertexPosition(far_side, p * to_sketch, false, false, false))
                return false;
            record_change_position_event(kept.wall, far_side, old,
                                         kept.wall->get_VertexPosition(far_side) * back_to_read_frame);
        }
        if (!kept.wall->apply_to_Body())
            return false;
        moved.push_back(kept.wall);
    }
    if (moved.empty())
        return true;
    // One regeneration serves all moved walls, through the first one's part, so the list must come
    // from a single part.
    if (regenerate_part(moved.front()->get_SMPart()).status.is_error())
        return false;
    // Dimensions are updated last, once the regeneration has succeeded.
    for (sketch_feature* wall : moved)
        wall->update_VertexDimensions();
    return true;
}

}  // namespace flange_creation
