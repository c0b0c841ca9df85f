// The operations of a flat that move or read its outline (Body 1D) outside
// the rebuild of its 2D and 3D bodies.

#include "model/design/feature.h"
#include "model/neighbours/sketches_neighbour.h"
#include "model/objects/bend_line.h"
#include "model/objects/flat_object.h"
#include "model/objects/mapping_attribs.h"
#include "model/objects/topology_references.h"
#include "model/operations/attribute_removal.h"
#include "model/operations/edge_vertex_changes.h"
#include "geometry/vector/polygon_tests.h"
#include "geometry/vector/vector_geometry.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/math/spa_interval.h"
#include "platform/kernel/math/tolerances.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/transform.h"

#include <cmath>
#include <numbers>
#include <tuple>
#include <vector>

namespace {

// A null body or a failed listing gives an empty vector, so callers loop over nothing instead of
// testing for failure. The listing's order is kept, and move_OutlineVertex relies on it: it takes
// vertices that follow each other in the list as neighbours on the outline.
std::vector<VERTEX*> vertices_of(BODY* body)
{
    std::vector<VERTEX*> found;
    ENTITY_LIST list;
    if (body != nullptr && api_get_vertices(body, list).ok())
        for (ENTITY* e : list)
            found.push_back(static_cast<VERTEX*>(e));
    return found;
}

std::vector<EDGE*> edges_of(BODY* body)
{
    std::vector<EDGE*> found;
    ENTITY_LIST list;
    if (body != nullptr && api_get_edges(body, list).ok())
        for (ENTITY* e : list)
            found.push_back(static_cast<EDGE*>(e));
    return found;
}

const ELLIPSE* ellipse_of(const EDGE* e)
{
    return is_ELLIPSE(e->geometry()) ? static_cast<const ELLIPSE*>(e->geometry()) : nullptr;
}

// An ellipse counts as a circle when its radius ratio lies within 1e-8 of 1. Straight edges fail
// earlier, because ellipse_of gives null for them.
bool is_circular(const EDGE* e)
{
    const ELLIPSE* curve = ellipse_of(e);
    return curve != nullptr && std::fabs(curve->radius_ratio() - 1.0) < 1e-8;
}

// A circular arc of the outline, remembered with its positions already
// moved, to be refitted once the vertices have moved.
struct moved_arc {
    EDGE* edge;
    SPAposition centre;
    SPAposition start;
};

// The tolerance is absolute and in radians, as the callers compare with 0, pi and pi / 2.
bool within(double angle, double target) { return std::fabs(angle - target) < 1e-8; }

// A body without a transform already has its points in place. Points compared with each other must
// all go through this call, or they would lie in different spaces.
SPAposition in_body(const SPAposition& p, const BODY* body)
{
    const TRANSFORM* t = body->transform();
    return t != nullptr ? p * t->transform() : p;
}

}  // namespace

// The new centres and starts of the arcs are worked out before anything moves, since moving the
// vertices changes the edges they are read from. The vertices move next, and the arcs are refitted
// last, onto ends that already stand in their final place.
void flat_object::transform_Outline(const SPAtransf& m)
{
    const std::vector<VERTEX*> vertices = vertices_of(body1d_);
    const std::vector<EDGE*> edges = edges_of(body1d_);
    // A closed circle has a single vertex that is both its start and its end, so its centre and
    // start point describe the whole move and no separate vertex move is needed.
    if (vertices.size() == 1 && edges.size() == 1 && ellipse_of(edges[0]) != nullptr) {
        const SPAposition centre = ellipse_of(edges[0])->centre() * m;
        const SPAposition start = edges[0]->start_pos() * m;
        (void)api_qvl_modify_circle_edge(edges[0], centre, start);
        return;
    }
    std::vector<moved_arc> arcs;
    for (EDGE* e : edges)
        if (is_circular(e))
            arcs.push_back({e, ellipse_of(e)->centre() * m, e->start_pos() * m});
    // The check is off because the outline passes through states where some vertices have moved
    // and others have not. Such a mixed polygon may cross itself although the finished one does
    // not.
    for (VERTEX* v : vertices)
        (void)move_OutlineVertex(v, v->position() * m, false);
    for (const moved_arc& arc : arcs)
        (void)api_qvl_modify_circle_edge(arc.edge, arc.centre, arc.start);
    if (owning_feature_ != nullptr)
        (void)sketches_neighbour().refresh_segments(owning_feature_);
}

void flat_object::transform_BendLines(const SPAtransf& m)
{
    for (ENTITY* e : get_BendLines())
        static_cast<bend_line*>(e)->transform(m);
}

