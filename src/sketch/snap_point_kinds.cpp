/*
 * Works out where each kind of snap point lies, in sketch coordinates and in the model, from the
 * source it refers to. Apart from the stored position, a kind keeps a link to its source and asks
 * it on each call, so the point follows later changes to that source. A position counts only when
 * the call returns true; what p holds after false differs from kind to kind. Model positions
 * mostly start from the local one and then apply the sheet thickness, where the flag calls for it,
 * and a transform. The remaining methods copy a point onto another owner with the same source, and
 * tell which entities it relies on.
 */
#include "sketch/snap_point_kinds.h"

#include "features/join_corner_feature.h"
#include "model/design/feature.h"
#include "model/objects/mapping_attribs.h"
#include "model/objects/bend_line.h"
#include "model/objects/flat_object.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "sketch/construction_line.h"
#include "sketch/punch_centres.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_types.h"

#include <cmath>
#include <numbers>

// Each kind declared with KERNEL_ENTITY_DECL in the header has its matching definition here, under
// a string equal to its class name. A new kind needs a line of its own.
KERNEL_ENTITY_DEF_RECORD(snap_point_bend_line_2d, "snap_point_bend_line_2d")
KERNEL_ENTITY_DEF_RECORD(snap_point_construction_line, "snap_point_construction_line")
KERNEL_ENTITY_DEF_RECORD(snap_point_edge, "snap_point_edge")
KERNEL_ENTITY_DEF_RECORD(snap_point_intersection, "snap_point_intersection")
KERNEL_ENTITY_DEF_RECORD(snap_point_intersection_line_between_planes_3d,
                         "snap_point_intersection_line_between_planes_3d")
KERNEL_ENTITY_DEF_RECORD(snap_point_position, "snap_point_position")
KERNEL_ENTITY_DEF_RECORD(snap_point_vertex, "snap_point_vertex")
KERNEL_ENTITY_DEF_RECORD(snap_point_join_corner, "snap_point_join_corner")
KERNEL_ENTITY_DEF_RECORD(snap_point_punch_center, "snap_point_punch_center")

namespace {

// Start, half way or end of two positions by a line snap code.
bool line_snap_position(int code, const SPAposition& first, const SPAposition& second, SPAposition& p)
{
    switch (code) {
    case snap_start:
        p = first;
        return true;
    case snap_mid_point:
        // Two positions cannot be added, so half the vector between them is added to the first:
        // (0, 0, 0) and (10, 4, 0) give (5, 2, 0).
        p = first + 0.5 * (second - first);
        return true;
    case snap_end:
        p = second;
        return true;
    default:
        return true;  // no position for another code, as always
    }
}

// A sketch-coordinate point of a line's plane in the model, kept on the
// sheet face it was recorded on whichever side the plane lies on now.
bool snap_model_position_on_plane(const sketch_plane* plane, bool flag, SPAposition p, SPAposition& out)
{
    // Without a plane there is neither an offset nor a transform to apply, and out keeps the value
    // it came with.
    if (plane == nullptr)
        return false;
    // The two tests are independent and their offsets can cancel. With an offset of (0, 0, 2), a
    // point at z = 0 goes to z = 2 for a false flag on a front side plane, to z = -2 for a true
    // flag on a plane that is not front side, and stays at 0 when both are false or both are true.
    if (!flag)
        p = p + plane->get_ThicknessOffset();
    if (!plane->get_FrontSide())
        p = p - plane->get_ThicknessOffset();
    // The offset is in sketch coordinates, so it has to be applied before this transform;
    // afterwards it would point along the model's axes instead of the plane's.
    out = p * plane->get_SketchToModelTransform();
    return true;
}

// Null when there is no flat, when the flat has no plane, or when the entity it names is of
// another type. The type test has to come before the cast, as the flat hands its plane out here as
// a plain ENTITY.
sketch_plane* plane_of_flat(const flat_object* flat)
{
    ENTITY* plane = flat != nullptr ? flat->get_SketchPlane() : nullptr;
    return is_sketch_plane(plane) ? static_cast<sketch_plane*>(plane) : nullptr;
}

}  // namespace

// ---- bend line 2D --------------------------------------------------------------------------------------------

snap_point_bend_line_2d::snap_point_bend_line_2d(ENTITY* owner, feature* in_feature, bool flag, bend_line* line,
                                                 int code)
    : snap_point(owner, in_feature, flag), line_(line), code_(code)
{}

