// The sketch's profile and the flat's outline kept in step: the profile
// builds the outline, the outline is read back into the profile, edits are
// pushed into it and the part is regenerated from it.

#include "sketch/sketch_feature.h"

#include "geometry/vector/vector_geometry.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/objects/regeneration_report.h"
#include "model/operations/edge_vertex_changes.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "sketch/constraint_marks.h"
#include "sketch/sketch_vertex_dimensions.h"

#include <cmath>

namespace {

// Below this a radius builds a straight edge.
constexpr double straight_radius = 1e-8;

// How far a vertex may stand off its arc's circle by round-off alone.
constexpr double arc_round_off = 1e-9;

outcome refused(const std::string& why)
{
    return api_run([&] { sys_error(KERN_BAD_ARGUMENT, why); });
}

// Whether the vertex at p stands on the circles of the arcs beside it, to
// their round-off.
bool lies_on_arcs(const sketch_feature& sketch, int vertex, const SPAposition& p)
{
    const int n = sketch.get_VertexCount();
    for (const int side : {(vertex + n - 1) % n, vertex}) {
        const double r = sketch.get_Radius(side);
        if (r != 0.0 && std::fabs(distance_to_point(p, sketch.get_ArcCenter(side)) - r) > arc_round_off)
            return false;
    }
    return true;
}

}  // namespace

void sketch_feature::refill_EntityLists()
{
    backup();
    vertex_entities_.clear();
    edge_entities_.clear();
    BODY* outline = flat_ != nullptr ? flat_->get_Body1D() : nullptr;
    if (outline == nullptr)
        return;
    ENTITY_LIST vertices;
    ENTITY_LIST edges;
    get_vertices(outline, vertices);
    get_edges(outline, edges);
    for (ENTITY* v : vertices)
        vertex_entities_.push_back(static_cast<VERTEX*>(v));
    for (ENTITY* e : edges)
        edge_entities_.push_back(static_cast<EDGE*>(e));
}

void sketch_feature::read_SegmentFromEdge(int i, EDGE* edge)
{
    const SPAposition mid = edge->mid_pos();
    const CURVE* curve = edge->geometry();
    if (curve != nullptr && is_ELLIPSE(curve)) {
        const SPAposition centre = static_cast<const ELLIPSE*>(curve)->centre();
        store_Radius(i, distance_to_point(centre, mid));
        store_ArcCenter(i, centre);
    } else {
        store_Radius(i, 0.0);
        store_ArcCenter(i, mid);
    }
    store_MidPoint(i, mid);
}

outcome sketch_feature::rebuild_Wire(bool operation, bool snap, bool reject_duplicates, bool update_snap_points,
                                     int snap_mask)
{
    if (flat_ == nullptr)
        return refused("the sketch has no flat object");
    if (!arrays_exist_ || count_ < 3)
        return refused("a sketch profile needs at least 3 vertices");
    for (int i = 0; i < count_; ++i) {
        const SPAposition p = get_VertexPosition(i);
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || !std::isfinite(p.z()) || !std::isfinite(get_Radius(i)))
            return refused("a sketch profile position is not a number");
    }
    const int n = count_;
    return api_run([&] {
        if (!dimensions_owned_ || static_cast<int>(dimensions_.size()) != n)
            create_VertexDimensions(n);
        backup();
        wire_valid_ = false;
        if (!runs_Counterclockwise()) {
            if (is_on_part_base_plane())
                reverse_Vertices_keep_first();
            else
                reverse_Vertices_keep_first_segment();
            update_VertexDimensions();
        }
        std::vector<EDGE*> edges;
        for (int i = 0; i < n; ++i) {
            const SPAposition start = get_VertexPosition(i);
            const SPAposition end = get_VertexPosition((i + 1) % n);
            EDGE* edge = nullptr;
            const outcome made = std::fabs(get_Radius(i)) >= straight_radius
                                     ? api_curve_arc_3pt(start, get_MidPoint(i), end, false, edge)
                                     : api_curve_line(start, end, edge);
            if (!made.ok() || edge == nullptr)
                sys_error(made.ok() ? KERN_BAD_ARGUMENT : made.error_number(),
                          "sketch segment " + std::to_string(i) + ": " + made.message());
            edges.push_back(edge);
        }
        for (int i = 0; i < n; ++i)
            read_SegmentFromEdge(i, edges[static_cast<std::size_t>(i)]);
        allocate_DisplayPoints(n);
        flat_->set_AxisToAlign(0);
        flat_->set_Operation(operation);
        const outcome built = flat_->build_Body1D(edges);
        if (!built.ok())
            sys_error(built.error_number(), built.message());
        refill_EntityLists();
        if (operation && flat_->get_OriginReference().is_set() && flat_->get_AxisDirectionReference().is_set() &&
            vertex_entities_.size() >= 2) {
            new constraint_dimension2d(vertex_entities_[0], 0.0, 1);
            new constraint_dimension2d(vertex_entities_[1], 0.0, 1);
        }
        if (!commit_Edit(true))
            sys_error(KERN_BAD_ARGUMENT, "the sketch's part could not be regenerated");
        for (int i = 0; i < count_; ++i)
            (void)set_VertexPosition(i, get_VertexPosition(i), snap, reject_duplicates, update_snap_points, snap_mask);
        update_VertexDimensions();
        wire_valid_ = true;
    });
}