// With check set, the move is tried on a polygon of the vertex positions first, and a refusal
// returns false with the outline untouched. The polygon joins vertices by straight chords, so the
// bulge of an arc plays no part in the test.
bool flat_object::move_OutlineVertex(VERTEX* vertex, const SPAposition& position, bool check)
{
    if (vertex == nullptr)
        return false;
    if (check) {
        const std::vector<VERTEX*> vertices = vertices_of(body1d_);
        const std::size_t n = vertices.size();
        std::size_t k = n;
        for (std::size_t i = 0; i < n; ++i)
            if (vertices[i] == vertex)
                k = i;
        if (k == n || n < 3)
            return false;
        std::vector<SPAposition> polygon;
        polygon.reserve(n);
        for (VERTEX* v : vertices)
            polygon.push_back(v->position());
        // Adding n before subtracting keeps the unsigned index from wrapping below zero: with n =
        // 4 and k = 0, prev is 3 and next is 1.
        const std::size_t prev = (k + n - 1) % n;
        const std::size_t next = (k + 1) % n;
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t j = (i + 1) % n;
            // Sides that share an end with the new edge, and the two old sides at the moved
            // vertex, must be left out, or they would count as crossings. With n = 5 and k = 2,
            // the edge from prev = 1 is tested against sides 3-4 and 4-0, and the edge to next = 3
            // against 4-0 and 0-1.
            const bool skip_before = j == prev || i == prev || i == k;
            const bool skip_after = j == k || i == k || i == next;
            if ((!skip_before && test_segments_intersect(polygon[prev], position, polygon[i], polygon[j])) ||
                (!skip_after && test_segments_intersect(position, polygon[next], polygon[i], polygon[j])))
                return false;
        }
        // The turning sense catches what the crossing test cannot. In a triangle every side is
        // skipped above, so moving the third corner of (0,0), (4,0), (0,3) to (0,-3) is refused
        // here, because the polygon would run clockwise.
        polygon[k] = position;
        if (!is_polygon_counterclockwise(polygon))
            return false;
    }
    return api_qvl_move_vertex(vertex, position);
}

// The inverse of the conversion in move_OutlineVertexInReference: a position read here and passed
// back there leaves the vertex where it was, up to rounding. The vertex must not be null.
SPAposition flat_object::get_VertexPositionInReference(const VERTEX* vertex) const
{
    return vertex->position() * reference_transf_.inverse();
}

// What holds a vertex (its dimensions, the snap point it follows, an edge
// kept level or upright) puts it in its place again at every placement,
// mostly where it already stands: the arcs beside it must come through
// whole, or an arc side would turn into the half circle over its chord and
// the part would no longer be the one saved. An arc too short for its new
// chord still becomes that half circle, so that the vertex reaches its place.
bool flat_object::move_OutlineVertexInReference(VERTEX* vertex, const SPAposition& position)
{
    if (vertex == nullptr)
        return false;
    const SPAposition target = position * reference_transf_;
    const SPAposition at = vertex->position();
    // The comparison is exact, so even a tiny difference still leads to a move. A vertex whose z
    // is not 0 is moved too, even when x and y already match.
    if (at.x() == target.x() && at.y() == target.y() && at.z() == 0.0)
        return true;
    return api_qvl_move_vertex_following_arcs(vertex, target) || api_qvl_move_vertex(vertex, target);
}

SPAbox flat_object::get_OutlineBox() const
{
    // Each edge's own extent: an arc bulges past its ends and its middle
    // wherever it passes an axis direction (a developed cone's outline).
    // Lines and arcs have their exact box; a free-form edge is sampled, as
    // the kernel's box of one is widened by a margin for its chord sag.
    constexpr int free_form_samples = 64;
    SPAbox box;
    for (VERTEX* v : vertices_of(body1d_))
        box |= SPAbox(v->position());
    for (EDGE* e : edges_of(body1d_)) {
        // The null test comes first so that the type tests are not asked about an edge without
        // geometry. Such an edge takes the kernel's box as well.
        if (e->geometry() == nullptr || is_STRAIGHT(e->geometry()) || is_ELLIPSE(e->geometry())) {
            box |= get_entity_box(e);
            continue;
        }
        const SPAinterval range = e->param_range();
        // Both ends are included, which makes 65 points for 64 steps; k = 32 gives the fraction
        // 0.5. The cast matters: integer division would give 0 for every k below 64.
        for (int k = 0; k <= free_form_samples; ++k)
            box |= SPAbox(e->eval_position(range.interpolate(static_cast<double>(k) / free_form_samples)));
    }
    return box;
}