bool snap_point_bend_line_2d::get_LocalPosition(SPAposition& p) const
{
    SPAposition first;
    SPAposition second;
    // The ends are read from the line on each call and nothing is cached. When the line has no
    // edge ends to give, p is left untouched.
    if (line_ == nullptr || !line_->get_EdgeEndPositions(first, second))
        return false;
    return line_snap_position(code_, first, second, p);
}

snap_point* snap_point_bend_line_2d::copy_to_Feature(ENTITY* owner, feature* in_feature) const
{
    // The copy refers to the same bend line and code, so both points move together when the line
    // changes. Passing in_feature to the constructor also puts the copy into that feature's chain.
    return new snap_point_bend_line_2d(owner, in_feature, get_Flag(), line_, code_);
}

void snap_point_bend_line_2d::add_Source_to_list(ENTITY_LIST& list) const
{
    if (line_ != nullptr)
        list.add(line_);
}

bool snap_point_bend_line_2d::depends_on(const ENTITY_LIST& list) const
{
    return line_ != nullptr && list.contains(line_);
}

// Wider than depends_on, which looks at the bend line alone: when the line is not in the list, the
// base is asked about the links it holds itself.
bool snap_point_bend_line_2d::references(const ENTITY_LIST& list, int flag) const
{
    return (line_ != nullptr && list.contains(line_)) || snap_point::references(list, flag);
}

// ---- construction line ---------------------------------------------------------------------------------------

snap_point_construction_line::snap_point_construction_line(ENTITY* owner, feature* in_feature, bool flag,
                                                           construction_line* line, int code)
    : snap_point(owner, in_feature, flag), line_(line), code_(code)
{}

bool snap_point_construction_line::get_LocalPosition(SPAposition& p) const
{
    // An erased line (kept for undo) offers no point.
    return line_ != nullptr && !line_->is_lost() && line_->get_SnapPosition(code_, p);
}

bool snap_point_construction_line::get_ModelPosition(SPAposition& p) const
{
    SPAposition local;
    // The local position goes into a variable of its own, so that a failure can leave p at the
    // origin and not at a half finished value.
    if (!get_LocalPosition(local)) {
        p = SPAposition(0.0, 0.0, 0.0);
        return false;
    }
    // get_LocalPosition has succeeded, so line_ is not null here. A line without a plane still
    // gives false, and p then keeps the caller's value.
    return snap_model_position_on_plane(line_->get_SketchPlane(), get_Flag(), local, p);
}

snap_point* snap_point_construction_line::copy_to_Feature(ENTITY* owner, feature* in_feature) const
{
    return new snap_point_construction_line(owner, in_feature, get_Flag(), line_, code_);
}

void snap_point_construction_line::add_Source_to_list(ENTITY_LIST& list) const
{
    if (line_ != nullptr)
        list.add(line_);
}

// The plane is the line's own, which need not be the plane that owns this snap point.
sketch_plane* snap_point_construction_line::get_SourceSketchPlane() const
{
    return line_ != nullptr ? line_->get_SketchPlane() : nullptr;
}

bool snap_point_construction_line::depends_on(const ENTITY_LIST& list) const
{
    return line_ != nullptr && list.contains(line_);
}

bool snap_point_construction_line::references(const ENTITY_LIST& list, int flag) const
{
    return (line_ != nullptr && list.contains(line_)) || snap_point::references(list, flag);
}

// ---- edge ----------------------------------------------------------------------------------------------------

snap_point_edge::snap_point_edge(ENTITY* owner, feature* in_feature, bool flag, const EDGE_REFERENCE& edge, int code)
    : snap_point(owner, in_feature, flag), edge_(edge.get_Edge()), generation_(edge.get_GenerationCount()),
      side_(edge.get_Side()), code_(code)
{}

