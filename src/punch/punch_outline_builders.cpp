/*
 * Makes the closed outlines of rectangular, circular, polygonal and obround punches, stores each
 * as the Body 1D of a cut flat and attaches side codes to its edges. The create functions pass
 * their work as a lambda to run_punch_outline_build, which runs it under api_run and gives the
 * flat to the caller only when everything succeeded. Inside the lambda a failed kernel call or
 * refused input is raised as an error, which ends the work at once. The rebuild functions use the
 * same edge makers on a flat that exists already, while the refit moves a circle's edge in place
 * and answers with a bool.
 */
#include "punch/punch_outline_builders.h"

#include "model/objects/punch_attribute.h"

#include "model/objects/flat_object.h"
#include "model/operations/create_operations.h"
#include "model/operations/edge_vertex_changes.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/tolerances.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"

#include <functional>
#include <numbers>
#include <span>

namespace {

// Turns an outcome into a raised kernel error, so a chain of calls stops at the first failure and
// the enclosing api_run returns that error with its information. Use it only in code that runs
// inside api_run.
void raise_failed_punch_outline_step(const outcome& result)
{
    if (!result.ok())
        sys_error(result.error_number(), result.error_info_ref());
}

void refuse_punch_outline(const char* why)
{
    // The reason is a fragment without capital or full stop: "two corners coincide" reads "The
    // punch outline cannot be made: two corners coincide." Callers place no return after this call
    // and rely on the raise to leave them.
    sys_error(KERN_BAD_ARGUMENT, std::string("The punch outline cannot be made: ") + why + ".");
}

EDGE* punch_outline_line(const SPAposition& from, const SPAposition& to)
{
    // The comparison has a tolerance, so nearly equal points are refused too. It also catches a
    // polygon whose first point is repeated at the end: with A, B, C, A the closing line would run
    // from A to A.
    if (is_equal(from, to))
        refuse_punch_outline("two corners coincide");
    EDGE* edge = nullptr;
    raise_failed_punch_outline_step(api_curve_line(from, to, edge));
    return edge;
}

// The cut flat with the plane's references, its reference frame found at
// once: an outline built in outline coordinates then stands in that frame
// already, and the first regeneration does not move it by the whole frame.
flat_object* make_referenced_punch_flat(feature* owner, ENTITY* sketch_plane, const VERTEX_REFERENCE& origin,
                                        const VERTEX_REFERENCE& axis_direction, int axis_to_align)
{
    flat_object* flat = nullptr;
    raise_failed_punch_outline_step(api_qvl_create_flat_object(owner, axis_to_align, false, sketch_plane, &flat));
    // Both references go in before update_ReferenceTransf below, which finds the frame from them.
    // One that is not set is skipped, and the flat then stays as it was created in that respect.
    if (origin.is_set())
        flat->set_OriginReference(origin);
    if (axis_direction.is_set())
        flat->set_AxisDirectionReference(axis_direction);
    (void)flat->update_ReferenceTransf();
    return flat;
}

// Marks the outline's edges: codes[i] on the i-th listed edge when there
// are at least as many edges as codes, or every_edge_code on each edge.
void mark_punch_outline_edges(flat_object* flat, std::span<const int> codes, bool mark_every_edge, int every_edge_code)
{
    // The edges are listed again from the finished body, not taken from the builder's vector,
    // because the codes belong to the kernel's listing order. This must therefore run after
    // build_Body1D.
    ENTITY_LIST listed;
    raise_failed_punch_outline_step(api_get_edges(flat->get_Body1D(), listed));
    const int count = listed.count();
    // In this mode the codes span is not read, so callers may pass an empty one.
    if (mark_every_edge) {
        for (int i = 0; i < count; ++i)
            if (listed[i] != nullptr)
                new punch_attribute(listed[i], every_edge_code);
    } else if (count >= static_cast<int>(codes.size())) {
        // The four rectangle codes give listed edges 0 to 3 the codes 1, 0, 3 and 2. A fifth edge
        // would stay unmarked, and with only three edges none would be marked.
        for (int i = 0; i < static_cast<int>(codes.size()); ++i)
            new punch_attribute(listed[i], codes[static_cast<std::size_t>(i)]);
    }
}

// Makes the cut flat, gives it its outline and marks the outline's edges.
flat_object* make_punch_outline_flat(feature* owner, ENTITY* sketch_plane, const VERTEX_REFERENCE& origin,
                                     const VERTEX_REFERENCE& axis_direction, int axis_to_align,
                                     const std::vector<EDGE*>& edges, std::span<const int> codes, bool mark_every_edge,
                                     int every_edge_code)
{
    // The order matters: the frame has to be known before the body is built in it, and the edges
    // exist for marking only after the body is built.
    flat_object* flat = make_referenced_punch_flat(owner, sketch_plane, origin, axis_direction, axis_to_align);
    raise_failed_punch_outline_step(flat->build_Body1D(edges));
    mark_punch_outline_edges(flat, codes, mark_every_edge, every_edge_code);
    return flat;
}

outcome run_punch_outline_build(flat_object*& out, const std::function<flat_object*()>& build)
{
    out = nullptr;
    flat_object* made = nullptr;
    // The flat is kept in a local until the outcome is known. If a step fails after the flat was
    // created, the caller sees null and not a pointer to an object that the failed run has undone.
    const outcome result = api_run([&] { made = build(); });
    if (result.ok())
        out = made;
    return result;
}

}  // namespace

