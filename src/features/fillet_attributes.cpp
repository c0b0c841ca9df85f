/*
 * Links entities to the fillet feature that made them, and keeps for each corner of a fillet the
 * geometry its preview and radius dimensions are computed from. update_Corner reads the two edges
 * at the corner into stored points, vectors and sweeps and sets kind_. update_display and
 * place_Dimensions then solve the fillet from that stored data through solve_OwnersFillet, without
 * going back to the edges, so they show the state of the last successful update_Corner.
 */
#include "features/fillet_attributes.h"

#include "features/corner_designer_defaults.h"
#include "features/corner_display_seam.h"
#include "features/corner_rounding.h"
#include "features/corner_vertex_locate.h"
#include "features/corner_walk.h"
#include "features/feature_dimension_rows.h"
#include "features/fillet_arc_solvers.h"
#include "features/fillet_feature.h"
#include "model/design/feature.h"
#include "model/framework/find_attrib.h"
#include "model/objects/flat_object.h"
#include "model/part/smpart.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"

#include <cmath>

KERNEL_ENTITY_DEF_RECORD(fillet_attribute, "fillet_attribute")
KERNEL_ENTITY_DEF_RECORD(ATTRIB_FILLETDATA, "ATTRIB_FILLETDATA")

bool is_fillet_attribute(const ENTITY* e) { return is_type<fillet_attribute>(e); }
bool is_ATTRIB_FILLETDATA(const ENTITY* e) { return is_type<ATTRIB_FILLETDATA>(e); }

fillet_attribute* find_fillet_attribute(const ENTITY* entity) { return find_first_attrib<fillet_attribute>(entity); }

ATTRIB_FILLETDATA* find_ATTRIB_FILLETDATA(const ENTITY* entity) { return find_first_attrib<ATTRIB_FILLETDATA>(entity); }

// Continues after the given one, so that starting from find_ATTRIB_FILLETDATA a caller can walk
// the data of several corners on one entity.
ATTRIB_FILLETDATA* find_next_ATTRIB_FILLETDATA(const ATTRIB_FILLETDATA* after) { return find_following_attrib(after); }

// ---- fillet_attribute -------------------------------------------------------

fillet_attribute::fillet_attribute(ENTITY* owner, fillet_feature* made_by) : attrib_qvl(owner), feature_(made_by) {}

// Both pieces of a split entity name the same feature afterwards; a piece that already carries an
// attribute keeps its own.
void fillet_attribute::split_owner(ENTITY* new_entity)
{
    if (new_entity != nullptr && find_fillet_attribute(new_entity) == nullptr)
        new fillet_attribute(new_entity, feature_);
}

// Only an owner that disappears hands its attribute on, and only to an entity without one, so a
// merge leaves no second attribute on the survivor.
void fillet_attribute::merge_owner(ENTITY* other, bool owner_deleted)
{
    if (owner_deleted && other != nullptr && find_fillet_attribute(other) == nullptr)
        move(other);
}

// ---- ATTRIB_FILLETDATA ------------------------------------------------------

namespace {

constexpr double corner_data_zero = 1e-8;

// What read_edge_data finds out about one edge. For a curve that is neither straight nor an
// ellipse nothing is written, so point and vector keep what the caller put in and known stays
// false.
struct EdgeData {
    bool is_arc = false;
    bool known = false;
    SPAposition point;
    SPAvector vector;
    double sweep = 0.0;
};

// A line as its corner end and the vector to its far end; a circular arc
// as its centre and the normal about which it turns away from the corner.
bool read_edge_data(EDGE* edge, const SPAposition& corner_at, EdgeData& data)
{
    const SPAtransf to_model = get_owner_body_transf(edge);
    const SPAposition start = edge->start_pos() * to_model;
    const SPAposition end = edge->end_pos() * to_model;
    // When neither end equals the corner, the start is taken for the corner end.
    const bool corner_is_end = is_equal(end, corner_at);
    if (is_STRAIGHT(edge->geometry())) {
        data.point = corner_is_end ? end : start;
        data.vector = (corner_is_end ? start : end) - data.point;
        data.known = true;
        return true;
    }
    if (is_ELLIPSE(edge->geometry())) {
        const ellipse& e = static_cast<const ELLIPSE*>(edge->geometry())->def();
        // Only a full circle's curve has one radius for the arc solvers; a true ellipse is
        // refused.
        if (std::abs(e.radius_ratio - 1.0) >= corner_data_zero)
            return false;
        SPAvector normal = SPAvector(e.normal) * to_model;
        // The normal must be the one about which the arc leaves the corner. A reversed edge runs
        // against its curve, and a corner at the edge's end is left against the edge, so each
        // turns the normal round and both together cancel out.
        if (edge->sense() == REVERSED)
            normal = -normal;
        if (corner_is_end)
            normal = -normal;
        data.point = e.centre * to_model;
        data.vector = SPAvector(normalise(normal));
        // For a quarter arc from (1,0) to (0,1) about +z with the corner at (0,1), the normal has
        // become -z and the turn back to (1,0) is a quarter. About +z it would come out as three
        // quarters.
        data.sweep = turn_about(corner_at - data.point, (corner_is_end ? start : end) - data.point, normalise(normal));
        data.is_arc = true;
        data.known = true;
        return true;
    }
    return true;  // kept as it was: the rounding itself refuses such a corner
}

}  // namespace