namespace {

// The point of an elliptical edge for a centre or quadrant code; false for
// another code. x_axis: the direction of quadrant 0 (zero: the major axis).
bool edge_circle_point(const EDGE* edge, int code, const SPAvector& x_axis, SPAposition& p)
{
    // The caller must have checked that the geometry is an ELLIPSE; the cast itself checks
    // nothing.
    const auto* curve = static_cast<const ELLIPSE*>(edge->geometry());
    const SPAposition centre = curve->centre();
    if (code == snap_centre) {
        p = centre;
        return true;
    }
    // The four quadrant codes are successive single bits starting at snap_quadrant_0, so shifting
    // by i gives the code of quadrant i. The snap codes must keep that layout. A code that matches
    // none leaves quarter at -1.
    int quarter = -1;
    for (int i = 0, c = snap_quadrant_0; i < 4; ++i, c <<= 1)
        if (code == c)
            quarter = i;
    if (quarter < 0)
        return false;
    // The operator % is the dot product of two vectors, so this is the length of the major axis.
    const double radius = std::sqrt(curve->major_axis() % curve->major_axis());
    // Only the direction is wanted, as the radius comes from the curve. Normalising drops any
    // scale a transform left in x_axis, and the length test keeps a zero vector from being
    // normalised.
    const SPAvector direction =
        (x_axis % x_axis) > 0.0 ? SPAvector(normalise(x_axis)) : SPAvector(normalise(curve->major_axis()));
    const double angle = quarter * std::numbers::pi / 2.0;
    const SPAvector start = radius * direction;
    // A turn about z by quarter times 90 degrees, with z carried through, so the outline is taken
    // to lie parallel to the xy plane. With centre (10, 5, 0), radius 2 and direction (1, 0, 0),
    // quarter 1 turns (2, 0, 0) into (0, 2, 0), and the point is (10, 7, 0).
    const SPAvector turned(start.x() * std::cos(angle) - start.y() * std::sin(angle),
                           start.x() * std::sin(angle) + start.y() * std::cos(angle), start.z());
    p = centre + turned;
    return true;
}

}  // namespace

bool snap_point_edge::get_LocalPosition(SPAposition& p) const
{
    const EDGE_REFERENCE reference = get_EdgeReference();
    if (!reference.is_set())
        return false;
    // The edge is looked up through the reference and not read from edge_. A reference that is set
    // can still find no edge, and then there is no position.
    const EDGE* edge = reference.find_edge();
    if (edge == nullptr)
        return false;
    // A straight edge answers for its mid point only; any other code gives false and leaves p
    // alone.
    if (is_STRAIGHT(edge->geometry())) {
        if (code_ == snap_mid_point) {
            p = edge->mid_pos();
            return true;
        }
        return false;
    }
    if (is_ELLIPSE(edge->geometry())) {
        const flat_object* flat = reference.get_FlatObject();
        // Quadrant 0 points along the flat's own x axis, taken through its reference transform, so
        // the quadrants turn with the flat and do not depend on where the circle's major axis
        // happens to point.
        const SPAvector x_axis = flat != nullptr ? SPAvector(1.0, 0.0, 0.0) * flat->get_ReferenceTransf() : SPAvector();
        return edge_circle_point(edge, code_, x_axis, p);
    }
    return false;
}

bool snap_point_edge::get_ModelPosition(SPAposition& p) const
{
    SPAposition local;
    if (!get_LocalPosition(local))
        return false;
    // The local position does not hand back the flat, so it is fetched again. An edge can have a
    // local position and still have no place in the model when no flat is found.
    const flat_object* flat = get_EdgeReference().get_FlatObject();
    if (flat == nullptr)
        return false;
    // A false flag means the other face of the sheet, one thickness offset away. The plane's front
    // side plays no part here, unlike for construction lines. The offset goes on before the
    // transform because it is in the flat's coordinates.
    if (!get_Flag())
        if (const sketch_plane* plane = plane_of_flat(flat))
            local = local + plane->get_ThicknessOffset();
    p = local * flat->get_ModelTransf();
    return true;
}

snap_point* snap_point_edge::copy_to_Feature(ENTITY* owner, feature* in_feature) const
{
    return new snap_point_edge(owner, in_feature, get_Flag(), get_EdgeReference(), code_);
}

// The feature behind the edge is listed as the source, not the edge itself; an edge without a
// feature adds nothing.
void snap_point_edge::add_Source_to_list(ENTITY_LIST& list) const
{
    if (feature* f = get_EdgeReference().get_Feature())
        list.add(f);
}

sketch_plane* snap_point_edge::get_SourceSketchPlane() const
{
    return plane_of_flat(get_EdgeReference().get_FlatObject());
}

