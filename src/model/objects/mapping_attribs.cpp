/*
 * Keeps the ties between generated entities and their outline vertices and edges intact while the
 * kernel splits and merges topology. On a split, the map on the piece looks up the self-map on the
 * outline entity and draws fresh generation numbers from its counter, so pieces of one outline
 * entity stay distinguishable. On a merge, a map moves to the survivor only if its owner goes and
 * the survivor has none of that kind. Type codes are simply copied to new pieces.
 */
#include "model/objects/mapping_attribs.h"

#include "model/framework/find_attrib.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/topology/edge.h"

KERNEL_ENTITY_DEF_RECORD(entitymap, "entitymap")
KERNEL_ENTITY_DEF_RECORD(vertexmap, "vertexmap")
KERNEL_ENTITY_DEF_RECORD(edgemap, "edgemap")
KERNEL_ENTITY_DEF_RECORD(entity_type, "entity_type")

namespace {

// A map that the merge would otherwise lose follows to the surviving entity
// when that one has none of its kind.
template <class A>
void move_if_alone(A* map, ENTITY* other, bool owner_deleted)
{
    // The survivor's own map wins: moving a second one there would leave two of a kind, and the
    // finders return only the first.
    if (owner_deleted && other != nullptr && find_first_attrib<A>(other) == nullptr)
        map->move(other);
}

}  // namespace

// ---- entitymap ------------------------------------------------------------------------------------

entitymap::entitymap(ENTITY* owner, ENTITY* entity) : attrib_qvl(owner), entity_(entity) {}

// ---- vertexmap ------------------------------------------------------------------------------------

vertexmap::vertexmap(ENTITY* owner, VERTEX* vertex1d, int generation, int side)
    : attrib_qvl(owner), vertex1d_(vertex1d), generation_(generation), side_(side)
{}

// The generation counter lives in memory only.
void vertexmap::debug_fields(FILE* fp) const
{
    debug_int("XConst", x_const_, fp);
    debug_int("YConst", y_const_, fp);
    debug_int("Generation Counter", generation_, fp);
    debug_int("Side 3D", side_, fp);
}

// Counts up before answering, so a counter at 0 hands out 1 first and never repeats the self-map's
// generation 0.
int vertexmap::take_Generation()
{
    set_NextGeneration(next_generation_ + 1);
    return next_generation_;
}

void vertexmap::split_owner(ENTITY* new_entity)
{
    // The counter that matters is the one on the outline vertex, not this map's own, since all
    // pieces share it. Without a self-map the new piece stays unmapped.
    vertexmap* self = find_vertexmap(vertex1d_);
    if (self == nullptr || new_entity == nullptr)
        return;
    new vertexmap(new_entity, vertex1d_, self->take_Generation(), 0);
}

void vertexmap::merge_owner(ENTITY* other, bool owner_deleted) { move_if_alone(this, other, owner_deleted); }

// ---- edgemap --------------------------------------------------------------------------------------

edgemap::edgemap(ENTITY* owner, EDGE* edge1d, int generation, int side)
    : attrib_qvl(owner), edge1d_(edge1d), generation_(generation), side_(side)
{}

int edgemap::take_Generation()
{
    set_NextGeneration(next_generation_ + 1);
    return next_generation_;
}

void edgemap::split_owner(ENTITY* new_entity)
{
    edgemap* self = find_edgemap(edge1d_);
    if (self == nullptr || new_entity == nullptr)
        return;
    // The old piece is renumbered too: with the counter at 0 it becomes generation 1 and the new
    // piece 2, so a reference to the former generation no longer matches either.
    set_field(generation_, self->take_Generation());
    new edgemap(new_entity, edge1d_, self->take_Generation(), 0);
    // The new piece has its map by now; this test guards the cast to EDGE below.
    if (!is_EDGE(new_entity)) {
        sys_warning("Warning ATTRIB_EDGEMAP::split_owner - Not an EDGE");
        return;
    }
    auto* piece = static_cast<EDGE*>(new_entity);
    if (piece->start() == nullptr || find_vertexmap(piece->start()) != nullptr)
        return;
    // The unmapped start vertex takes its outline vertex from the piece's end, with a fresh
    // generation from that vertex's self-map. If the end has no map, or its outline vertex has no
    // self-map, the start stays unmapped.
    vertexmap* end_map = find_vertexmap(piece->end());
    vertexmap* vertex_self = end_map != nullptr ? find_vertexmap(end_map->get_Vertex1D()) : nullptr;
    if (vertex_self != nullptr)
        new vertexmap(piece->start(), end_map->get_Vertex1D(), vertex_self->take_Generation(), 0);
}

void edgemap::merge_owner(ENTITY* other, bool owner_deleted) { move_if_alone(this, other, owner_deleted); }

// ---- entity_type ----------------------------------------------------------------------------------

entity_type::entity_type(ENTITY* owner, int code) : attrib_qvl(owner), code_(code) {}

void entity_type::split_owner(ENTITY* new_entity)
{
    if (new_entity != nullptr)
        new entity_type(new_entity, code_);
}

void entity_type::merge_owner(ENTITY* other, bool owner_deleted) { move_if_alone(this, other, owner_deleted); }

// ---- finders --------------------------------------------------------------------------------------

entitymap* find_entitymap(const ENTITY* e) { return find_first_attrib<entitymap>(e); }
vertexmap* find_vertexmap(const ENTITY* e) { return find_first_attrib<vertexmap>(e); }
edgemap* find_edgemap(const ENTITY* e) { return find_first_attrib<edgemap>(e); }
entity_type* find_entity_type(const ENTITY* e) { return find_first_attrib<entity_type>(e); }

int get_entity_type_code(const ENTITY* e)
{
    const entity_type* type = find_entity_type(e);
    // An entity_type whose code is 0 gives the same answer as having none.
    return type != nullptr ? type->get_TypeOfEntity() : 0;
}

// These four test whether the entity itself is such an attribute, while the finders above search
// the attributes attached to it.
bool is_entitymap(const ENTITY* e) { return is_type<entitymap>(e); }
bool is_vertexmap(const ENTITY* e) { return is_type<vertexmap>(e); }
bool is_edgemap(const ENTITY* e) { return is_type<edgemap>(e); }
bool is_entity_type(const ENTITY* e) { return is_type<entity_type>(e); }