outcome create_punch_outline_rectangle(feature* owner, ENTITY* sketch_plane, const std::array<SPAposition, 4>& corners,
                                       const VERTEX_REFERENCE& origin, const VERTEX_REFERENCE& axis_direction,
                                       flat_object*& out)
{
    return run_punch_outline_build(out, [&] {
        std::vector<EDGE*> edges;
        // The remainder closes the loop: for i = 3 the line runs from corner 3 back to corner 0.
        for (std::size_t i = 0; i < 4; ++i)
            edges.push_back(punch_outline_line(corners[i], corners[(i + 1) % 4]));
        return make_punch_outline_flat(owner, sketch_plane, origin, axis_direction, 0, edges,
                                       punch_rectangle_side_codes, false, 0);
    });
}

outcome create_punch_outline_circle(feature* owner, ENTITY* sketch_plane, const SPAposition& centre, double radius,
                                    const VERTEX_REFERENCE& origin, const VERTEX_REFERENCE& axis_direction,
                                    int axis_to_align, flat_object*& out)
{
    return run_punch_outline_build(out, [&] {
        // Written as a negated comparison so that a NaN radius is refused as well.
        if (!(radius > SPAresabs))
            refuse_punch_outline("the radius is not above zero");
        // The circle is made in the flat's reference frame and the flat takes
        // it out of that frame, so it stands at the centre whatever frame the
        // references give.
        flat_object* flat = make_referenced_punch_flat(owner, sketch_plane, origin, axis_direction, axis_to_align);
        // A position is multiplied by the transform on its right. If the frame were only shifted
        // by (10, 0, 0), a centre at (12, 5, 0) would become (2, 5, 0) here, and taking the circle
        // out of the frame would bring it back to (12, 5, 0).
        const SPAposition in_frame = centre * flat->get_InverseReferenceTransf();
        EDGE* circle = nullptr;
        // A full turn gives one closed edge, which is why a table with a single code is enough
        // below.
        raise_failed_punch_outline_step(api_curve_arc(in_frame, radius, 0.0, 2.0 * std::numbers::pi, circle));
        // Built in the frame itself: the move takes it by the whole frame.
        flat->set_StoredReferenceTransf(SPAtransf());
        raise_failed_punch_outline_step(flat->build_Body1D({circle}, true));
        const std::array<int, 1> codes = {punch_circle_side_code};
        mark_punch_outline_edges(flat, codes, false, 0);
        return flat;
    });
}

outcome create_punch_outline_polygon(feature* owner, ENTITY* sketch_plane, const std::vector<SPAposition>& points,
                                     const VERTEX_REFERENCE& origin, const VERTEX_REFERENCE& axis_direction,
                                     int axis_to_align, flat_object*& out)
{
    return run_punch_outline_build(out, [&] {
        // Checked before the loop; with two points the lines would run forth and back over each
        // other and enclose nothing.
        if (points.size() < 3)
            refuse_punch_outline("a polygon needs at least three points");
        std::vector<EDGE*> edges;
        for (std::size_t i = 0; i < points.size(); ++i)
            edges.push_back(punch_outline_line(points[i], points[(i + 1) % points.size()]));
        // A polygon has no fixed number of sides, so the codes stay empty and each edge gets the
        // same polygon code.
        return make_punch_outline_flat(owner, sketch_plane, origin, axis_direction, axis_to_align, edges, {}, true,
                                       punch_polygon_side_code);
    });
}