bool sketch_feature::read_from_Body()
{
    if (flat_ == nullptr || !arrays_exist_ || flat_->get_Body1D() == nullptr)
        return false;
    refill_EntityLists();
    const int n = static_cast<int>(vertex_entities_.size());
    count_ = n;
    ensure_Capacity(n);
    for (int i = 0; i < n; ++i)
        positions_[static_cast<std::size_t>(i)] = vertex_entities_[static_cast<std::size_t>(i)]->position();
    for (int i = 0; i < n && i < static_cast<int>(edge_entities_.size()); ++i)
        read_SegmentFromEdge(i, edge_entities_[static_cast<std::size_t>(i)]);
    return true;
}

bool sketch_feature::apply_to_Body()
{
    if (flat_ == nullptr || !arrays_exist_)
        return false;
    bool moved = true;
    const int vertices = std::min(count_, static_cast<int>(vertex_entities_.size()));
    for (int i = 0; i < vertices; ++i) {
        VERTEX* v = vertex_entities_[static_cast<std::size_t>(i)];
        const SPAposition target = get_VertexPosition(i);
        if (distance_to_point(v->position(), target) > 0.0)
            moved = flat_->move_OutlineVertex(v, target, false) && moved;
    }
    const int edges = std::min(count_, static_cast<int>(edge_entities_.size()));
    for (int i = 0; i < edges; ++i) {
        if (get_Radius(i) == 0.0)
            continue;
        SPAposition centre;
        SPAunit_vector normal;
        double radius = 0.0;
        if (!compute_SegmentCircle(i, centre, normal, radius))
            continue;
        (void)api_qvl_modify_ellipse_edge(edge_entities_[static_cast<std::size_t>(i)], get_ArcCenter(i),
                                          get_VertexPosition(i), normal);
    }
    return moved;
}

bool sketch_feature::commit_Edit(bool new_wire, std::vector<std::string>* met)
{
    if (!apply_to_Body())
        return false;
    smpart* part = get_SMPart();
    if (part != nullptr) {
        const bool plate = flat_ != nullptr && flat_->get_Operation();
        const RegenerationResult result = !plate     ? regenerate_part(part)
                                          : new_wire ? regenerate_new_feature(part, this)
                                                     : regenerate_part(part, this);
        if (met != nullptr)
            *met = result.messages;
        // An edit is refused, and the user is told which feature failed; a
        // new wire's refusal is its maker's to report.
        if (result.status.is_error()) {
            if (!new_wire)
                show_regeneration_messages(result.messages);
            return false;
        }
    }
    if (!read_from_Body())
        return false;
    update_VertexDimensions();
    fill_DisplayPoints();
    return true;
}

