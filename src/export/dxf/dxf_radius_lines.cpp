/*
 * Produces the border lines of bend zones from two kinds of input: straight body edges that lie on
 * each other, and borders calculated from the bend lines of copies. Two functions merely gather or
 * compute segments; CollectRadiusLines pairs the edges, drops duplicates and appends the computed
 * borders. Bend lines and accepted results share one list of taken segments, and each new
 * candidate is tested against it, so the result depends on the order of the input.
 */
#include "export/dxf/dxf_radius_lines.h"

#include "model/objects/flat_object.h"
#include "model/part/smpart.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "unfold/geometry/ge_kernel.h"
#include "unfold/geometry/ge_line.h"
#include "unfold/geometry/ge_point_array.h"

#include <memory>

namespace export_dxf {

std::vector<RadiusLine> CollectRadiusLines(const std::vector<StraightEdge>& edges, const BendLineTable& bend_lines,
                                           double connection_tolerance, const std::vector<StraightEdge>& zone_borders)
{
    // Index i of both arrays describes one segment, so a start must be added together with its
    // end.
    GePointArray taken_starts, taken_ends;
    for (const BendLineEntry& e : bend_lines.lines) {
        taken_starts.Add(GePoint4(e.start));
        taken_ends.Add(GePoint4(e.end));
    }
    std::vector<GeLine> lines;
    lines.reserve(edges.size());
    for (const StraightEdge& e : edges)
        lines.emplace_back(GePoint4(e.start), GePoint4(e.end));
    std::vector<bool> used(lines.size(), false);
    std::vector<RadiusLine> found;
    for (std::size_t a = 0; a < lines.size(); ++a) {
        if (used[a])
            continue;
        // Indexes below a are all used by now, so b in effect runs from a + 1 and no pair is tried
        // twice.
        for (std::size_t b = 0; b < lines.size(); ++b) {
            if (b == a || used[b])
                continue;
            std::unique_ptr<GeLine> overlap;
            if (!lines[a].GetOverlap(&lines[b], overlap, connection_tolerance, 1) || overlap == nullptr)
                continue;
            // Marked before the test against the taken segments: b is spent even when the overlap
            // is dropped, for example because it lies on a bend line.
            used[b] = true;
            if (overlap->IsOverlappingAny(taken_starts, taken_ends, connection_tolerance))
                continue;
            found.push_back({overlap->GetStart().ToPosition(), overlap->GetEnd().ToPosition()});
            taken_starts.Add(overlap->GetStart());
            taken_ends.Add(overlap->GetEnd());
        }
        used[a] = true;
    }
    // Borders come last, so a line found from real edges wins over a computed one. Accepted
    // borders also block later ones, as where two zones share a border.
    for (const StraightEdge& border : zone_borders) {
        GeLine line{GePoint4(border.start), GePoint4(border.end)};
        if (line.IsOverlappingAny(taken_starts, taken_ends, connection_tolerance))
            continue;
        found.push_back({border.start, border.end});
        taken_starts.Add(line.GetStart());
        taken_ends.Add(line.GetEnd());
    }
    return found;
}

std::vector<StraightEdge> copy_zone_borders(const std::vector<BendLineSource>& sources, double thickness)
{
    std::vector<StraightEdge> borders;
    for (const BendLineSource& s : sources) {
        // The line's direction turned a quarter about +Z: across the line in
        // the flat's plane.
        const SPAvector normal(-(s.p2.y() - s.p1.y()), s.p2.x() - s.p1.x(), 0.0);
        // A line without extent in XY has no direction across it, and the division by the length
        // below would fail.
        if (!s.copy || normal.len() < 1e-12)
            continue;
        const double t = s.thickness > 0 ? s.thickness : thickness;
        // With 90 degrees (1.5708), R 2, K 0.5 and T 2 the zone is 1.5708 x 2.5 = 3.927 wide, so
        // each border lies 1.963 from the bend line.
        const double half_width = s.angle_radians * (s.radius + s.k_factor * t / 2.0) / 2.0;
        const SPAvector across = normal / normal.len() * half_width;
        borders.push_back({s.p1 + across, s.p2 + across});
        borders.push_back({s.p1 - across, s.p2 - across});
    }
    return borders;
}

std::vector<StraightEdge> collect_radius_line_candidates(const std::vector<smpart*>& parts,
                                                         double spline_curve_tolerance)
{
    std::vector<StraightEdge> edges;
    for (smpart* part : parts) {
        if (part == nullptr)
            continue;
        for (ENTITY* object : part->get_FlatObjects()) {
            if (!is_flat_object(object))
                continue;
            const auto* flat = static_cast<const flat_object*>(object);
            BODY* body = flat->get_Body2D();
            if (!flat->get_Operation() || body == nullptr)
                continue;
            ENTITY_LIST body_edges;
            // A body whose edges cannot be listed is skipped without a message; the others still
            // contribute.
            if (!api_get_edges(body, body_edges).ok())
                continue;
            // Edges of different bodies can be compared only after each body's own transform is
            // applied to them.
            const SPAtransf t = ge_kernel::get_owner_transform(body);
            for (ENTITY* e : body_edges) {
                auto* edge = static_cast<EDGE*>(e);
                if (ge_kernel::is_edge_straight(edge, spline_curve_tolerance, true))
                    edges.push_back({edge->start_pos() * t, edge->end_pos() * t});
            }
        }
    }
    return edges;
}

}  // namespace export_dxf