// True for the edge, for the flat it lies on or for the feature behind it, so a list naming any
// one of the three is enough. A reference that is not set depends on nothing.
bool snap_point_edge::depends_on(const ENTITY_LIST& list) const
{
    const EDGE_REFERENCE reference = get_EdgeReference();
    if (!reference.is_set())
        return false;
    const flat_object* flat = reference.get_FlatObject();
    return list.contains(edge_) || (flat != nullptr && list.contains(flat)) ||
           (reference.get_Feature() != nullptr && list.contains(reference.get_Feature()));
}

// Narrower than depends_on as far as the source goes: only the feature is looked for, not the edge
// or the flat. The base then answers for its own links.
bool snap_point_edge::references(const ENTITY_LIST& list, int flag) const
{
    const EDGE_REFERENCE reference = get_EdgeReference();
    if (reference.is_set() && reference.get_Feature() != nullptr && list.contains(reference.get_Feature()))
        return true;
    return snap_point::references(list, flag);
}

// ---- intersection --------------------------------------------------------------------------------------------

snap_point_intersection::snap_point_intersection(ENTITY* owner, feature* in_feature, bool flag,
                                                 construction_line* first, construction_line* second)
    : snap_point(owner, in_feature, flag), first_(first), second_(second)
{}

bool snap_point_intersection::get_LocalPosition(SPAposition& p) const
{
    if (first_ == nullptr || second_ == nullptr)
        return false;
    // The near point is always the sketch origin, so the value p comes in with has no say in which
    // crossing is found.
    const construction_entity::nearest_point near = first_->find_IntersectionNear(second_, SPAposition(0.0, 0.0, 0.0));
    if (!near.found)
        return false;
    p = near.point;
    return true;
}

bool snap_point_intersection::get_ModelPosition(SPAposition& p) const
{
    SPAposition local;
    if (!get_LocalPosition(local)) {
        p = SPAposition(0.0, 0.0, 0.0);
        return false;
    }
    // The first line's plane places the point in the model; the second line's plane is not looked
    // at. Both lines are therefore expected to share a plane. first_ is not null here, since the
    // local position was found.
    return snap_model_position_on_plane(first_->get_SketchPlane(), get_Flag(), local, p);
}

snap_point* snap_point_intersection::copy_to_Feature(ENTITY* owner, feature* in_feature) const
{
    // The order of the lines has to be kept: the first one is asked for the crossing and supplies
    // the plane.
    return new snap_point_intersection(owner, in_feature, get_Flag(), first_, second_);
}

void snap_point_intersection::add_Source_to_list(ENTITY_LIST& list) const
{
    if (first_ != nullptr)
        list.add(first_);
    if (second_ != nullptr)
        list.add(second_);
}

sketch_plane* snap_point_intersection::get_SourceSketchPlane() const
{
    return first_ != nullptr ? first_->get_SketchPlane() : nullptr;
}

// Either line is enough, as the crossing is lost or moves with any one of them.
bool snap_point_intersection::depends_on(const ENTITY_LIST& list) const
{
    return (first_ != nullptr && list.contains(first_)) || (second_ != nullptr && list.contains(second_));
}

bool snap_point_intersection::references(const ENTITY_LIST& list, int flag) const
{
    return depends_on(list) || snap_point::references(list, flag);
}

// ---- between planes ------------------------------------------------------------------------------------------

snap_point_intersection_line_between_planes_3d::snap_point_intersection_line_between_planes_3d(ENTITY* owner,
                                                                                               feature* in_feature,
                                                                                               bool flag,
                                                                                               ENTITY* source, int code)
    : snap_point(owner, in_feature, flag), source_(source), code_(code)
{}

// The copy keeps source and code, but like this one it gives no position, since the kind refuses
// both position calls.
snap_point* snap_point_intersection_line_between_planes_3d::copy_to_Feature(ENTITY* owner, feature* in_feature) const
{
    return new snap_point_intersection_line_between_planes_3d(owner, in_feature, get_Flag(), source_, code_);
}

void snap_point_intersection_line_between_planes_3d::add_Source_to_list(ENTITY_LIST& list) const
{
    if (source_ != nullptr)
        list.add(source_);
}

bool snap_point_intersection_line_between_planes_3d::depends_on(const ENTITY_LIST& list) const
{
    return source_ != nullptr && list.contains(source_);
}

bool snap_point_intersection_line_between_planes_3d::references(const ENTITY_LIST& list, int flag) const
{
    return depends_on(list) || snap_point::references(list, flag);
}

