/*
 * Finds the outline edge of an already built flat from which a new face hangs. The face's outer
 * loop becomes corner points and sides, the part's flats are walked in feature order, and each
 * outline is tested by its axis-aligned box before it is compared edge by edge. The first flat
 * with an overlapping edge ends the walk, and that edge's two vertices become references. The list
 * of flats and their outlines can be kept between calls in an OutlineCorners, which goes by
 * pointers to notice a change.
 */
#include "unfold_workflow/attachment_edge.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/design/feature.h"
#include "model/objects/flat_object.h"
#include "model/objects/mapping_attribs.h"
#include "model/part/smpart.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "unfold/geometry/ge_line.h"
#include "unfold/geometry/ge_plane_surface.h"

namespace unfold_workflow {

namespace {

constexpr double on_segment_tolerance = 0.006;
constexpr double parallel_angle_tolerance = 1e-8;

// Parallel or antiparallel within the tolerance (radians).
bool along(const GeVector3& a, const GeVector3& b, double tolerance)
{
    // Two edges that share a stretch may run in opposite senses, so an angle near pi counts as
    // much as one near 0.
    const double angle = a.GetAngle(b, parallel_angle_tolerance);
    return std::fabs(angle) < tolerance || std::fabs(angle - std::numbers::pi) < tolerance;
}

// One edge lies on the other's line and one of its ends on the other edge.
bool lies_on(const GeLine& edge, const GeLine& carrier, double tolerance)
{
    // Both ends must be on the endless line, but one on the segment is enough, so edges that
    // overlap in part count. The caller asks both ways round: with edges 0 to 10 and 3 to 5 on one
    // line, only the shorter has an end on the other.
    return carrier.IsPointOnLine(edge.GetStart(), tolerance) && carrier.IsPointOnLine(edge.GetEnd(), tolerance) &&
           (carrier.IsPointOnSegment(edge.GetStart(), on_segment_tolerance) ||
            carrier.IsPointOnSegment(edge.GetEnd(), on_segment_tolerance));
}

// Edges that only meet end to end do not share a stretch.
bool overlaps(const GeLine& a, const GeLine& b, double tolerance)
{
    // For edges on one line, the widest distance between their ends equals the sum of the lengths
    // when they merely touch: 0 to 4 and 4 to 10 give 10 - 10 = 0. Edges 0 to 6 and 4 to 10 give
    // 12 - 10 = 2, a shared stretch. A gap also gives a difference (0 to 4 and 6 to 10: 8 - 10),
    // so the answer holds only for edges that already passed lies_on.
    double widest = 0.0;
    for (const GePoint4& p : {a.GetStart(), a.GetEnd()})
        for (const GePoint4& q : {b.GetStart(), b.GetEnd()})
            widest = std::max(widest, p.DistanceTo(q));
    return std::fabs(a.GetLength() + b.GetLength() - widest) >= tolerance;
}

// The axis-aligned extent of some points.
struct point_extent {
    double low[3] = {0.0, 0.0, 0.0};
    double high[3] = {0.0, 0.0, 0.0};
    // While set, the next point replaces both bounds; otherwise the zeros they start with would
    // pull the origin into the box.
    bool empty = true;

    void add(const GePoint4& p)
    {
        const double c[3] = {p.x, p.y, p.z};
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = empty ? c[axis] : std::min(low[axis], c[axis]);
            high[axis] = empty ? c[axis] : std::max(high[axis], c[axis]);
        }
        empty = false;
    }
};

// Two edges share a stretch only when an end of one lies within
// on_segment_tolerance of the other, so outlines whose corners keep farther
// from the loop than that (twice, to be safe from rounding) have no edge that
// overlaps it: they are passed over without comparing edge by edge.
bool outline_apart(const OutlineCorners::Outline& outline, const point_extent& loop)
{
    // A loop without points has no real box, so it rules nothing out.
    if (loop.empty)
        return false;
    // The margin is 0.012, and a gap along one axis is enough: an outline ending at x = 10 is
    // passed over for a loop starting at 10.02, but still compared for one starting at 10.01.
    constexpr double margin = 2.0 * on_segment_tolerance;
    for (int axis = 0; axis < 3; ++axis)
        if (outline.low[axis] > loop.high[axis] + margin || loop.low[axis] > outline.high[axis] + margin)
            return true;
    return false;
}

}  // namespace

