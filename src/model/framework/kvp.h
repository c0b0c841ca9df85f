#pragma once

#include "platform/kernel/entity/entity_pattern.h"

// The root of the system's entities, directly under the kernel's ENTITY.
// No data; its record is the kernel's with the name "kvp" in the chain.
class kvp : public ENTITY {
    KERNEL_ENTITY_DECL(kvp, ENTITY)
public:
    kvp() = default;
};

bool is_kvp(const ENTITY* e);
