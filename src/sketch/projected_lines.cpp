/*
 * Brings points from a flat's edge, another construction line or stored positions onto a sketch
 * plane as the start and end of a line. Each kind's fill_Points refreshes first_, second_ and
 * source_direction_, and the base class does the rest: regenerate_placement copies the points for
 * a flat-view line, regenerate_end projects them for a model-view one. The constructors of the
 * kinds set their own fields and then call finish_Construction, which runs the first stage and, if
 * that succeeds, the second.
 */
#include "sketch/projected_lines.h"

#include "model/objects/flat_object.h"
#include "model/objects/mapping_attribs.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "sketch/sketch_plane.h"

#include <cmath>

KERNEL_ENTITY_DEF_RECORD(projected_line, "projected_line")
KERNEL_ENTITY_DEF_RECORD(projected_edge, "projected_edge")
KERNEL_ENTITY_DEF_RECORD(projected_construction_line, "projected_construction_line")
KERNEL_ENTITY_DEF_RECORD(projected_positions, "projected_positions")

namespace {

// Saved in the record as the curve kind, so the numbers must not change. The default 0 means
// neither, and fill_Points then fails.
constexpr int projected_curve_straight = 1;
constexpr int projected_curve_ellipse = 2;

// The normal of the sketch plane a flat was built on; +z without one.
SPAvector flat_plane_normal(const flat_object* flat)
{
    ENTITY* plane = flat != nullptr ? flat->get_SketchPlane() : nullptr;
    if (is_sketch_plane(plane))
        return static_cast<const sketch_plane*>(plane)->get_Normal();
    return {0.0, 0.0, 1.0};
}

// The vertex reference of an outline vertex, through its map when it has one.
VERTEX_REFERENCE outline_vertex_reference(VERTEX* v, int side)
{
    // The map supplies the vertex and generation count, but the side stays the caller's, so both
    // ends carry the side of their edge.
    if (const vertexmap* map = find_vertexmap(v)) {
        const VERTEX_REFERENCE mapped = map->get_VertexReference();
        return {mapped.get_Vertex(), mapped.get_GenerationCount(), side};
    }
    return {v, 0, side};
}

}  // namespace

// ---- projected_line ------------------------------------------------------------------------------------------

projected_line::projected_line(sketch_plane* plane, int view_type, int projection)
    : construction_line(plane, true), view_type_(view_type), projection_(projection)
{
    set_Infinite(false);
}

// To be called from the constructor of the concrete kind: inside projected_line's own constructor
// the virtual fill_Points would still be the base version, which returns false.
void projected_line::finish_Construction()
{
    regen_status status = regenerate_placement();
    if (!status.is_error())
        status = regenerate_end();
    if (status.is_error())
        set_Invalid(true);
}

regen_status projected_line::regenerate_placement()
{
    if (get_SketchPlane() == nullptr)
        return {regen_status::MISSING_INPUT, this};
    // A model-view line is placed later, by regenerate_end, so its points are not filled here.
    if (view_type_ == projected_in_model_view)
        return {regen_status::DONE, this};
    if (view_type_ != projected_in_flat_view || !fill_Points())
        return {regen_status::MISSING_INPUT, this};
    set_StartPosition(first_);
    set_EndPosition(second_);
    return {regen_status::DONE, this};
}

regen_status projected_line::regenerate_end()
{
    if (view_type_ != projected_in_model_view || get_SketchPlane() == nullptr)
        return construction_line::regenerate_end();
    if (!fill_Points())
        return {regen_status::MISSING_INPUT, this};
    const regen_status projected = project();
    update_display();
    return projected;
}