// ---- position ------------------------------------------------------------------------------------------------

snap_point_position::snap_point_position(ENTITY* owner, feature* in_feature, bool flag, const SPAposition& position)
    : snap_point(owner, in_feature, flag), position_(position)
{}

bool snap_point_position::get_LocalPosition(SPAposition& p) const
{
    p = position_;
    return true;
}

// The same coordinates as the local position: no transform, thickness offset or flag is applied.
bool snap_point_position::get_ModelPosition(SPAposition& p) const
{
    p = position_;
    return true;
}

// The coordinates themselves are copied, so the two points are independent afterwards. With no
// source to follow, this kind keeps the base's answers for sources and dependence.
snap_point* snap_point_position::copy_to_Feature(ENTITY* owner, feature* in_feature) const
{
    return new snap_point_position(owner, in_feature, get_Flag(), position_);
}

// A record hook, listed in own_fields after the position; keep that order, because the check reads
// position_. It refuses infinities as well as values that are not a number, in any of the three
// coordinates. The version makes no difference.
void snap_point_position::check_Position(int /*version*/)
{
    if (!std::isfinite(position_.x()) || !std::isfinite(position_.y()) || !std::isfinite(position_.z()))
        sys_error(SAT_BAD_DATA, "snap_point_position: the stored position is not a number");
}

// ---- vertex --------------------------------------------------------------------------------------------------

snap_point_vertex::snap_point_vertex(ENTITY* owner, feature* in_feature, bool flag, const VERTEX_REFERENCE& vertex)
    : snap_point(owner, in_feature, flag), vertex_(vertex.get_Vertex()), generation_(vertex.get_GenerationCount()),
      side_(vertex.get_Side())
{}

bool snap_point_vertex::get_LocalPosition(SPAposition& p) const
{
    // Set first, so that p has a defined value on every way out.
    p = SPAposition(0.0, 0.0, 0.0);
    const VERTEX_REFERENCE reference = get_VertexReference();
    if (!reference.is_set())
        return true;
    // get_Position returns a status and not a bool: anything other than not_found counts as a
    // position.
    return reference.get_Position(p) != VERTEX_REFERENCE::not_found;
}

bool snap_point_vertex::get_ModelPosition(SPAposition& p) const
{
    p = SPAposition(0.0, 0.0, 0.0);
    if (vertex_ == nullptr)
        return false;
    // The side comes from the flag, 0 for true and 1 for false, and the stored side_ is not used.
    // The reference then works out the model position for that side, so no thickness offset is
    // added here.
    const VERTEX_REFERENCE on_side(vertex_, generation_, get_Flag() ? 0 : 1);
    return on_side.get_ModelPosition(p);
}

snap_point* snap_point_vertex::copy_to_Feature(ENTITY* owner, feature* in_feature) const
{
    return new snap_point_vertex(owner, in_feature, get_Flag(), get_VertexReference());
}

void snap_point_vertex::add_Source_to_list(ENTITY_LIST& list) const
{
    if (feature* f = get_VertexReference().get_Feature())
        list.add(f);
}

sketch_plane* snap_point_vertex::get_SourceSketchPlane() const
{
    return plane_of_flat(get_VertexReference().get_FlatObject());
}

// As for edges, the vertex, its flat or its feature in the list is enough.
bool snap_point_vertex::depends_on(const ENTITY_LIST& list) const
{
    const VERTEX_REFERENCE reference = get_VertexReference();
    if (!reference.is_set())
        return false;
    const flat_object* flat = reference.get_FlatObject();
    return list.contains(vertex_) || (flat != nullptr && list.contains(flat)) ||
           (reference.get_Feature() != nullptr && list.contains(reference.get_Feature()));
}

bool snap_point_vertex::references(const ENTITY_LIST& list, int flag) const
{
    const VERTEX_REFERENCE reference = get_VertexReference();
    if (reference.is_set() && reference.get_Feature() != nullptr && list.contains(reference.get_Feature()))
        return true;
    return snap_point::references(list, flag);
}

// ---- join corner ---------------------------------------------------------------------------------------------

snap_point_join_corner::snap_point_join_corner(ENTITY* owner, feature* in_feature, feature* source, int corner)
    : snap_point(owner, in_feature, true), source_(source), corner_(corner)
{}