namespace {

// Straight sides P0→P1 and P2→P3, half circles P1→P2 and P3→P0 bulging
// outwards beyond the corners.
std::vector<EDGE*> punch_obround_edges(const std::array<SPAposition, 4>& corners)
{
    const SPAposition& p0 = corners[0];
    const SPAposition& p1 = corners[1];
    const SPAposition& p2 = corners[2];
    const SPAposition& p3 = corners[3];
    // Both ends use the radius measured between P3 and P0. The arcs are true half circles only if
    // the corners form a rectangle, with P1 to P2 as long as P0 to P3.
    const double radius = (p3 - p0).len() / 2.0;
    const double side = (p1 - p0).len();
    // Must come before the division by side below. The negated comparisons refuse NaN too.
    if (!(radius > SPAresabs) || !(side > SPAresabs))
        refuse_punch_outline("the obround has no width or no length");
    const SPAvector along = (p1 - p0) / side;  // from the P0/P3 end towards the P1/P2 end
    // Each apex lies one radius beyond the middle of its end. For corners (0, 0), (10, 0), (10,
    // 4), (0, 4) the radius is 2, apex_a is (-2, 2) and apex_b is (12, 2), so the obround is 14
    // long over all.
    const SPAposition apex_a = interpolate(0.5, p0, p3) - radius * along;
    const SPAposition apex_b = interpolate(0.5, p1, p2) + radius * along;
    std::vector<EDGE*> edges;
    edges.push_back(punch_outline_line(p0, p1));
    EDGE* arc = nullptr;
    // The arc is given by start, a point on the way and end; the apex in the middle makes it bulge
    // outwards. The edges are made head to tail, P0, P1, P2, P3 and back to P0, so that they form
    // one closed loop.
    raise_failed_punch_outline_step(api_curve_arc_3pt(p1, apex_b, p2, false, arc));
    edges.push_back(arc);
    edges.push_back(punch_outline_line(p2, p3));
    arc = nullptr;
    raise_failed_punch_outline_step(api_curve_arc_3pt(p3, apex_a, p0, false, arc));
    edges.push_back(arc);
    return edges;
}

std::vector<EDGE*> punch_rectangle_edges(const std::array<SPAposition, 4>& corners)
{
    std::vector<EDGE*> edges;
    for (std::size_t i = 0; i < 4; ++i)
        edges.push_back(punch_outline_line(corners[i], corners[(i + 1) % 4]));
    return edges;
}

}  // namespace

outcome create_punch_outline_obround(feature* owner, ENTITY* sketch_plane, const std::array<SPAposition, 4>& corners,
                                     const VERTEX_REFERENCE& origin, const VERTEX_REFERENCE& axis_direction,
                                     flat_object*& out)
{
    return run_punch_outline_build(out, [&] {
        // Two lines and two arcs make four edges, as many as a rectangle has, so the rectangle's
        // code table serves here too.
        return make_punch_outline_flat(owner, sketch_plane, origin, axis_direction, 0, punch_obround_edges(corners),
                                       punch_rectangle_side_codes, false, 0);
    });
}

outcome rebuild_punch_outline_stretched(flat_object* flat, const std::array<SPAposition, 4>& corners, bool rounded)
{
    return api_run([&] {
        if (flat == nullptr)
            refuse_punch_outline("there is no outline to rebuild");
        // The edges are made before build_Body1D is entered, so corners that are refused stop the
        // work while the flat still holds its old body.
        raise_failed_punch_outline_step(
            flat->build_Body1D(rounded ? punch_obround_edges(corners) : punch_rectangle_edges(corners)));
        // The marks sit on edges, so the edges of the new body need their own.
        mark_punch_outline_edges(flat, punch_rectangle_side_codes, false, 0);
    });
}

outcome rebuild_punch_outline_polygon(flat_object* flat, const std::vector<SPAposition>& points)
{
    return api_run([&] {
        if (flat == nullptr)
            refuse_punch_outline("there is no outline to rebuild");
        if (points.size() < 3)
            refuse_punch_outline("a polygon needs at least three points");
        std::vector<EDGE*> edges;
        for (std::size_t i = 0; i < points.size(); ++i)
            edges.push_back(punch_outline_line(points[i], points[(i + 1) % points.size()]));
        // Reached only after the point count and each line have been accepted; until then the flat
        // is not touched.
        raise_failed_punch_outline_step(flat->build_Body1D(edges));
        ENTITY_LIST listed;
        raise_failed_punch_outline_step(api_get_edges(flat->get_Body1D(), listed));
        for (ENTITY* edge : listed)
            new punch_attribute(edge, punch_polygon_side_code);
    });
}

bool refit_punch_outline_circle(BODY* outline, const SPAposition& centre, const SPAposition& rim)
{
    ENTITY_LIST edges;
    // The first listed edge is taken as the circle, so this is meant for a body that holds just
    // that one edge.
    if (outline == nullptr || !api_get_edges(outline, edges).ok() || edges.count() < 1)
        return false;
    auto* circle = static_cast<EDGE*>(edges[0]);
    SPAposition at_centre, at_rim;
    // A circle already in place within tolerance is left unmodified. The rim point is compared as
    // well as the centre, so a circle of the right size whose rim point lies elsewhere is still
    // modified. One that cannot be read also goes on to the modification.
    if (api_qvl_get_circle_edge(circle, at_centre, at_rim).ok() && is_equal(at_centre, centre) && is_equal(at_rim, rim))
        return true;
    return api_qvl_modify_circle_edge(circle, centre, rim).ok();
}