std::vector<EDGE*> loop_edges(const ENTITY_LIST& list)
{
    std::vector<EDGE*> edges;
    for (ENTITY* e : list)
        if (is_EDGE(e))
            edges.push_back(static_cast<EDGE*>(e));
    return edges;
}

GePointArray loop_points(const ENTITY_LIST& edges)
{
    GePointArray points;
    // A point is compared only with the one added before it, so the closing corner stays: edges
    // AB, BC, CD, DA give A, B, C, D, A. The side that polygon_sides then adds from the last A to
    // the first has no length and is skipped in FindOverlappingEdge.
    const auto add = [&points](const SPAposition& p) {
        const GePoint4 point(p);
        if (points.GetSize() == 0 || points[points.GetSize() - 1].DistanceTo(point) >= 1e-7)
            points.Add(point);
    };
    for (ENTITY* e : edges) {
        if (!is_EDGE(e))
            continue;
        const auto* edge = static_cast<const EDGE*>(e);
        add(edge->start_pos());
        add(edge->end_pos());
    }
    return points;
}

OverlappingEdge FindOverlappingEdge(const std::vector<GePoint4>& corners, const std::vector<GeLine>& loop_sides,
                                    const GeLine* attach_line, double connection_tolerance)
{
    OverlappingEdge best;
    const int n = static_cast<int>(corners.size());
    for (int k = 0; k < n && n > 1; ++k) {
        const GeLine flat_edge(corners[k], corners[(k + 1) % n]);
        // An edge this short has no usable direction for the angle tests below.
        if (flat_edge.GetLength() < 1e-8)
            continue;
        // Once the directions agree, one end on the attachment line puts the whole edge on it, so
        // the other end is not tested.
        if (attach_line != nullptr &&
            (!along(flat_edge.GetDirection(), attach_line->GetDirection(), connection_tolerance) ||
             !attach_line->IsPointOnLine(flat_edge.GetStart(), connection_tolerance)))
            continue;
        for (const GeLine& loop_edge : loop_sides) {
            if (loop_edge.GetLength() < 1e-8 ||
                !along(flat_edge.GetDirection(), loop_edge.GetDirection(), connection_tolerance))
                continue;
            const bool touching = lies_on(loop_edge, flat_edge, connection_tolerance) ||
                                  lies_on(flat_edge, loop_edge, connection_tolerance);
            if (!touching || !overlaps(flat_edge, loop_edge, connection_tolerance))
                continue;
            // The whole flat edge is measured, not the stretch it shares. The strict comparison
            // keeps the first of equally long edges and, when one edge meets several loop sides,
            // the first of those sides.
            if (flat_edge.GetLength() > best.length) {
                best.k = k;
                best.length = flat_edge.GetLength();
                best.position = loop_edge.GetStart();
                best.direction = loop_edge.GetStart().Subtract(loop_edge.GetEnd()).Normalized();
            }
        }
    }
    return best;
}

std::vector<GeLine> polygon_sides(const GePointArray& polygon)
{
    std::vector<GeLine> sides;
    for (int i = 0; i < polygon.GetSize() && polygon.GetSize() > 1; ++i)
        sides.emplace_back(polygon[i], polygon[(i + 1) % polygon.GetSize()]);
    return sides;
}

namespace {

// The flat's outline into outline, read again only when its body changed.
const OutlineCorners::Outline* read_outline(flat_object* flat, OutlineCorners::Outline& outline)
{
    const BODY* body = flat->get_Body1D();
    if (body == nullptr)
        return nullptr;
    // The body's address is the only sign of change, so vertices moved within the same body are
    // not noticed.
    if (outline.body != body) {
        outline = OutlineCorners::Outline();
        // Noted before the vertices are listed: if the listing fails, the empty outline stands and
        // answers null until the flat has another body.
        outline.body = body;
        ENTITY_LIST vertices;
        if (api_get_vertices(flat->get_Body1D(), vertices).ok()) {
            point_extent extent;
            for (ENTITY* v : vertices) {
                // Vertices and corners grow together, so an index into one fits the other;
                // FindAttachmentEdge relies on this to get from corner k to its vertex. Neighbours
                // in this order are taken as the ends of an outline edge.
                outline.vertices.push_back(static_cast<VERTEX*>(v));
                outline.corners.emplace_back(static_cast<VERTEX*>(v)->position());
                extent.add(outline.corners.back());
            }
            for (int axis = 0; axis < 3; ++axis) {
                outline.low[axis] = extent.low[axis];
                outline.high[axis] = extent.high[axis];
            }
        }
    }
    return outline.vertices.size() < 2 ? nullptr : &outline;
}

}  // namespace

