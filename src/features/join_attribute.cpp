/*
 * Carries a vertex reference as plain fields on an entity and hands it on when that entity is
 * split or merged.
 */
#include "features/join_attribute.h"

#include "model/framework/find_attrib.h"
#include "platform/kernel/topology/edge.h"

KERNEL_ENTITY_DEF_RECORD(join, "join")

join* find_join(const ENTITY* entity) { return find_first_attrib<join>(entity); }

join::join(ENTITY* owner, const VERTEX_REFERENCE& vertex)
    : attrib_qvl(owner), vertex_(vertex.get_Vertex()), generation_(vertex.get_GenerationCount()), side_(vertex.get_Side())
{}

VERTEX_REFERENCE join::get_VertexToJoin() const
{
    // The pointer is kept as a general entity, so its type is tested before the cast; otherwise
    // the reference has a null vertex.
    return {is_VERTEX(vertex_) ? static_cast<VERTEX*>(vertex_) : nullptr, generation_, side_};
}

void join::split_owner(ENTITY* new_entity)
{
    if (new_entity != nullptr)
        new join(new_entity, get_VertexToJoin());
}

void join::merge_owner(ENTITY* other, bool owner_deleted)
{
    if (owner_deleted && other != nullptr && find_join(other) == nullptr)
        move(other);
}
