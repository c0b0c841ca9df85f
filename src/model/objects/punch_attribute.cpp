/*
 * Keeps an edge's side code with it when the edge is split or merged, without ever replacing a
 * code the other entity already has.
 */
#include "model/objects/punch_attribute.h"

#include "model/framework/find_attrib.h"

KERNEL_ENTITY_DEF_RECORD(punch_attribute, "punch_attribute")

punch_attribute::punch_attribute(ENTITY* owner, int side_code) : attrib_qvl(owner), side_code_(side_code) {}

void punch_attribute::split_owner(ENTITY* new_entity)
{
    if (new_entity != nullptr && find_punch_attribute(new_entity) == nullptr)
        new punch_attribute(new_entity, side_code_);
}

void punch_attribute::merge_owner(ENTITY* other, bool owner_deleted)
{
    // An owner that survives the merge keeps its attribute, so nothing moves then.
    if (owner_deleted && other != nullptr && find_punch_attribute(other) == nullptr)
        move(other);
}

punch_attribute* find_punch_attribute(const ENTITY* entity) { return find_first_attrib<punch_attribute>(entity); }