ATTRIB_FILLETDATA::ATTRIB_FILLETDATA() = default;

ATTRIB_FILLETDATA::ATTRIB_FILLETDATA(fillet_feature* owner, const VERTEX_REFERENCE& corner)
    : corner_data_attrib(owner, corner)
{
    // A corner is drawn for its whole life; one read from a file gets its
    // object at its first show.
    corner_display_objects().create(this);
}

// Members are copied one by one: a new one has to be added here or a copy keeps its default.
void ATTRIB_FILLETDATA::copy_fields(const ATTRIB_FILLETDATA& from)
{
    copy_CornerFields(from);
    arc_ = from.arc_;
    kind_ = from.kind_;
    edge1_point_ = from.edge1_point_;
    edge1_vector_ = from.edge1_vector_;
    edge2_point_ = from.edge2_point_;
    edge2_vector_ = from.edge2_vector_;
    edge1_sweep_ = from.edge1_sweep_;
    edge2_sweep_ = from.edge2_sweep_;
    used_radius_ = from.used_radius_;
    preview_flat_ = from.preview_flat_;
    preview_model_ = from.preview_model_;
    preview_offset_ = from.preview_offset_;
    has_preview_ = from.has_preview_;
}

fillet_feature* ATTRIB_FILLETDATA::owner_feature() const
{
    return is_fillet_feature(entity()) ? static_cast<fillet_feature*>(entity()) : nullptr;
}

const feature* ATTRIB_FILLETDATA::corner_Owner() const { return owner_feature(); }

// Works on local data and stores the geometry and kind_ only once both edges were read, so a
// refused edge cannot leave one side new and the other old. The corner handed back is null
// whenever the result is false.
bool ATTRIB_FILLETDATA::update_Corner(VERTEX*& corner)
{
    corner = nullptr;
    CornerWalk walk;
    VERTEX* vertex = locate_Corner(walk);
    if (vertex == nullptr)
        return false;
    EDGE* const corner_edges[2] = {walk.first_edge, walk.second_edge};
    EdgeData data[2];
    data[0] = {false, false, edge1_point_, edge1_vector_};
    data[1] = {false, false, edge2_point_, edge2_vector_};
    for (int i = 0; i < 2; ++i) {
        EDGE* edge = corner_edges[i];
        set_field(i == 0 ? feature1_ : feature2_, feature_of_corner_edge(edge));
        if (!read_edge_data(edge, get_CornerPosition(), data[i]))
            return false;
    }
    edge1_point_ = data[0].point;
    edge1_vector_ = data[0].vector;
    edge2_point_ = data[1].point;
    edge2_vector_ = data[1].vector;
    edge1_sweep_ = data[0].sweep;
    edge2_sweep_ = data[1].sweep;
    // The first word of the kind stands for edge 1: line_arc is a line at edge 1 and an arc at
    // edge 2.
    kind_ = data[0].is_arc ? (data[1].is_arc ? arc_arc : arc_line) : (data[1].is_arc ? line_arc : line_line);
    corner = vertex;
    return true;
}

