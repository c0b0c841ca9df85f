/*
 * Gives joins at a corner access to a sketch's outline vertices and to the side of its sketch
 * plane. Two helpers do the geometry: a vertex leads through its map to the flat that owns it, and
 * that flat's transform carries the vertex into model space. Positions of elements and of snap
 * point owners both take this path, so they fail alike for an entity that is no mapped vertex.
 */
#include "sketch/join_corner_snap_points.h"

#include "model/objects/flat_object.h"
#include "model/objects/mapping_attribs.h"
#include "model/objects/topology_references.h"
#include "platform/kernel/entity/attrib.h"
#include "platform/kernel/topology/edge.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point_kinds.h"

namespace {

// The flat whose outline the vertex belongs to, through its map.
const flat_object* flat_of_vertex(const ENTITY* vertex)
{
    if (vertex == nullptr || !is_VERTEX(vertex))
        return nullptr;
    const vertexmap* map = find_vertexmap(vertex);
    if (map == nullptr)
        return nullptr;
    return VERTEX_REFERENCE(map->get_Vertex1D(), map->get_GenerationCounter(), 0).get_FlatObject();
}

// On false both positions keep the caller's values.
bool vertex_positions(const ENTITY* vertex, SPAposition& in_body, SPAposition& in_model)
{
    const flat_object* flat = flat_of_vertex(vertex);
    if (flat == nullptr)
        return false;
    const auto* v = static_cast<const VERTEX*>(vertex);
    in_body = v->position();
    in_model = in_body * flat->get_ReferenceToModelTransf();
    return true;
}

}  // namespace

// The leading :: reaches the free function; without it the method would call itself without end.
bool SketchJoinCorners::is_sketch_feature(const feature* f) { return ::is_sketch_feature(f); }

ENTITY* SketchJoinCorners::get_Element(feature* sketch, int index)
{
    return ::is_sketch_feature(sketch) ? static_cast<sketch_feature*>(sketch)->get_VertexEntity(index) : nullptr;
}

int SketchJoinCorners::count_Elements(feature* sketch)
{
    return ::is_sketch_feature(sketch) ? static_cast<sketch_feature*>(sketch)->get_VertexCount() : 0;
}

// False leaves side and offset as they were.
bool SketchJoinCorners::get_PlaneSide(const flat_object* flat, bool& side, SPAvector& offset)
{
    if (flat == nullptr || !is_sketch_plane(flat->get_SketchPlane()))
        return false;
    const auto* plane = static_cast<const sketch_plane*>(flat->get_SketchPlane());
    side = plane->get_FrontSide();
    offset = plane->get_ThicknessOffset();
    return true;
}

bool SketchJoinCorners::get_ElementPosition(const ENTITY* element, SPAposition& in_model)
{
    SPAposition in_body;
    return vertex_positions(element, in_body, in_model);
}

bool SketchJoinCorners::has_JoinSnapPoint(const ENTITY* entity)
{
    if (entity == nullptr)
        return false;
    for (ATTRIB* a = entity->attrib(); a != nullptr; a = a->next())
        if (is_type<snap_point_join_corner>(a))
            return true;
    return false;
}

// Owner and join are required; sketch and index are passed on as given.
ATTRIB* SketchJoinCorners::create_JoinSnapPoint(ENTITY* owner, feature* sketch, feature* join, int index)
{
    if (owner == nullptr || join == nullptr)
        return nullptr;
    return new snap_point_join_corner(owner, sketch, join, index);
}

// The snap point's type is checked before its entity is read as the vertex it holds.
bool SketchJoinCorners::get_OwnerPosition(const ATTRIB* snap, SPAposition& in_body, SPAposition& in_model)
{
    return snap != nullptr && is_type<snap_point_join_corner>(snap) && vertex_positions(snap->entity(), in_body, in_model);
}
