/*
 * Implements marks that hang on a flat's outline vertices and edges as attributes. A
 * constraint_dimension2d holds one coordinate fixed: its owner's position, or one passed in, is
 * brought into the flat's reference frame, corrected by apply_to_Position and written back. The
 * other marks mainly decide what happens to them when their owner is split or merged.
 */
#include "sketch/constraint_marks.h"

#include "model/framework/find_attrib.h"
#include "model/objects/flat_object.h"
#include "model/objects/mapping_attribs.h"
#include "model/objects/topology_references.h"
#include "platform/kernel/topology/edge.h"

KERNEL_ENTITY_DEF_RECORD(constraint_dimension2d, "constraint_dimension2d")
KERNEL_ENTITY_DEF_RECORD(const2d, "const2d")
KERNEL_ENTITY_DEF_RECORD(horizontal, "horizontal")
KERNEL_ENTITY_DEF_RECORD(vertical, "vertical")

bool is_constraint_dimension2d(const ENTITY* e) { return is_type<constraint_dimension2d>(e); }

namespace {

// The flat whose outline holds the vertex (through its vertex map, or the
// outline vertex itself); none when it is not found.
flat_object* flat_of_marked_vertex(ENTITY* vertex)
{
    if (vertex == nullptr || !is_VERTEX(vertex))
        return nullptr;
    // A mapped vertex is looked up by the outline vertex and generation its map records; an
    // unmapped one is taken as the outline vertex itself, with generation 0.
    if (const vertexmap* map = find_vertexmap(vertex))
        return VERTEX_REFERENCE(map->get_Vertex1D(), map->get_GenerationCounter(), 0).get_FlatObject();
    return VERTEX_REFERENCE(static_cast<VERTEX*>(vertex), 0, 0).get_FlatObject();
}

}  // namespace

constraint_dimension2d::constraint_dimension2d(ENTITY* owner, double value, int type)
    : attrib_qvl(owner), value_(value), type_(type)
{}

bool constraint_dimension2d::apply_to_Position(SPAposition& p)
{
    // A mark that is not on a vertex has nothing to fix, which counts as success.
    if (entity() == nullptr || !is_VERTEX(entity()))
        return true;
    vertexmap* map = find_vertexmap(entity());
    // With value 5 and type 0, (2, 3) becomes (5, 3); other types than 0 and 1 change nothing.
    if (type_ == 0) {
        p.set_x(value_);
        if (map != nullptr)
            map->set_XConst(1);
    } else if (type_ == 1) {
        p.set_y(value_);
        if (map != nullptr)
            map->set_YConst(1);
    }
    return true;
}

bool constraint_dimension2d::enforce_on_Owner()
{
    if (entity() == nullptr || !is_VERTEX(entity()))
        return true;
    flat_object* flat = flat_of_marked_vertex(entity());
    if (flat == nullptr)
        return false;
    auto* vertex = static_cast<VERTEX*>(entity());
    SPAposition p = flat->get_VertexPositionInReference(vertex);
    apply_to_Position(p);
    return flat->move_OutlineVertexInReference(vertex, p);
}

bool constraint_dimension2d::constrain_Position(SPAposition& position)
{
    if (entity() == nullptr || !is_VERTEX(entity()))
        return true;
    flat_object* flat = flat_of_marked_vertex(entity());
    if (flat == nullptr)
        return false;
    // The value holds in the reference frame, so the position goes there and back. If that frame
    // is merely shifted by 10 in x, value 5 of type 0 takes (12, 3) to (2, 3), then (5, 3), and
    // returns (15, 3).
    SPAposition p = position * flat->get_InverseReferenceTransf();
    apply_to_Position(p);
    position = p * flat->get_ReferenceTransf();
    return true;
}

void constraint_dimension2d::remove_Mark()
{
    // Taken off its owner before it is given up; the mark must not be used after this call.
    unhook();
    lose();
}

const2d::const2d(ENTITY* owner, VERTEX* vertex, int generation, int side, double value, int type)
    : attrib_qvl(owner), vertex_(vertex), generation_(generation), side_(side), value_(value), type_(type)
{}

void const2d::merge_owner(ENTITY* other, bool owner_deleted)
{
    // The mark moves only when its owner goes away and the survivor has none, so a survivor keeps
    // its own value and does not end up with two.
    if (owner_deleted && other != nullptr && find_first_attrib<const2d>(other) == nullptr)
        move(other);
}

void horizontal::split_owner(ENTITY* new_entity)
{
    // The new mark attaches itself to the new edge through its constructor, so both pieces stay
    // horizontal.
    if (new_entity != nullptr)
        new horizontal(new_entity);
}

void horizontal::merge_owner(ENTITY* other, bool owner_deleted)
{
    if (owner_deleted && other != nullptr && find_first_attrib<horizontal>(other) == nullptr)
        move(other);
}

void vertical::split_owner(ENTITY* new_entity)
{
    if (new_entity != nullptr)
        new vertical(new_entity);
}

void vertical::merge_owner(ENTITY* other, bool owner_deleted)
{
    if (owner_deleted && other != nullptr && find_first_attrib<vertical>(other) == nullptr)
        move(other);
}