// Works in three passes: clear the marks, apply what holds the vertices, then align the edges.
// Positions are converted with reference_transf_, so the outline must already stand in that frame;
// regenerate_placement therefore calls follow_ReferenceChange first.
void flat_object::apply_EdgeConstraints()
{
    SketchesNeighbour& sketches = sketches_neighbour();
    for (VERTEX* v : vertices_of(body1d_))
        if (vertexmap* map = find_vertexmap(v)) {
            // A mark left from an earlier run would make a vertex look settled and keep the
            // alignment below from moving it.
            map->set_XConst(0);
            map->set_YConst(0);
        }
    for (VERTEX* v : vertices_of(body1d_))
        (void)sketches.apply_vertex_constraints(v);
    for (EDGE* e : edges_of(body1d_)) {
        (void)sketches.apply_edge_snap_points(e);
        const SketchesNeighbour::edge_alignment alignment = sketches.get_edge_alignment(e);
        if (alignment == SketchesNeighbour::edge_alignment::none)
            continue;
        vertexmap* s = find_vertexmap(e->start());
        vertexmap* t = find_vertexmap(e->end());
        // The marks live on the vertex maps, so an edge with an unmapped end cannot be aligned and
        // is passed over.
        if (s == nullptr || t == nullptr)
            continue;
        const bool horizontal = alignment == SketchesNeighbour::edge_alignment::horizontal;
        // The coordinate the edge holds equal at both ends: y for a
        // horizontal edge, x for a vertical one.
        auto marked = [&](const vertexmap* map) { return horizontal ? map->get_YConst() : map->get_XConst(); };
        auto mark = [&](vertexmap* map) { horizontal ? map->set_YConst(1) : map->set_XConst(1); };
        // Read afresh for each edge, after its snap points, because earlier steps of this loop may
        // have moved either end.
        const SPAposition ps = get_VertexPositionInReference(e->start());
        const SPAposition pt = get_VertexPositionInReference(e->end());
        auto aligned = [&](const SPAposition& p, const SPAposition& to) {
            return horizontal ? SPAposition(p.x(), to.y(), p.z()) : SPAposition(to.x(), p.y(), p.z());
        };
        // The start gives way first, and the end moves when the start is already marked. A
        // horizontal edge from (0,0) to (10,2) with no marks moves its start to (0,2). When both
        // ends are marked, neither moves.
        if (!marked(s)) {
            (void)move_OutlineVertexInReference(e->start(), aligned(ps, pt));
            mark(s);
        } else if (!marked(t)) {
            (void)move_OutlineVertexInReference(e->end(), aligned(pt, ps));
            mark(t);
        }
    }
}