// Picks the solver by kind_ and brings every result to one form, with first_tangent on edge 1 and
// second_tangent on edge 2.
bool ATTRIB_FILLETDATA::solve_Preview(double& radius, FilletSolution& s) const
{
    SPAunit_vector normal;
    switch (kind_) {
    case line_line:
        return compute_fillet_line_line(edge1_point_, edge1_vector_, edge2_point_, edge2_vector_, radius, s);
    case line_arc:
        if (!compute_fillet_arc_line(edge1_point_, edge1_vector_, edge2_point_, edge2_vector_, radius, s.first_tangent,
                                     s.second_tangent, s.centre, normal, edge2_sweep_))
            return false;
        break;
    // The solver wants the line first, so edge 2 goes in ahead of edge 1 and the two tangents are
    // swapped to match.
    case arc_line:
        if (!compute_fillet_arc_line(edge2_point_, edge2_vector_, edge1_point_, edge1_vector_, radius, s.second_tangent,
                                     s.first_tangent, s.centre, normal, edge1_sweep_))
            return false;
        break;
    case arc_arc:
        if (!compute_fillet_arc_arc(get_CornerPosition(), edge1_point_, edge1_vector_, edge2_point_, edge2_vector_,
                                    radius, s.first_tangent, s.second_tangent, s.centre, normal, edge1_sweep_,
                                    edge2_sweep_))
            return false;
        break;
    default:
        return false;
    }
    // The solver's own normal is not used: for arc_line it is second x first and points the other
    // way. Taken as first x second, the turn from the first tangent to the second is the short
    // one.
    s.normal = normalise((s.first_tangent - s.centre) * (s.second_tangent - s.centre));
    s.corner = get_CornerPosition();
    return true;
}

// The radius is written only after the owner has passed the checks. Success also means
// owner_feature() is not null, which update_display relies on.
bool ATTRIB_FILLETDATA::solve_OwnersFillet(double& radius, FilletSolution& s) const
{
    const fillet_feature* owner = owner_feature();
    if (owner == nullptr || owner->get_Suppressed() != 0 || owner->get_Invalid() != 0)
        return false;
    radius = owner->get_FilletRadius();
    return solve_Preview(radius, s);
}

void ATTRIB_FILLETDATA::update_display()
{
    double radius = 0.0;
    FilletSolution s;
    if (!solve_OwnersFillet(radius, s))
        return;
    const fillet_feature* owner = owner_feature();
    // Comes before the display test, so the radius is remembered even while the display objects
    // are switched off.
    remember_fillet_radius(radius);
    if (!get_ShowDisplayObjects())
        return;
    const flat_object* flat = get_FlatObject();
    // Without a flat the transform is the identity, and the flat and model points coincide.
    const SPAtransf to_model = flat != nullptr ? flat->get_ReferenceToModelTransf() : SPAtransf();
    // The plate is swept from its face by the thickness towards -z
    // (flat_object::sweep_Plate): there lies the sheet's other face.
    const SPAvector offset(0.0, 0.0, -owner->get_Thickness());
    // u is as long as the radius and v is u turned a quarter about the unit normal, so cos(a) u +
    // sin(a) v runs along the arc, from the first tangent at 0 to the second at sweep.
    const SPAvector u = s.first_tangent - s.centre;
    const SPAvector v = SPAvector(s.normal) * u;
    const double sweep = turn_about(u, s.second_tangent - s.centre, s.normal);
    for (int i = 0; i < preview_points; ++i) {
        // Dividing by one less than the count puts the last point exactly on the second tangent:
        // five points over 90 degrees would lie at 0, 22.5, 45, 67.5 and 90. The count must be at
        // least two.
        const double a = sweep * i / (preview_points - 1);
        const SPAposition p = s.centre + std::cos(a) * u + std::sin(a) * v;
        preview_flat_[i] = p;
        preview_model_[i] = p * to_model;
        preview_offset_[i] = (p + offset) * to_model;
    }
    has_preview_ = true;
    corner_display_objects().set_shown(this, true);
}

// Places two radius rows per corner, one to each tangent point, as copies first_copy and
// first_copy + 1. A caller with several corners has to step first_copy by two: 0, 2, 4.
void ATTRIB_FILLETDATA::place_Dimensions(FeatureDimensionRows& rows, int first_copy) const
{
    double radius = 0.0;
    FilletSolution s;
    if (!solve_OwnersFillet(radius, s))
        return;
    const flat_object* flat = get_FlatObject();
    const SPAtransf to_model = flat != nullptr ? flat->get_ReferenceToModelTransf() : SPAtransf();
    const SPAvector plane_normal = SPAvector(0.0, 0.0, 1.0) * to_model;
    const SPAposition ends[2] = {s.first_tangent, s.second_tangent};
    for (int end = 0; end < 2; ++end) {
        // The line lies on the radius itself: no offset from it.
        const SPAvector across = SPAvector(s.normal) * (ends[end] - s.centre);
        rows.place(FeatureDimensionRows::model_view, fillet_feature::radius_id, s.centre * to_model,
                   ends[end] * to_model, across * to_model, plane_normal, 0.0, first_copy + end);
    }
}