// Works in model space and changes to sketch coordinates only at the end, so the tolerance test
// compares sketch positions.
regen_status projected_line::project()
{
    const sketch_plane* plane = get_SketchPlane();
    const SPAposition origin = plane->get_Origin();
    const SPAvector normal = plane->get_Normal();
    const SPAvector d = source_direction_;
    SPAposition a = first_;
    SPAposition b = second_;
    if (projection_ == projection_straight) {
        // Takes off the height above the plane: with the origin at zero and normal (0, 0, 1), the
        // point (3, 4, 5) becomes (3, 4, 0).
        a = a - ((a - origin) % normal) * normal;
        b = b - ((b - origin) % normal) * normal;
    } else if (projection_ == projection_along_source_normal) {
        const double along = d % normal;
        // A direction parallel to the plane does not lead onto it, and the division below would be
        // by almost zero.
        if (std::fabs(along) < SPAresnor)
            return {regen_status::MISSING_INPUT, this};
        // Slides the point along d onto the plane. With the origin at zero, normal (0, 0, 1) and d
        // = (0, 0.6, 0.8), the point (0, 0, 8) moves by -8 / 0.8 = -10 times d to (0, -6, 0).
        a = a + (((origin - a) % normal) / along) * d;
        b = b + (((origin - b) % normal) / along) * d;
    } else if (projection_ == projection_onto_plane_meeting) {
        const SPAvector l = d * normal;
        const double l2 = l % l;
        // Parallel planes have no single line of meeting. l2 is a squared length, hence the
        // squared tolerance.
        if (l2 < SPAresnor * SPAresnor)
            return {regen_status::MISSING_INPUT, this};
        // h1 and h2 place the two planes along their normals, and q is a point on both. With d =
        // (1, 0, 0), normal (0, 0, 1), origin zero and a = (5, 2, 3), l is (0, -1, 0), h1 is 5, h2
        // is 0, q is (5, 0, 0) and a ends at (5, 2, 0). The source's plane is taken through a
        // alone, so b is expected to lie on it too.
        const double h1 = d % (a - SPAposition(0.0, 0.0, 0.0));
        const double h2 = normal % (origin - SPAposition(0.0, 0.0, 0.0));
        const SPAposition q = SPAposition(0.0, 0.0, 0.0) + (h1 * (normal * l) + h2 * (l * d)) * (1.0 / l2);
        const SPAvector u = normalise(l);
        a = q + ((a - q) % u) * u;
        b = q + ((b - q) % u) * u;
    } else {
        return {regen_status::MISSING_INPUT, this};
    }
    const SPAtransf to_sketch = plane->get_ModelToSketchTransform();
    const SPAposition start = a * to_sketch;
    const SPAposition end = b * to_sketch;
    // REPEAT is reported only when an end moved by more than SPAresabs. Without this test an
    // unchanged line would ask for another pass each time.
    if (distance_to_point(start, get_StartPosition()) <= SPAresabs &&
        distance_to_point(end, get_EndPosition()) <= SPAresabs)
        return {regen_status::DONE, this};
    set_StartPosition(start);
    set_EndPosition(end);
    return {regen_status::REPEAT, this};
}

bool projected_line::get_DisplayText(IVMDisplayObject* /*object*/, std::string& text, int /*flag*/)
{
    text = view_type_ == projected_in_flat_view ? "Projected Line (2D)" : "Projected Line (3D)";
    return true;
}

// ---- projected_edge ------------------------------------------------------------------------------------------

projected_edge::projected_edge(sketch_plane* plane, int view_type, int projection, const EDGE_REFERENCE& edge)
    : projected_line(plane, view_type, projection), edge_(edge.get_Edge()),
      edge_generation_(edge.get_GenerationCount()), edge_side_(edge.get_Side())
{
    if (edge_ != nullptr) {
        // The ends get references of their own because fill_Points finds a straight edge through
        // its vertices, not its geometry.
        const VERTEX_REFERENCE start = outline_vertex_reference(edge_->start(), edge_side_);
        const VERTEX_REFERENCE end = outline_vertex_reference(edge_->end(), edge_side_);
        start_vertex_ = start.get_Vertex();
        start_generation_ = start.get_GenerationCount();
        start_side_ = start.get_Side();
        end_vertex_ = end.get_Vertex();
        end_generation_ = end.get_GenerationCount();
        end_side_ = end.get_Side();
        // Decided once, at creation. Another kind of curve leaves 0, and the line comes out marked
        // invalid.
        if (is_STRAIGHT(edge_->geometry()))
            curve_kind_ = projected_curve_straight;
        else if (is_ELLIPSE(edge_->geometry()))
            curve_kind_ = projected_curve_ellipse;
    }
    // Comes last, as fill_Points reads the references and the curve kind set above.
    finish_Construction();
}

bool projected_edge::fill_Points()
{
    const EDGE_REFERENCE edge(edge_, edge_generation_, edge_side_);
    source_direction_ = flat_plane_normal(edge.get_FlatObject());
    if (curve_kind_ == projected_curve_straight) {
        const VERTEX_REFERENCE start(start_vertex_, start_generation_, start_side_);
        const VERTEX_REFERENCE end(end_vertex_, end_generation_, end_side_);
        if (get_ViewType() == projected_in_model_view)
            return start.get_ModelPosition(first_) && end.get_ModelPosition(second_);
        return start.get_Position(first_) != VERTEX_REFERENCE::not_found &&
               end.get_Position(second_) != VERTEX_REFERENCE::not_found;
    }
    if (curve_kind_ == projected_curve_ellipse) {
        const EDGE* found = edge.find_edge();
        const flat_object* flat = edge.get_FlatObject();
        // The edge is looked up again at each filling and may no longer be the curve it was at
        // creation, so its type is checked before the cast.
        if (found == nullptr || !is_ELLIPSE(found->geometry()) || flat == nullptr)
            return false;
        SPAposition centre = static_cast<const ELLIPSE*>(found->geometry())->centre();
        // The edge may sit in a body of its own (a bent copy, a moved
        // solid): the body it belongs to places it in the model, as the
        // straight edges' vertices are placed.
        if (get_ViewType() == projected_in_model_view)
            centre = centre * get_owner_body_transf(found);
        // The line has no length, and projection keeps it so because both points go through the
        // same steps.
        first_ = centre;
        second_ = centre;
        return true;
    }
    return false;
}