const OutlineCorners::Outline* OutlineCorners::outline_of(ListedFlat& listed)
{
    // Most outlines were read before and have not changed: a part's later
    // faces each look through every flat before them.
    const BODY* body = listed.flat->get_Body1D();
    if (body != nullptr && body == listed.outline.body)
        return listed.outline.vertices.size() < 2 ? nullptr : &listed.outline;
    return read_outline(listed.flat, listed.outline);
}

// A later call may append to the list and move its entries, so a pointer to an entry or its
// outline holds only until the next call.
std::vector<OutlineCorners::ListedFlat>& OutlineCorners::flats_of(smpart* part)
{
    if (part != part_ || part->get_FirstFeature() != first_feature_) {
        part_ = part;
        first_feature_ = part->get_FirstFeature();
        last_feature_ = nullptr;
        listed_.clear();
    }
    // One list for every feature: a list made anew per feature cost more
    // than the look.
    ENTITY_LIST objects;
    // Resumes behind the last feature seen: after three features, a fourth is the only one
    // visited, and with nothing added the loop does not run. The remembered feature must therefore
    // still be in the part.
    for (feature* f = last_feature_ != nullptr ? last_feature_->get_NextFeature() : first_feature_; f != nullptr;
         f = f->get_NextFeature()) {
        objects.clear();
        f->get_Objects(objects);
        for (ENTITY* o : objects)
            if (is_flat_object(o))
                listed_.push_back({f, static_cast<flat_object*>(o), Outline()});
        last_feature_ = f;
    }
    return listed_;
}

Attachment FindAttachmentEdge(smpart* part, const GePlaneSurface& surface, const ENTITY_LIST& outer_loop,
                              double connection_tolerance, OutlineCorners* kept)
{
    Attachment found;
    if (part == nullptr)
        return found;
    const GePointArray polygon = loop_points(outer_loop);
    const std::vector<GeLine> sides = polygon_sides(polygon);
    point_extent loop_extent;
    for (int i = 0; i < polygon.GetSize(); ++i)
        loop_extent.add(polygon[i]);

    GePoint4 line_point;
    GeVector3 line_direction;
    const bool has_line = surface.GetReferenceDirection(line_point, line_direction);
    // Built even without a stored line, but then null is passed on instead. Its length means
    // nothing, since only its direction and endless line are used.
    const GeLine attach_line(line_point, line_point.AddVector(line_direction));

    // Without a kept cache, this one serves the single call and everything is read anew.
    OutlineCorners own;
    OutlineCorners& outlines = kept != nullptr ? *kept : own;
    for (OutlineCorners::ListedFlat& listed : outlines.flats_of(part)) {
        const OutlineCorners::Outline* outline = OutlineCorners::outline_of(listed);
        if (outline == nullptr)
            continue;
        if (outline_apart(*outline, loop_extent))
            continue;
        const OverlappingEdge best =
            FindOverlappingEdge(outline->corners, sides, has_line ? &attach_line : nullptr, connection_tolerance);
        const int n = static_cast<int>(outline->vertices.size());
        if (best.k < 0)
            continue;
        // A vertex without a map yields a default reference, and the attachment is still reported
        // as found. The second index wraps: with four corners and k = 3 the references come from
        // vertices 3 and 0.
        const auto reference_of = [outline](int index) {
            const vertexmap* map = find_vertexmap(outline->vertices[static_cast<std::size_t>(index)]);
            return map != nullptr ? map->get_VertexReference() : VERTEX_REFERENCE();
        };
        found.attached_to = listed.owner;
        found.flat = listed.flat;
        found.ref_a = reference_of(best.k);
        found.ref_b = reference_of((best.k + 1) % n);
        found.position = best.position;
        found.direction = best.direction;
        return found;
    }
    return found;
}

}  // namespace unfold_workflow