// Both position calls go through here. The checks run in an order that matters: the source's type
// is tested before the cast at the end, and the owner must be a VERTEX before its map is looked up
// and its position read. On false, p may already have been changed and flat may be null.
bool snap_point_join_corner::held_Position(SPAposition& p, const flat_object*& flat) const
{
    ENTITY* owner = entity();
    if (!is_join_corner_feature(source_) || owner == nullptr || !is_VERTEX(owner))
        return false;
    // The flat is reached through the map: its vertex and generation make a reference on side 0,
    // which names the flat. An owner without a map, or whose reference finds no flat, is not held.
    const vertexmap* map = find_vertexmap(owner);
    flat = map != nullptr ? VERTEX_REFERENCE(map->get_Vertex1D(), map->get_GenerationCounter(), 0).get_FlatObject()
                          : nullptr;
    if (flat == nullptr)
        return false;
    // The vertex's present position is put into p before the call, so get_JoinPosition receives it
    // along with the corner index and replaces it with the held place.
    p = static_cast<VERTEX*>(owner)->position();
    return static_cast<const join_corner_feature*>(source_)->get_JoinPosition(corner_, p);
}

bool snap_point_join_corner::get_LocalPosition(SPAposition& p) const
{
    const flat_object* flat = nullptr;
    return held_Position(p, flat);
}

bool snap_point_join_corner::get_ModelPosition(SPAposition& p) const
{
    const flat_object* flat = nullptr;
    if (!held_Position(p, flat))
        return false;
    // flat is not null once held_Position has returned true. The held place is in the outline's
    // reference coordinates, hence this transform. No thickness is considered, as the constructor
    // gives this kind a flag that is always true.
    p = p * flat->get_ReferenceToModelTransf();
    return true;
}

snap_point* snap_point_join_corner::copy_to_Feature(ENTITY* owner, feature* in_feature) const
{
    return new snap_point_join_corner(owner, in_feature, source_, -1);
}

void snap_point_join_corner::add_Source_to_list(ENTITY_LIST& list) const
{
    if (source_ != nullptr)
        list.add(source_);
}

// Only the join feature counts; the vertex being held is the owner, not a source.
bool snap_point_join_corner::depends_on(const ENTITY_LIST& list) const
{
    return source_ != nullptr && list.contains(source_);
}

bool snap_point_join_corner::references(const ENTITY_LIST& list, int flag) const
{
    return depends_on(list) || snap_point::references(list, flag);
}

// ---- punch centre --------------------------------------------------------------------------------------------

snap_point_punch_center::snap_point_punch_center(ENTITY* owner, feature* in_feature, bool flag, feature* punch,
                                                 int code)
    : snap_point(owner, in_feature, flag), punch_(punch), code_(code)
{}

bool snap_point_punch_center::get_LocalPosition(SPAposition& p) const
{
    return punch_ != nullptr && punch_centres().centre(punch_, p);
}

// The placed centre is asked for directly and not derived from the local one, so neither the flag
// nor the plane is applied here.
bool snap_point_punch_center::get_ModelPosition(SPAposition& p) const
{
    return punch_ != nullptr && punch_centres().placed_centre(punch_, p);
}

sketch_plane* snap_point_punch_center::get_SourceSketchPlane() const
{
    // The feature's plane arrives as a plain ENTITY, so its type is tested before the cast; a
    // punch on something other than a sketch plane gives null.
    ENTITY* plane = punch_ != nullptr ? punch_->get_SketchPlane() : nullptr;
    return is_sketch_plane(plane) ? static_cast<sketch_plane*>(plane) : nullptr;
}

snap_point* snap_point_punch_center::copy_to_Feature(ENTITY* owner, feature* in_feature) const
{
    // The copy gets the centre code whatever code this point carries.
    return new snap_point_punch_center(owner, in_feature, get_Flag(), punch_, snap_centre);
}

void snap_point_punch_center::add_Source_to_list(ENTITY_LIST& list) const
{
    if (punch_ != nullptr)
        list.add(punch_);
}

bool snap_point_punch_center::depends_on(const ENTITY_LIST& list) const
{
    return punch_ != nullptr && list.contains(punch_);
}

bool snap_point_punch_center::references(const ENTITY_LIST& list, int flag) const
{
    // depends_on covers the punch, and the base is asked only when the punch is not in the list.
    return depends_on(list) || snap_point::references(list, flag);
}