// Reaches further than references: it also asks whether the edge's flat and feature depend on the
// list, where references only looks for the feature itself.
bool projected_edge::depends_on(const ENTITY_LIST& list) const
{
    if (list.contains(this))
        return true;
    const EDGE_REFERENCE edge(edge_, edge_generation_, edge_side_);
    if (edge.is_set()) {
        if (list.contains(edge_))
            return true;
        const flat_object* flat = edge.get_FlatObject();
        if (flat != nullptr && flat->depends_on(list))
            return true;
        if (feature* f = edge.get_Feature(); f != nullptr && f->depends_on(list))
            return true;
    }
    return projected_line::depends_on(list);
}

bool projected_edge::references(const ENTITY_LIST& list, int flag) const
{
    if (list.contains(this))
        return true;
    const EDGE_REFERENCE edge(edge_, edge_generation_, edge_side_);
    if (feature* f = edge.is_set() ? edge.get_Feature() : nullptr; f != nullptr && list.contains(f))
        return true;
    return projected_line::references(list, flag);
}

// ---- projected_construction_line -----------------------------------------------------------------------------

projected_construction_line::projected_construction_line(sketch_plane* plane, int view_type, int projection,
                                                         construction_line* source)
    : projected_line(plane, view_type, projection), source_(source)
{
    finish_Construction();
}

bool projected_construction_line::fill_Points()
{
    if (source_ == nullptr)
        return false;
    // Copied at each filling, so the line follows its source and the constructor's finite setting
    // is replaced.
    set_Infinite(source_->is_Infinite());
    const sketch_plane* source_plane = source_->get_SketchPlane();
    source_direction_ = source_plane != nullptr ? SPAvector(source_plane->get_Normal()) : SPAvector(0.0, 0.0, 1.0);
    if (get_ViewType() == projected_in_model_view) {
        first_ = source_->get_VisibleStart();
        second_ = source_->get_VisibleEnd();
    } else {
        // These are sketch coordinates on the source's plane, taken over unchanged as coordinates
        // on this one.
        first_ = source_->get_StartPosition();
        second_ = source_->get_EndPosition();
    }
    return true;
}

bool projected_construction_line::depends_on(const ENTITY_LIST& list) const
{
    if (list.contains(this))
        return true;
    if (source_ != nullptr && source_->get_SketchPlane() != nullptr && source_->get_SketchPlane()->depends_on(list))
        return true;
    return projected_line::depends_on(list);
}

bool projected_construction_line::references(const ENTITY_LIST& list, int flag) const
{
    return list.contains(this) || (source_ != nullptr && list.contains(source_)) ||
           projected_line::references(list, flag);
}

// ---- projected_positions -------------------------------------------------------------------------------------

projected_positions::projected_positions(sketch_plane* plane, int view_type, int projection, const SPAposition& first,
                                         const SPAposition& second)
    : projected_line(plane, view_type, projection), stored_first_(first), stored_second_(second)
{
    finish_Construction();
}

bool projected_positions::fill_Points()
{
    set_Infinite(false);
    // Stored positions have no source plane, so +z stands in. On a plane that contains the z
    // direction, projection 1 therefore reports missing input.
    source_direction_ = SPAvector(0.0, 0.0, 1.0);
    if (get_ViewType() == projected_in_model_view) {
        first_ = stored_first_;
        second_ = stored_second_;
    } else {
        // Made in the flat view the model positions mean nothing on the
        // plane: the line collapses to the plane origin.
        first_ = SPAposition(0.0, 0.0, 0.0);
        second_ = SPAposition(0.0, 0.0, 0.0);
    }
    return true;
}

// Hooked into the record's field table. The test turns away infinities as well as NaN, either of
// which would spread through the arithmetic in project.
void projected_positions::check_Positions(int /*version*/)
{
    for (const SPAposition* p : {&stored_first_, &stored_second_})
        if (!std::isfinite(p->x()) || !std::isfinite(p->y()) || !std::isfinite(p->z()))
            sys_error(SAT_BAD_DATA, "projected_positions: a position is not a number");
}

// On failure the caller's pointer is left untouched. Success does not mean the line is usable: if
// its points cannot be found it is still made and handed back, marked invalid.
outcome api_qvl_create_projected_edge(sketch_plane* plane, int view_type, int projection, const EDGE_REFERENCE& edge,
                                      projected_edge** out)
{
    projected_edge* made = nullptr;
    const outcome result = api_run([&] {
        if (plane == nullptr || !edge.is_set())
            sys_error(KERN_BAD_ARGUMENT, "a projected edge needs a sketch plane and an edge");
        made = new projected_edge(plane, view_type, projection, edge);
    });
    if (result.ok() && out != nullptr)
        *out = made;
    return result;
}