// Finds the four corners of the plate from its edges parallel to the reference axis, then replaces
// both ends by arcs that curve in towards the middle. The new body goes into out on success; a
// false return adds nothing, and body2d_ is only read or copied.
bool flat_object::build_RoundedEndsBody(ENTITY_LIST& out, double percentage)
{
    if (body2d_ == nullptr)
        return false;
    SPAposition origin;
    SPAposition axis_point;
    if (get_OriginReference().get_Position(origin) == VERTEX_REFERENCE::not_found ||
        get_AxisDirectionReference().get_Position(axis_point) == VERTEX_REFERENCE::not_found)
        return false;
    origin = in_body(origin, body2d_);
    axis_point = in_body(axis_point, body2d_);
    const SPAunit_vector u = normalise(axis_point - origin);

    ENTITY_LIST edges;
    if (!api_get_edges(body2d_, edges).ok())
        return false;
    std::vector<SPAposition> on_axis;
    std::vector<SPAposition> off_axis;
    double w = 0.0;
    SPAunit_vector v;
    for (ENTITY* entity : edges) {
        const auto* e = static_cast<EDGE*>(entity);
        const SPAposition a = in_body(e->start_pos(), body2d_);
        const SPAposition b = in_body(e->end_pos(), body2d_);
        // An edge whose ends coincide, such as a full circle, has no direction to normalise.
        if (distance_to_point(a, b) < SPAresabs)
            continue;
        const double angle = compute_unit_vector_angle(normalise(b - a), u);
        // Edges may run either way along the axis, so both 0 and pi count as parallel.
        if (!within(angle, 0.0) && !within(angle, std::numbers::pi))
            continue;
        double distance = 0.0;
        double t = 0.0;
        (void)locate_point_on_line(a, origin, u, distance, t);
        if (distance < 1e-8) {
            on_axis.push_back(a);
            on_axis.push_back(b);
            continue;
        }
        off_axis.push_back(a);
        off_axis.push_back(b);
        // The farthest parallel edge sets both the width w and the direction v from the axis
        // towards it. The first off-axis edge always gets here, as its distance is at least 1e-8
        // and w starts at 0, so v is set whenever off_axis is not empty.
        if (distance > w) {
            w = distance;
            v = normalise(a - project_point_to_line(a, origin, u));
        }
    }
    if (on_axis.empty() || off_axis.empty())
        return false;

    // Nearest and farthest along the axis, measured from far behind it.
    const SPAposition far_point = origin - SPAvector(u) * 1e9;
    // Points are ranked by distance from far_point, which grows along u: a point 50 further along
    // the axis is about 50 further away. Points refused by keep leave both results alone.
    auto extremes = [&](const std::vector<SPAposition>& points, auto keep, SPAposition& nearest,
                        SPAposition& farthest) {
        double smallest = 1e12;
        double largest = 0.0;
        for (const SPAposition& p : points) {
            if (!keep(p))
                continue;
            const double d = distance_to_point(p, far_point);
            if (d < smallest) {
                smallest = d;
                nearest = p;
            }
            if (d > largest) {
                largest = d;
                farthest = p;
            }
        }
    };
    SPAposition n1, m1, n2, m2;
    extremes(
        on_axis, [](const SPAposition&) { return true; }, n1, m1);
    const SPAposition side_root = origin + SPAvector(v) * w;
    extremes(
        off_axis,
        [&](const SPAposition& p) {
            // off_axis also holds edges nearer than w or on the other side of the axis. This keeps
            // points on the line through side_root parallel to u; a point at side_root itself is
            // accepted first, as it gives no direction.
            const SPAvector d = p - side_root;
            if (d.len() < SPAresabs)
                return true;
            const double angle = compute_unit_vector_angle(normalise(d), u);
            return within(angle, 0.0) || within(angle, std::numbers::pi);
        },
        n2, m2);
    auto square_to_axis = [&](const SPAposition& a, const SPAposition& b) {
        return distance_to_point(a, b) > SPAresabs &&
               within(compute_unit_vector_angle(normalise(b - a), u), std::numbers::pi / 2);
    };
    // Both ends must be square to the axis. Each arc's middle point is set out from n1 or m1 by
    // half the width, which is the middle of the end only when that end is square.
    if (!square_to_axis(n1, n2) || !square_to_axis(m1, m2))
        return false;

    // The depth of the arc at its middle. With w = 20, 100 percent gives 10, a half circle, and 50
    // percent gives 5, an arc of radius 12.5.
    const double k = (w / 2.0) * percentage / 100.0;
    const SPAposition y = n1 + SPAvector(v) * (w / 2.0) + SPAvector(u) * k;
    const SPAposition z = m1 + SPAvector(v) * (w / 2.0) - SPAvector(u) * k;

    BODY* result = nullptr;
    const outcome built = api_run([&]() -> outcome {
        auto sheet_through = [](std::vector<EDGE*> wire_edges, BODY*& sheet) -> outcome {
            outcome r = api_make_ewire(static_cast<int>(wire_edges.size()), wire_edges.data(), sheet);
            if (!r.ok())
                return r;
            ENTITY_LIST faces;
            r = api_cover_wires(sheet, nullptr, faces);
            if (!r.ok())
                return r;
            return api_body_to_2d(sheet);
        };
        // With four edges there is no other detail to keep, so the sheet is built directly from
        // two arcs and two lines. Otherwise the body is copied and a disc is cut from each end,
        // which keeps holes and notches elsewhere.
        if (edges.count() == 4) {
            EDGE* near_arc = nullptr;
            EDGE* side = nullptr;
            EDGE* far_arc = nullptr;
            EDGE* back = nullptr;
            // The edges run n1, n2, m2, m1 and back to n1, each starting where the last one ended,
            // so that the wire closes and can be covered.
            for (outcome r : {api_curve_arc_3pt(n1, y, n2, false, near_arc), api_curve_line(n2, m2, side),
                              api_curve_arc_3pt(m2, z, m1, false, far_arc), api_curve_line(m1, n1, back)})
                if (!r.ok())
                    return r;
            return sheet_through({near_arc, side, far_arc, back}, result);
        }
        outcome r = api_copy_body(body2d_, result);
        if (!r.ok())
            return r;
        // The copy becomes a body of its own and must not carry on the attributes that tie the
        // source's entities to the flat.
        strip_all_attributes(result);
        // Here the arc is closed to a full circle through the same three points. For w = 20 and 50
        // percent its centre lies 7.5 outside the end, so the disc of radius 12.5 reaches 5 into
        // the plate.
        for (auto [a, b, c] : {std::tuple{n2, y, n1}, std::tuple{m2, z, m1}}) {
            EDGE* circle = nullptr;
            if (!(r = api_curve_arc_3pt(a, b, c, true, circle)).ok())
                return r;
            BODY* disc = nullptr;
            if (!(r = sheet_through({circle}, disc)).ok())
                return r;
            if (!(r = api_subtract(disc, result)).ok())
                return r;
        }
        return outcome();
    });
    if (!built.ok() || result == nullptr)
        return false;
    out.add(result);
    return true;
}