// P goes onto the arcs that meet at the vertex: the crossing of both
// circles nearer to P, or radially onto the one arc, where the vertex's
// locked dimension then keeps its value if the circle allows.
bool sketch_feature::fit_to_Arcs(int vertex, SPAposition& p) const
{
    if (count_ <= 0)
        return false;
    const int arriving = (vertex + count_ - 1) % count_;
    const double ra = get_Radius(arriving);
    const double rl = get_Radius(vertex);
    if (ra == 0.0 && rl == 0.0)
        return false;
    if (ra != 0.0 && rl != 0.0) {
        SPAposition first, second;
        const int met = intersect_circles(get_ArcCenter(arriving), ra, get_ArcCenter(vertex), rl,
                                          SPAvector(0.0, 0.0, 1.0), first, second);
        if (met == 0)
            return false;
        p = distance_to_point(first, p) < distance_to_point(second, p) ? first : second;
        return true;
    }
    const SPAposition c = ra != 0.0 ? get_ArcCenter(arriving) : get_ArcCenter(vertex);
    const double r = ra != 0.0 ? ra : rl;
    const SPAvector out = p - c;
    if (out.len() <= 0.0)
        return false;
    p = c + (r / out.len()) * out;
    if (const sketch_vertex_dimensions* d = get_VertexDimensions(vertex))
        (void)d->constrain_DragPosition(c, r, p);
    return true;
}

regen_status sketch_feature::regenerate_placement()
{
    if (follow_origin_)
        regenerate_OriginSource();
    regen_status status(regen_status::DONE, this);
    if (flat_ == nullptr)
        return {regen_status::MISSING_INPUT, this};
    if (flat_->get_Body1D() == nullptr)
        return status;
    if (!arrays_exist_) {
        refill_EntityLists();
        allocate_ProfileArrays(static_cast<int>(vertex_entities_.size()));
        count_ = static_cast<int>(vertex_entities_.size());
        (void)read_from_Body();
        allocate_DisplayPoints(count_);
        if (!dimensions_owned_ || static_cast<int>(dimensions_.size()) != count_)
            create_VertexDimensions(count_);
        update_VertexDimensions();
    }
    refill_EntityLists();
    count_ = static_cast<int>(vertex_entities_.size());
    ensure_Capacity(count_);
    bool collinear = false;
    for (int u = 0; u < count_; ++u) {
        SPAposition p = vertex_entities_[static_cast<std::size_t>(u)]->position();
        // A vertex already on its arcs, to their round-off, stays where it
        // is: put onto a circle of radius 4000 again it would move by that
        // round-off (1e-12), and an arc over a short chord beside it turns
        // by the chord's tilt, its centre moving by the radius over the
        // chord times as much, so that each regeneration (a redo's too)
        // would leave the arc somewhere else.
        // Judged on the circles alone: a corner's locked dimension (the
        // Sketch Variables panel locks the one last typed) bends a drag's
        // fitting, and would carry a corner already on its arc elsewhere.
        if (SPAposition fitted = p; !lies_on_arcs(*this, u, p) && fit_to_Arcs(u, fitted))
            p = fitted;
        if (!set_VertexPosition(u, p))
            collinear = true;
    }
    if (!apply_to_Body() || !read_from_Body())
        return {regen_status::MISSING_INPUT, this};
    // A sketch that cannot follow its moved origin fails the stage with its
    // reason, so that the change that moved the origin is refused rather
    // than leaving the sketch where it no longer fits.
    if (const std::optional<std::string> refusal = follow_Origin()) {
        report_regeneration_problem(*refusal);
        return {regen_status::GEOMETRY_FAILED, this};
    }
    fill_DisplayPoints();
    // The views' handles follow the outline once it exists.
    if (!handles_exist_ || handle_count_ != count_)
        create_Handles(count_);
    if (!segment_dimensions_exist_ || segment_dimension_count_ != count_)
        create_SegmentDimensions(count_);
    update_display();
    if (collinear)
        return {regen_status::PART_FAILED, this};
    return status;
}
