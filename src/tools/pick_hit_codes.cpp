/*
 * Builds a pick hit from an entity, looking up type codes for it and its owning body; a null
 * entity gets code 0.
 */
#include "tools/pick_hit_codes.h"

#include "model/objects/mapping_attribs.h"
#include "platform/kernel/modeling/topology_walk.h"
#include "platform/kernel/topology/body.h"

PickHit pick_hit_of(ENTITY* entity, bool is_edge, double depth, ENTITY* top)
{
    PickHit hit;
    hit.entity = entity;
    hit.is_edge = is_edge;
    hit.depth = depth;
    hit.code = entity != nullptr ? get_entity_type_code(entity) : 0;
    ENTITY* body = entity != nullptr ? static_cast<ENTITY*>(owning_body(entity)) : nullptr;
    // The body code below is read from this choice, so it describes top whenever top stands in.
    hit.body = body != nullptr ? body : top;
    hit.body_code = hit.body != nullptr ? get_entity_type_code(hit.body) : 0;
    return hit;
}
